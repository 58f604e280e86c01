// The relay end to end, with real processes on loopback: zebserveur as the main server, the
// relay logged in to it, and zebclient processes as outside clients.
#include "ProcessusEssai.h"

#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using essai::TProcessus;

// One line of zebserveur's "clients" command.
struct TClientServeur {
    qint32 Ident = 0;
    QString Genre;
    qint32 Parent = 0;       // 0: a direct connection
    quint32 Utilisateur = 0; // 0: not logged in
};

const char *const FichierUtilisateurs = "utilisateur 1 admin racine super Administrateur\n"
                                        "utilisateur 2 martin secret standard Paul Martin\n"
                                        "utilisateur 3 durand azerty standard Claire Durand\n"
                                        "utilisateur 4 spr relais super Compte du relais\n"
                                        "groupe 1 admin Administrateurs\n"
                                        "groupe 2 modif Enseignants\n"
                                        "profil 1 Essai\n"
                                        "affectation 1 1 1 1\n"
                                        "affectation 2 1 2 2\n"
                                        "affectation 3 1 2 3\n";

class RelayEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dossier.isValid());
        Fichier = Dossier.filePath("utilisateurs.txt");
        EcrireFichier(QString::fromUtf8(FichierUtilisateurs));
        PortServeur = essai::DemarrerServeur(Serveur, Fichier);
        ASSERT_FALSE(PortServeur.isEmpty());
        PortRelais = essai::DemarrerRelais(Relais, "127.0.0.1", PortServeur,
                                           essai::MotDePasseRelais, Dossier.filePath("donnees"));
        ASSERT_FALSE(PortRelais.isEmpty());
        // The relay's own connection on the main server.
        IdentRelais = Serveur.Attendre(QRegularExpression("^Connexion (\\d+) ouverte$")).toInt();
        ASSERT_NE(IdentRelais, 0) << Serveur.Sortie();
        // The probe that saw the relay listening came and went as an outside client: its
        // sub-connection is gone before the test begins.
        ASSERT_FALSE(Serveur.Attendre(QRegularExpression("^Connexion \\d+ fermée$")).isEmpty())
            << Serveur.Sortie();
    }

    void EcrireFichier(const QString &aTexte)
    {
        QFile f(Fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(aTexte.toUtf8());
    }

    // Starts zebclient through the relay and waits until it has sent its echoes and stays
    // connected.
    void ClientAttendant(TProcessus &aClient, const QString &aLogin, const QString &aMotDePasse,
                         const QStringList &aAutres = {})
    {
        essai::LancerClient(aClient, PortRelais, aLogin, aMotDePasse,
                            QStringList{"--attendre"} + aAutres);
        EXPECT_FALSE(aClient
                         .Attendre(QRegularExpression("^Échos terminés ; connexion gardée "
                                                      "jusqu'à l'arrêt$"))
                         .isEmpty())
            << aClient.Sortie();
    }

    // The connection records of the main server, from its "clients" command.
    std::vector<TClientServeur> ClientsServeur()
    {
        const qsizetype debut = Serveur.Lu.size();
        Serveur.Commande("clients");
        const QString nombre =
            Serveur.Attendre(QRegularExpression("^Clients : (\\d+) connexions$"));
        EXPECT_FALSE(nombre.isEmpty()) << Serveur.Sortie();
        static const QRegularExpression ligne(
            "^Client (\\d+) : [^,]*, ([^,]+), (directe|sous-connexion de (\\d+)), "
            "(non loguée|loguée \\(utilisateur (\\d+)\\))$",
            QRegularExpression::MultilineOption);
        std::vector<TClientServeur> clients;
        for (auto it = ligne.globalMatch(Serveur.Lu.mid(debut)); it.hasNext();) {
            const auto m = it.next();
            clients.push_back({m.captured(1).toInt(), m.captured(2), m.captured(4).toInt(),
                               m.captured(6).toUInt()});
        }
        EXPECT_EQ(int(clients.size()), nombre.toInt()) << Serveur.Sortie();
        return clients;
    }

    // The main-server ident of the relayed client logged in as user aUtilisateur, 0 if none.
    qint32 SousConnexionDe(quint32 aUtilisateur)
    {
        for (const TClientServeur &c : ClientsServeur())
            if (c.Utilisateur == aUtilisateur && c.Parent == IdentRelais)
                return c.Ident;
        return 0;
    }

    QTemporaryDir Dossier;
    QString Fichier;
    TProcessus Serveur;
    TProcessus Relais;
    QString PortServeur;
    QString PortRelais;
    qint32 IdentRelais = 0;
};

