// UDP presence, client end, against a bare socket standing for the server: presence request
// bytes, records per source address, host record, expiry, own broadcasts, size limit, frames
// per datagram, disconnection, activation errors.
#include "UdpTest.h"
#include "platform/Horloge.h"
#include "transport/CommunicationUdpClient.h"

using namespace udptest;

namespace
{

// Drives a client end over loopback while a plain peer socket plays the server. The broadcast
// address and server port both lead to that peer, so whatever the client broadcasts lands in its
// inbox. Tests adjust settings, call Activer, then push frames with EnvoyerEtAttendre, which uses
// a barrier order to know when the client has caught up. Activer must come first: it registers the
// barrier and opens the socket whose port the peers write to. Callbacks fill the counters and the
// list of removed idents that the tests compare.
class UdpClient : public ::testing::Test
{
protected:
    // Configures only and opens no socket, so a test can still change settings that matter at
    // activation, such as the application kind or the server port.
    void SetUp() override
    {
        Client.DefinirAdresseLocale(QStringLiteral("127.0.0.1"));
        Client.DefinirPortLocal(QStringLiteral("0"));
        Client.DefinirAdresseDiffusion(QStringLiteral("127.0.0.1"));
        Client.DefinirPortServeur(QString::number(Serveur.Port()));
        Client.DefinirNomApplication(QStringLiteral("ZEB"));
        Client.SurChangementServeursPresents = [this](TCommunicationUdpClient *) { ++Changements; };
    }

    // Sends a frame from a peer, then a barrier frame from the same peer, and waits for the
    // barrier's effect: the first one has been handled too.
    void EnvoyerEtAttendre(TPairUdp &aPair, const QByteArray &aDatagramme)
    {
        aPair.Envoyer(aDatagramme, Client.Socket().PortLocal());
        // Read before the barrier is sent, so barriers from earlier calls do not satisfy the wait:
        // on a second call the count is already 1 and the wait is for 2.
        const int avant = Barrieres;
        // The barrier is a datagram like any other. It also creates the peer's record or restarts
        // its expiry delay, which tests that count or age records must take into account.
        aPair.Envoyer(trame::TrameClaire(ORDRE_BARRIERE), Client.Socket().PortLocal());
        // A fatal assertion leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(zebtest::AttendreQue([&] { return Barrieres > avant; }));
    }

    // Registers the barrier before activating, so that its handler is in place when the first
    // datagram arrives.
    void Activer()
    {
        Client.EnregistrerOrdre(ORDRE_BARRIERE, QStringLiteral("BARRIERE"), 0, 100,
                                [this](const TypeSockAddrIn &, const TypeInfosEchange &, quint32,
                                       const quint8 *, quint32) {
                                    ++Barrieres;
                                    return true;
                                });
        ASSERT_TRUE(Client.Activer());
    }

