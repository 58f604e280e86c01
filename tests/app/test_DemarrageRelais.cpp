// The relay's own start-up with real processes on loopback: started as its service runs
// (main server address, port and password form on the command line), it connects to
// zebserveur, logs in, publishes itself and serves zebclient; it follows the main server
// when it goes away and comes back.
#include "ProcessusEssai.h"
#include "shell/MotDePasseService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace
{

using essai::TProcessus;

const char *const FichierUtilisateurs = "utilisateur 1 admin racine super Administrateur\n"
                                        "utilisateur 2 martin secret standard Paul Martin\n"
                                        "utilisateur 4 spr relais super Compte du relais\n"
                                        "groupe 1 admin Administrateurs\n"
                                        "groupe 2 modif Enseignants\n"
                                        "profil 1 Essai\n"
                                        "affectation 1 1 1 1\n"
                                        "affectation 2 1 2 2\n";

class RelayStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(essai::ProgrammeDemo("zebserveur")))
            << "build zebserveur and zebclient first";
        ASSERT_TRUE(Dossier.isValid());
        QFile fichier(FichierServeur());
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(FichierUtilisateurs);
        fichier.close();
        PortServeur = essai::DemarrerServeur(Serveur, FichierServeur(), ArgumentsServeur);
        ASSERT_FALSE(PortServeur.isEmpty());
    }

    QString FichierServeur() const { return Dossier.filePath("utilisateurs.txt"); }
    QString DossierRelais() const { return Dossier.filePath("relais"); }

    // One zebclient through the relay sending aNombre echoes; its exit code.
    int Echos(const QString &aPortRelais, int aNombre, TProcessus &aClient)
    {
        essai::LancerClient(aClient, aPortRelais, "martin", "secret",
                            {"--echo", "64", "--nombre", QString::number(aNombre)});
        return aClient.AttendreFin();
    }

    // Waits until the main server's records show a relay connection logged in.
    bool RelaisLogue()
    {
        static const QRegularExpression relais("^Client \\d+ : [^,]*, relais, directe, loguée");
        for (int essai = 0; essai < 300; ++essai) {
            const qsizetype debut = Serveur.Lu.size();
            Serveur.Commande("clients");
            if (Serveur.Attendre(QRegularExpression("^Clients : (\\d+) connexions$")).isEmpty())
                return false;
            for (const QString &ligne : Serveur.Lu.mid(debut).split('\n'))
                if (relais.match(ligne).hasMatch())
                    return true;
            // Not yet: the pause is a wait for the server's next line.
            Serveur.P->waitForReadyRead(100);
        }
        return false;
    }

    QStringList ArgumentsServeur;
    QTemporaryDir Dossier;
    TProcessus Serveur;
    TProcessus Relais;
    QString PortServeur;
};

TEST_F(RelayStart, ReachesServiceByItselfServesClientsThenStopsCleanly)
{
    const QString portRelais = essai::DemarrerRelais(Relais, "127.0.0.1", PortServeur,
                                                     essai::MotDePasseRelais, DossierRelais());
    ASSERT_FALSE(portRelais.isEmpty());
    TProcessus client;
    EXPECT_EQ(Echos(portRelais, 3, client), 0) << client.Sortie();
    EXPECT_EQ(client.Lu.count(QRegularExpression("réponse d'écho reçue \\(64 octets")), 3)
        << client.Sortie();
    EXPECT_EQ(Relais.Terminer(), 0) << Relais.Sortie();
    // The relay saved its server settings on the way out: the stored port stays.
    QFile parametres(DossierRelais() + "/zebrelais.xcfg");
    ASSERT_TRUE(parametres.open(QIODevice::ReadOnly));
    EXPECT_TRUE(parametres.readAll().contains(("<PortTCP>" + portRelais + "</PortTCP>").toUtf8()));
}

TEST_F(RelayStart, WithoutStoredParametersListensOnTheEditionPorts)
{
    {
        // Only when the machine leaves the edition's ports free.
        QTcpServer tcp;
        QUdpSocket udp;
        if (!tcp.listen(QHostAddress::Any, 49600) || !udp.bind(QHostAddress::Any, 55300))
            GTEST_SKIP() << "TCP 49600 or UDP 55300 is in use on this machine";
    }
    Relais.P->setProcessEnvironment(essai::EnvironnementRelais(DossierRelais()));
    Relais.P->start(
        QStringLiteral(ZEBRELAIS_EXE),
        {"127.0.0.1", PortServeur, BrouillerMotDePasse(essai::MotDePasseRelais), "-svc"});
    ASSERT_TRUE(essai::AttendreEcoute(Relais, "49600")) << Relais.Sortie();
    QUdpSocket udp;
    EXPECT_FALSE(udp.bind(QHostAddress::Any, 55300)) << "presence is answered on UDP 55300";
    TProcessus client;
    EXPECT_EQ(Echos("49600", 1, client), 0) << client.Sortie();
}

