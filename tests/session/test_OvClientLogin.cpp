// The client session's own login conversation against a scripted main server on loopback.
#include "session/EvenementCommunicationClient.h"
#include "test_OvClientEssai.h"

namespace
{
// The password stored here is always "x", while the full login test types "secret" and expects
// LoginOk, so that outcome must not depend on this record's password.
TypeUtilisateur UtilisateurBase(quint32 aIdent, const QString &aLogin)
{
    TypeUtilisateur u;
    u.Ident = aIdent;
    u.GenreUtilisateur = GU_Standard;
    u.NomUtilisateur = aLogin;
    u.LoginUtilisateur = LoginDepuisTexte(aLogin);
    u.MotDePasse = MotDePasseDepuisTexte(QStringLiteral("x"));
    return u;
}

// The client's transport is asked for index 0, whereas the server's transport is asked by
// connection ident. The format comes back by value, so it is a snapshot: call this again after a
// step that may change the channel.
TypeFormatFluxDonnees EmissionClient(TOvClient &aClient)
{
    TypeInfosFluxDonnees infos;
    aClient.CommunicationTcp()->LireInfosFluxDonnees(0, infos);
    return infos.Emission();
}
} // namespace

TEST_F(OvClientFixture, FullLoginEncryptsTheChannelThenLoadsTheBase)
{
    Serveur->Base.Genre = 0;
    // The ident 12 must agree with IdentUtilisateurIntegre below. It is the value expected in the
    // reply, in the client, in the connected-user service and in the lookup of the loaded base.
    Serveur->Base.Utilisateurs.push_back({3, UtilisateurBase(12, QStringLiteral("MARTIN"))});
    Serveur->Base.IdentUtilisateurIntegre = 12;
    // The status asked for differs on purpose from the AutoriseModif expected in the reply, so the
    // checks can tell the requested status from the granted one.
    Client->DefinirStatutDemande(DemandeConsult);
    Connecter();

    // The login is typed in lower case with blanks around it, yet user 12, stored as MARTIN, is
    // expected.
    Identifier(QStringLiteral(" martin "), QStringLiteral("secret"));
    // This has to be a fatal assertion, because Reponses[0] is read straight after and would not
    // exist if the wait failed.
    ASSERT_TRUE(AttendreReponses(1));

    const ReponseLogin &r = Reponses[0];
    EXPECT_EQ(r.Ident, Client->IdentConnexion());
    EXPECT_EQ(r.Genre, GU_Standard);
    EXPECT_EQ(r.IdentUtilisateur, 12u);
    EXPECT_EQ(r.Statut, AutoriseModif);
    EXPECT_EQ(r.Resultat, LoginOk);
    EXPECT_EQ(Client->IdentUtilisateur(), 12u);

    // The login request left after the switch, with the status asked for.
    ASSERT_EQ(Serveur->DemandesLogin.size(), 1u);
    EXPECT_EQ(Serveur->DemandesLogin[0].Statut, DemandeConsult);
    EXPECT_EQ(Serveur->DemandesLogin[0].IdentProfilServeur, Client->IdentProfilServeur());

    // Both ends hold the session key the server drew, in format 2.
    const TypeFormatFluxDonnees client = EmissionClient(*Client);
    EXPECT_EQ(client.Mode, MODE_FLUX_CHIFFRE);
    EXPECT_EQ(client.Cle().Texte(), Serveur->CleSession);
    EXPECT_EQ(Serveur->CleSession.size(), 60);
    TypeInfosFluxDonnees serveur;
    // The server keeps one format per connection, hence the ident. Its reception side is the
    // counterpart of the client's emission side, so both must show the same mode and key.
    Serveur->Transport.LireInfosFluxDonnees(Client->IdentConnexion(), serveur);
    EXPECT_EQ(serveur.Reception().Mode, MODE_FLUX_CHIFFRE);
    EXPECT_EQ(serveur.Reception().Cle().Texte(), Serveur->CleSession);

    // The users base crossed the encrypted channel in both directions and was loaded.
    ASSERT_EQ(Serveur->OrdresRecus.size(), 1u);
    // The class name is put in upper case before comparing, so the case used on the wire does not
    // matter.
    EXPECT_EQ(Serveur->OrdresRecus[0].Nom.toUpper(),
              QStringLiteral("TCOMMANDERECUPERERBASEUTILISATEURS"));
    TypeUtilisateur charge;
    // Finding user 12 in the client's own Base shows that the answer was loaded, not merely that
    // the order was sent.
    EXPECT_TRUE(Base->LireUtilisateur(12, charge));
    EXPECT_EQ(charge.NomUtilisateur, QStringLiteral("MARTIN"));

    // The connected-user service holds the own identity.
    EXPECT_EQ(UtilisateurConnecte->Renseignements, 1);
    EXPECT_EQ(UtilisateurConnecte->FStatut, AutoriseModif);
    EXPECT_EQ(UtilisateurConnecte->FIdent, 12u);
    EXPECT_EQ(UtilisateurConnecte->FGenre, GU_Standard);
}

