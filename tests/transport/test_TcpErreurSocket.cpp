// Socket errors of the TCP layer: the auto-closing message box, what closes the connection,
// the replacing handler, and errors while no socket is created.
#include "../common/BoiteMessageEssai.h"
#include "TcpTest.h"

#include <QTcpSocket>

namespace
{

// Records the kind and the delay of each auto-closing box besides its text.
struct TBoiteErreurs : zebtest::TBoiteMessageEssai {
    std::vector<std::pair<platform::TypeBoiteMessage, int>> FermeturesAuto;
    void AfficherFermetureAuto(platform::TypeBoiteMessage type, const QString &titre,
                               const QString &texte, int delai) override
    {
        // The kind and delay are noted before handing over to the base class, which fills Textes.
        // Without that call the checks on the text would find nothing.
        FermeturesAuto.push_back({type, delai});
        zebtest::TBoiteMessageEssai::AfficherFermetureAuto(type, titre, texte, delai);
    }
};

// A client whose socket error handling can be run with a chosen error.
class TClientErreurs : public TCommunicationTcpClient
{
public:
    using TCommunicationTcp::TraiterErreurSocket;
    // Finds the socket through the QObject tree, so it works only while the socket is a child of
    // the transport. It gives nullptr when there is none, which callers must check.
    QTcpSocket *SocketClient() const { return findChild<QTcpSocket *>(); }
};

QString TexteAttendu(const QString &aGenre, const QString &aHote)
{
    // The whole sentence is rebuilt, advice included, because the tests compare by equality. A
    // change of wording or punctuation in the transport therefore has to be repeated here.
    return QStringLiteral("Une erreur réseau est survenue (\"") + aGenre +
           QStringLiteral("\" sur le socket \"") + aHote +
           QStringLiteral("\").\nVérifier les paramètres de communication et l'état des "
                          "applications.");
}

class SocketErrorFixture : public TcpFixture
{
protected:
    void SetUp() override
    {
        TcpFixture::SetUp();
        platform::InstallerBoiteMessage(Boite);
    }
    void TearDown() override
    {
        // The base fixture is torn down first, while the recorder is still installed, so a box
        // raised during the closing goes to it.
        TcpFixture::TearDown();
        platform::InstallerBoiteMessage(nullptr);
    }

    // Returns a client that is active and has received its ident, so the link works both ways
    // before an error is injected. The checks are EXPECTs: after a failure the client is still
    // returned and the test goes on.
    std::unique_ptr<TClientErreurs> ClientConnecte()
    {
        auto c = std::make_unique<TClientErreurs>();
        c->DefinirAdresseServeur(QStringLiteral("127.0.0.1"));
        c->DefinirPortServeur(QString::number(Serveur->PortEcoute()));
        c->RemplirHostClient = [](TCommunicationIp *, qint32, TypeEnvoiHostClient &h) {
            h.Genre = GP_Client;
        };
        EXPECT_TRUE(c->Activer());
        TClientErreurs *p = c.get();
        EXPECT_TRUE(zebtest::AttendreQue([p] { return p->IdentConnexion() != 0; }));
        return c;
    }

    std::shared_ptr<TBoiteErreurs> Boite = std::make_shared<TBoiteErreurs>();
};

} // namespace

