// Clients to contact: the server opens the connection itself to a client transport that
// listens (client mode 1). Each round is run by calling the contact timer's handler.
#include "../common/BoiteMessageEssai.h"
#include "TcpTest.h"
#include "TransportTest.h"
#include "transport/Const_Transport.h"

#include <QTcpSocket>

namespace
{

class ContactFixture : public TcpFixture
{
protected:
    void SetUp() override
    {
        TcpFixture::SetUp();
        platform::InstallerBoiteMessage(Boite);
        Serveur->SurChangementClientsAContacter = [this] { ++ChangementsAContacter; };
        Serveur->SurConnexion = [this](TCommunicationTcp *, qint32 i, qint32 s) {
            ConnexionsServeur.push_back({i, s});
        };
        // The session layer's answer to a new connection, as in the base fixture.
        Serveur->SurCommunicationPrete = [this](TCommunicationTcp *, qint32 d, qint32 i) {
            Pretes.push_back({d, i});
            if (d == 0)
                Serveur->EnvoyerIdentConnexion(i, 0, i);
        };
    }
    void TearDown() override
    {
        TcpFixture::TearDown();
        platform::InstallerBoiteMessage(nullptr);
    }

    // A client transport in mode 1, listening on aPort (0: any loopback port).
    std::unique_ptr<TCommunicationTcpClient> ClientEnEcoute(quint16 aPort = 0)
    {
        auto c = std::make_unique<TCommunicationTcpClient>();
        c->ModeConnexion = 1;
        c->DefinirPortLocal(QString::number(aPort));
        c->RemplirHostClient = [](TCommunicationIp *, qint32, TypeEnvoiHostClient &h) {
            h.Genre = GP_Client;
        };
        c->SurConnexion = [this](TCommunicationTcp *, qint32, qint32) { ++ConnexionsClient; };
        return c;
    }

    quint32 AjouterContact(quint16 aPort)
    {
        TypeClientAContacter e;
        e.Adresse = QStringLiteral(" 127.0.0.1 "); // spaces are removed before parsing
        e.Port = QString::number(aPort);
        e.Nom = QStringLiteral("poste d'accueil");
        Serveur->AjouterClientAContacter(e);
        const std::vector<quint32> numeros = Serveur->ClientsAContacter().Numeros();
        return numeros.empty() ? 0 : numeros.back();
    }

    TypeClientAContacter Entree(quint32 aNumero)
    {
        TypeClientAContacter e;
        EXPECT_TRUE(Serveur->ClientsAContacter().Lire(aNumero, e));
        return e;
    }

    std::shared_ptr<zebtest::TBoiteMessageEssai> Boite =
        std::make_shared<zebtest::TBoiteMessageEssai>();
    int ChangementsAContacter = 0;
    int ConnexionsClient = 0;
    std::vector<std::pair<qint32, qint32>> ConnexionsServeur, Pretes;
};

} // namespace

TEST_F(ContactFixture, RoundConnectsWaitingClientWhichLearnsItsIdent)
{
    auto client = ClientEnEcoute();
    ASSERT_TRUE(client->Activer());
    ASSERT_NE(client->PortEcoute(), 0);
    int hostsRecus = 0;
    Serveur->SurReceptionHostClient = [&](TCommunicationIp *, qint32, const TypeEnvoiHostClient &) {
        ++hostsRecus;
    };

    const quint32 n = AjouterContact(client->PortEcoute());
    ASSERT_NE(n, 0u);
    EXPECT_EQ(ChangementsAContacter, 1);
    EXPECT_FALSE(Entree(n).CnxEnCours);
    EXPECT_EQ(Entree(n).IdentConnexion, 0u);

    const qint32 ident = Serveur->ProchainIdentConnexion();
    Serveur->ContacterClients();
    EXPECT_TRUE(Entree(n).CnxEnCours);
    EXPECT_EQ(ChangementsAContacter, 2);

    // The client learns its ident on the accepted connection and answers with its host record
    // on that same connection.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return hostsRecus == 1; }));
    EXPECT_EQ(client->IdentConnexion(), ident);
    EXPECT_TRUE(client->Connecte());
    EXPECT_EQ(ConnexionsClient, 1);
    EXPECT_EQ(Entree(n).IdentConnexion, quint32(ident));
    EXPECT_FALSE(Entree(n).CnxEnCours);
    EXPECT_EQ(ChangementsAContacter, 3);
    EXPECT_EQ(ConnexionsServeur, (std::vector<std::pair<qint32, qint32>>{{ident, 0}}));
    EXPECT_EQ(Pretes, (std::vector<std::pair<qint32, qint32>>{{0, ident}}));
    EXPECT_EQ(Client(ident).SocketClient, Entree(n).Socket);
    EXPECT_EQ(Client(ident).Statut, NonAutorise);
    EXPECT_TRUE(Client(ident).PointsBlackListageConnexionARecuperer);
    // A contacted client is not announced as a creation.
    for (const auto &c : Changements)
        EXPECT_NE(c.first, GCCC_Creation);

    // A connected entry is left alone by the next round.
    Serveur->ContacterClients();
    EXPECT_EQ(ChangementsAContacter, 3);
    EXPECT_EQ(Entree(n).IdentConnexion, quint32(ident));
}