    // Tests that need an order of their own use another number, 0x00990002, so that their frames
    // do not count as barriers.
    static constexpr quint32 ORDRE_BARRIERE = 0x00990001u;
    TPairUdp Serveur;
    int Changements = 0;
    int Barrieres = 0;
    // Idents that SurSuppressionInfosDistant reported (kept by the fixture: the transport
    // reports its last records when the fixture destroys it).
    std::vector<qint32> Supprimes;
    // Last: destroyed first, while what its events touch still exists.
    TCommunicationUdpClient Client;
};

TEST_F(UdpClient, ActivationBroadcastsThePresenceRequest)
{
    // Must precede activation: the request leaves at that moment, and its first parameter byte is
    // this kind.
    Client.DefinirGenreApplication(GP_Relais);
    Activer();
    TypeMessageLu m;
    ASSERT_TRUE(Serveur.Attendre(CM_DEMANDER_PRESENCE, &m));
    // A broadcast is addressed to no particular connection, so it carries 0; idents given to peers
    // start at 1.
    EXPECT_EQ(m.Ident, 0);
    EXPECT_EQ(m.Genre, GE_Diffusion);
    // Kind, length byte, "ZEB", seven zero bytes.
    EXPECT_EQ(m.Parametre, QByteArray("\x05\x03ZEB\0\0\0\0\0\0\0", 12));
    // In milliseconds: five seconds, a quarter of the twenty seconds of silence after which a
    // record is removed.
    EXPECT_EQ(Client.TimerPresence().interval(), 5000);
    EXPECT_TRUE(Client.TimerPresence().isActive());
}

TEST_F(UdpClient, PresenceSignalCreatesTheServerAndAsksItsHost)
{
    Activer();
    EnvoyerEtAttendre(Serveur, trame::TrameClaire(CM_SIGNALER_PRESENCE));
    // Fatal on purpose: the next statement dereferences the record it looks up, which needs a
    // record in the table.
    ASSERT_EQ(Client.ServeursPresents().Nombre(), 1u);
    const TypeServeurIP s =
        *Client.ServeursPresents().Article(Client.ServeursPresents().ChercherParAdresse(
            TypeSockAddrIn::Depuis(LOOPBACK, Serveur.Port())));
    // A presence signal alone gives a hidden record. It becomes visible once the host record has
    // come in, as the next test shows.
    EXPECT_FALSE(s.Visible);
    TypeMessageLu m;
    ASSERT_TRUE(Serveur.Attendre(CM_DEMANDER_HOST, &m));
    // The host request carries the ident the client has just given this server, and goes to it
    // alone.
    EXPECT_EQ(m.Ident, s.IdentConnexion);
    EXPECT_EQ(m.Genre, GE_Unique);
}

TEST_F(UdpClient, ServerHostRecordFillsTheRecord)
{
    Activer();
    TypeEnvoiHostServeur host;
    host.NomFichier.DefinirTexte(QStringLiteral("Emploi du temps 2026.zeb"));
    // 38 characters, eight more than the record keeps, to show that a long name is cut and not
    // refused.
    host.Host.DefinirTexte(QStringLiteral("SERVEUR-DU-LYCEE-AVEC-UN-NOM-TRES-LONG"));
    host.PortTCP = 49500;
    host.VersionBase.NomApplication.DefinirTexte(QStringLiteral("ZEB"));
    host.VersionBase.NoVersion = 9;
    host.IdentifiantBase.DefinirTexte(QStringLiteral("BASE-42"));
    int receptions = 0;
    Client.SurReceptionHostServeur = [&](TCommunicationIp *, qint32,
                                         const TypeEnvoiHostServeur &aHost) {
        ++receptions;
        EXPECT_EQ(aHost.PortTCP, 49500);
        return true;
    };
    // No presence signal comes before it: a host record from an unknown address is enough to
    // create the server's record and fill it.
    EnvoyerEtAttendre(Serveur, trame::TrameClaire(CM_ENVOYER_HOST, host.Octets()));
    const TypeServeurIP &s =
        *Client.ServeursPresents().Article(Client.ServeursPresents().ChercherParAdresse(
            TypeSockAddrIn::Depuis(LOOPBACK, Serveur.Port())));
    EXPECT_TRUE(s.Visible);
    EXPECT_EQ(s.PortTCPEcoute, 49500);
    EXPECT_EQ(s.Host.Texte(), QStringLiteral("SERVEUR-DU-LYCEE-AVEC-UN-NOM-T")); // 30 characters
    EXPECT_EQ(s.Fichier.Texte(), QStringLiteral("Emploi du temps 2026.zeb"));
    EXPECT_EQ(s.VersionBase.NoVersion, 9u);
    EXPECT_EQ(s.IdentifiantBase.Texte(), QStringLiteral("BASE-42"));
    EXPECT_EQ(receptions, 1);
}

TEST_F(UdpClient, EachSourcePortIsItsOwnServerWithGrowingIdents)
{
    Activer();
    TPairUdp autre;
    EnvoyerEtAttendre(Serveur, trame::TrameClaire(CM_SIGNALER_PRESENCE));
    EnvoyerEtAttendre(autre, trame::TrameClaire(CM_SIGNALER_PRESENCE));
    // The same source address and port as the first datagram, so the existing record is found
    // again: the count stays at 2 and no ident is used up.
    EnvoyerEtAttendre(Serveur, trame::TrameClaire(CM_SIGNALER_PRESENCE));
    ASSERT_EQ(Client.ServeursPresents().Nombre(), 2u);
    const auto &t = Client.ServeursPresents();
    const qint32 a =
        t.Article(t.ChercherParAdresse(TypeSockAddrIn::Depuis(LOOPBACK, Serveur.Port())))
            ->IdentConnexion;
    const qint32 b = t.Article(t.ChercherParAdresse(TypeSockAddrIn::Depuis(LOOPBACK, autre.Port())))
                         ->IdentConnexion;
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // Idents 1 and 2 are taken. A value of 4 would mean that the repeated signal had consumed one.
    EXPECT_EQ(Client.ProchainIdentConnexion(), 3);
}

TEST_F(UdpClient, DatagramWithTwoFramesGivesTwoDispatches)
{
    Activer();
    int dispatches = 0;
    Client.EnregistrerOrdre(
        0x00990002u, QStringLiteral("COMPTE"), 0, 100,
        [&](const TypeSockAddrIn &, const TypeInfosEchange &, quint32, const quint8 *aParametre,
            quint32 aTaille) {
            // Counted before the comparison, so the first frame sees 1 and must carry "un", and
            // the second sees 2 and must carry "deux". This checks the order as well as the
            // number.
            ++dispatches;
            EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(aParametre), qsizetype(aTaille)),
                      dispatches == 1 ? QByteArray("un") : QByteArray("deux"));
            return true;
        });
    EnvoyerEtAttendre(Serveur, trame::TrameClaire(0x00990002u, "un") +
                                   trame::TrameClaire(0x00990002u, "deux"));
    EXPECT_EQ(dispatches, 2);
}

