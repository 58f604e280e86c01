// TCP client transport: own ident, host record, synchronous wait, mask, disconnection order.
#include "TcpTest.h"
#include "transport/Const_Transport.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <sys/socket.h>

TEST_F(TcpFixture, OwnIdentTwiceSendsTheHostRecordOnce)
{
    RepondreIdent = false;
    int hostsRecus = 0;
    Serveur->SurReceptionHostClient = [&](TCommunicationIp *, qint32, const TypeEnvoiHostClient &) {
        ++hostsRecus;
    };
    TCommunicationTcpClient *client = NouveauClient();
    int hostsServeur = 0;
    client->SurReceptionHostServeur = [&](TCommunicationIp *, qint32,
                                          const TypeEnvoiHostServeur &) {
        ++hostsServeur;
        return true;
    };
    const qint32 ident = Serveur->ProchainIdentConnexion() - 1;
    Serveur->EnvoyerIdentConnexion(ident, 0, ident);
    Serveur->EnvoyerIdentConnexion(ident, 0, ident);
    // A marker answered after both: once it is back, both idents were handled.
    std::vector<quint8> marqueurs;
    client->SurReponseOrdreUtil = [&](qint32, quint8 v, qint32) { marqueurs.push_back(v); };
    Serveur->RepondreOrdreUtil(ident, 1, 0);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !marqueurs.empty() && hostsRecus >= 1; }));
    // The host record, if it had been sent twice, would be back before this second marker.
    client->EnvoyerOrdre({ident, GE_Unique}, CM_DEMANDER_HOST);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return hostsServeur == 2; }));
    EXPECT_EQ(hostsRecus, 1);
    EXPECT_EQ(client->IdentConnexion(), ident);
}

TEST_F(TcpFixture, IdentForAnotherClientLeavesOwnIdentUnchanged)
{
    TCommunicationTcpClient *client = NouveauClient();
    const qint32 propre = client->IdentConnexion();
    std::vector<std::pair<qint32, qint32>> attributions, pretes;
    client->SurAttributionIdent = [&](qint32 d, qint32 i) { attributions.push_back({d, i}); };
    client->SurCommunicationPrete = [&](TCommunicationTcp *, qint32 d, qint32 i) {
        pretes.push_back({d, i});
    };
    Serveur->EnvoyerIdentConnexion(propre, 12, 40);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !pretes.empty(); }));
    EXPECT_EQ(client->IdentConnexion(), propre);
    EXPECT_EQ(attributions, (std::vector<std::pair<qint32, qint32>>{{12, 40}}));
    EXPECT_EQ(pretes, (std::vector<std::pair<qint32, qint32>>{{12, 40}}));
}

TEST_F(TcpFixture, SynchronousWaitEndsByAnswerTimerAndDeactivation)
{
    TCommunicationTcpClient *client = NouveauClient();
    // A long treatment is a logged-in client's business.
    ModifierStatut(client->IdentConnexion(), AutoriseConsult);
    // The server answers a long-treatment request with one byte: success.
    EXPECT_TRUE(client->EnvoyerOrdreSynchrone({client->IdentConnexion(), GE_Unique},
                                              CM_ENVOYER_TRAITEMENT_LONG, 0,
                                              QByteArray(403, '\1').constData(), 403));
    EXPECT_EQ(client->ReponseTraitementLong(), 1);
    EXPECT_TRUE(Serveur->TraitementLongEnCours());

    // Nobody answers: the delay ends the wait with failure.
    EXPECT_FALSE(
        client->EnvoyerOrdreSynchrone({client->IdentConnexion(), GE_Unique}, CM_DEBUT_REQUETE, 20));

    // Deactivation ends it with failure too.
    QTimer::singleShot(0, client, [client] { client->Desactiver(MDA_Aucun, true); });
    EXPECT_FALSE(
        client->EnvoyerOrdreSynchrone({client->IdentConnexion(), GE_Unique}, CM_DEBUT_REQUETE, 0));
    EXPECT_TRUE(client->AttenteTerminee());
}