TEST_F(ContactFixture, LostContactIsReopenedByTheNextRoundWithANewIdent)
{
    auto client = ClientEnEcoute();
    ASSERT_TRUE(client->Activer());
    const quint16 port = client->PortEcoute();
    const quint32 n = AjouterContact(port);
    Serveur->ContacterClients();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return client->IdentConnexion() != 0; }));
    const qint32 premier = client->IdentConnexion();

    // The client goes away: the record goes and the entry is free again.
    client.reset();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return NombreClients() == 0; }));
    EXPECT_EQ(Entree(n).IdentConnexion, 0u);
    EXPECT_FALSE(Entree(n).CnxEnCours);

    // It listens again on the same port: the next round reaches it through the same entry.
    client = ClientEnEcoute(port);
    ASSERT_TRUE(client->Activer());
    Serveur->ContacterClients();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return client->IdentConnexion() != 0; }));
    EXPECT_EQ(client->IdentConnexion(), premier + 1);
    EXPECT_EQ(Entree(n).IdentConnexion, quint32(premier + 1));
    EXPECT_EQ(NombreClients(), 1u);
}

TEST_F(ContactFixture, FailedContactIsRetriedWithoutAnyMessageBox)
{
    const quint16 port = PortFerme();
    const quint32 n = AjouterContact(port);
    Serveur->ContacterClients();
    EXPECT_TRUE(Entree(n).CnxEnCours);
    const int changementsAvant = ChangementsAContacter;
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !Entree(n).CnxEnCours; }));
    EXPECT_GT(ChangementsAContacter, changementsAvant);
    EXPECT_EQ(Entree(n).IdentConnexion, 0u);
    EXPECT_EQ(Serveur->CodeErreur(), 0);
    // An absent client is tried again every round: no box for it.
    EXPECT_TRUE(Boite->Textes.isEmpty());
    EXPECT_TRUE(Serveur->Actif());

    // The client appears on that port: the next round connects it.
    auto client = ClientEnEcoute(port);
    if (!client->Activer())
        GTEST_SKIP() << "port " << port << " taken meanwhile by another program";
    Serveur->ContacterClients();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return client->IdentConnexion() != 0; }));
    EXPECT_EQ(Entree(n).IdentConnexion, quint32(client->IdentConnexion()));
    EXPECT_TRUE(Boite->Textes.isEmpty());
}

