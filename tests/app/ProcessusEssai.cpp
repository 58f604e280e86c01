/*
 * Runs the demonstration programs and the relay as child processes for the tests, and waits on
 * their output, their ports and their exits. The server picks its own port and prints it, where
 * DemarrerServeur reads it; the relay's port is chosen first, written to its settings file, then
 * probed until it answers. Output read along the way gathers in the TProcessus's Lu, which the
 * failure messages show. TSocketNotification is the receiving end of a local datagram socket for
 * service reports.
 */
#include "ProcessusEssai.h"

#include "shell/MotDePasseService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace essai
{

namespace
{
// Long enough for a loaded machine under the sanitizers; only reached on failure.
constexpr int DelaiMs = 30000;

// Starts from the test's own environment, so that paths and library settings still reach the
// client; the password passed here stays off its command line.
QProcessEnvironment Environnement(const QString &aMotDePasse)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZEB_MOT_DE_PASSE"), aMotDePasse);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}
} // namespace

QString ProgrammeDemo(const QString &aNom)
{
    // Goes up one level from the relay's folder: with the relay in build/app, "zebclient" gives
    // build/tools/zebclient/zebclient, the single arg call filling both places.
    QDir build = QFileInfo(QStringLiteral(ZEBRELAIS_EXE)).dir();
    build.cdUp();
    return build.filePath(QStringLiteral("tools/%1/%1").arg(aNom));
}

QString AttendreLigne(QProcess &aProcessus, const QRegularExpression &aMotif, QString &aLu)
{
    for (;;) {
        // Buffered lines are tested before the process state, so a program that printed the
        // awaited line and ended before this call is still matched.
        while (aProcessus.canReadLine()) {
            const QString ligne = QString::fromUtf8(aProcessus.readLine()).trimmed();
            aLu += ligne + QLatin1Char('\n');
            const QRegularExpressionMatch m = aMotif.match(ligne);
            // The last captured index is 0 when no group took part in the match, and the whole
            // trimmed line is returned then.
            if (m.hasMatch())
                return m.lastCapturedIndex() >= 1 ? m.captured(1) : ligne;
        }
        // Each wait gets the full delay, so the deadline starts again whenever output arrives.
        if (aProcessus.state() == QProcess::NotRunning || !aProcessus.waitForReadyRead(DelaiMs)) {
            // What the process wrote last without a line feed still counts.
            aLu += QString::fromUtf8(aProcessus.readAll());
            return QString();
        }
    }
}

TProcessus::TProcessus()
{
    // QProcess applies the channel mode at the next start, so it is set before the callers can
    // start anything.
    P->setProcessChannelMode(QProcess::MergedChannels);
}

TProcessus::~TProcessus()
{
    if (P->state() != QProcess::NotRunning) {
        P->terminate();
        if (!P->waitForFinished(DelaiMs))
            P->kill();
        // Reaps the process after a kill; returns at once if it had already ended.
        P->waitForFinished();
    }
}

void TProcessus::Commande(const QString &aLigne)
{
    P->write((aLigne + QLatin1Char('\n')).toUtf8());
    // QProcess only buffers a write; this wait sends it without needing an event loop.
    P->waitForBytesWritten(DelaiMs);
}

int TProcessus::AttendreFin()
{
    // waitForFinished also returns false for a process that has already ended, hence the state
    // test first.
    if (P->state() != QProcess::NotRunning && !P->waitForFinished(DelaiMs))
        return -2;
    // Collects what was printed after the last awaited line, so that Sortie shows it too.
    Lu += QString::fromUtf8(P->readAll());
    return P->exitStatus() == QProcess::NormalExit ? P->exitCode() : -1;
}

// A program that handles the signal and exits by itself gives its own code; one that the signal
// kills gives -1. One that had already ended keeps its result.
int TProcessus::Terminer()
{
    if (P->state() != QProcess::NotRunning)
        P->terminate();
    return AttendreFin();
}

QString DemarrerServeur(TProcessus &aServeur, const QString &aFichier, const QStringList &aAutres)
{
    // Port 0 lets the system choose, so that servers running at the same time do not collide.
    aServeur.P->start(
        ProgrammeDemo(QStringLiteral("zebserveur")),
        QStringList{"--utilisateurs", aFichier, "--adresse", "127.0.0.1", "--port-tcp", "0"} +
            aAutres);
    // For "Écoute TCP sur le port 40123" the capture gives "40123".
    const QString port = aServeur.Attendre(QRegularExpression("^Écoute TCP sur le port (\\d+)$"));
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_FALSE(port.isEmpty()) << aServeur.Sortie();
    return port;
}

QProcessEnvironment EnvironnementRelais(const QString &aDossier)
{
    QDir().mkpath(aDossier);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), aDossier);
    env.insert(QStringLiteral("ZEB_DOSSIER_PARAMETRES"), aDossier);
    env.insert(QStringLiteral("ZEB_REGISTRE_MACHINE"), aDossier + QStringLiteral("/machine.reg"));
    env.insert(QStringLiteral("ZEB_REGISTRE_UTILISATEUR"),
               aDossier + QStringLiteral("/utilisateur.reg"));
    // Drops a socket inherited from whatever launched the tests, so that the relay does not report
    // there.
    env.remove(QStringLiteral("NOTIFY_SOCKET"));
    return env;
}

