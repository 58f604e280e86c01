// Several disconnections in one read: an intermediary (a relay) announces that many of the
// connections it carries are gone, in one write, on either end of the link. Every one is
// handled and the order written behind them goes through in the same read; only the
// disconnection of the link itself stops the decoding of what follows.
#include "TcpTest.h"
#include "TransportTest.h"
#include "transport/Const_Transport.h"

#include <QTcpSocket>

namespace
{

QByteArray ParametreDeconnexion(TypeModeDeconnexionApplicatif aCause)
{
    TypeParametreDeconnexion p;
    p.Cause = aCause;
    QByteArray octets;
    TEcrivainOctets e(octets);
    p.Ecrire(e);
    return octets;
}

QByteArray Deconnexion(qint32 aIdent)
{
    return trame::TrameClaire(CM_DECONNEXION, ParametreDeconnexion(MDA_Silencieux), aIdent,
                              GE_Unique);
}

// CM_DEMANDER_IDENT_CONNEXION from an intermediary, 4-byte form.
QByteArray DemandeIdent(qint32 aIdentIntermediaire, qint32 aIdentDistant)
{
    QByteArray parametre;
    trame::Ajouter32(parametre, quint32(aIdentDistant));
    return trame::TrameClaire(CM_DEMANDER_IDENT_CONNEXION, parametre, aIdentIntermediaire,
                              GE_Unique);
}

// CM_ENVOYER_IDENT_CONNEXION {aIdentDistant, aIdentAttribue}, the answer to a pairing.
QByteArray EnvoiIdent(qint32 aIdentDistant, qint32 aIdentAttribue)
{
    QByteArray parametre;
    trame::Ajouter32(parametre, quint32(aIdentDistant));
    trame::Ajouter32(parametre, quint32(aIdentAttribue));
    return trame::TrameClaire(CM_ENVOYER_IDENT_CONNEXION, parametre, aIdentAttribue, GE_Unique);
}

class GroupedDisconnections : public TcpFixture, public ::testing::WithParamInterface<int>
{
};

} // namespace

TEST_P(GroupedDisconnections, ServerHandlesEverySubConnectionDepartureAndTheOrderBehind)
{
    const int n = GetParam();
    std::vector<qint32> sousConnexions;
    Serveur->SurCommunicationPrete = [&](TCommunicationTcp *, qint32 aDistant, qint32 aIdent) {
        if (aDistant != 0)
            sousConnexions.push_back(aIdent);
    };
    // As the relay's server session does: a sub-connection said to be gone is removed.
    std::vector<qint32> annonces, suppressions;
    Serveur->OnDeconnexionApplicatif = [&](TCommunicationTcp *, qint32 aIdent,
                                           TypeModeDeconnexionApplicatif aCause, double) {
        EXPECT_EQ(aCause, MDA_Silencieux);
        annonces.push_back(aIdent);
        quint32 cle;
        TypeClientIP client;
        if (Serveur->ChercherClient(aIdent, cle, client) && !client.EstDirecte())
            Serveur->ClientNumeroDeconnecte(cle, true);
    };
    Serveur->SurSuppressionInfosDistant = [&](qint32 aIdent, qint32) {
        suppressions.push_back(aIdent);
    };

    const qint32 intermediaire = Serveur->ProchainIdentConnexion();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, Serveur->PortEcoute());
    ASSERT_TRUE(zebtest::AttendreQue([&] { return NombreClients() == 1; }));
    ModifierStatut(intermediaire, AutoriseConsult);
    QByteArray demandes;
    for (int i = 1; i <= n; ++i)
        demandes += DemandeIdent(intermediaire, i);
    socket.write(demandes);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return sousConnexions.size() == size_t(n); }));
    ASSERT_EQ(NombreClients(), size_t(n) + 1);

    const std::vector<qint32> parties = sousConnexions;
    QByteArray departs;
    for (qint32 ident : parties)
        departs += Deconnexion(ident);
    departs += DemandeIdent(intermediaire, 999);
    socket.write(departs);

    ASSERT_TRUE(zebtest::AttendreQue([&] { return sousConnexions.size() == size_t(n) + 1; }));
    EXPECT_EQ(annonces, parties);
    EXPECT_EQ(suppressions, parties);
    EXPECT_EQ(NombreClients(), 2u); // the intermediary and the client announced last
}

TEST_P(GroupedDisconnections, ClientHandlesEverySubConnectionDepartureAndTheOrderBehind)
{
    const int n = GetParam();
    TCommunicationTcpClient *relais = NouveauClient();
    const qint32 propre = relais->IdentConnexion();
    std::vector<qint32> annonces;
    relais->OnDeconnexionApplicatif = [&](TCommunicationTcp *, qint32 aIdent,
                                          TypeModeDeconnexionApplicatif aCause, double) {
        EXPECT_EQ(aCause, MDA_Silencieux);
        annonces.push_back(aIdent);
    };
    std::vector<std::pair<qint32, qint32>> attributions;
    relais->SurAttributionIdent = [&](qint32 aDistant, qint32 aIdent) {
        attributions.push_back({aDistant, aIdent});
    };

    // The server side of the link writes the frames itself, so that they travel in one write.
    std::vector<qint32> parties;
    QByteArray octets;
    for (int i = 0; i < n; ++i) {
        parties.push_back(propre + 100 + i);
        octets += Deconnexion(parties.back());
    }
    octets += EnvoiIdent(77, propre + 500);
    QTcpSocket *cote = Client(propre).SocketClient;
    ASSERT_NE(cote, nullptr);
    cote->write(octets);

    ASSERT_TRUE(zebtest::AttendreQue([&] { return !attributions.empty(); }));
    EXPECT_EQ(annonces, parties);
    EXPECT_EQ(attributions, (std::vector<std::pair<qint32, qint32>>{{77, propre + 500}}));
    EXPECT_TRUE(relais->Actif());
    EXPECT_EQ(relais->IdentConnexion(), propre);
}

INSTANTIATE_TEST_SUITE_P(UneLecture, GroupedDisconnections, ::testing::Values(2, 5, 20));

TEST_F(TcpFixture, DisconnectionOfTheLinkItselfStopsTheDecodingOfWhatFollows)
{
    TCommunicationTcpClient *relais = NouveauClient();
    const qint32 propre = relais->IdentConnexion();
    std::vector<qint32> annonces;
    relais->OnDeconnexionApplicatif = [&](TCommunicationTcp *, qint32 aIdent,
                                          TypeModeDeconnexionApplicatif,
                                          double) { annonces.push_back(aIdent); };
    int attributions = 0;
    relais->SurAttributionIdent = [&](qint32, qint32) { ++attributions; };

    Client(propre).SocketClient->write(Deconnexion(propre + 100) + Deconnexion(propre) +
                                       EnvoiIdent(77, propre + 500));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return annonces.size() == 2; }));
    EXPECT_EQ(annonces, (std::vector<qint32>{propre + 100, propre}));
    // Nothing else arrives: the frame behind the link's own end stays undecoded.
    zebtest::AttendreQue([] { return false; }, 200);
    EXPECT_EQ(attributions, 0);
}