TEST_F(UdpClient, FrameCutAcrossTwoDatagramsIsCompletedByTheSecond)
{
    Activer();
    int dispatches = 0;
    Client.EnregistrerOrdre(
        0x00990002u, QStringLiteral("COMPTE"), 0, 100,
        [&](const TypeSockAddrIn &, const TypeInfosEchange &, quint32, const quint8 *, quint32) {
            ++dispatches;
            return true;
        });
    const QByteArray t = trame::TrameClaire(0x00990002u, "morceaux");
    // Sent without a barrier: a barrier frame arriving here would be taken as the continuation of
    // the seven bytes already received and spoil the reassembly.
    Serveur.Envoyer(t.left(7), Client.Socket().PortLocal());
    // The rest must come from the same peer, because the pending bytes are kept per source. The
    // barrier follows the completed frame.
    EnvoyerEtAttendre(Serveur, t.mid(7));
    EXPECT_EQ(dispatches, 1);
}

TEST_F(UdpClient, DatagramSizeLimit)
{
    Activer();
    // One peer for each size, so that the presence or absence of a record for its port tells which
    // datagram was accepted: 20482 bytes pass, 20483 do not.
    TPairUdp trop, juste;
    // Bytes that are no frame: the record is created, then the anomaly clears the buffer.
    trop.Envoyer(QByteArray(20483, '\x07'), Client.Socket().PortLocal());
    juste.Envoyer(QByteArray(20482, '\x07'), Client.Socket().PortLocal());
    EnvoyerEtAttendre(Serveur, trame::TrameClaire(CM_SIGNALER_PRESENCE));
    // The barrier came from a third socket and says nothing about when the other two were handled,
    // hence the separate wait. The two records expected are those of Serveur and juste.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return Client.ServeursPresents().Nombre() == 2; }));
    // Index 0 means that no record matches the address.
    EXPECT_EQ(
        Client.ServeursPresents().ChercherParAdresse(TypeSockAddrIn::Depuis(LOOPBACK, trop.Port())),
        0u);
    EXPECT_NE(Client.ServeursPresents().ChercherParAdresse(
                  TypeSockAddrIn::Depuis(LOOPBACK, juste.Port())),
              0u);
}

TEST_F(UdpClient, OwnBroadcastComingBackIsDropped)
{
    // The request goes to the client's own port and comes back from its own address.
    Client.DefinirPortServeur(QStringLiteral("0"));
    Activer();
    // The client's own port exists only once the socket is open, so the target can be set only
    // after activation, and the request is then sent by hand.
    Client.DefinirPortServeur(QString::number(Client.Socket().PortLocal()));
    Client.EnvoyerDemandePresence();
    EnvoyerEtAttendre(Serveur, trame::TrameClaire(CM_SIGNALER_PRESENCE));
    // The one record is that of Serveur, whose barrier was sent after the client's own request.
    EXPECT_EQ(Client.ServeursPresents().Nombre(), 1u);
    EXPECT_EQ(Client.ServeursPresents().ChercherParAdresse(
                  TypeSockAddrIn::Depuis(LOOPBACK, Client.Socket().PortLocal())),
              0u);
}

TEST_F(UdpClient, RefusedAddressCreatesNoRecord)
{
    Activer();
    TPairUdp refuse;
    // Asked before a record is created for an unknown address; answering false for this one port
    // leaves the other peers unaffected.
    Client.SurDemandeCreationInfosDistant = [&](const TypeSockAddrIn &a) {
        return a.Port != refuse.Port();
    };
    refuse.Envoyer(trame::TrameClaire(CM_SIGNALER_PRESENCE), Client.Socket().PortLocal());
    EnvoyerEtAttendre(Serveur, trame::TrameClaire(CM_SIGNALER_PRESENCE));
    EXPECT_EQ(Client.ServeursPresents().Nombre(), 1u);
    // A newly recorded server would have been asked for its host, so silence confirms that the
    // refusal came before any reply.
    EXPECT_EQ(refuse.Compter(CM_DEMANDER_HOST), 0u);
}

