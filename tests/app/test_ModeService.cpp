#include "ProcessusEssai.h"

#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// A datagram socket where the relay's service reports arrive, as systemd's would.
class TSocketNotification
{
public:
    explicit TSocketNotification(const QString &chemin) : FChemin(chemin.toUtf8())
    {
        FDescripteur = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        std::strncpy(adresse.sun_path, FChemin.constData(), sizeof(adresse.sun_path) - 1);
        ::bind(FDescripteur, reinterpret_cast<sockaddr *>(&adresse), sizeof(adresse));
        timeval delai{30, 0};
        ::setsockopt(FDescripteur, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof(delai));
    }
    ~TSocketNotification() { ::close(FDescripteur); }
    // The next report (empty when none came in time).
    QString Lire(bool attendre = true)
    {
        char tampon[512];
        const ssize_t n = ::recv(FDescripteur, tampon, sizeof(tampon), attendre ? 0 : MSG_DONTWAIT);
        return n > 0 ? QString::fromUtf8(tampon, n) : QString();
    }

private:
    QByteArray FChemin;
    int FDescripteur = -1;
};
} // namespace

TEST(ModeService, ReportsReadyThenStopsOnceOnSigterm)
{
    QTemporaryDir dossier;
    TSocketNotification notifications(dossier.filePath("notify"));
    QProcess relais;
    // Its settings and data in the test's folder.
    QProcessEnvironment environnement = essai::EnvironnementRelais(dossier.filePath("relais"));
    environnement.insert("NOTIFY_SOCKET", dossier.filePath("notify"));
    environnement.remove("DISPLAY");
    environnement.remove("QT_QPA_PLATFORM"); // no display: the service starts off-screen itself
    relais.setProcessEnvironment(environnement);
    relais.start(ZEBRELAIS_EXE, {"-svc"});
    ASSERT_TRUE(relais.waitForStarted(10000));
    EXPECT_EQ(notifications.Lire(), "READY=1");
    relais.terminate();
    ASSERT_TRUE(relais.waitForFinished(30000));
    EXPECT_EQ(relais.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(relais.exitCode(), 0);
    EXPECT_EQ(notifications.Lire(), "STOPPING=1");
    EXPECT_EQ(notifications.Lire(false), ""); // reported once
}
