// What crosses a pair once it exists: exclusive-mode orders, serialised orders and their
// replies, order-util answers, request bracketing, and the requested base.
#include "RelaisEssai.h"
#include "orders/OrdresBaseUtilisateurs.h"

#include <algorithm>

// Declared by hand here. The two tests below that send serialised orders through the relay call it
// before DemarrerRelais.
void RecenserClassesSerialisation();

namespace
{
// Builds the expected or sent payload from plain numbers, one byte per value and in the order
// given: Octets({3, 4}) is the two bytes 3 and 4.
QByteArray Octets(std::initializer_list<quint8> aOctets)
{
    QByteArray o;
    for (quint8 b : aOctets)
        o.append(char(b));
    return o;
}
} // namespace

TEST_F(RelaisEssai, ExclusiveModeAskedByAClientIsForwardedNotApplied)
{
    DemarrerRelais();
    TClientExterieur &c = ConnecterClient();
    // Without this mark the relay keeps the client's requests to itself, as the next test shows,
    // and the wait below would never see two orders.
    MarquerLogue(c);
    const qint32 n = IdentPrincipal(c);

    c.Tcp().EnvoyerDemandeModeExclusif({c.Ident(), GE_Unique}, 1);
    c.Tcp().EnvoyerQuitterModeExclusif({c.Ident(), GE_Unique}, 3, 4, false);
    // The wait ends as soon as two orders are in. The exact count after it then rejects a request
    // that was forwarded twice.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return Principal.OrdresRecus.size() >= 2; }));
    ASSERT_EQ(Principal.OrdresRecus.size(), 2u);
    EXPECT_EQ(Principal.OrdresRecus[0].Ident, n);
    EXPECT_EQ(Principal.OrdresRecus[0].OrdreID, CM_DEMANDER_MODE_EXCLUSIF);
    // The payload crosses unchanged: the 1 given to the request arrives as one byte, and the 3 and
    // 4 of the second order as two bytes. Its last argument, false, has no byte here.
    EXPECT_EQ(Principal.OrdresRecus[0].Octets, Octets({1}));
    EXPECT_EQ(Principal.OrdresRecus[1].Ident, n);
    EXPECT_EQ(Principal.OrdresRecus[1].OrdreID, CM_QUITTER_MODE_EXCLUSIF);
    EXPECT_EQ(Principal.OrdresRecus[1].Octets, Octets({3, 4}));

    // The relay itself changed nothing.
    EXPECT_FALSE(ServeurRelais.TcpEnModeExclusif());
    EXPECT_FALSE(RecordRelais(c.Ident()).ModeExclusif);
}

// Before its login a client speaks to the relay only: neither its serialised orders nor its
// exclusive-mode requests reach the main server.
TEST_F(RelaisEssai, NotLoggedInClientDoesNotSpeakToTheMainServer)
{
    RecenserClassesSerialisation();
    DemarrerRelais();
    // Connected and paired, but deliberately not passed to MarquerLogue: that is what sets this
    // client apart from the one in the previous test.
    TClientExterieur &c = ConnecterClient();
    c.Tcp().EnvoyerDemandeModeExclusif({c.Ident(), GE_Unique}, 1);
    c.Tcp().EnvoyerQuitterModeExclusif({c.Ident(), GE_Unique}, 3, 4, false);
    IResultatPtr resultat;
    c.Client->EnvoyerOrdreReseauAsynchrone(1, {c.Ident(), GE_Unique}, resultat, 0,
                                           std::make_shared<TCommandeRecupererBaseUtilisateurs>());
    // The order is refused by the relay itself.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return c.Client->OrdresEnAttente().empty(); }));
    // An order of the relay's own follows anything it could have forwarded on its connection.
    ClientRelais.EnvoyerOrdreReseauAsynchrone(
        1, {ClientRelais.IdentConnexion(), GE_Unique}, resultat, 0,
        std::make_shared<TCommandeRecupererBaseUtilisateurs>());
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !Principal.OrdresRecus.empty(); }));
    // The relay's order was sent last, so anything forwarded for the client would already be in
    // the list: the count would exceed 1 and the first ident would be the sub-connection's.
    ASSERT_EQ(Principal.OrdresRecus.size(), 1u);
    EXPECT_EQ(Principal.OrdresRecus[0].Ident, ClientRelais.IdentConnexion());
}

