// Finding the main server by UDP presence: a present server's host record leads straight to
// a TCP connection when ConnexionTcpAutomatique is set.
#include "platform/SocketUdp.h"
#include "session/EvenementCommunicationClient.h"
#include "test_OvClientEssai.h"
#include "transport/CommunicationUdpClient.h"

namespace
{
constexpr quint32 LOOPBACK = 0x7F000001u;

// A present server made of a bare datagram socket.
class TServeurPresentEssai
{
public:
    // Port 0 lets the system pick a free port, so Port() has to be asked for the real number. The
    // check is an EXPECT because a failing ASSERT returns from the function, which a constructor
    // does not allow.
    TServeurPresentEssai() { EXPECT_TRUE(FSocket.Ouvrir(QStringLiteral("127.0.0.1"), "0")); }
    quint16 Port() const { return FSocket.PortLocal(); }
    // Encodes the parameter with the same codec class the transports' frames go through and sends
    // it to the loopback address. A failed ASSERT leaves only this helper; the calling test goes
    // on.
    void Envoyer(quint32 aOrdreID, const QByteArray &aParametre, quint16 aPort)
    {
        const QByteArray trame = TCodecTrame::Instance().EncoderTrame(
            aOrdreID, {0, GE_Unique}, aParametre.constData(), aParametre.size());
        ASSERT_TRUE(FSocket.Envoyer(trame, LOOPBACK, aPort));
    }

private:
    platform::TSocketUdp FSocket;
};
} // namespace

class OvClientPresence : public OvClientFixture
{
protected:
    void SetUp() override
    {
        OvClientFixture::SetUp();
        TCommunicationUdpClient *udp = Client->CommunicationUdpClient();
        udp->DefinirAdresseLocale(QStringLiteral("127.0.0.1"));
        udp->DefinirPortLocal(QStringLiteral("0"));
        udp->DefinirAdresseDiffusion(QStringLiteral("127.0.0.1"));
        Client->DefinirPortUdpServeur(QString::number(Present.Port()));
        // The server's address starts out empty and its TCP port 0, so the values the tests read
        // back can only have come from the announcement.
        Client->DefinirAdresseIpServeur(QString());
        Client->DefinirPortTcpServeur(QStringLiteral("0"));
        // A record from another transport is also accepted with true, but stays out of HostsRecus.
        Client->SurReceptionHostServeur = [this](QObject *aSender, qint32,
                                                 const TypeEnvoiHostServeur &aHost) {
            if (aSender == Client->CommunicationUdp())
                HostsRecus.push_back(aHost.PortTCP);
            return true;
        };
        Client->SurChangementServeursPresents = [this](QObject *) { ++Changements; };
    }

    // The server signals itself, then sends its host record with the scripted TCP port.
    void Annoncer()
    {
        // Activation comes first because the client's local port was set to 0: its real number is
        // known only once the socket is open.
        Client->Activer({UDP});
        ASSERT_TRUE(Client->UdpActif());
        const quint16 portClient = Client->CommunicationUdpClient()->Socket().PortLocal();
        Present.Envoyer(CM_SIGNALER_PRESENCE, {}, portClient);
        // The host record goes out only after the client lists one present server, so the signal
        // has been handled before the record arrives.
        ASSERT_TRUE(zebtest::AttendreQue(
            [this] { return Client->CommunicationUdpClient()->ServeursPresents().Nombre() == 1; }));
        TypeEnvoiHostServeur host;
        host.PortTCP = Serveur->Port();
        host.Host.DefinirTexte(QStringLiteral("SERVEUR-ZEB"));
        Present.Envoyer(CM_ENVOYER_HOST, host.Octets(), portClient);
    }

    TServeurPresentEssai Present;
    // Ports of the host records that came over UDP to the owner.
    std::vector<quint16> HostsRecus;
    int Changements = 0;
};

TEST_F(OvClientPresence, ConnectsAutomaticallyToThePresentServer)
{
    TMulticastEventsManager evenements;
    std::vector<qint32> genres;
    evenements.Evenement<TEvenementCommunicationClient>().Add(
        {&genres, &genres, [&genres](ICommuniquantReseau *, qint32 aGenre, qint32, qint32) {
             genres.push_back(aGenre);
         }});
    Client->DefinirEvenementsMulticast(&evenements);
    Client->DefinirConnexionTcpAutomatique(true);
    Annoncer();
    ASSERT_TRUE(zebtest::AttendreQue([this] { return Client->IdentConnexion() != 0; }));
    EXPECT_EQ(Client->AdresseIpServeur(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Client->PortTcpServeur(), QString::number(Serveur->Port()));
    EXPECT_FALSE(Client->UdpActif());
    // The presence record was consumed by the connection.
    EXPECT_TRUE(HostsRecus.empty());
    EXPECT_GE(Changements, 1);
    ASSERT_FALSE(genres.empty());
    // Only the first and last kinds are compared, 0 then 1, so other events in between would not
    // fail the test.
    EXPECT_EQ(genres.front(), 0);
    EXPECT_EQ(genres.back(), 1);
}

TEST_F(OvClientPresence, WithoutAutomaticConnectionTheRecordGoesToTheOwner)
{
    Client->DefinirConnexionTcpAutomatique(false);
    Annoncer();
    ASSERT_TRUE(zebtest::AttendreQue([this] { return !HostsRecus.empty(); }));
    EXPECT_EQ(HostsRecus[0], Serveur->Port());
    // The record alone opens nothing: UDP stays active and the owner is left to decide.
    EXPECT_FALSE(Client->TcpActif());
    EXPECT_TRUE(Client->UdpActif());
}