// The texts are plain C strings pointing at literals, which live for the whole run. The test
// converts them to QString when it uses them.
struct CasRefus {
    const char *Nom;
    const char *Login;
    const char *MotDePasse;
    TypeResultatReponseLogin Resultat;
    int Identifications;
};

// WithParamInterface supplies GetParam() beside the fixture members. Being a class of its own, it
// leaves OvClientFixture usable by the TEST_F tests.
class OvClientRefusal : public OvClientFixture, public ::testing::WithParamInterface<CasRefus>
{
};

// Runs once for each row of the table below. It waits for the single reply, checks that it names
// the connection but no user, then lets pending events run before checking that nothing else
// happened.
TEST_P(OvClientRefusal, RefusalReachesSurReponseLoginWithoutLogin)
{
    const CasRefus &cas = GetParam();
    Connecter();
    Identifier(QString::fromUtf8(cas.Login), QString::fromUtf8(cas.MotDePasse));
    ASSERT_TRUE(AttendreReponses(1));
    const ReponseLogin &r = Reponses[0];
    EXPECT_EQ(r.Ident, Client->IdentConnexion());
    EXPECT_EQ(r.Genre, 0);
    EXPECT_EQ(r.IdentUtilisateur, 0u);
    EXPECT_EQ(r.IdentEtendu, 0u);
    EXPECT_EQ(r.Statut, NonAutorise);
    EXPECT_EQ(r.Resultat, cas.Resultat);
    // Nothing goes further: no login asked, no base fetched, the channel stays clear.
    QCoreApplication::processEvents();
    // These checks look for things that must be absent, so they only have weight after the event
    // loop has run. Placed before processEvents(), they could pass while a login request was still
    // waiting to be handled.
    EXPECT_TRUE(Serveur->DemandesLogin.empty());
    EXPECT_TRUE(Serveur->OrdresRecus.empty());
    EXPECT_EQ(EmissionClient(*Client).Mode, MODE_FLUX_CLAIR);
    EXPECT_EQ(UtilisateurConnecte->Renseignements, 0);
    // Counted again after the events have run, so that a refusal reported twice would fail.
    EXPECT_EQ(Reponses.size(), 1u);
}

// The last argument turns Nom into the end of the test name, for example
// OvClientRefusal.RefusalReachesSurReponseLoginWithoutLogin/LoginInconnu. GoogleTest needs these
// names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Refus, OvClientRefusal,
    ::testing::Values(CasRefus{"MauvaisMotDePasse", "MARTIN", "FAUX", MotDePasseIncorrect, 1},
                      CasRefus{"LoginInconnu", "DUPONT", "SECRET", LoginInconnu, 1}),
    [](const ::testing::TestParamInfo<CasRefus> &aInfo) { return aInfo.param.Nom; });

// Unlike the refusals above, the identification succeeds here and the refusal comes at the login
// step after it. That is why user 12 is reported and the connected-user service is filled once,
// although no base is requested.
TEST_F(OvClientFixture, LoginRefusedByTheServerDoesNotLoadTheBase)
{
    // The script is set before connecting, so that it is in place when the conversation starts.
    Serveur->StatutAccorde = NonAutorise;
    Serveur->ResultatLogin = ConnexionRefusee;
    Connecter();
    Identifier(QStringLiteral("MARTIN"), QStringLiteral("SECRET"));
    ASSERT_TRUE(AttendreReponses(1));
    EXPECT_EQ(Reponses[0].Statut, NonAutorise);
    EXPECT_EQ(Reponses[0].Resultat, ConnexionRefusee);
    // The identification answer's user is still reported.
    EXPECT_EQ(Reponses[0].IdentUtilisateur, 12u);
    EXPECT_TRUE(Serveur->OrdresRecus.empty());
    EXPECT_EQ(UtilisateurConnecte->Renseignements, 1);
    EXPECT_EQ(UtilisateurConnecte->FStatut, NonAutorise);
}

