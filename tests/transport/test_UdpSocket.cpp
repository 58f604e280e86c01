// Datagram socket: binding, error numbers, sending and receiving on loopback.
#include "TestHelpers.h"
#include "platform/SocketUdp.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace platform;

namespace
{
// Exercises the datagram socket by itself, without the transport above it, using pairs of sockets
// on loopback. Binding to port 0 lets the system choose, and the peer reads the real port back
// before sending. Reception has two steps: a callback or a query tells that something is waiting,
// then Recevoir takes one datagram under a size limit. Failures are reported by a false result and
// an error number kept by the socket.
constexpr quint32 LOOPBACK = 0x7F000001u;
}

TEST(UdpSocket, PortZeroLetsTheSystemChooseAndDatagramsArriveWithTheirSource)
{
    TSocketUdp a, b;
    ASSERT_TRUE(a.Ouvrir(QStringLiteral("127.0.0.1"), QStringLiteral("0")));
    ASSERT_TRUE(b.Ouvrir(QStringLiteral("127.0.0.1"), QStringLiteral("0")));
    EXPECT_NE(a.PortLocal(), 0);
    EXPECT_EQ(a.AdresseLocale(), LOOPBACK);

    int notifications = 0;
    // The callback carries no data; it only announces that Recevoir has something to take.
    b.SurDonneesRecues = [&] { ++notifications; };
    ASSERT_TRUE(a.Envoyer(QByteArray("abc"), LOOPBACK, b.PortLocal()));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return notifications > 0; }));
    TypeDatagramme d;
    ASSERT_TRUE(b.Recevoir(d, 20482));
    EXPECT_EQ(d.Donnees, QByteArray("abc"));
    EXPECT_EQ(d.Adresse, LOOPBACK);
    // The source port is the one the sender is bound to, so a reply can be sent straight back.
    EXPECT_EQ(d.Port, a.PortLocal());
}

TEST(UdpSocket, DatagramAboveTheLimitIsConsumedAndDropped)
{
    TSocketUdp a, b;
    ASSERT_TRUE(a.Ouvrir(QStringLiteral("127.0.0.1"), QStringLiteral("0")));
    ASSERT_TRUE(b.Ouvrir(QStringLiteral("127.0.0.1"), QStringLiteral("0")));
    // One byte over the limit of 100, sent first so that it sits ahead of the acceptable datagram.
    ASSERT_TRUE(a.Envoyer(QByteArray(101, 'x'), LOOPBACK, b.PortLocal()));
    ASSERT_TRUE(a.Envoyer(QByteArray(100, 'y'), LOOPBACK, b.PortLocal()));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return b.DatagrammeEnAttente(); }));
    TypeDatagramme d;
    // The refusal still removes the datagram from the queue. If it stayed there, it would block
    // the one behind it.
    EXPECT_FALSE(b.Recevoir(d, 100));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return b.DatagrammeEnAttente(); }));
    // Exactly 100 bytes pass: the limit is inclusive.
    ASSERT_TRUE(b.Recevoir(d, 100));
    EXPECT_EQ(d.Donnees, QByteArray(100, 'y'));
}

TEST(UdpSocket, PortAlreadyBoundIsAddressInUse)
{
    TSocketUdp a, b;
    ASSERT_TRUE(a.Ouvrir(QStringLiteral("127.0.0.1"), QStringLiteral("0")));
    EXPECT_FALSE(b.Ouvrir(QStringLiteral("127.0.0.1"), QString::number(a.PortLocal())));
    // The error number belongs to the socket that failed to open; the one holding the port is not
    // involved.
    EXPECT_EQ(b.DerniereErreur(), ERREUR_SOCKET_ADRESSE_UTILISEE);
    EXPECT_FALSE(b.Ouvert());
}

TEST(UdpSocket, UnknownServiceNameIsNoAddressForTheName)
{
    TSocketUdp a;
    EXPECT_FALSE(a.Ouvrir(QStringLiteral("127.0.0.1"), QStringLiteral("pas-un-service-zeb")));
    EXPECT_EQ(a.DerniereErreur(), ERREUR_SOCKET_NOM_INCONNU);
}

TEST(UdpSocket, PortTexts)
{
    struct Cas {
        const char *Texte;
        bool Resolu;
        quint16 Port;
    };
    // Blanks around a number are ignored and 0 is valid, while 65536 is one more than 16 bits can
    // hold. An empty text is an error and does not mean port 0.
    const Cas cas[] = {{"55300", true, 55300}, {" 0 ", true, 0}, {"65536", false, 0},
                       {"", false, 0},         {"-1", false, 0}, {"pas-un-service-zeb", false, 0}};
    for (const Cas &c : cas) {
        // Starts at 1, a value no row expects, so that a result of 0 proves the port was written.
        quint16 port = 1;
        EXPECT_EQ(TSocketUdp::ResoudrePort(QString::fromLatin1(c.Texte), port), c.Resolu)
            << c.Texte;
        // After a failure the content of the port is left unchecked, so callers must rely on the
        // result.
        if (c.Resolu) {
            EXPECT_EQ(port, c.Port) << c.Texte;
        }
    }
}

TEST(UdpSocket, ServiceNameFromTheServicesDatabase)
{
    // Names are resolved through the system's services database, so the test is skipped where that
    // file is absent.
    if (!QFile::exists(QStringLiteral("/etc/services")))
        GTEST_SKIP() << "no services database";
    quint16 port = 0;
    ASSERT_TRUE(TSocketUdp::ResoudrePort(QStringLiteral("discard"), port));
    EXPECT_EQ(port, 9);
}

TEST(UdpSocket, LocalAddressesIncludeLoopback)
{
    const auto adresses = TSocketUdp::AdressesLocales();
    // Only membership is checked, because the other addresses depend on the machine.
    EXPECT_NE(std::find(adresses.begin(), adresses.end(), LOOPBACK), adresses.end());
}
