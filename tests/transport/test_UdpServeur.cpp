// UDP presence, server end: name matching, the full conversation with a client end, present
// clients per source address and their expiry, the presence policy asked, and the detection of
// another server answering on the same port.
#include "UdpTest.h"
#include "platform/Horloge.h"
#include "transport/CommunicationUdpClient.h"
#include "transport/CommunicationUdpServeur.h"

#include <QSysInfo>

using namespace udptest;

namespace
{

// Checks the server end over loopback, first against plain peer sockets, then against a real
// client end and a second server. Peers send hand-built presence requests, and the tests look at
// the replies they collect and at the server's table of clients. Each test activates the server
// itself, because the port to write to is known only after that. EnvoyerEtAttendre then uses a
// host request as a barrier, whose answer shows from outside that the server has caught up.
// Callbacks record table changes and removed idents in the fixture.
QByteArray DemandePresence(quint8 aGenre, const QByteArray &aNom)
{
    // One byte for the kind, one for the length and ten for the name, padded with zeros: "ZEB"
    // gives the kind, 3, three letters and seven zeros. A name must therefore not exceed ten
    // bytes.
    QByteArray p(12, '\0');
    p[0] = char(aGenre);
    p[1] = char(aNom.size());
    for (int i = 0; i < aNom.size(); ++i)
        p[2 + i] = aNom[i];
    return p;
}

// Activation is left to the tests, since some must first install host callbacks or a presence
// policy.
class UdpServeur : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Serveur.DefinirAdresseLocale(QStringLiteral("127.0.0.1"));
        Serveur.DefinirPortLocal(QStringLiteral("0"));
        Serveur.DefinirNomApplication(QStringLiteral("ZEB"));
        Serveur.SurChangementClientsPresents = [this](TCommunicationUdpServeur *) {
            ++Changements;
        };
    }

    // Meaningful only after activation: the configured port is 0, and the system picks the real
    // one when the socket is bound.
    quint16 Port() { return Serveur.Socket().PortLocal(); }

    // Sends a frame, then a host request as a barrier, and waits for the host record that
    // answers it: the frame has been handled before.
    void EnvoyerEtAttendre(TPairUdp &aPair, const QByteArray &aDatagramme)
    {
        aPair.Envoyer(aDatagramme, Port());
        // Counted per peer and before the request leaves, so host records this peer received
        // earlier do not end the wait.
        const std::size_t avant = aPair.Compter(CM_ENVOYER_HOST);
        // This request also creates or refreshes the peer's record, so a peer that has just been
        // removed must not go through this helper if its absence is to be checked.
        aPair.Envoyer(trame::TrameClaire(CM_DEMANDER_HOST), Port());
        ASSERT_TRUE(zebtest::AttendreQue([&] { return aPair.Compter(CM_ENVOYER_HOST) > avant; }));
    }

    int Changements = 0;
    // Idents that SurSuppressionInfosDistant reported (kept by the fixture: the transport
    // reports its last records when the fixture destroys it).
    std::vector<qint32> Supprimes;
    // Last: destroyed first, while what its events touch still exists.
    TCommunicationUdpServeur Serveur;
};

TEST_F(UdpServeur, AnswersOnlyTheExactApplicationName)
{
    struct Cas {
        quint8 Genre;
        QByteArray Nom;
        bool Repondu;
    };
    // The three kinds with the right name are all answered, so the kind does not filter. The other
    // rows differ by case, by one missing letter, by one extra letter, or are empty, which rules
    // out prefix and case-insensitive matching.
    const Cas cas[] = {
        {GP_Client, "ZEB", true},   {GP_Inconnu, "ZEB", true}, {GP_Relais, "ZEB", true},
        {GP_Client, "zeb", false},  {GP_Client, "Zeb", false}, {GP_Client, "ZE", false},
        {GP_Client, "ZEBX", false}, {GP_Client, "", false},
    };
    ASSERT_TRUE(Serveur.Activer());
    for (const Cas &c : cas) {
        // A fresh peer for each row, so its count of presence signals starts from zero.
        TPairUdp pair;
        EnvoyerEtAttendre(
            pair, trame::TrameClaire(CM_DEMANDER_PRESENCE, DemandePresence(c.Genre, c.Nom)));
        // A reply to the presence request would have been sent before the host record that ended
        // the wait, so a count of 0 really means no answer.
        EXPECT_EQ(pair.Compter(CM_SIGNALER_PRESENCE), c.Repondu ? 1u : 0u)
            << c.Nom.constData() << " " << int(c.Genre);
    }
}