// The server cuts the line when the base is requested, which is after identification and login.
// The client must then stay silent: no reply is reported and the connected-user service is not
// filled.
TEST_F(OvClientFixture, LosingTheConnectionWhileLoadingTheBaseStopsTheLogin)
{
    Serveur->CouperSurBase = true;
    Connecter();
    Identifier(QStringLiteral("MARTIN"), QStringLiteral("SECRET"));
    // The two waits are in this order to prove where the cut happens. Waiting only for the loss of
    // the connection would also accept a drop before the base was requested.
    ASSERT_TRUE(zebtest::AttendreQue([this] { return !Serveur->OrdresRecus.empty(); }));
    ASSERT_TRUE(zebtest::AttendreQue([this] { return !Client->TcpActif(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Reponses.empty());
    EXPECT_EQ(UtilisateurConnecte->Renseignements, 0);
}

// Identifier() is called only once, so the second reply can only come from credentials the client
// kept after the first login.
TEST_F(OvClientFixture, ReconnectionRestartsIdentificationWithTheKeptCredentials)
{
    Connecter();
    Identifier(QStringLiteral("MARTIN"), QStringLiteral("SECRET"));
    ASSERT_TRUE(AttendreReponses(1));
    // This must be a copy, because the second conversation replaces Serveur->CleSession and the
    // comparison below would otherwise be between a key and itself.
    const QString premiereCle = Serveur->CleSession;

    Serveur->Transport.EnvoyerOrdre({Client->IdentConnexion(), GE_Unique}, CM_RECONNEXION);
    // The count is cumulative: the first reply stays at index 0 and the one after reconnection is
    // read at index 1.
    ASSERT_TRUE(AttendreReponses(2));
    EXPECT_EQ(Serveur->Identifications, 2);
    EXPECT_EQ(Reponses[1].Resultat, LoginOk);
    EXPECT_EQ(Reponses[1].IdentUtilisateur, 12u);
    // A new conversation, a new session key on both ends.
    EXPECT_NE(Serveur->CleSession, premiereCle);
    EXPECT_EQ(EmissionClient(*Client).Cle().Texte(), Serveur->CleSession);
    EXPECT_EQ(Serveur->DemandesLogin.size(), 2u);
}

// Two listeners are compared: the multicast event, expected for the own connection only, and
// SurCommunicationPrete, expected for the sub-connection as well.
TEST_F(OvClientFixture, CommunicationEventsOfTheOwnConnection)
{
    TMulticastEventsManager evenements;
    std::vector<std::array<qint32, 3>> recus;
    // Each event is stored as kind, ident and second ident. The test expects {1, ident, 0} once
    // connected and {2, ident, 0} after disconnection.
    evenements.Evenement<TEvenementCommunicationClient>().Add(
        {&recus, &recus,
         [&recus](ICommuniquantReseau *aComposant, qint32 aGenre, qint32 aIdent, qint32 aSecond) {
             recus.push_back({aGenre, aIdent, aSecond});
             (void)aComposant;
         }});
    Client->DefinirEvenementsMulticast(&evenements);
    std::vector<qint32> prets;
    Client->SurCommunicationPrete = [&prets](QObject *, qint32 aIdent) { prets.push_back(aIdent); };
    Connecter();
    const qint32 ident = Client->IdentConnexion();
    ASSERT_TRUE(zebtest::AttendreQue([&recus] { return !recus.empty(); }));
    EXPECT_EQ(recus[0], (std::array<qint32, 3>{1, ident, 0}));

    // A sub-connection made for an outside client is no address of the own orders. An
    // intermediary asks for one once its login is granted.
    quint32 cle;
    TypeClientIP record;
    // The record is fetched, changed and written back with ModifierClient. This must come before
    // DemanderIdentConnexion, since the request depends on a granted login and this test never
    // logs in.
    ASSERT_TRUE(Serveur->Transport.ChercherClient(ident, cle, record));
    record.Statut = AutoriseModif;
    Serveur->Transport.ModifierClient(cle, record, false);
    Client->CommunicationTcpClient()->DemanderIdentConnexion(40, TypeSockAddrIn::Depuis(0, 0));
    // The second entry is the sub-connection becoming ready. Waiting for it first gives meaning to
    // the next check, that the multicast list still holds one event.
    ASSERT_TRUE(zebtest::AttendreQue([&prets] { return prets.size() == 2; }));
    EXPECT_EQ(recus.size(), 1u);

    Client->DeconnexionServeur(Client->CommunicationTcp(), ident, 0);
    // No wait is made here: the disconnection event is expected before DeconnexionServeur returns.
    ASSERT_EQ(recus.size(), 2u);
    EXPECT_EQ(recus[1], (std::array<qint32, 3>{2, ident, 0}));
}

TEST_F(OvClientFixture, LosingTheConnectionForgetsVersionAndPendingOrders)
{
    Connecter();
    // The callback accepts whatever version it is given, so the client has one to forget. The
    // check two lines below confirms it was held; without that, finding it empty at the end would
    // prove nothing.
    Client->OnVerifierVersionServeur = [](const TypeVersion &) { return true; };
    Client->VerifierVersionServeur(TypeVersion{{20, 0, 1, 3}, QString()});
    EXPECT_FALSE(Client->VersionServeur().Nombres.isEmpty());
    Serveur->RequetesAvantReponse = 2; // never answered
    auto requete = std::make_shared<TRequeteEssaiClient>();
    IResultatPtr resultat;
    // Only one request is sent while the server waits for two, so this order is still pending when
    // the connection drops.
    Client->EnvoyerOrdreReseauAsynchrone(1, {Client->IdentConnexion(), GE_Unique}, resultat, 0,
                                         requete);
    ASSERT_EQ(Client->OrdresEnAttente().size(), 1u);

    Serveur->Transport.DeconnecterClientParIdent(Client->IdentConnexion(), MDA_Aucun, 0);
    ASSERT_TRUE(zebtest::AttendreQue([this] { return !Client->TcpActif(); }));
    EXPECT_TRUE(Client->VersionServeur().Nombres.isEmpty());
    // No reply of a later connection may be taken for this order's.
    EXPECT_TRUE(Client->OrdresEnAttente().empty());
}