TEST_F(RelaisEssai, MainServerExclusiveModeIsPassedOnByTheRelayServer)
{
    DemarrerRelais();
    TClientExterieur &c = ConnecterClient();
    bool annonce = false;
    // Starts at -1 so that a callback that never ran cannot pass for one that reported the
    // client's ident.
    qint32 demandeur = -1;
    ServeurRelais.SurChangementModeExclusif = [&](QObject *, bool aMode, TypeGenreProcess aGenre,
                                                  qint32, bool aValider,
                                                  TypeActionExclusive aAction, qint32 aDemandeur) {
        // True only if all four values arrive as sent below. It is assigned, not accumulated, so a
        // later call with other values would turn it back to false.
        annonce = aMode && aGenre == GP_Serveur && aValider && aAction == AE_ChangementConnexion;
        demandeur = aDemandeur;
    };

    // Server-wide mode switched on by the main server at the request of the client's
    // sub-connection N: the relay's server half takes the state with N mapped to X.
    QByteArray o = Octets({GP_Serveur, 1, 1, AE_ChangementConnexion});
    const qint32 n = IdentPrincipal(c);
    // Appends the ident as four bytes, lowest first: 258 (0x0102) gives 2, 1, 0, 0. With the four
    // bytes above this makes the 8 passed as the length.
    for (int i = 0; i < 4; ++i)
        o.append(char((n >> (8 * i)) & 0xFF));
    // Addressed to the relay's own connection, not to N: the change concerns the relay server as a
    // whole, and N travels only inside the payload as the requester.
    Principal.CommunicationTcp()->EnvoyerOrdre({ClientRelais.IdentConnexion(), GE_Unique},
                                               CM_MODE_EXCLUSIF_MODIFIE, o.constData(), 8);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return ServeurRelais.TcpEnModeExclusif(); }));
    EXPECT_TRUE(annonce);
    EXPECT_EQ(demandeur, c.Ident());
    EXPECT_EQ(ServeurRelais.CommunicationTcp()->IdentDemandeurModeExclusif, c.Ident());
    // The callback holds references to local variables of this test, so it is removed before they
    // go out of scope.
    ServeurRelais.SurChangementModeExclusif = nullptr;
}

TEST_F(RelaisEssai, SerialisedAnswerForTheRelayIsNotForwarded)
{
    RecenserClassesSerialisation();
    DemarrerRelais();
    TClientExterieur &c = ConnecterClient();
    MarquerLogue(c);
    const qint32 n = IdentPrincipal(c);
    const qint32 propre = ClientRelais.IdentConnexion();

    // One order pending on each side; the main server holds both.
    IResultatPtr resultat;
    c.Client->EnvoyerOrdreReseauAsynchrone(1, {c.Ident(), GE_Unique}, resultat, 0,
                                           std::make_shared<TCommandeRecupererBaseUtilisateurs>());
    // The second order is what makes the final count telling. One reply for N must bring the
    // client from 2 pending orders to 1; if the relay's own reply were passed on as well, 0 would
    // remain.
    c.Client->EnvoyerOrdreReseauAsynchrone(1, {c.Ident(), GE_Unique}, resultat, 0,
                                           std::make_shared<TCommandeRecupererBaseUtilisateurs>());
    ClientRelais.EnvoyerOrdreReseauAsynchrone(
        1, {propre, GE_Unique}, resultat, 0,
        std::make_shared<TCommandeRecupererBaseUtilisateurs>());
    ASSERT_TRUE(zebtest::AttendreQue([&] { return Principal.OrdresRecus.size() == 3; }));
    std::vector<qint32> expediteurs;
    for (const auto &o : Principal.OrdresRecus)
        expediteurs.push_back(o.Ident);
    // The client and the relay send independently, so their orders may arrive interleaved in more
    // than one way. Both lists are sorted to compare senders without regard to arrival order.
    std::sort(expediteurs.begin(), expediteurs.end());
    std::vector<qint32> attendus{n, n, propre};
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(expediteurs, attendus);
    ASSERT_EQ(c.Client->OrdresEnAttente().size(), 2u);
    ASSERT_EQ(ClientRelais.OrdresEnAttente().size(), 1u);

    // The reply for the relay's own connection completes the relay's order only; the one for
    // N goes on to the outside client.
    const QByteArray reponse("illisible");
    const QString classe = QStringLiteral("TCommandeRecupererBaseUtilisateurs");
    // Both replies carry the same class name and bytes, so the ident they are addressed to is the
    // only thing that can tell them apart.
    Principal.CommunicationTcp()->RepondreOrdreReseau({propre, GE_Unique}, classe,
                                                      reponse.constData(), quint32(reponse.size()));
    Principal.CommunicationTcp()->RepondreOrdreReseau({n, GE_Unique}, classe, reponse.constData(),
                                                      quint32(reponse.size()));
    // The pending counts below are read once, with no wait of their own, so they rely on this
    // barrier coming after both replies.
    Barriere(c, QStringLiteral("après les réponses"));
    EXPECT_TRUE(ClientRelais.OrdresEnAttente().empty());
    EXPECT_EQ(c.Client->OrdresEnAttente().size(), 1u);
}

