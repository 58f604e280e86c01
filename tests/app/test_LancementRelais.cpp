// The headless relay launch with real processes on loopback: the demonstration server, the
// relay logged in to it, and a demonstration client whose echoes go through the relay.
#include "LancementProvisoire.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// The demonstration programs are built next to the relay, under tools/.
QString ProgrammeDemo(const QString &aNom)
{
    QDir build = QFileInfo(QStringLiteral(ZEBRELAIS_EXE)).dir();
    build.cdUp();
    return build.filePath(QStringLiteral("tools/%1/%1").arg(aNom));
}

// Reads the process's standard output until a line matches aMotif; returns its first
// capture, empty when the process ended or the generous deadline passed first.
QString AttendreLigne(QProcess &aProcessus, const QRegularExpression &aMotif, QString &aLu)
{
    for (;;) {
        while (aProcessus.canReadLine()) {
            const QString ligne = QString::fromUtf8(aProcessus.readLine()).trimmed();
            aLu += ligne + QLatin1Char('\n');
            const QRegularExpressionMatch m = aMotif.match(ligne);
            if (m.hasMatch())
                return m.captured(1);
        }
        if (aProcessus.state() == QProcess::NotRunning || !aProcessus.waitForReadyRead(20000))
            return QString();
    }
}

struct TProcessus {
    std::unique_ptr<QProcess> P = std::make_unique<QProcess>();
    QString Lu;
    ~TProcessus()
    {
        if (P->state() != QProcess::NotRunning) {
            P->terminate();
            if (!P->waitForFinished(20000))
                P->kill();
            P->waitForFinished();
        }
    }
};

class LancementRelais : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(ProgrammeDemo("zebserveur")))
            << "build zebserveur and zebclient first";
        ASSERT_TRUE(Dossier.isValid());
        QFile fichier(Dossier.filePath("utilisateurs.txt"));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write("utilisateur 1 admin racine super Administrateur\n"
                      "utilisateur 2 martin secret standard Paul Martin\n"
                      "groupe 1 admin Administrateurs\n"
                      "groupe 2 modif Enseignants\n"
                      "profil 1 Essai\n"
                      "affectation 1 1 1 1\n"
                      "affectation 2 1 2 2\n");
        fichier.close();
        Serveur.P->start(
            ProgrammeDemo("zebserveur"),
            {"--utilisateurs", fichier.fileName(), "--adresse", "127.0.0.1", "--port-tcp", "0"});
        PortServeur = AttendreLigne(*Serveur.P, QRegularExpression("port (\\d+)"), Serveur.Lu);
        ASSERT_FALSE(PortServeur.isEmpty()) << Serveur.Lu.toStdString();
    }

    // Starts the relay against the server with the password in the environment.
    void DemarrerRelais(const QString &aLogin, const QString &aMotDePasse,
                        const QStringList &aAutres = {"--toute-version"})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZEB_MOT_DE_PASSE", aMotDePasse);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_DATA_HOME", Dossier.filePath("donnees"));
        Relais.P->setProcessEnvironment(env);
        Relais.P->start(ZEBRELAIS_EXE, QStringList{"--serveur", "127.0.0.1:" + PortServeur,
                                                   "--login", aLogin, "--port-tcp", "0"} +
                                           aAutres);
    }

    int AttendreFin(TProcessus &aProcessus)
    {
        EXPECT_TRUE(aProcessus.P->waitForFinished(30000));
        aProcessus.Lu += QString::fromUtf8(aProcessus.P->readAll());
        return aProcessus.P->exitStatus() == QProcess::NormalExit ? aProcessus.P->exitCode() : -1;
    }

    QTemporaryDir Dossier;
    TProcessus Serveur;
    TProcessus Relais;
    QString PortServeur;
};

TEST_F(LancementRelais, ClientEchoesGoThroughTheRelayThenAllStopCleanly)
{
    DemarrerRelais("admin", "racine");
    const QString portRelais = AttendreLigne(
        *Relais.P, QRegularExpression("^Relais à l'écoute sur le port (\\d+)$"), Relais.Lu);
    ASSERT_FALSE(portRelais.isEmpty()) << Relais.Lu.toStdString();
    EXPECT_NE(portRelais, PortServeur);
    EXPECT_TRUE(Relais.Lu.contains("Login accepté")) << Relais.Lu.toStdString();

    TProcessus client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZEB_MOT_DE_PASSE", "secret");
    client.P->setProcessEnvironment(env);
    client.P->start(ProgrammeDemo("zebclient"), {"--adresse", "127.0.0.1:" + portRelais, "--login",
                                                 "martin", "--echo", "64", "--nombre", "3"});
    EXPECT_EQ(AttendreFin(client), 0) << client.Lu.toStdString();
    EXPECT_EQ(client.Lu.count(QRegularExpression("réponse d'écho reçue \\(64 octets")), 3)
        << client.Lu.toStdString();

    Relais.P->terminate();
    EXPECT_EQ(AttendreFin(Relais), 0) << Relais.Lu.toStdString();
    EXPECT_TRUE(Relais.Lu.contains("Arrêt du relais")) << Relais.Lu.toStdString();
}

