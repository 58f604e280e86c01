#include "ProcessusEssai.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace essai
{

namespace
{
// Long enough for a loaded machine under the sanitizers; only reached on failure.
constexpr int DelaiMs = 30000;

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
    QDir build = QFileInfo(QStringLiteral(ZEBRELAIS_EXE)).dir();
    build.cdUp();
    return build.filePath(QStringLiteral("tools/%1/%1").arg(aNom));
}

QString AttendreLigne(QProcess &aProcessus, const QRegularExpression &aMotif, QString &aLu)
{
    for (;;) {
        while (aProcessus.canReadLine()) {
            const QString ligne = QString::fromUtf8(aProcessus.readLine()).trimmed();
            aLu += ligne + QLatin1Char('\n');
            const QRegularExpressionMatch m = aMotif.match(ligne);
            if (m.hasMatch())
                return m.lastCapturedIndex() >= 1 ? m.captured(1) : ligne;
        }
        if (aProcessus.state() == QProcess::NotRunning || !aProcessus.waitForReadyRead(DelaiMs)) {
            // What the process wrote last without a line feed still counts.
            aLu += QString::fromUtf8(aProcessus.readAll());
            return QString();
        }
    }
}

TProcessus::TProcessus()
{
    P->setProcessChannelMode(QProcess::MergedChannels);
}

TProcessus::~TProcessus()
{
    if (P->state() != QProcess::NotRunning) {
        P->terminate();
        if (!P->waitForFinished(DelaiMs))
            P->kill();
        P->waitForFinished();
    }
}

void TProcessus::Commande(const QString &aLigne)
{
    P->write((aLigne + QLatin1Char('\n')).toUtf8());
    P->waitForBytesWritten(DelaiMs);
}

int TProcessus::AttendreFin()
{
    if (P->state() != QProcess::NotRunning && !P->waitForFinished(DelaiMs))
        return -2;
    Lu += QString::fromUtf8(P->readAll());
    return P->exitStatus() == QProcess::NormalExit ? P->exitCode() : -1;
}

int TProcessus::Terminer()
{
    if (P->state() != QProcess::NotRunning)
        P->terminate();
    return AttendreFin();
}

QString DemarrerServeur(TProcessus &aServeur, const QString &aFichier, const QStringList &aAutres)
{
    aServeur.P->start(
        ProgrammeDemo(QStringLiteral("zebserveur")),
        QStringList{"--utilisateurs", aFichier, "--adresse", "127.0.0.1", "--port-tcp", "0"} +
            aAutres);
    const QString port = aServeur.Attendre(QRegularExpression("^Écoute TCP sur le port (\\d+)$"));
    EXPECT_FALSE(port.isEmpty()) << aServeur.Sortie();
    return port;
}

void LancerRelais(TProcessus &aRelais, const QString &aHote, const QString &aPort,
                  const QString &aLogin, const QString &aMotDePasse, const QString &aDossierDonnees,
                  const QStringList &aAutres)
{
    QProcessEnvironment env = Environnement(aMotDePasse);
    env.insert(QStringLiteral("XDG_DATA_HOME"), aDossierDonnees);
    aRelais.P->setProcessEnvironment(env);
    aRelais.P->start(
        QStringLiteral(ZEBRELAIS_EXE),
        QStringList{"--serveur", aHote + ":" + aPort, "--login", aLogin, "--port-tcp", "0"} +
            aAutres);
}

QString DemarrerRelais(TProcessus &aRelais, const QString &aHote, const QString &aPort,
                       const QString &aLogin, const QString &aMotDePasse,
                       const QString &aDossierDonnees, const QStringList &aAutres)
{
    LancerRelais(aRelais, aHote, aPort, aLogin, aMotDePasse, aDossierDonnees, aAutres);
    const QString port =
        aRelais.Attendre(QRegularExpression("^Relais à l'écoute sur le port (\\d+)$"));
    EXPECT_FALSE(port.isEmpty()) << aRelais.Sortie();
    return port;
}

void LancerClient(TProcessus &aClient, const QString &aPort, const QString &aLogin,
                  const QString &aMotDePasse, const QStringList &aAutres)
{
    aClient.P->setProcessEnvironment(Environnement(aMotDePasse));
    aClient.P->start(ProgrammeDemo(QStringLiteral("zebclient")),
                     QStringList{"--adresse", "127.0.0.1:" + aPort, "--login", aLogin} + aAutres);
}

} // namespace essai