TEST_F(RelaisEssai, OrderUtilAnswerReachesOnlyTheSubConnectionsClient)
{
    DemarrerRelais();
    TClientExterieur &c1 = ConnecterClient();
    TClientExterieur &c2 = ConnecterClient();
    Principal.CommunicationTcp()->RepondreOrdreUtil(IdentPrincipal(c1), 7, 123456);
    Barriere(c1, QStringLiteral("c1"));
    // The client that should receive nothing needs a barrier too: its value proves something only
    // once a misdirected answer would have had time to arrive.
    Barriere(c2, QStringLiteral("c2"));
    EXPECT_EQ(c1.Tcp().ReponseOrdreUtilValeur(), 7);
    EXPECT_EQ(c1.Tcp().ReponseOrdreUtilParam(), 123456);
    // Still 0, where an answer delivered to both clients would have left 123456.
    EXPECT_EQ(c2.Tcp().ReponseOrdreUtilParam(), 0);
}

TEST_F(RelaisEssai, MainServerRequestIsFramedByTheRelayServer)
{
    DemarrerRelais();
    // All four callbacks write to this one list, which makes the order between the two halves
    // visible as well as the calls themselves.
    std::vector<QString> evenements;
    ServeurRelais.SurDebutRequete = [&] { evenements.push_back(QStringLiteral("serveur début")); };
    ServeurRelais.SurFinRequete = [&] { evenements.push_back(QStringLiteral("serveur fin")); };
    ClientRelais.TraiterDebutRequete = [&](QObject *) {
        evenements.push_back(QStringLiteral("client début"));
    };
    ClientRelais.TraiterFinRequete = [&](QObject *) {
        evenements.push_back(QStringLiteral("client fin"));
    };
    const TypeInfosEchange propre{ClientRelais.IdentConnexion(), GE_Unique};
    Principal.CommunicationTcp()->EnvoyerOrdre(propre, CM_DEBUT_REQUETE);
    Principal.CommunicationTcp()->EnvoyerOrdre(propre, CM_FIN_REQUETE);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return evenements.size() == 4; }));
    // For each order the client half's handler runs before the server half's, and the start is
    // finished on both halves before the end begins.
    EXPECT_EQ(evenements,
              (std::vector<QString>{QStringLiteral("client début"), QStringLiteral("serveur début"),
                                    QStringLiteral("client fin"), QStringLiteral("serveur fin")}));
}

TEST_F(RelaisEssai, RequestedBaseNotedOnTheClientRecordWithoutNotification)
{
    DemarrerRelais();
    TClientExterieur &c = ConnecterClient();
    const qint32 n = IdentPrincipal(c);
    int modifications = 0;
    ServeurRelais.SurChangementClientsConnectes = [&](quint32, TypeGenreChangementClientsConnectes,
                                                      quint32) { ++modifications; };

    // The main server's ident designates the client; the relay's ident designates nothing.
    ServeurRelais.ChangerBaseDemandee(n, GBD_BaseArchive, QStringLiteral("Archive 2010"));
    // With positive idents this sum is larger than either of them, so it matches neither: 1 and 2
    // would give 103. Had the call reached the record anyway, the checks below would find
    // GBD_BasePubliee and "x".
    ServeurRelais.ChangerBaseDemandee(c.Ident() + n + 100, GBD_BasePubliee, QStringLiteral("x"));
    const TypeClientIP r = RecordRelais(c.Ident());
    EXPECT_EQ(r.GenreBaseDemandee, GBD_BaseArchive);
    EXPECT_EQ(r.StrBaseDemandee, QStringLiteral("Archive 2010"));
    // The callback counts a change of any kind, so zero means that noting the base raised no
    // client-list notification at all.
    EXPECT_EQ(modifications, 0);
    ServeurRelais.SurChangementClientsConnectes = nullptr;
}