void EcrireParametresRelais(const QString &aDossier, const QString &aPortTcp)
{
    QDir().mkpath(aDossier);
    QFile fichier(aDossier + QStringLiteral("/zebrelais.xcfg"));
    // A failed ASSERT leaves only this function; the caller goes on, with the test marked as
    // failed.
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fichier.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<ROOT><ParametresConnexionServeur>"
                                 "<ActivationUDP>false</ActivationUDP><PortTCP>%1</PortTCP>"
                                 "</ParametresConnexionServeur></ROOT>\n")
                      .arg(aPortTcp)
                      .toUtf8());
}

QString PortLibre()
{
    // The listener closes when this object is destroyed on return, which leaves the port to the
    // program about to be started.
    QTcpServer serveur;
    if (!serveur.listen(QHostAddress::LocalHost, 0))
        return QString();
    return QString::number(serveur.serverPort());
}

QString LancerRelais(TProcessus &aRelais, const QString &aHote, const QString &aPort,
                     const QString &aMotDePasse, const QString &aDossier,
                     const QStringList &aAutres)
{
    // The port, the settings file and the environment must all be ready before the start, since
    // the relay finds its port through them.
    const QString port = PortLibre();
    EcrireParametresRelais(aDossier, port);
    aRelais.P->setProcessEnvironment(EnvironnementRelais(aDossier));
    aRelais.P->start(QStringLiteral(ZEBRELAIS_EXE),
                     QStringList{aHote, aPort, BrouillerMotDePasse(aMotDePasse), "-svc"} + aAutres);
    return port;
}

bool AttendreEcoute(TProcessus &aProcessus, const QString &aPort)
{
    QElapsedTimer ecoule;
    ecoule.start();
    // Stops early if the process ends, instead of probing a dead program until the deadline.
    while (ecoule.elapsed() < DelaiMs && aProcessus.P->state() != QProcess::NotRunning) {
        // A fresh socket for each attempt. The one that succeeds is closed on return, so the relay
        // sees one brief connection before those of the test.
        QTcpSocket sonde;
        sonde.connectToHost(QHostAddress::LocalHost, aPort.toUShort());
        if (sonde.waitForConnected(1000))
            return true;
        // Not yet: the pause is a wait for the process's own output.
        if (aProcessus.P->waitForReadyRead(100))
            aProcessus.Lu += QString::fromUtf8(aProcessus.P->readAll());
    }
    return false;
}

QString DemarrerRelais(TProcessus &aRelais, const QString &aHote, const QString &aPort,
                       const QString &aMotDePasse, const QString &aDossier,
                       const QStringList &aAutres)
{
    // Even when the relay never listens, aRelais holds its output for the message below.
    const QString port = LancerRelais(aRelais, aHote, aPort, aMotDePasse, aDossier, aAutres);
    const bool ecoute = AttendreEcoute(aRelais, port);
    EXPECT_TRUE(ecoute) << aRelais.Sortie();
    return ecoute ? port : QString();
}

void LancerClient(TProcessus &aClient, const QString &aPort, const QString &aLogin,
                  const QString &aMotDePasse, const QStringList &aAutres)
{
    // Returns without waiting: the caller follows the client through Attendre or AttendreFin.
    aClient.P->setProcessEnvironment(Environnement(aMotDePasse));
    aClient.P->start(ProgrammeDemo(QStringLiteral("zebclient")),
                     QStringList{"--adresse", "127.0.0.1:" + aPort, "--login", aLogin} + aAutres);
}

TSocketNotification::TSocketNotification(const QString &aChemin) : FChemin(aChemin.toUtf8())
{
    FDescripteur = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    // The address starts zeroed and the copy leaves out the last byte, so the path stays
    // terminated; a longer one is cut.
    std::strncpy(adresse.sun_path, FChemin.constData(), sizeof(adresse.sun_path) - 1);
    ::bind(FDescripteur, reinterpret_cast<sockaddr *>(&adresse), sizeof(adresse));
    // 30000 ms gives 30 seconds, after which a blocking recv fails and Lire returns an empty text.
    timeval delai{DelaiMs / 1000, 0};
    ::setsockopt(FDescripteur, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof(delai));
}

TSocketNotification::~TSocketNotification()
{
    ::close(FDescripteur);
}

QString TSocketNotification::Lire(bool aAttendre, bool aEtats)
{
    for (;;) {
        char tampon[512];
        // One call takes one datagram, cut at 512 bytes. A timeout or an empty queue gives -1,
        // hence an empty report, which ends the loop below.
        const ssize_t n =
            ::recv(FDescripteur, tampon, sizeof(tampon), aAttendre ? 0 : MSG_DONTWAIT);
        const QString rapport = n > 0 ? QString::fromUtf8(tampon, int(n)) : QString();
        // After a skipped status text the loop receives again, with a new full delay when waiting.
        if (aEtats || !rapport.startsWith(QLatin1String("STATUS=")))
            return rapport;
    }
}

} // namespace essai
