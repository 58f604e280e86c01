// The headless relay launch with real processes on loopback: the demonstration server, the
// relay logged in to it, and a demonstration client whose echoes go through the relay.
#include "LancementProvisoire.h"
#include "ProcessusEssai.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

using essai::TProcessus;

// Gives each test a running server and leaves the relay unstarted, so that a test can choose a
// launch that succeeds or one that must fail.
class LancementRelais : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs without
        // its programs or its server.
        ASSERT_TRUE(QFileInfo::exists(essai::ProgrammeDemo("zebserveur")))
            << "build zebserveur and zebclient first";
        ASSERT_TRUE(Dossier.isValid());
        QFile fichier(Dossier.filePath("utilisateurs.txt"));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write("utilisateur 1 admin racine super Administrateur\n"
                      "utilisateur 2 martin secret standard Paul Martin\n"
                      "utilisateur 4 spr relais super Compte du relais\n"
                      "groupe 1 admin Administrateurs\n"
                      "groupe 2 modif Enseignants\n"
                      "profil 1 Essai\n"
                      "affectation 1 1 1 1\n"
                      "affectation 2 1 2 2\n");
        // Closing flushes the buffered lines to disk before the server is given the file name.
        fichier.close();
        PortServeur = essai::DemarrerServeur(Serveur, fichier.fileName(), ArgumentsServeur);
        ASSERT_FALSE(PortServeur.isEmpty());
    }

    // Starts the relay against the server with the password in the environment.
    void LancerRelais(const QString &aLogin, const QString &aMotDePasse)
    {
        essai::LancerRelais(Relais, "127.0.0.1", PortServeur, aLogin, aMotDePasse,
                            Dossier.filePath("donnees"));
    }

    // Read once by SetUp when it starts the server, so a derived fixture has to fill it in its
    // constructor.
    QStringList ArgumentsServeur;
    // Declared before the processes: members are destroyed in reverse order, so both process
    // objects are gone before the folder is removed.
    QTemporaryDir Dossier;
    TProcessus Serveur;
    TProcessus Relais;
    QString PortServeur;
};

// The demonstration server announces the relay's own version: no --toute-version needed.
TEST_F(LancementRelais, ClientEchoesGoThroughTheRelayThenAllStopCleanly)
{
    // An empty port means the relay did not start, and the assertion below then ends the test
    // before a client is launched.
    const QString portRelais =
        essai::DemarrerRelais(Relais, "127.0.0.1", PortServeur, essai::LoginRelais,
                              essai::MotDePasseRelais, Dossier.filePath("donnees"));
    ASSERT_FALSE(portRelais.isEmpty());
    EXPECT_NE(portRelais, PortServeur);
    EXPECT_TRUE(Relais.Lu.contains("Login accepté")) << Relais.Sortie();

    TProcessus client;
    // The client is given the relay's port, not the server's, so its three 64-byte echoes have to
    // cross the relay.
    essai::LancerClient(client, portRelais, "martin", "secret", {"--echo", "64", "--nombre", "3"});
    EXPECT_EQ(client.AttendreFin(), 0) << client.Sortie();
    EXPECT_EQ(client.Lu.count(QRegularExpression("réponse d'écho reçue \\(64 octets")), 3)
        << client.Sortie();

    // The client has already ended here, so the exit status and the stop message describe an idle
    // relay being stopped.
    EXPECT_EQ(Relais.Terminer(), 0) << Relais.Sortie();
    EXPECT_TRUE(Relais.Lu.contains("Arrêt du relais")) << Relais.Sortie();
}