TEST_F(UdpClient, RecordExpiresTwentySecondsAfterItsLastDatagram)
{
    // Installed before activation so that the record's times come from the fixed clock, which
    // moves only when the test advances it.
    platform::THorlogeFixee horloge(platform::EncoderDateHeure(2026, 3, 2, 10, 0, 0));
    Activer();
    Client.SurSuppressionInfosDistant = [&](qint32 aIdent, qint32 aServeur) {
        Supprimes.push_back(aIdent);
        EXPECT_EQ(aServeur, 0);
    };
    EnvoyerEtAttendre(Serveur, trame::TrameClaire(CM_SIGNALER_PRESENCE));
    platform::AvancerHorloge(15 * platform::UneSeconde);
    // A later datagram restarts the delay.
    EnvoyerEtAttendre(Serveur, trame::TrameClaire(0));
    // The record is now 19.999 s old counted from the second datagram, but 34.999 s from the
    // first. It would already be gone if the delay had not restarted.
    platform::AvancerHorloge(19999 * platform::UneMilliseconde);
    // The sweep is called directly, so the result does not depend on when a real timer fires.
    Client.BalayerPairsInactifs();
    ASSERT_EQ(Client.ServeursPresents().Nombre(), 1u);
    const int changements = Changements;
    // Brings the age to exactly 20.000 s: the limit itself already counts as expired.
    platform::AvancerHorloge(platform::UneMilliseconde);
    Client.BalayerPairsInactifs();
    EXPECT_EQ(Client.ServeursPresents().Nombre(), 0u);
    EXPECT_EQ(Supprimes, std::vector<qint32>{1});
    EXPECT_EQ(Changements, changements + 1);
}

TEST_F(UdpClient, DisconnectionRemovesTheServer)
{
    Activer();
    Client.SurSuppressionInfosDistant = [&](qint32 aIdent, qint32) { Supprimes.push_back(aIdent); };
    EnvoyerEtAttendre(Serveur, trame::TrameClaire(CM_SIGNALER_PRESENCE));
    ASSERT_EQ(Client.ServeursPresents().Nombre(), 1u);
    QByteArray parametre(16, '\0');
    // The reason travels in the first byte of the parameter; the deactivation test reads it back
    // from the same place.
    parametre[0] = char(MDA_ArretFonctionServeur);
    EnvoyerEtAttendre(Serveur, trame::TrameClaire(CM_DECONNEXION, parametre));
    // The barrier re-created the record: a removed server is a new record with a new ident.
    ASSERT_EQ(Client.ServeursPresents().Nombre(), 1u);
    EXPECT_EQ(Supprimes, std::vector<qint32>{1});
    EXPECT_EQ(Client.ServeursPresents()
                  .Article(Client.ServeursPresents().IndexIdent->ParRang(1))
                  ->IdentConnexion,
              2);
}

TEST_F(UdpClient, DeactivationTellsEveryServerAndEmptiesTheTable)
{
    Activer();
    TPairUdp autre;
    EnvoyerEtAttendre(Serveur, trame::TrameClaire(CM_SIGNALER_PRESENCE));
    EnvoyerEtAttendre(autre, trame::TrameClaire(CM_SIGNALER_PRESENCE));
    const int changements = Changements;
    // Even the silent mode sends the disconnection message to both servers.
    ASSERT_TRUE(Client.Desactiver(MDA_Silencieux));
    EXPECT_EQ(Client.ServeursPresents().Nombre(), 0u);
    // Two records go but the change is reported once, for the table as a whole.
    EXPECT_EQ(Changements, changements + 1);
    EXPECT_FALSE(Client.Socket().Ouvert());
    EXPECT_FALSE(Client.TimerPresence().isActive());
    TypeMessageLu m;
    // The socket is already closed here, so the messages must have left before it was closed.
    ASSERT_TRUE(Serveur.Attendre(CM_DECONNEXION, &m));
    EXPECT_EQ(quint8(m.Parametre[0]), MDA_Silencieux);
    ASSERT_TRUE(autre.Attendre(CM_DECONNEXION));
}

TEST(UdpActivation, SocketErrorsBecomeTheTransportExceptions)
{
    // Holds its port for the whole test, which makes the first activation fail on binding.
    TPairUdp occupe;
    TCommunicationUdpClient client;
    client.DefinirAdresseLocale(QStringLiteral("127.0.0.1"));
    client.DefinirPortLocal(QString::number(occupe.Port()));
    EXPECT_THROW(client.Activer(), EActivationImpossible);
    EXPECT_FALSE(client.Actif());
    // The Winsock number for an address already in use, expected without any distinction of
    // platform.
    EXPECT_EQ(client.DerniereErreur(), 10048);
    client.DefinirPortLocal(QStringLiteral("pas-un-service-zeb"));
    EXPECT_THROW(client.Activer(), EConversionPortImpossible);
    EXPECT_EQ(client.DerniereErreur(), 11004);
    // The same object activates after two failures, so a failed attempt must leave nothing behind
    // that blocks the next one.
    client.DefinirPortLocal(QStringLiteral("0"));
    EXPECT_TRUE(client.Activer());
}

} // namespace