TEST_F(ContactFixture, ListeningClientIgnoresASecondIncomingConnection)
{
    auto client = ClientEnEcoute();
    ASSERT_TRUE(client->Activer());
    AjouterContact(client->PortEcoute());
    Serveur->ContacterClients();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return client->IdentConnexion() != 0; }));
    const qint32 ident = client->IdentConnexion();
    std::vector<quint8> valeurs;
    client->SurReponseOrdreUtil = [&](qint32, quint8 v, qint32) { valeurs.push_back(v); };
    int attributions = 0;
    client->SurAttributionIdent = [&](qint32, qint32) { ++attributions; };

    // A second peer connects and sends well-formed frames: another ident, then a reply.
    QTcpSocket intrus;
    intrus.connectToHost(QHostAddress::LocalHost, client->PortEcoute());
    ASSERT_TRUE(
        zebtest::AttendreQue([&] { return intrus.state() == QAbstractSocket::ConnectedState; }));
    QByteArray identIntrus(8, '\0');
    identIntrus[4] = 99;
    intrus.write(trame::TrameClaire(CM_ENVOYER_IDENT_CONNEXION, identIntrus, 99, GE_Unique));
    intrus.write(
        trame::TrameClaire(CM_REPONDRE_ORDRE_UTIL, QByteArray(5, '\x07'), ident, GE_Unique));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return intrus.bytesToWrite() == 0; }));

    // The server's reply, sent after the intruder's frames were on their way, is the only one.
    Serveur->RepondreOrdreUtil(ident, 1, 0);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !valeurs.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(valeurs, std::vector<quint8>{1});
    EXPECT_EQ(attributions, 0);
    EXPECT_EQ(client->IdentConnexion(), ident);
    EXPECT_EQ(ConnexionsClient, 1);

    // Frames still go to the server, never to the second peer.
    int hostsServeur = 0;
    client->SurReceptionHostServeur = [&](TCommunicationIp *, qint32,
                                          const TypeEnvoiHostServeur &) {
        ++hostsServeur;
        return true;
    };
    client->EnvoyerOrdre({ident, GE_Unique}, CM_DEMANDER_HOST);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return hostsServeur == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(intrus.bytesAvailable(), 0);
    EXPECT_TRUE(client->Connecte());
}

TEST_F(ContactFixture, ErrorOnAContactedConnectionIsHandledLikeAnyConnection)
{
    auto client = ClientEnEcoute();
    ASSERT_TRUE(client->Activer());
    const quint32 n = AjouterContact(client->PortEcoute());
    Serveur->ContacterClients();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return client->IdentConnexion() != 0; }));

    // A receive error on the established connection: box, connection closed, entry free.
    emit Entree(n).Socket->errorOccurred(QAbstractSocket::NetworkError);
    EXPECT_EQ(Boite->Textes.size(), 1);
    EXPECT_TRUE(Boite->Textes.value(0).contains(QStringLiteral("\"Connexion impossible\"")));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return NombreClients() == 0; }));
    EXPECT_EQ(Entree(n).IdentConnexion, 0u);
    EXPECT_FALSE(Entree(n).CnxEnCours);
}

TEST_F(ContactFixture, DeactivationReportsAContactedConnectionRemovedOnce)
{
    auto client = ClientEnEcoute();
    ASSERT_TRUE(client->Activer());
    const quint32 n = AjouterContact(client->PortEcoute());
    Serveur->ContacterClients();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return client->IdentConnexion() != 0; }));
    const qint32 ident = client->IdentConnexion();
    std::vector<qint32> suppressions;
    Serveur->SurSuppressionInfosDistant = [&](qint32 aIdent, qint32) {
        suppressions.push_back(aIdent);
    };

    // Its socket belongs to the entry and stays hooked to the transport: its closure must not
    // report the connection a second time.
    ASSERT_TRUE(Serveur->Desactiver(MDA_Aucun, true));
    zebtest::AttendreQue([] { return false; }, 200);
    EXPECT_EQ(suppressions, std::vector<qint32>{ident});
    EXPECT_EQ(Entree(n).IdentConnexion, 0u);
}

// A contacted address that may not have a record gets none, as an accepted one would not.
TEST_F(ContactFixture, ContactedAddressRefusedByTheCreationRequestGetsNoRecord)
{
    auto client = ClientEnEcoute();
    ASSERT_TRUE(client->Activer());
    std::vector<quint32> demandes;
    Serveur->SurDemandeCreationInfosDistant = [&](const TypeSockAddrIn &aAdresse) {
        demandes.push_back(aAdresse.Adresse);
        return false;
    };
    const quint32 n = AjouterContact(client->PortEcoute());
    Serveur->ContacterClients();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !demandes.empty(); }));
    EXPECT_EQ(demandes.front(), 0x7F000001u);
    EXPECT_EQ(Entree(n).IdentConnexion, 0u);
    EXPECT_TRUE(ConnexionsServeur.empty());
    EXPECT_EQ(Serveur->ClientsConnectes()->Nombre(), 0u);
}