// Each failure of the launch ends the relay with its own code and a French message.
TEST_F(LancementRelais, FailuresEndTheRelayWithTheirCode)
{
    struct TCas {
        const char *Login;
        const char *MotDePasse;
        QStringList Autres;
        int Code;
        const char *Message;
    };
    const TCas cas[] = {
        {"martin", "faux", {"--toute-version"}, SortieLancementLoginRefuse, "Login refusé"},
        {"inconnu", "x", {"--toute-version"}, SortieLancementLoginRefuse, "Login refusé"},
        // The demonstration server announces no version: refused unless told otherwise.
        {"admin", "racine", {}, SortieLancementVersion, "Version du serveur incompatible"},
    };
    for (const TCas &c : cas) {
        SCOPED_TRACE(c.Login);
        Relais.P = std::make_unique<QProcess>();
        Relais.Lu.clear();
        DemarrerRelais(c.Login, c.MotDePasse, c.Autres);
        EXPECT_EQ(AttendreFin(Relais), c.Code) << Relais.Lu.toStdString();
        Relais.Lu += QString::fromUtf8(Relais.P->readAllStandardError());
        EXPECT_TRUE(Relais.Lu.contains(c.Message)) << Relais.Lu.toStdString();
        EXPECT_FALSE(Relais.Lu.contains("à l'écoute")) << Relais.Lu.toStdString();
    }
}

TEST_F(LancementRelais, NoServerAtTheAddressIsReportedAsNotFound)
{
    // A port that was just listened on and released: nothing answers there.
    Serveur.P->terminate();
    ASSERT_TRUE(Serveur.P->waitForFinished(30000));
    DemarrerRelais("admin", "racine");
    EXPECT_EQ(AttendreFin(Relais), SortieLancementServeurIntrouvable) << Relais.Lu.toStdString();
    EXPECT_TRUE(
        QString::fromUtf8(Relais.P->readAllStandardError()).contains("Serveur introuvable"));
}

} // namespace

TEST(OptionsLancement, CommandLineIsReadOrRefused)
{
    QString erreur;
    EXPECT_FALSE(LireOptionsLancement({"-svc"}, "x", erreur));
    EXPECT_TRUE(erreur.isEmpty());

    const auto o = LireOptionsLancement(
        {"--serveur", "10.0.0.5:4000", "--login", "admin", "--port-tcp", "0"}, "env", erreur);
    ASSERT_TRUE(o) << erreur.toStdString();
    EXPECT_EQ(o->Hote, "10.0.0.5");
    EXPECT_EQ(o->Port, "4000");
    EXPECT_EQ(o->Login, "admin");
    EXPECT_EQ(o->MotDePasse, "env");
    EXPECT_EQ(o->PortTcp, 0);
    EXPECT_FALSE(o->ToutesVersions);

    const auto p = LireOptionsLancement({"--serveur", "h:1", "--login", "a", "--mot-de-passe",
                                         "ligne", "--port-tcp", "8090", "--toute-version"},
                                        "env", erreur);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->MotDePasse, "ligne");
    EXPECT_EQ(p->PortTcp, 8090);
    EXPECT_TRUE(p->ToutesVersions);

    const struct {
        QStringList Arguments;
        const char *Erreur;
    } refus[] = {
        {{"--serveur", "hote", "--login", "a"}, "hôte:port"},
        {{"--serveur", "hote:0", "--login", "a"}, "hôte:port"},
        {{"--serveur", ":80", "--login", "a"}, "hôte:port"},
        {{"--serveur", "h:70000", "--login", "a"}, "hôte:port"},
        {{"--serveur", "h:80"}, "Login manquant"},
        {{"--serveur", "h:80", "--login"}, "Valeur manquante pour --login"},
        {{"--serveur", "h:80", "--login", "a", "--port-tcp", "x"}, "Port incorrect : x"},
        {{"--serveur", "h:80", "--login", "a", "--bavard"}, "Option inconnue : --bavard"},
    };
    for (const auto &r : refus) {
        SCOPED_TRACE(r.Arguments.join(' ').toStdString());
        EXPECT_FALSE(LireOptionsLancement(r.Arguments, "", erreur));
        EXPECT_TRUE(erreur.contains(QString::fromUtf8(r.Erreur))) << erreur.toStdString();
    }
}