TEST(TcpClient, MaskHoldsSixteenDistinctPositions)
{
    TCommunicationTcpClient client;
    for (int essai = 0; essai < 200; ++essai) {
        client.EnvoyerDemandeIdentificationMasquee(0, 1, QStringLiteral("login"),
                                                   QStringLiteral("etendu"));
        QSet<int> positions;
        for (quint8 m : client.Masque())
            positions.insert(m & 0x1F);
        ASSERT_EQ(positions.size(), 16);
    }
    std::array<quint8, 16> valeur;
    for (int i = 0; i < 16; ++i)
        valeur[i] = quint8(0xA0 + i);
    std::array<quint8, 32> sortie;
    client.DisperserReponse(valeur, sortie);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(sortie[client.Masque()[i] & 0x1F], valeur[i]);
}

TEST_F(TcpFixture, DeactivationWithCauseSendsDisconnectionBeforeClosing)
{
    TCommunicationTcpClient *client = NouveauClient();
    const qint32 ident = client->IdentConnexion();
    std::vector<std::pair<qint32, TypeModeDeconnexionApplicatif>> recus;
    Serveur->OnDeconnexionApplicatif = [&](TCommunicationTcp *, qint32 i,
                                           TypeModeDeconnexionApplicatif c, double) {
        recus.push_back({i, c});
    };
    ASSERT_TRUE(client->Desactiver(MDA_DeconnexionParAdministrateur));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return NombreClients() == 0; }));
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].first, ident);
    EXPECT_EQ(recus[0].second, MDA_DeconnexionParAdministrateur);
    TypeInfosFluxDonnees etat;
    client->LireInfosFluxDonnees(0, etat);
    EXPECT_EQ(etat, TypeInfosFluxDonnees{});
}

TEST_F(TcpFixture, ActivatingTwiceFailsAndBadPortGivesFalse)
{
    TCommunicationTcpClient *client = NouveauClient();
    EXPECT_FALSE(client->Activer());
    TCommunicationTcpClient autre;
    autre.DefinirPortServeur(QStringLiteral("service-qui-n-existe-pas"));
    EXPECT_FALSE(autre.Activer());
    EXPECT_FALSE(autre.Actif());
}

TEST_F(TcpFixture, ServerClosingTheConnectionIsReportedAsLostOnce)
{
    TCommunicationTcpClient *client = NouveauClient();
    const qint32 ident = client->IdentConnexion();
    std::vector<std::pair<qint32, qint32>> deconnexions;
    client->SurDeconnexion = [&](TCommunicationTcp *, qint32 aIdent, qint32 aServeur) {
        deconnexions.push_back({aIdent, aServeur});
    };
    Serveur.reset(); // closes every accepted socket
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !deconnexions.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(deconnexions, (std::vector<std::pair<qint32, qint32>>{{ident, 0}}));
    EXPECT_FALSE(client->Actif());
    EXPECT_FALSE(client->Connecte());
}

TEST_F(TcpFixture, BothEndsSendEachFrameWithoutWaitingToCoalesce)
{
    // Frames leave as they are written: without the option, a frame written right after
    // another waits for the peer's acknowledgement (up to its delayed-ack time).
    TCommunicationTcpClient *client = NouveauClient();
    QTcpSocket *cote = client->findChild<QTcpSocket *>();
    ASSERT_NE(cote, nullptr);
    EXPECT_EQ(cote->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
    QTcpSocket *serveur = Client(client->IdentConnexion()).SocketClient;
    ASSERT_NE(serveur, nullptr);
    EXPECT_EQ(serveur->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
}

namespace
{
// What the server end's socket has received and not read yet, without reading it.
qint64 OctetsEnAttente(QTcpSocket *aSocket)
{
    static char tampon[1 << 20];
    const ssize_t n =
        ::recv(int(aSocket->socketDescriptor()), tampon, sizeof tampon, MSG_PEEK | MSG_DONTWAIT);
    return n < 0 ? 0 : n;
}
} // namespace

// The one connection to the server carries many connections' orders: what is written while
// the loop handles one pass leaves together once the pass is over, in the order written.
TEST_F(TcpFixture, FramesOfOnePassLeaveTogetherAfterThePass)
{
    TCommunicationTcpClient *client = NouveauClientLogue();
    int hostsServeur = 0;
    client->SurReceptionHostServeur = [&](TCommunicationIp *, qint32,
                                          const TypeEnvoiHostServeur &) {
        ++hostsServeur;
        return true;
    };
    QTcpSocket *serveur = Client(client->IdentConnexion()).SocketClient;
    ASSERT_NE(serveur, nullptr);
    const quint64 lecturesAvant = Serveur->Receptions();
    for (int i = 0; i < 20; ++i)
        client->EnvoyerOrdre({client->IdentConnexion(), GE_Unique}, CM_DEMANDER_HOST);
    EXPECT_EQ(OctetsEnAttente(serveur), 0);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return hostsServeur == 20; }));
    EXPECT_LE(Serveur->Receptions() - lecturesAvant, 2u);
}