// Each failure of the launch ends the relay with its own code and a French message.
TEST_F(LancementRelais, RefusedLoginsEndTheRelayWithTheirCode)
{
    // A known user with a wrong password and an unknown user must end with the same code and
    // message.
    const struct {
        const char *Login;
        const char *MotDePasse;
    } cas[] = {{"martin", "faux"}, {"inconnu", "x"}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.Login);
        // Each case needs a new process with its channels merged again, since that setting belongs
        // to the QProcess object. Without clearing Lu, the "Login refusé" of the first case would
        // satisfy the check of the second.
        Relais.P = std::make_unique<QProcess>();
        Relais.P->setProcessChannelMode(QProcess::MergedChannels);
        Relais.Lu.clear();
        LancerRelais(c.Login, c.MotDePasse);
        EXPECT_EQ(Relais.AttendreFin(), SortieLancementLoginRefuse) << Relais.Sortie();
        EXPECT_TRUE(Relais.Lu.contains("Login refusé")) << Relais.Sortie();
        // The listening message must be absent: a relay that was refused never opens its port to
        // clients.
        EXPECT_FALSE(Relais.Lu.contains("à l'écoute")) << Relais.Sortie();
    }
}

class LancementRelaisServeurAncien : public LancementRelais
{
protected:
    // GoogleTest runs the constructor before SetUp, which is what lets these arguments reach the
    // server; set in the test body they would come too late.
    LancementRelaisServeurAncien() { ArgumentsServeur = {"--version", "19.0.1.11"}; }
};

TEST_F(LancementRelaisServeurAncien, ServerOfAnotherVersionIsRefused)
{
    LancerRelais(essai::LoginRelais, essai::MotDePasseRelais);
    EXPECT_EQ(Relais.AttendreFin(), SortieLancementVersion) << Relais.Sortie();
    EXPECT_TRUE(Relais.Lu.contains("Version du serveur incompatible")) << Relais.Sortie();
    EXPECT_FALSE(Relais.Lu.contains("à l'écoute")) << Relais.Sortie();
}

TEST_F(LancementRelais, NoServerAtTheAddressIsReportedAsNotFound)
{
    // A port that was just listened on and released: nothing answers there.
    Serveur.Terminer();
    // PortServeur still holds the number used by the server that was just stopped.
    LancerRelais(essai::LoginRelais, essai::MotDePasseRelais);
    EXPECT_EQ(Relais.AttendreFin(), SortieLancementServeurIntrouvable) << Relais.Sortie();
    EXPECT_TRUE(Relais.Lu.contains("Serveur introuvable")) << Relais.Sortie();
}

} // namespace

TEST(OptionsLancement, CommandLineIsReadOrRefused)
{
    QString erreur;
    // No result together with an empty error means that the arguments do not ask for this kind of
    // launch. A bad command line also gives no result but fills the error, so a caller has to look
    // at both.
    EXPECT_FALSE(LireOptionsLancement({"-svc"}, "x", erreur));
    EXPECT_TRUE(erreur.isEmpty());

    // Without --mot-de-passe the password comes from the second argument, here "env". Port 0 is
    // accepted for --port-tcp, although it is refused in --serveur.
    const auto o = LireOptionsLancement(
        {"--serveur", "10.0.0.5:4000", "--login", "admin", "--port-tcp", "0"}, "env", erreur);
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(o) << erreur.toStdString();
    EXPECT_EQ(o->Hote, "10.0.0.5");
    EXPECT_EQ(o->Port, "4000");
    EXPECT_EQ(o->Login, "admin");
    EXPECT_EQ(o->MotDePasse, "env");
    EXPECT_EQ(o->PortTcp, 0);
    EXPECT_FALSE(o->ToutesVersions);

    // A password on the command line wins over the one passed as second argument: "ligne" is kept,
    // not "env".
    const auto p = LireOptionsLancement({"--serveur", "h:1", "--login", "a", "--mot-de-passe",
                                         "ligne", "--port-tcp", "8090", "--toute-version"},
                                        "env", erreur);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->MotDePasse, "ligne");
    EXPECT_EQ(p->PortTcp, 8090);
    EXPECT_TRUE(p->ToutesVersions);

    // The server needs a host, a colon and a port from 1 to 65535, so 0 and 70000 are both
    // refused. An option at the end of the line with no value is reported by its name.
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
        // Only a fragment is compared, so the rest of the wording may change without breaking the
        // test.
        EXPECT_TRUE(erreur.contains(QString::fromUtf8(r.Erreur))) << erreur.toStdString();
    }
}