TEST_F(UdpServeur, NewClientIsAskedItsHostAndAnsweredToItsOwnIdent)
{
    ASSERT_TRUE(Serveur.Activer());
    TPairUdp pair;
    pair.Envoyer(trame::TrameClaire(CM_DEMANDER_PRESENCE, DemandePresence(GP_Client, "ZEB")),
                 Port());
    TypeMessageLu host, presence;
    // The server asks for the host of a client it did not know, in addition to answering its
    // request.
    ASSERT_TRUE(pair.Attendre(CM_DEMANDER_HOST, &host));
    ASSERT_TRUE(pair.Attendre(CM_SIGNALER_PRESENCE, &presence));
    ASSERT_EQ(Serveur.ClientsPresents().Nombre(), 1u);
    const TypeClientIP &c =
        *Serveur.ClientsPresents().Article(Serveur.ClientsPresents().ChercherParAdresse(
            TypeSockAddrIn::Depuis(LOOPBACK, pair.Port())));
    EXPECT_EQ(c.IdentConnexion, 1);
    // A client seen directly over UDP is its own parent, so both idents are 1.
    EXPECT_EQ(c.IdentConnexionParent, 1);
    EXPECT_EQ(c.Proto, UDP);
    // Being present grants nothing: a record created by a datagram starts unauthorised.
    EXPECT_EQ(c.Statut, NonAutorise);
    EXPECT_EQ(host.Ident, 1);
    EXPECT_EQ(host.Genre, GE_Unique);
    EXPECT_EQ(presence.Ident, 1);
    // The answer goes to this client alone, under its new ident, although the question is normally
    // broadcast.
    EXPECT_EQ(presence.Genre, GE_Unique);
    EXPECT_TRUE(presence.Parametre.isEmpty());
    EXPECT_EQ(Changements, 2); // activation, then the new client
}

TEST_F(UdpServeur, ClientFindsTheServerOnLoopback)
{
    // Leaves the host name unset on purpose; the test later expects the machine's own name there,
    // so the transport supplies it.
    Serveur.RemplirHostServeur = [](TCommunicationIp *, qint32, TypeEnvoiHostServeur &aHost) {
        aHost.PortTCP = 49500;
        aHost.NomFichier.DefinirTexte(QStringLiteral("Lycée Victor Hugo.zeb"));
        aHost.VersionBase.NomApplication.DefinirTexte(QStringLiteral("ZEB"));
        aHost.VersionBase.NoVersion = 3;
        aHost.VersionBase.NoRelease = 7;
    };
    int hostsClients = 0;
    Serveur.SurReceptionHostClient = [&](TCommunicationIp *, qint32, const TypeEnvoiHostClient &) {
        ++hostsClients;
    };
    // Activated before the client is configured, because the client needs the real port as its
    // target.
    ASSERT_TRUE(Serveur.Activer());

    TCommunicationUdpClient client;
    client.DefinirAdresseLocale(QStringLiteral("127.0.0.1"));
    client.DefinirAdresseDiffusion(QStringLiteral("127.0.0.1"));
    client.DefinirPortServeur(QString::number(Port()));
    client.DefinirNomApplication(QStringLiteral("ZEB"));
    // Supplies what the client answers when the server asks for its host, which makes the exchange
    // run in both directions.
    client.RemplirHostClient = [](TCommunicationIp *, qint32, TypeEnvoiHostClient &aHost) {
        aHost.Genre = GP_Client;
        aHost.Host.DefinirTexte(QStringLiteral("POSTE-12"));
        aHost.Version.NoVersion = 3;
    };
    ASSERT_TRUE(client.Activer());

    // A reference to the live table, so each evaluation of the wait condition sees its current
    // state.
    const auto &serveurs = client.ServeursPresents();
    // The order of the conditions matters: the record is read only once the display index has an
    // entry. Ranks start at 1. The record exists from the first signal, so the wait also requires
    // it to be visible, which means the host record has arrived.
    ASSERT_TRUE(zebtest::AttendreQue([&] {
        return serveurs.Nombre() == 1 && serveurs.IndexAffichage->Nombre() == 1 &&
               serveurs.Article(serveurs.IndexAffichage->ParRang(1))->Visible;
    }));
    const TypeServeurIP &s = *serveurs.Article(serveurs.IndexAffichage->ParRang(1));
    EXPECT_EQ(s.Adresse, TypeSockAddrIn::Depuis(LOOPBACK, Port()));
    EXPECT_EQ(s.PortTCPEcoute, 49500);
    // Cut to the same 30 characters the client keeps for a host name.
    EXPECT_EQ(s.Host.Texte(), QSysInfo::machineHostName().left(30));
    EXPECT_EQ(s.Fichier.Texte(), QStringLiteral("Lycée Victor Hugo.zeb"));
    EXPECT_EQ(s.VersionBase.NoVersion, 3u);
    EXPECT_EQ(s.VersionBase.NoRelease, 7u);

    // The server learnt the client's host record in return.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return hostsClients == 1; }));
    const TypeClientIP &c =
        *Serveur.ClientsPresents().Article(Serveur.ClientsPresents().IndexIdent->ParRang(1));
    EXPECT_EQ(c.GenreClient, GP_Client);
    EXPECT_EQ(c.Host, QStringLiteral("POSTE-12"));
    EXPECT_EQ(c.Version.NoVersion, 3u);
}