// Payloads of different sizes and contents: zebclient checks every byte of each echo, so a
// reply delivered to the wrong client ends that client with a wrong-echo status.
TEST_F(RelayEndToEnd, TwoClientsAtOnceEachGetOnlyTheirOwnReplies)
{
    TProcessus martin, durand;
    essai::LancerClient(martin, PortRelais, "martin", "secret",
                        {"--attendre", "--echo", "700", "--motif", "martin-", "--nombre", "25"});
    essai::LancerClient(durand, PortRelais, "durand", "azerty",
                        {"--attendre", "--echo", "1300", "--motif", "DURAND!", "--nombre", "25"});
    const QRegularExpression attente("^Échos terminés");
    ASSERT_FALSE(martin.Attendre(attente).isEmpty()) << martin.Sortie();
    ASSERT_FALSE(durand.Attendre(attente).isEmpty()) << durand.Sortie();

    // Both are logged in at the same time, each on its own sub-connection of the relay.
    const std::vector<TClientServeur> clients = ClientsServeur();
    ASSERT_EQ(clients.size(), 3u) << Serveur.Sortie();
    const qint32 identMartin = SousConnexionDe(2);
    const qint32 identDurand = SousConnexionDe(3);
    EXPECT_NE(identMartin, 0) << Serveur.Sortie();
    EXPECT_NE(identDurand, 0) << Serveur.Sortie();
    EXPECT_NE(identMartin, identDurand);

    EXPECT_EQ(martin.Terminer(), 0) << martin.Sortie();
    EXPECT_EQ(durand.Terminer(), 0) << durand.Sortie();
    EXPECT_EQ(martin.Lu.count("réponse d'écho reçue (700 octets"), 25) << martin.Sortie();
    EXPECT_EQ(durand.Lu.count("réponse d'écho reçue (1300 octets"), 25) << durand.Sortie();
    for (TProcessus *p : {&martin, &durand})
        EXPECT_FALSE(p->Lu.contains("incorrecte")) << p->Sortie();
}

// The echo is an invocation of the main server's echo service through its interlocutor 2,
// an order class the relay knows: the relay passes it on, the main server runs it for the
// client's sub-connection, and every byte comes back. A relay that ran it itself would
// answer "Service {…} non disponible" and zebserveur would log no echo.
TEST_F(RelayEndToEnd, EchoIsRunByTheMainServerForTheClientsSubConnection)
{
    TProcessus client;
    ClientAttendant(client, "martin", "secret",
                    {"--echo", "333", "--nombre", "2", "--motif", "relais/"});
    const qint32 identMartin = SousConnexionDe(2);
    ASSERT_NE(identMartin, 0) << Serveur.Sortie() << client.Sortie();
    EXPECT_EQ(client.Terminer(), 0) << client.Sortie();
    EXPECT_EQ(client.Lu.count("réponse d'écho reçue (333 octets"), 2) << client.Sortie();
    EXPECT_FALSE(client.Lu.contains("incorrecte")) << client.Sortie();
    // The server logged each echo before the listing that named the sub-connection.
    EXPECT_EQ(Serveur.Lu.count(
                  QStringLiteral("\nÉcho de 333 octets pour la connexion %1\n").arg(identMartin)),
              2)
        << Serveur.Sortie();
    EXPECT_EQ(Serveur.Lu.count("Écho de"), 2) << Serveur.Sortie();
}

// The relay gives the outside client its own session key: the channel is encrypted both
// ways from the login on, and the echoes still come back intact.
TEST_F(RelayEndToEnd, RelayedClientChannelIsEncryptedBothWays)
{
    TProcessus client;
    essai::LancerClient(client, PortRelais, "martin", "secret",
                        {"--echo", "1024", "--nombre", "3"});
    EXPECT_EQ(client.AttendreFin(), 0) << client.Sortie();
    EXPECT_TRUE(client.Lu.contains("Client 1 : canal chiffré\n")) << client.Sortie();
    EXPECT_EQ(client.Lu.count("réponse d'écho reçue (1024 octets"), 3) << client.Sortie();
}

TEST_F(RelayEndToEnd, ServerDisconnectionOfOneSubConnectionReachesOnlyThatClient)
{
    TProcessus martin, durand;
    ClientAttendant(martin, "martin", "secret");
    ClientAttendant(durand, "durand", "azerty");
    const qint32 identMartin = SousConnexionDe(2);
    ASSERT_NE(identMartin, 0) << Serveur.Sortie();

    Serveur.Commande(QStringLiteral("deconnecter %1").arg(identMartin));
    EXPECT_EQ(martin.AttendreFin(), 6) << martin.Sortie();
    // The cause is kept and the date is zero.
    EXPECT_TRUE(martin.Lu.contains("Client 1 : déconnecté par le serveur, cause "
                                   "MDA_DeconnexionParAdministrateur (2), date 0\n"))
        << martin.Sortie();

    // durand goes on: still listed, still receiving what the server pushes.
    const std::vector<TClientServeur> restants = ClientsServeur();
    EXPECT_EQ(restants.size(), 2u) << Serveur.Sortie();
    EXPECT_NE(SousConnexionDe(3), 0) << Serveur.Sortie();
    Serveur.Commande("diffuser toujours là");
    EXPECT_FALSE(durand.Attendre(QRegularExpression("^Commande 1 reçue du serveur : toujours là$"))
                     .isEmpty())
        << durand.Sortie();
    EXPECT_FALSE(durand.Lu.contains("déconnecté")) << durand.Sortie();
    EXPECT_EQ(durand.Terminer(), 0) << durand.Sortie();
}

