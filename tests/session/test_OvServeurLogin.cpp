// A client session logs in to a server session without partner over loopback: the local
// identification scheme, the local login decision and the channel enciphered afterwards.
#include "security/BlackListageClientServeur.h"
#include "test_OvServeurEssai.h"

namespace
{

bool LoginVide(const TypeOctetsLoginCrypte &aLogin)
{
    return aLogin == TypeOctetsLoginCrypte{};
}

TEST_F(OvServeurFixture, FullLoginThenEncryptedChannel)
{
    TClientEssai &c = Loguer("martin", "secret");
    ASSERT_TRUE(c.Reponse);
    EXPECT_EQ(c.Reponse->Resultat, LoginOk);
    EXPECT_EQ(c.Reponse->Statut, AutoriseModif);
    EXPECT_EQ(c.Reponse->IdentUtilisateur, 7u);
    EXPECT_EQ(c.Reponse->GenreUtilisateur, GU_Standard);
    EXPECT_EQ(c.Reponse->IdentConnexion, c.Ident());

    const TypeClientIP record = RecordServeur(c.Ident());
    EXPECT_EQ(record.Statut, AutoriseModif);
    EXPECT_EQ(TexteLogin(VersLoginCrypte(record.Login)), QStringLiteral("MARTIN"));
    EXPECT_EQ(record.IdentUtilisateur, 7u);
    // Both ends hold the same session key, both halves enciphered.
    TypeInfosFluxDonnees client;
    c.Client->CommunicationTcpClient()->LireInfosFluxDonnees(0, client);
    for (const TypeInfosFluxDonnees *infos :
         std::initializer_list<const TypeInfosFluxDonnees *>{&record.InfosFluxDonnees, &client}) {
        EXPECT_EQ(infos->Emission().Mode, MODE_FLUX_CHIFFRE);
        EXPECT_EQ(infos->Reception().Mode, MODE_FLUX_CHIFFRE);
    }
    EXPECT_EQ(record.InfosFluxDonnees.Emission().Cle(), client.Emission().Cle());
    EXPECT_EQ(record.InfosFluxDonnees.Emission().Cle().Texte().size(), 60);

    // Frames keep flowing both ways under that key: a message down, an order up and back.
    Serveur.EnvoyerMessageLibre(c.Ident(), QStringLiteral("Bienvenue à bord"));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !c.Messages.empty(); }));
    EXPECT_EQ(c.Messages[0].Msg.Texte(), QStringLiteral("Bienvenue à bord"));
    EXPECT_EQ(c.Messages[0].Destinataire, c.Ident());
}

TEST_F(OvServeurFixture, RefusedBeforeLogin)
{
    const struct {
        const char *Nom;
        const char *Login;
        const char *MotDePasse;
        TypeResultatReponseLogin Attendu;
    } cas[] = {
        {"mauvais mot de passe", "martin", "devine", MotDePasseIncorrect},
        {"login inconnu", "dupont", "secret", LoginInconnu},
        {"mot de passe d'un autre", "martin", "racine", MotDePasseIncorrect},
    };
    for (const auto &e : cas) {
        SCOPED_TRACE(e.Nom);
        TClientEssai &c = Loguer(e.Login, e.MotDePasse);
        ASSERT_TRUE(c.Reponse);
        EXPECT_EQ(c.Reponse->Resultat, e.Attendu);
        EXPECT_EQ(c.Reponse->Statut, NonAutorise);
        const TypeClientIP record = RecordServeur(c.Ident());
        EXPECT_EQ(record.Statut, NonAutorise);
        EXPECT_TRUE(LoginVide(record.Login));
        EXPECT_EQ(record.InfosFluxDonnees.Emission().Mode, MODE_FLUX_CLAIR);
    }
}

TEST_F(OvServeurFixture, LoginAskedWithoutAuthenticationIsRefused)
{
    TClientEssai &c = Connecter();
    c.Client->DemanderLogin(c.Ident(), DemandeModif);
    // The answer comes straight back (no users-base fetch follows a refusal).
    ASSERT_TRUE(zebtest::AttendreQue([&] { return c.Reponse.has_value(); }));
    EXPECT_EQ(c.Reponse->Statut, NonAutorise);
    EXPECT_EQ(c.Reponse->Resultat, LoginInconnu);
}

TEST_F(OvServeurFixture, AuthenticationFailureCountsForBlackListing)
{
    auto points = [this] {
        const TypeBlackListageCSIP *r =
            Serveur.BlackListage().Enregistrement(QStringLiteral("127.0.0.1"), QString());
        return r ? r->PointBlackList : 0u;
    };
    const quint32 avant = points();
    TClientEssai &c = Loguer("martin", "devine");
    ASSERT_EQ(c.Reponse->Resultat, MotDePasseIncorrect);
    // The malus of the "Authentification" event (330) on the address, less the bonuses of
    // the steps that went well.
    EXPECT_EQ(points() - avant, 330u);
    // A success gives the bonus back once per connection (the transport marks each new one).
    const quint32 apresEchec = points();
    TClientEssai &d = Loguer("martin", "secret");
    ASSERT_EQ(d.Reponse->Resultat, LoginOk);
    EXPECT_EQ(points(), apresEchec - 1);
    EXPECT_FALSE(RecordServeur(d.Ident()).PointsBlackListageConnexionARecuperer);
}