// A pass that writes much does not hold it back, and a deactivation sends what is gathered
// before it closes.
TEST_F(TcpFixture, LargeWritesLeaveAtOnceAndDeactivationSendsTheRest)
{
    TCommunicationTcpClient *client = NouveauClientLogue();
    QTcpSocket *serveur = Client(client->IdentConnexion()).SocketClient;
    ASSERT_NE(serveur, nullptr);
    QByteArray alea(4096, Qt::Uninitialized);
    for (char &c : alea)
        c = char(QRandomGenerator::global()->generate());
    for (int i = 0; i < 20; ++i)
        client->EnvoyerOrdre({client->IdentConnexion(), GE_Unique}, CM_DEMANDER_HOST,
                             alea.constData(), quint32(alea.size()));
    EXPECT_GT(OctetsEnAttente(serveur), 0);

    std::vector<TypeModeDeconnexionApplicatif> recus;
    Serveur->OnDeconnexionApplicatif = [&](TCommunicationTcp *, qint32,
                                           TypeModeDeconnexionApplicatif c,
                                           double) { recus.push_back(c); };
    client->EnvoyerOrdre({client->IdentConnexion(), GE_Unique}, CM_DEMANDER_HOST);
    ASSERT_TRUE(client->Desactiver(MDA_DeconnexionParAdministrateur));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return NombreClients() == 0; }));
    EXPECT_EQ(recus, std::vector<TypeModeDeconnexionApplicatif>{MDA_DeconnexionParAdministrateur});
}

namespace
{
class TClientKeepAlive : public TCommunicationTcpClient
{
public:
    void TopKeepAlive() override { ++Tops; }
    int Tops = 0;
};
} // namespace

// A write defers the keep-alive rather than restarting its timer: none leaves while frames
// are written more often than the interval, one leaves an interval after the last write;
// without keep-alive a write stops the timer.
TEST(TcpKeepAlive, LeavesOneIntervalAfterTheLastWriteOnly)
{
    TClientKeepAlive client;
    client.KeepSocketTcpAlive = true;
    client.DefinirIntervalleKeepAlive(500);
    QTcpSocket socket; // never connected: a write is only noted
    client.DemarrerKeepAlive();
    QElapsedTimer duree;
    duree.start();
    qint64 precedente = 0, ecartMax = 0;
    while (duree.elapsed() < 1500) {
        client.EcrireDonnees(&socket, QByteArray("x"));
        ecartMax = std::max(ecartMax, duree.elapsed() - precedente);
        precedente = duree.elapsed();
        zebtest::AttendreQue([] { return false; }, 10);
    }
    // Only a machine stalled longer than the interval between two writes lets one leave.
    if (ecartMax < 400) {
        EXPECT_EQ(client.Tops, 0);
    }
    QElapsedTimer depuisEcriture;
    depuisEcriture.start();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return client.Tops >= 1; }));
    // Qt's coarse timers may fire up to 5 % early.
    EXPECT_GE(depuisEcriture.elapsed(), 450);
    EXPECT_EQ(client.Tops, 1);
    EXPECT_TRUE(client.TimerKeepAlive().isActive());

    client.KeepSocketTcpAlive = false;
    client.EcrireDonnees(&socket, QByteArray("x"));
    EXPECT_FALSE(client.TimerKeepAlive().isActive());
}