TEST_F(RelayStart, FollowsTheMainServerAwayAndBack)
{
    const QString portRelais = essai::DemarrerRelais(Relais, "127.0.0.1", PortServeur,
                                                     essai::MotDePasseRelais, DossierRelais());
    ASSERT_FALSE(portRelais.isEmpty());
    TProcessus attendant;
    essai::LancerClient(attendant, portRelais, "martin", "secret",
                        {"--echo", "16", "--nombre", "1", "--attendre"});
    ASSERT_FALSE(attendant.Attendre(QRegularExpression("^Échos terminés")).isEmpty())
        << attendant.Sortie();

    Serveur.P->kill();
    Serveur.AttendreFin();
    EXPECT_EQ(attendant.AttendreFin(), 6) << attendant.Sortie();
    EXPECT_TRUE(attendant.Lu.contains("cause MDA_ArretFonctionServeur (4)")) << attendant.Sortie();

    // The same main server back on the same port: the relay logs in again by itself.
    Serveur.P = std::make_unique<QProcess>();
    Serveur.P->setProcessChannelMode(QProcess::MergedChannels);
    Serveur.Lu.clear();
    ASSERT_EQ(essai::DemarrerServeur(Serveur, FichierServeur(), {"--port-tcp", PortServeur}),
              PortServeur);
    ASSERT_TRUE(RelaisLogue()) << Serveur.Sortie() << Relais.Sortie();
    TProcessus client;
    EXPECT_EQ(Echos(portRelais, 2, client), 0) << client.Sortie();
}

class RelayStartOlderServer : public RelayStart
{
protected:
    RelayStartOlderServer() { ArgumentsServeur = {"--version", "19.0.1.11"}; }
};

// A main server of another version is refused: the relay never opens, and the reason goes
// to its event journal (no display).
TEST_F(RelayStartOlderServer, ServerOfAnotherVersionIsRefused)
{
    const QString portRelais = essai::LancerRelais(Relais, "127.0.0.1", PortServeur,
                                                   essai::MotDePasseRelais, DossierRelais());
    // Refused at least twice: the relay keeps trying, spaced.
    for (int i = 0; i < 2; ++i)
        ASSERT_FALSE(Serveur.Attendre(QRegularExpression("^Connexion \\d+ fermée$")).isEmpty())
            << Serveur.Sortie();
    QTcpSocket sonde;
    sonde.connectToHost(QHostAddress::LocalHost, portRelais.toUShort());
    EXPECT_FALSE(sonde.waitForConnected(1000)) << "the relay opened to outside clients";
    Relais.Terminer();
    QString contenu;
    for (const QFileInfo &f : QDir(DossierRelais() + "/Orvane/zebrelais-20.0-TApplicationRelaisZeb/"
                                                     "JournalEvenements")
                                  .entryInfoList({"*.log"}, QDir::Files)) {
        QFile fichier(f.filePath());
        if (fichier.open(QIODevice::ReadOnly))
            contenu += QString::fromUtf8(fichier.readAll());
    }
    EXPECT_TRUE(contenu.contains("Versions du serveur et du relais incompatibles, version du "
                                 "relais supérieure à celle du serveur."))
        << contenu.right(600).toStdString();
}

// As systemd runs the installed unit: the password comes through a credential file, the
// readiness and the stop are reported on the notification socket, no display.
TEST_F(RelayStart, ServiceWithItsCredentialReachesServiceWithoutDisplay)
{
    const QString credentials = Dossier.filePath("credentials");
    QDir().mkpath(credentials);
    QFile credential(credentials + "/" + NomCredentialMotDePasse());
    ASSERT_TRUE(credential.open(QIODevice::WriteOnly));
    credential.write(BrouillerMotDePasse(essai::MotDePasseRelais).toUtf8());
    credential.close();
    essai::TSocketNotification notifications(Dossier.filePath("notify"));

    const QString portRelais = essai::PortLibre();
    essai::EcrireParametresRelais(DossierRelais(), portRelais);
    QProcessEnvironment env = essai::EnvironnementRelais(DossierRelais());
    env.insert("NOTIFY_SOCKET", Dossier.filePath("notify"));
    env.insert("CREDENTIALS_DIRECTORY", credentials);
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM"); // the service starts off-screen by itself
    Relais.P->setProcessEnvironment(env);
    Relais.P->start(QStringLiteral(ZEBRELAIS_EXE),
                    {"127.0.0.1", PortServeur, "@credential:" + NomCredentialMotDePasse(), "-svc"});
    EXPECT_EQ(notifications.Lire(), "READY=1");
    ASSERT_TRUE(essai::AttendreEcoute(Relais, portRelais)) << Relais.Sortie();
    TProcessus client;
    EXPECT_EQ(Echos(portRelais, 1, client), 0) << client.Sortie();
    EXPECT_EQ(Relais.Terminer(), 0) << Relais.Sortie();
    EXPECT_EQ(notifications.Lire(), "STOPPING=1");
}

} // namespace