TEST_F(UdpServeur, TwoPortsOnOneAddressAreTwoClients)
{
    ASSERT_TRUE(Serveur.Activer());
    TPairUdp a, b;
    EnvoyerEtAttendre(a, trame::TrameClaire(0));
    EnvoyerEtAttendre(b, trame::TrameClaire(0));
    EXPECT_EQ(Serveur.ClientsPresents().Nombre(), 2u);
    // Also proves that both were found: two failed lookups would both give 0 and compare equal.
    EXPECT_NE(
        Serveur.ClientsPresents().ChercherParAdresse(TypeSockAddrIn::Depuis(LOOPBACK, a.Port())),
        Serveur.ClientsPresents().ChercherParAdresse(TypeSockAddrIn::Depuis(LOOPBACK, b.Port())));
}

TEST_F(UdpServeur, ClientRecordExpiresTwentySecondsAfterItsLastDatagram)
{
    // Fixed before the server starts, so that the record's age depends only on the advances below:
    // kept at 19.999 s, removed at 20.000 s.
    platform::THorlogeFixee horloge(platform::EncoderDateHeure(2026, 3, 2, 10, 0, 30));
    ASSERT_TRUE(Serveur.Activer());
    TPairUdp pair;
    EnvoyerEtAttendre(pair, trame::TrameClaire(0));
    platform::AvancerHorloge(19999 * platform::UneMilliseconde);
    Serveur.BalayerPairsInactifs();
    ASSERT_EQ(Serveur.ClientsPresents().Nombre(), 1u);
    platform::AvancerHorloge(platform::UneMilliseconde);
    Serveur.BalayerPairsInactifs();
    EXPECT_EQ(Serveur.ClientsPresents().Nombre(), 0u);
}

TEST_F(UdpServeur, DisconnectionRemovesTheClient)
{
    ASSERT_TRUE(Serveur.Activer());
    TPairUdp pair, autre;
    EnvoyerEtAttendre(pair, trame::TrameClaire(0));
    EnvoyerEtAttendre(autre, trame::TrameClaire(0));
    // Installed once both clients are known: pair wrote first and holds ident 1, autre holds 2.
    Serveur.SurSuppressionInfosDistant = [&](qint32 aIdent, qint32) {
        Supprimes.push_back(aIdent);
    };
    // Sent without the barrier helper, whose host request would create a new record for this peer
    // and bring the count back to 2. The removal callback serves as the signal instead.
    pair.Envoyer(trame::TrameClaire(CM_DECONNEXION, QByteArray(16, '\0')), Port());
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !Supprimes.empty(); }));
    EXPECT_EQ(Supprimes, std::vector<qint32>{1});
    EXPECT_EQ(Serveur.ClientsPresents().Nombre(), 1u);
}

// The server asks its presence policy about every datagram, with the source address, and
// drops the refused ones unanswered.
class LimitationRefusantTout : public ILimitationDemandeDePresence
{
public:
    bool AutoriserSignalerPresence(quint32 aAdresseSource) override
    {
        // Keeps one entry per question, so the size of the list tells how many datagrams have been
        // judged.
        Sources.push_back(aAdresseSource);
        return false;
    }
    std::vector<quint32> Sources;
};

TEST_F(UdpServeur, DatagramsTheLimiterRefusesAreDroppedUnanswered)
{
    // Shared so that the test can go on reading the list while the server uses the policy.
    auto limitation = std::make_shared<LimitationRefusantTout>();
    Serveur.DefinirLimitationDemandeDePresence(limitation);
    ASSERT_TRUE(Serveur.Activer());
    TPairUdp pair;
    pair.Envoyer(trame::TrameClaire(CM_DEMANDER_PRESENCE, DemandePresence(GP_Client, "ZEB")),
                 Port());
    pair.Envoyer(trame::TrameClaire(CM_DEMANDER_HOST), Port());
    // The refused datagrams produce no reply to wait for; two recorded questions are the sign that
    // both have been handled.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return limitation->Sources.size() == 2; }));
    EXPECT_EQ(limitation->Sources[0], 0x7F000001u);
    // Without a policy, datagrams are accepted again, and the same socket gets its answer.
    Serveur.DefinirLimitationDemandeDePresence(nullptr);
    pair.Envoyer(trame::TrameClaire(CM_DEMANDER_HOST), Port());
    // Exactly one host record: it answers the third datagram, and the host request refused earlier
    // stays unanswered.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return pair.Compter(CM_ENVOYER_HOST) == 1; }));
    EXPECT_EQ(pair.Compter(CM_SIGNALER_PRESENCE), 0u);
}

