// The non-blocking TCP write: straight to the system when nothing is queued, through the
// socket object's queue otherwise, bytes always in order and the queue bounded.
#include "../common/TestHelpers.h"
#include "platform/SocketTcp.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>

namespace
{

class SocketTcpEcriture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Serveur.listen(QHostAddress::LocalHost, 0));
        Emetteur.connectToHost(QHostAddress::LocalHost, Serveur.serverPort());
        ASSERT_TRUE(zebtest::AttendreQue([&] {
            return Emetteur.state() == QAbstractSocket::ConnectedState &&
                   Serveur.hasPendingConnections();
        }));
        Recepteur.reset(Serveur.nextPendingConnection());
    }

    // Reads on the receiving end until aTaille bytes came.
    QByteArray Recevoir(qint64 aTaille)
    {
        QByteArray recu;
        EXPECT_TRUE(zebtest::AttendreQue([&] {
            recu += Recepteur->readAll();
            return recu.size() >= aTaille;
        }));
        return recu;
    }

    QTcpServer Serveur;
    QTcpSocket Emetteur;
    std::unique_ptr<QTcpSocket> Recepteur;
};

TEST_F(SocketTcpEcriture, NothingQueuedGoesToTheSystemAtOnce)
{
    EXPECT_EQ(platform::EcrireSansBloquer(Emetteur, "trame", 5), 5);
    // Left without an event loop pass: the socket object holds nothing of it.
    EXPECT_EQ(Emetteur.bytesToWrite(), 0);
    EXPECT_EQ(Recevoir(5), "trame");
}

TEST_F(SocketTcpEcriture, BytesQueuedInTheSocketStayAhead)
{
    Emetteur.write("premier-");
    ASSERT_EQ(Emetteur.bytesToWrite(), 8);
    EXPECT_EQ(platform::EcrireSansBloquer(Emetteur, "second", 6), 6);
    EXPECT_EQ(Emetteur.bytesToWrite(), 14);
    EXPECT_EQ(Recevoir(14), "premier-second");
}

TEST_F(SocketTcpEcriture, LargeWritesArriveWholeInOrderWithTheQueueBounded)
{
    QByteArray donnees(8 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < donnees.size(); ++i)
        donnees[i] = char((i * 7) ^ (i >> 11));
    qint64 envoyes = 0;
    QByteArray recu;
    ASSERT_TRUE(zebtest::AttendreQue(
        [&] {
            if (envoyes < donnees.size()) {
                const qint64 n = platform::EcrireSansBloquer(
                    Emetteur, donnees.constData() + envoyes, donnees.size() - envoyes);
                EXPECT_GE(n, 0);
                envoyes += qMax<qint64>(n, 0);
                EXPECT_LE(Emetteur.bytesToWrite(), platform::SEUIL_ECRITURE_SOCKET);
            }
            recu += Recepteur->readAll();
            return recu.size() >= donnees.size();
        },
        30000));
    EXPECT_TRUE(recu == donnees);
}

} // namespace