TEST_F(SocketErrorFixture, EachKindOfErrorShowsItsTextAndClosesUnlessItIsASendError)
{
    using E = QAbstractSocket;
    using G = platform::TypeErreurSocket;
    // One injected error with the kind it must be sorted into, the box text if there is one, and
    // whether the transport must close.
    struct Cas {
        E::SocketError Erreur;
        G Genre;
        const char *Texte; // nullptr: no box
        bool Ferme;
    };
    // Two rows stand apart: the peer's departure closes the connection without a box, and the send
    // error shows a box but leaves the connection open. The last row shows that an error can have
    // its own kind and still get the text for unknown errors.
    const Cas cas[] = {
        {E::ConnectionRefusedError, G::Connexion, "Connexion impossible", true},
        {E::RemoteHostClosedError, G::Deconnexion, nullptr, true},
        {E::DatagramTooLargeError, G::Envoi, "Erreur d'envoi", false},
        {E::SocketResourceError, G::Acceptation, "Problème acceptation connexion cliente", true},
        {E::UnknownSocketError, G::Generale, "Erreur générale", true},
        {E::HostNotFoundError, G::Recherche, "Erreur inconnue", true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(int(c.Erreur));
        Boite->Textes.clear();
        Boite->FermeturesAuto.clear();
        // A new client for each row, since five of the six errors deactivate the one they hit.
        auto client = ClientConnecte();
        QTcpSocket *socket = client->SocketClient();
        ASSERT_NE(socket, nullptr);
        // The handler is called directly on a healthy connection, so what follows comes from the
        // error code alone and not from a real network failure.
        client->TraiterErreurSocket(socket, c.Erreur);
        EXPECT_EQ(client->CodeErreur(), 0); // marked handled
        EXPECT_EQ(client->ErreurEvenement(), c.Genre);
        // For DatagramTooLargeError Ferme is false, so the client must still be active; for the
        // other rows it must be inactive as soon as the call returns.
        EXPECT_EQ(client->Actif(), !c.Ferme);
        if (c.Texte) {
            EXPECT_EQ(Boite->Textes, QStringList{TexteAttendu(QString::fromUtf8(c.Texte),
                                                              QStringLiteral("127.0.0.1"))});
            using P = std::pair<platform::TypeBoiteMessage, int>;
            const std::vector<P> attendu{P{platform::TypeBoiteMessage::Erreur, 5000}};
            // Comparing the whole list also proves that a single box was shown, of the error kind
            // and with a delay of 5000.
            EXPECT_EQ(Boite->FermeturesAuto, attendu);
        } else {
            EXPECT_TRUE(Boite->Textes.isEmpty());
        }
    }
}

TEST_F(SocketErrorFixture, RefusedConnectShowsTheBoxAndDeactivatesTheClient)
{
    TCommunicationTcpClient client;
    client.DefinirAdresseServeur(QStringLiteral("127.0.0.1"));
    client.DefinirPortServeur(QString::number(PortFerme()));
    int deconnexions = 0;
    client.SurDeconnexion = [&](TCommunicationTcp *, qint32, qint32) { ++deconnexions; };
    ASSERT_TRUE(client.Activer()); // active as soon as the connect has started
    // The refusal is reported by the event loop after Activer has returned true, so the test waits
    // for the state to fall back.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !client.Actif(); }));
    EXPECT_EQ(Boite->Textes, QStringList{TexteAttendu(QStringLiteral("Connexion impossible"),
                                                      QStringLiteral("127.0.0.1"))});
    EXPECT_EQ(client.ErreurEvenement(), platform::TypeErreurSocket::Connexion);
    EXPECT_EQ(client.CodeErreur(), 0);
    EXPECT_FALSE(client.Connecte());
}

TEST_F(SocketErrorFixture, AssignedHandlerAloneHandlesTheError)
{
    TCommunicationTcpClient client;
    client.DefinirAdresseServeur(QStringLiteral("127.0.0.1"));
    client.DefinirPortServeur(QString::number(PortFerme()));
    std::vector<platform::TypeErreurSocket> genres;
    int codeVu = 0;
    client.SurErreurSocket = [&](TCommunicationTcp *, QTcpSocket *,
                                 platform::TypeErreurSocket aGenre, int &aCode) {
        // The code arrives by reference. This handler only copies it and leaves it non-zero, which
        // lets the test see that the transport does not clear it by itself.
        genres.push_back(aGenre);
        codeVu = aCode;
    };
    ASSERT_TRUE(client.Activer());
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !genres.empty(); }));
    // One more pass of the event loop gives a repeated report the chance to appear before the list
    // is compared with a single entry.
    QCoreApplication::processEvents();
    EXPECT_EQ(genres,
              std::vector<platform::TypeErreurSocket>{platform::TypeErreurSocket::Connexion});
    EXPECT_NE(codeVu, 0);
    EXPECT_EQ(client.CodeErreur(), codeVu); // left for the handler to clear
    EXPECT_TRUE(Boite->Textes.isEmpty());
    EXPECT_TRUE(client.Actif()); // nothing closed by the transport
}

TEST_F(SocketErrorFixture, ErrorWithoutCreatedSocketIsOnlyMarkedHandled)
{
    TClientErreurs client;
    ASSERT_FALSE(client.SocketCree());
    // The client was never activated, so there is no socket to pass. The handler must accept
    // nullptr, clear the code and show nothing.
    client.TraiterErreurSocket(nullptr, QAbstractSocket::ConnectionRefusedError);
    EXPECT_EQ(client.CodeErreur(), 0);
    EXPECT_TRUE(Boite->Textes.isEmpty());
}

TEST_F(SocketErrorFixture, PeerLeavingTheServerShowsNoBox)
{
    // The peer is a plain QTcpSocket that decodes no frames, so the fixture's ident answer is
    // turned off.
    RepondreIdent = false;
    QTcpSocket pair;
    pair.connectToHost(QHostAddress::LocalHost, Serveur->PortEcoute());
    ASSERT_TRUE(zebtest::AttendreQue([&] { return NombreClients() == 1; }));
    // abort() drops the connection at once and discards pending data, unlike disconnectFromHost(),
    // so the server meets a sudden departure.
    pair.abort();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return NombreClients() == 0; }));
    EXPECT_TRUE(Boite->Textes.isEmpty());
    // Losing a peer removes its record only; the server goes on listening.
    EXPECT_TRUE(Serveur->Actif());
}