TEST(UdpDetectionServeur, AnotherServerOnTheSamePortIsReportedOnce)
{
    // Two loopback addresses stand for two machines sharing the port.
    quint16 port = 0;
    {
        // Borrows a free port from the system and gives it back at the end of the block, before
        // the server that will use it binds.
        platform::TSocketUdp libre;
        ASSERT_TRUE(libre.Ouvrir(QStringLiteral("127.0.0.3"), QStringLiteral("0")));
        port = libre.PortLocal();
    }
    TCommunicationUdpServeur present;
    present.DefinirAdresseLocale(QStringLiteral("127.0.0.3"));
    present.DefinirPortLocal(QString::number(port));
    present.DefinirNomApplication(QStringLiteral("ZEB"));
    ASSERT_TRUE(present.Activer());

    TCommunicationUdpServeur nouveau;
    nouveau.DefinirAdresseLocale(QStringLiteral("127.0.0.2"));
    nouveau.DefinirPortLocal(QString::number(port));
    // The broadcast is aimed at the other server's address, so the request sent on activation
    // reaches it.
    nouveau.DefinirAdresseDiffusion(QStringLiteral("127.0.0.3"));
    nouveau.DefinirNomApplication(QStringLiteral("ZEB"));
    std::vector<TypeSockAddrIn> detections;
    // Must be set before activation, since the request that provokes the detection leaves at that
    // point.
    nouveau.SurDetectionServeurPresent = [&](const TypeSockAddrIn &aAdresse,
                                             const TypeClientIP &aServeur) {
        detections.push_back(aAdresse);
        EXPECT_EQ(aServeur.Adresse, aAdresse);
    };
    ASSERT_TRUE(nouveau.Activer());
    // No server port was given, so the local port is used, which is what makes the request reach a
    // server on the same port.
    EXPECT_EQ(nouveau.PortServeur(), QString::number(port));

    ASSERT_TRUE(zebtest::AttendreQue([&] { return !detections.empty(); }));
    // A last frame from the answering server: everything it sent before has been handled.
    int barrieres = 0;
    nouveau.EnregistrerOrdre(
        0x00990001u, QStringLiteral("BARRIERE"), 0, 0,
        [&](const TypeSockAddrIn &, const TypeInfosEchange &, quint32, const quint8 *, quint32) {
            ++barrieres;
            return true;
        });
    // The running server holds the new one as a client because it received its presence request.
    // The ident of that record is needed to address the barrier.
    ASSERT_EQ(present.ClientsPresents().Nombre(), 1u);
    present.EnvoyerOrdre(
        TypeInfosEchange{present.ClientsPresents()
                             .Article(present.ClientsPresents().IndexIdent->ParRang(1))
                             ->IdentConnexion,
                         GE_Unique},
        0x00990001u);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return barrieres == 1; }));
    // The running server sends a new client more than one frame, a host request and a presence
    // signal, yet it must be reported a single time.
    ASSERT_EQ(detections.size(), 1u);
    EXPECT_EQ(detections[0], TypeSockAddrIn::Depuis(0x7F000003u, port));
}

// Handling the presence signal must not end the decoding pass: the host request behind it is
// already in the buffer, and a quiet peer would otherwise get no answer.
TEST_F(UdpServeur, FramesBehindAPresenceSignalInTheSameDatagramAreDecodedAtOnce)
{
    ASSERT_TRUE(Serveur.Activer());
    TPairUdp pair;
    EnvoyerEtAttendre(pair, trame::TrameClaire(CM_DEMANDER_HOST));
    const std::size_t avant = pair.Compter(CM_ENVOYER_HOST);
    // No other datagram follows: the request must not wait for one.
    pair.Envoyer(trame::TrameClaire(CM_SIGNALER_PRESENCE) + trame::TrameClaire(CM_DEMANDER_HOST),
                 Port());
    EXPECT_TRUE(zebtest::AttendreQue([&] { return pair.Compter(CM_ENVOYER_HOST) > avant; }, 2000));
}

} // namespace