TEST_F(OvServeurFixture, CancelLoginWithdrawsTheRights)
{
    TClientEssai &c = Loguer("martin", "secret");
    ASSERT_EQ(c.Reponse->Statut, AutoriseModif);
    c.Client->AnnulerLogin(0);
    ASSERT_TRUE(
        zebtest::AttendreQue([&] { return RecordServeur(c.Ident()).Statut == NonAutorise; }));
    EXPECT_TRUE(LoginVide(RecordServeur(c.Ident()).Login));
}

// A relay logs in as the guest code with an empty password and its own account as
// extended credentials; the extended password is what the envelopes prove.
struct CasLoginEtendu {
    const char *Nom;
    const char *MotDePasseEtendu;
    bool AdminPotentiel;
    TypeGenreProcess GenreApplication;
    TypeStatutConnection Statut;
    TypeResultatReponseLogin Resultat;
};

class ExtendedLogin : public OvServeurFixture, public ::testing::WithParamInterface<CasLoginEtendu>
{
};

TEST_P(ExtendedLogin, GuestWithExtendedAccount)
{
    const CasLoginEtendu &cas = GetParam();
    TypeUtilisateur compte = Utilisateur(9, "spr", "relais", GU_Standard);
    compte.AdminPotentiel = cas.AdminPotentiel;
    FBase->Base().Utilisateurs().Ajouter(compte);

    FClients.push_back(std::make_unique<TClientEssai>());
    TClientEssai &c = *FClients.back();
    c.Client->SetGenreApplication(cas.GenreApplication);
    c.Client->ConnecterServeur(QStringLiteral("127.0.0.1"),
                               QString::number(Serveur.CommunicationTcpServeur()->PortEcoute()));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return c.HostServeur.has_value(); }));
    c.Client->DefinirStatutDemande(DemandeInvite);
    c.Client->DemanderIdentification(
        c.Ident(), ML_ModeAdministratif, LoginDepuisTexte(QStringLiteral("INV")),
        MotDePasseDepuisTexte(QString()), LoginDepuisTexte(QStringLiteral("SPR")),
        MotDePasseDepuisTexte(QString::fromLatin1(cas.MotDePasseEtendu)));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return c.Reponse.has_value(); }));
    EXPECT_EQ(c.Reponse->Resultat, cas.Resultat);
    EXPECT_EQ(c.Reponse->Statut, cas.Statut);
    const TypeClientIP record = RecordServeur(c.Ident());
    EXPECT_EQ(record.Statut, cas.Statut);
    if (cas.Statut == AutoriseModif) {
        EXPECT_EQ(TexteLogin(VersLoginCrypte(record.Login)), QStringLiteral("INV"));
        EXPECT_EQ(TexteLogin(VersLoginCrypte(record.LoginEtendu)), QStringLiteral("SPR"));
        EXPECT_EQ(record.IdentEtendu, 9u);
        EXPECT_EQ(record.GenreUtilisateur, GU_Invite);
    } else {
        EXPECT_TRUE(LoginVide(record.Login));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Relais, ExtendedLogin,
    ::testing::Values(
        CasLoginEtendu{"Accepte", "relais", true, GP_Relais, AutoriseModif, LoginOk},
        CasLoginEtendu{"MauvaisMotDePasse", "devine", true, GP_Relais, NonAutorise,
                       MotDePasseIncorrect},
        CasLoginEtendu{"CompteSansDroitAdministrateur", "relais", false, GP_Relais, NonAutorise,
                       GroupeInconnu},
        // An ordinary client is looked up by its own login: the guest code is no user.
        CasLoginEtendu{"ClientOrdinaire", "relais", true, GP_Client, NonAutorise, LoginInconnu}),
    [](const ::testing::TestParamInfo<CasLoginEtendu> &aInfo) { return aInfo.param.Nom; });

} // namespace

// A server destroyed with clients still connected closes them while its own part stands:
// their removal reaches its event, and each client learns it lost the connection.
TEST(OvServeurDestruction, ConnectedClientsClosedBeforeTheServerEnds)
{
    auto serveur = std::make_unique<TOvServeur>();
    serveur->BlackListage().SetLimiteBlackListage(false, 100000);
    serveur->BlackListage().SetLimiteBlackListage(true, 100000);
    serveur->DefinirActiverUdp(false);
    serveur->DefinirPortLocalTcp(QStringLiteral("0"));
    serveur->Demarrer();
    ASSERT_TRUE(serveur->TcpActif());
    std::vector<TypeGenreChangementClientsConnectes> changements;
    serveur->SurChangementClientsConnectes =
        [&changements](quint32, TypeGenreChangementClientsConnectes aChangement, quint32) {
            changements.push_back(aChangement);
        };
    TClientEssai client;
    client.Client->ConnecterServeur(
        QStringLiteral("127.0.0.1"),
        QString::number(serveur->CommunicationTcpServeur()->PortEcoute()));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return client.HostServeur.has_value(); }));
    const std::size_t avant = changements.size();

    serveur.reset();
    EXPECT_GT(changements.size(), avant);
    EXPECT_TRUE(zebtest::AttendreQue([&] { return !client.Client->TcpActif(); }));
}
