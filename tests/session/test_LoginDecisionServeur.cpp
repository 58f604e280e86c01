// Local login decision of a server session without partner: the table of requested status,
// profile, user, group and client kind against the answer and the stored record.
#include "session/DecisionLoginServeur.h"
#include "users/ChiffrementLogin.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace
{

// The one profile for which the test context can supply a group; other numbers yield none.
constexpr quint32 PROFIL = 7;

struct CasDecision {
    const char *Nom;
    quint8 Demande;    // requested status
    quint32 Profil;    // requested profile
    const char *Login; // login of the connection
    quint8 GenreClient;
    std::optional<TypeGenreAutorisation> Groupe; // user's group for PROFIL
    TypeGenreUtilisateur GenreUtilisateur;
    bool AdminPotentiel;
    // Status and result expected together. The status is checked in three places: in the answer,
    // in the connection record and in the last stored copy.
    TypeReponseLogin Attendu;
    // True when the connection must still carry its login after the decision. In the table this
    // goes with the granted statuses; refused or undecided rows expect it erased.
    bool LoginConserve;
};

class DecisionLogin : public ::testing::Test
{
protected:
    // INV and INVITEE are both guests, but the guest demand rows depend on the login INV itself.
    // Keep the order: a later test changes entry 1, which is INV.
    void SetUp() override
    {
        Ajouter(1, "DUPONT", GU_Standard, false);
        Ajouter(2, "INV", GU_Invite, false);
        Ajouter(3, "INVITEE", GU_Invite, false);
    }

    void Ajouter(quint32 aIdent, const char *aLogin, TypeGenreUtilisateur aGenre, bool aAdmin)
    {
        TypeUtilisateur u;
        u.Ident = aIdent;
        u.GenreUtilisateur = aGenre;
        // Stored in the same encrypted form as the connection's login, so that ComparerLogins can
        // compare the two.
        u.LoginUtilisateur = LoginDepuisTexte(QString::fromLatin1(aLogin));
        u.AdminPotentiel = aAdmin;
        FUtilisateurs.push_back(u);
    }

    // Builds the callbacks through which the decision reaches its surroundings. They capture the
    // fixture and read FGroupe and FUtilisateurs when called, so a test may change these after
    // building the context, but the context must not outlive the fixture. No access event is set
    // here; a test that needs one adds it to its own copy.
    TContexteDecisionLoginServeur Contexte()
    {
        TContexteDecisionLoginServeur c;
        c.ChercherUtilisateur =
            [this](const TypeLoginCrypte &aLogin) -> std::optional<TypeUtilisateur> {
            for (const TypeUtilisateur &u : FUtilisateurs)
                if (ComparerLogins(u.LoginUtilisateur, aLogin) == 0)
                    return u;
            return std::nullopt;
        };
        c.GroupePourProfil = [this](const TypeUtilisateur &,
                                    quint32 aProfil) -> std::optional<TypeGroupeUtilisateurs> {
            // No group when the profile is not PROFIL, nor when FGroupe is empty. Profile 0
            // therefore finds no group whatever a table row puts in that column.
            if (aProfil != PROFIL || !FGroupe)
                return std::nullopt;
            TypeGroupeUtilisateurs g;
            g.Autorisations = *FGroupe;
            return g;
        };
        c.TexteLogin = [](const TypeLoginCrypte &aLogin) { return TexteLogin(aLogin); };
        // Stores a copy on each call, so an earlier entry keeps the status it had even if the
        // decision changes the record later.
        c.Stocker = [this](const TypeClientIP &aClient) { FStockages.push_back(aClient); };
        c.SignalerLoginInvite = [this](const TypeClientIP &aClient) {
            FSignalements.push_back(aClient.IdentConnexion);
        };
        return c;
    }

    static TypeClientIP Client(const char *aLogin, quint8 aGenreClient)
    {
        TypeClientIP c;
        c.IdentConnexion = 4;
        // Equal to its own ident, which makes this a primary connection. A test turns it into a
        // secondary one by changing IdentConnexion alone.
        c.IdentConnexionParent = 4;
        c.GenreClient = aGenreClient;
        c.Login = LoginDepuisTexte(QString::fromLatin1(aLogin)).FValeurCryptee;
        c.LoginEtendu = c.Login;
        // Neither 0 nor 1, so that both outcomes for the base, cleared to 0 or set to 1, can be
        // seen as changes.
        c.GenreBaseDemandee = 2;
        c.StrBaseDemandee = QStringLiteral("Base");
        return c;
    }

    std::vector<TypeUtilisateur> FUtilisateurs;
    std::optional<TypeGenreAutorisation> FGroupe;
    std::vector<TypeClientIP> FStockages;
    std::vector<qint32> FSignalements;
};

TEST_F(DecisionLogin, CaseTable)
{
    // Rows differ mostly in one or two columns, which shows what decides. With a consultation
    // group, DemandeModif is refused while DemandeAutomatique gives AutoriseConsult; with a
    // modification group, DemandeConsult still gives only AutoriseConsult. Repeating a status
    // already granted is refused with UtilisateurDejaLogue. The last row is neither granted nor
    // refused: its status stays DemandeInvite.
    const CasDecision cas[] = {
        {"statut accordé redemandé",
         AutoriseModif,
         0,
         "DUPONT",
         GP_Client,
         GA_Modif,
         GU_Standard,
         false,
         {NonAutorise, UtilisateurDejaLogue},
         false},
        {"consultation redemandée",
         AutoriseConsult,
         PROFIL,
         "DUPONT",
         GP_Client,
         GA_Modif,
         GU_Standard,
         false,
         {NonAutorise, UtilisateurDejaLogue},
         false},
        {"automatique, groupe modification",
         DemandeAutomatique,
         PROFIL,
         "DUPONT",
         GP_Client,
         GA_Modif,
         GU_Standard,
         false,
         {AutoriseModif, LoginOk},
         true},
        {"automatique, groupe consultation",
         DemandeAutomatique,
         PROFIL,
         "DUPONT",
         GP_Client,
         GA_Consult,
         GU_Standard,
         false,
         {AutoriseConsult, LoginOk},
         true},
        {"modification, groupe consultation",
         DemandeModif,
         PROFIL,
         "DUPONT",
         GP_Client,
         GA_Consult,
         GU_Standard,
         false,
         {NonAutorise, MotDePasseIncorrect},
         false},
        {"consultation demandée, groupe modification",
         DemandeConsult,
         PROFIL,
         "DUPONT",
         GP_Client,
         GA_Modif,
         GU_Standard,
         false,
         {AutoriseConsult, LoginOk},
         true},
        {"invité en modification",
         DemandeModif,
         0,
         "INV",
         GP_Client,
         GA_Modif,
         GU_Invite,
         false,
         {NonAutorise, MotDePasseIncorrect},
         false},
        {"profil 0",
         DemandeModif,
         0,
         "DUPONT",
         GP_Client,
         std::nullopt,
         GU_Standard,
         false,
         {AutoriseModif, LoginOk},
         true},
        {"profil sans groupe",
         DemandeModif,
         PROFIL,
         "DUPONT",
         GP_Client,
         std::nullopt,
         GU_Standard,
         false,
         {NonAutorise, GroupeInconnu},
         false},
        {"login inconnu, profil 0",
         DemandeModif,
         0,
         "PERSONNE",
         GP_Client,
         GA_Modif,
         GU_Standard,
         false,
         {NonAutorise, LoginInconnu},
         false},
        {"restreinte sans événement",
         DemandeModif,
         PROFIL,
         "INVITEE",
         GP_Client,
         GA_ModifRestreinte,
         GU_Invite,
         false,
         {NonAutorise, ConnexionRefusee},
         false},
        {"service web, groupe consultation",
         DemandeModif,
         PROFIL,
         "DUPONT",
         GP_ServiceWeb,
         GA_Consult,
         GU_Standard,
         false,
         {AutoriseModif, MotDePasseIncorrect},
         true},
        {"invité INV, client, sans événement",
         DemandeInvite,
         0,
         "INV",
         GP_Client,
         std::nullopt,
         GU_Invite,
         false,
         {AutoriseModif, LoginOk},
         true},
        {"invité INV, serveur non administrateur",
         DemandeInvite,
         0,
         "INV",
         GP_Serveur,
         std::nullopt,
         GU_Invite,
         false,
         {NonAutorise, GroupeInconnu},
         false},
        {"invité sans login INV",
         DemandeInvite,
         0,
         "DUPONT",
         GP_Client,
         std::nullopt,
         GU_Standard,
         false,
         {DemandeInvite, LoginOk},
         false},
    };
    for (const CasDecision &c : cas) {
        SCOPED_TRACE(c.Nom);
        FGroupe = c.Groupe;
        // Emptied for each row, so that back() below cannot return a record stored by the row
        // before.
        FStockages.clear();
        // Not const and built afresh for each row, because the decision writes the status into it
        // and may erase the login.
        TypeClientIP client = Client(c.Login, c.GenreClient);
        // The request takes the profile first and then the status, the reverse of the column order
        // in CasDecision.
        const TypeReponseLogin r = DeciderLoginServeur({c.Profil, c.Demande}, client, Contexte());
        // Status and result are checked apart because one does not follow from the other: the web
        // service row expects AutoriseModif together with MotDePasseIncorrect. The casts make a
        // failure print plain numbers.
        EXPECT_EQ(int(r.Statut), int(c.Attendu.Statut));
        EXPECT_EQ(int(r.Resultat), int(c.Attendu.Resultat));
        EXPECT_EQ(int(client.Statut), int(c.Attendu.Statut));
        // The record was stored last with the answered status.
        ASSERT_FALSE(FStockages.empty());
        // Looks at the last record only, as the decision may store more than once on its way.
        EXPECT_EQ(int(FStockages.back().Statut), int(c.Attendu.Statut));
        // An erased login is one whose bytes are all zero, so the encrypted bytes are examined
        // directly and not decoded.
        const bool loginVide =
            std::all_of(client.Login.begin(), client.Login.end(), [](quint8 o) { return !o; });
        EXPECT_EQ(!loginVide, c.LoginConserve);
    }
}

TEST_F(DecisionLogin, GuestReportedOnlyForAPrimaryConnection)
{
    TypeClientIP primaire = Client("INV", GP_Client);
    // The table expects this same demand to be refused, so the report does not depend on access
    // being granted.
    DeciderLoginServeur({0, DemandeModif}, primaire, Contexte());
    TypeClientIP secondaire = Client("INV", GP_Client);
    // Now differs from the parent ident, still 4, which makes the connection secondary.
    secondaire.IdentConnexion = 9;
    DeciderLoginServeur({0, DemandeModif}, secondaire, Contexte());
    // A single entry, the ident of the primary connection: the second call added none.
    EXPECT_EQ(FSignalements, std::vector<qint32>{4});
}

TEST_F(DecisionLogin, RestrictedAccessGrantedToAGuestByItsEvent)
{
    FGroupe = GA_ModifRestreinte;
    auto contexte = Contexte();
    quint32 identRecu = 0;
    // The event grants access by returning true with LoginOk. Without it the table expects
    // ConnexionRefusee for the same guest, profile and group.
    contexte.Evenements.SurVerifierAccesRestreint =
        [&](quint32 aIdentEtendu, const TypeLoginCrypte &, TypeResultatReponseLogin &aResultat) {
            identRecu = aIdentEtendu;
            aResultat = LoginOk;
            return true;
        };
    TypeClientIP invite = Client("INVITEE", GP_Client);
    // Different from the connection ident 4, so the check on identRecu shows which of the two
    // idents the event receives.
    invite.IdentEtendu = 55;
    EXPECT_EQ(DeciderLoginServeur({PROFIL, DemandeModif}, invite, contexte),
              (TypeReponseLogin{AutoriseModifRestreinte, LoginOk}));
    EXPECT_EQ(identRecu, 55u);
    // Granted only to a guest user, whatever the event says.
    TypeClientIP standard = Client("DUPONT", GP_Client);
    // The event would answer LoginOk here too, so the refusal comes from the kind of user alone.
    EXPECT_EQ(DeciderLoginServeur({PROFIL, DemandeModif}, standard, contexte),
              (TypeReponseLogin{NonAutorise, ConnexionRefusee}));
}

TEST_F(DecisionLogin, GuestAccessAskedAccordingToTheClientKind)
{
    auto contexte = Contexte();
    std::vector<const char *> appels;
    auto refus = [&](const char *aNom) {
        // The name is captured by value because the parameter aNom is gone once refus returns,
        // while appels is captured by reference so that the test sees the calls.
        return [&appels, aNom](quint32, TypeResultatReponseLogin &aResultat) {
            appels.push_back(aNom);
            aResultat = ConnexionInternetInterdite;
            return false;
        };
    };
    contexte.Evenements.SurVerifierAccesServeur = refus("serveur");
    contexte.Evenements.SurVerifierAccesServeurHttp = refus("http");
    contexte.Evenements.SurVerifierAccesRelais = refus("relais");
    // Written out in full because this event also receives the login, so the lambda made by refus
    // does not fit its signature.
    contexte.Evenements.SurVerifierAccesEtendu = [&](quint32, const TypeLoginCrypte &,
                                                     TypeResultatReponseLogin &aResultat) {
        appels.push_back("etendu");
        aResultat = ConnexionInternetInterdite;
        return false;
    };
    // An administrator-capable guest user passes the kind filter of servers and services.
    FUtilisateurs[1].AdminPotentiel = true;
    // Five client kinds share four events: the HTTP server and the web service both go to the HTTP
    // event, and a plain client to the extended one.
    const std::pair<quint8, const char *> genres[] = {{GP_Serveur, "serveur"},
                                                      {GP_Client, "etendu"},
                                                      {GP_ServeurHttp, "http"},
                                                      {GP_ServiceWeb, "http"},
                                                      {GP_Relais, "relais"}};
    for (const auto &[genre, attendu] : genres) {
        SCOPED_TRACE(attendu);
        appels.clear();
        TypeClientIP client = Client("INV", genre);
        // The result chosen by the event must come back unchanged in the answer.
        EXPECT_EQ(DeciderLoginServeur({0, DemandeInvite}, client, contexte),
                  (TypeReponseLogin{NonAutorise, ConnexionInternetInterdite}));
        // Holds one name only, so the matching event was asked once and the others not at all.
        EXPECT_EQ(appels, std::vector<const char *>{attendu});
    }
}

TEST_F(DecisionLogin, GrantedRelayAsksForThePublishedBase)
{
    TypeClientIP relais = Client("DUPONT", GP_Relais);
    EXPECT_EQ(DeciderLoginServeur({0, DemandeModif}, relais, Contexte()),
              (TypeReponseLogin{AutoriseModif, LoginOk}));
    // Client() sets this field to 2, so the 1 was written by the decision.
    EXPECT_EQ(relais.GenreBaseDemandee, 1);
    // A granted client other than a relay has its requested base cleared.
    TypeClientIP client = Client("DUPONT", GP_Client);
    // The same demand and login as for the relay, so the client kind alone explains the different
    // base.
    DeciderLoginServeur({0, DemandeModif}, client, Contexte());
    EXPECT_EQ(client.GenreBaseDemandee, 0);
    EXPECT_TRUE(client.StrBaseDemandee.isEmpty());
}

TEST(LoginMessages, BytesOfBothOrders)
{
    const QByteArray demande = TypeDemandeLogin{0x01020304, DemandeConsult}.Octets();
    // Eight bytes: the profile low byte first (04 03 02 01), the status 05, then three bytes of
    // zero.
    EXPECT_EQ(demande, QByteArray::fromHex("0403020105000000"));
    // The last three bytes are ff here and must not affect the status, which is read from the
    // fifth byte alone. The temporary QByteArray lives until the end of this statement, so the
    // pointer stays valid while Lire runs.
    const TypeDemandeLogin lue = TypeDemandeLogin::Lire(
        reinterpret_cast<const quint8 *>(QByteArray::fromHex("0700000009ffffff").constData()));
    EXPECT_EQ(lue.IdentProfilServeur, 7u);
    EXPECT_EQ(lue.Statut, DemandeAutomatique);
    // The reply takes just two bytes, status then result, with no padding.
    EXPECT_EQ((TypeReponseLogin{NonAutorise, LoginInconnu}.Octets()), QByteArray::fromHex("0604"));
}

} // namespace