TEST_F(RelayEndToEnd, LosingTheMainServerDropsEveryOutsideClient)
{
    TProcessus martin, durand;
    ClientAttendant(martin, "martin", "secret");
    ClientAttendant(durand, "durand", "azerty");
    Serveur.P->kill();
    Serveur.AttendreFin();
    for (TProcessus *p : {&martin, &durand}) {
        EXPECT_EQ(p->AttendreFin(), 6) << p->Sortie();
        EXPECT_TRUE(p->Lu.contains("déconnecté par le serveur, cause MDA_ArretFonctionServeur (4), "
                                   "date 0\n"))
            << p->Sortie();
    }
}

TEST_F(RelayEndToEnd, ClientClosingBeforeItsPairingLeavesNoRecord)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(PortRelais.toUInt()));
    ASSERT_TRUE(socket.waitForConnected(30000));
    socket.abort();

    // The relay asked the main server for a sub-connection; once the client is known gone
    // that sub-connection is removed again.
    const QString ident = Serveur.Attendre(QRegularExpression("^Connexion (\\d+) ouverte$"));
    ASSERT_FALSE(ident.isEmpty()) << Serveur.Sortie();
    ASSERT_FALSE(
        Serveur.Attendre(QRegularExpression(QStringLiteral("^Connexion %1 fermée$").arg(ident)))
            .isEmpty())
        << Serveur.Sortie();
    const std::vector<TClientServeur> clients = ClientsServeur();
    ASSERT_EQ(clients.size(), 1u) << Serveur.Sortie();
    EXPECT_EQ(clients[0].Ident, IdentRelais);
    EXPECT_EQ(clients[0].Genre, "relais");
    EXPECT_EQ(clients[0].Parent, 0);

    // The relay serves the next client as usual.
    TProcessus client;
    essai::LancerClient(client, PortRelais, "martin", "secret", {"--nombre", "2"});
    EXPECT_EQ(client.AttendreFin(), 0) << client.Sortie();
}

TEST_F(RelayEndToEnd, UsersBaseChangeOnTheMainServerReachesTheRelayedClient)
{
    TProcessus client;
    ClientAttendant(client, "martin", "secret");
    EcrireFichier(
        QString::fromUtf8(FichierUtilisateurs).replace("Claire Durand", "Claire Durand-Roy"));
    // The change is also seen by the file watcher; a second reload finds nothing new.
    Serveur.Commande("recharger");
    EXPECT_FALSE(
        client
            .Attendre(QRegularExpression(
                "^Client 1 : base des utilisateurs modifiée : utilisateur 3 \\(modification\\)$"))
            .isEmpty())
        << client.Sortie() << Serveur.Sortie();
    EXPECT_EQ(client.Terminer(), 0) << client.Sortie();
    EXPECT_EQ(client.Lu.count("base des utilisateurs modifiée"), 1) << client.Sortie();
}

// The relay forwards the exclusive-mode request to the main server, for the client's
// sub-connection, and carries the answer back.
TEST_F(RelayEndToEnd, ExclusiveModeRequestIsForwardedToTheMainServer)
{
    TProcessus client;
    essai::LancerClient(client, PortRelais, "martin", "secret",
                        {"--mode-exclusif", "--nombre", "1"});
    EXPECT_EQ(client.AttendreFin(), 0) << client.Sortie();
    EXPECT_TRUE(
        client.Lu.contains("Client 1 : réponse à la demande de mode exclusif : accordé (1)\n"))
        << client.Sortie();

    const QString ident = Serveur.Attendre(QRegularExpression("^Connexion (\\d+) ouverte$"));
    ASSERT_FALSE(ident.isEmpty()) << Serveur.Sortie();
    EXPECT_NE(ident.toInt(), IdentRelais);
    EXPECT_FALSE(
        Serveur
            .Attendre(QRegularExpression(
                QStringLiteral("^Demande de mode exclusif de la connexion %1$").arg(ident)))
            .isEmpty())
        << Serveur.Sortie();
    EXPECT_FALSE(
        Serveur.Lu.contains(QStringLiteral("mode exclusif de la connexion %1").arg(IdentRelais)))
        << Serveur.Sortie();
}

} // namespace
