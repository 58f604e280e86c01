/*
 * Checks the rules of the users base on its own, without any order or transfer: lookups,
 * authorisations and rights, unique keys, protection of referred articles, and numbering. The
 * tests read through gestion, which works with Idents, and go to gestion.Base() to change the
 * tables, which work with article numbers. NumeroParIdent links the two and gives 0 when there is
 * no such article. Several tests end on the recorded notifications, because a refused change must
 * not announce anything.
 */
#include "FixtureBase.h"

using Table = TypeTableBaseUtilisateurs;

TEST_F(BaseUtilisateursTest, FindsAUserByLoginWhateverItsSpacesAndCase)
{
    // The searched login has its own random seed, so its bytes differ from the stored ones; the
    // match has to be made on the text, trimmed and upper-cased to MARTIN on both sides.
    TypeUtilisateur trouve;
    ASSERT_TRUE(
        gestion.ChercherUtilisateurParLogin(LoginDepuisTexte(QStringLiteral(" Martin\t")), trouve));
    EXPECT_EQ(trouve.Ident, 2u);
    EXPECT_EQ(trouve.NomUtilisateur, QStringLiteral("Martin"));
    EXPECT_FALSE(
        gestion.ChercherUtilisateurParLogin(LoginDepuisTexte(QStringLiteral("martine")), trouve));
    EXPECT_EQ(gestion.Base().ChercherUtilisateurParLogin(LoginDepuisTexte(QStringLiteral("x"))),
              0u);
}

// A user without a group for the profile falls back to GA_Consult, and so do unknown users and
// profiles. The built-in user is the exception: no group is found for it, yet it gets GA_Admin
// from group 10.
TEST_F(BaseUtilisateursTest, GroupAndAuthorisationOfAUserForAProfile)
{
    struct Cas {
        const char *Nom;
        quint32 Utilisateur;
        quint32 Profil;
        quint32 Groupe; // 0: none
        TypeGenreAutorisation Autorisation;
    };
    const Cas cas[] = {
        {"assigned user", 2, 100, 11, GA_ModifRestreinte},
        {"no assignment for that profile", 2, 101, 0, GA_Consult},
        {"unknown profile", 2, 999, 0, GA_Consult},
        {"unknown user", 77, 100, 0, GA_Consult},
        {"built-in user takes the built-in group's authorisation", 1, 101, 0, GA_Admin},
    };
    for (const Cas &c : cas) {
        TypeGroupeUtilisateurs groupe;
        EXPECT_EQ(gestion.GroupeUtilisateurPourProfil(c.Utilisateur, c.Profil, groupe),
                  c.Groupe != 0)
            << c.Nom;
        // When the lookup fails there is no group to check, so the content of the record is left
        // out of the test.
        if (c.Groupe != 0) {
            EXPECT_EQ(groupe.Ident, c.Groupe) << c.Nom;
        }
        EXPECT_EQ(gestion.AutorisationUtilisateur(c.Utilisateur, c.Profil), c.Autorisation)
            << c.Nom;
    }
}

TEST_F(BaseUtilisateursTest, BuiltInUserAndGroup)
{
    TypeUtilisateur superUtilisateur;
    ASSERT_TRUE(gestion.LireUtilisateurIntegre(superUtilisateur));
    EXPECT_EQ(superUtilisateur.Ident, 1u);
    EXPECT_EQ(TexteMotDePasse(superUtilisateur.MotDePasse), QStringLiteral("MOTDEPASSE"));
    TypeGroupeUtilisateurs groupe;
    ASSERT_TRUE(gestion.LireGroupeIntegre(groupe));
    EXPECT_EQ(groupe.Ident, 10u);

    // Emptying the base also drops the built-in user and group, so Ident 1 loses its special
    // treatment and ends at GA_Consult like an unknown user.
    gestion.Vider();
    EXPECT_FALSE(gestion.LireUtilisateurIntegre(superUtilisateur));
    EXPECT_FALSE(gestion.LireGroupeIntegre(groupe));
    EXPECT_EQ(gestion.AutorisationUtilisateur(1, 100), GA_Consult);
}

TEST_F(BaseUtilisateursTest, RightsOfAUser)
{
    // ADroit takes no profile: it answers for the current one, which must be set first. The same
    // question about user 2 and right 0 turns from true to false when the profile becomes 101.
    gestion.DefinirProfilServeurCourant(100);
    // "Profs" holds bytes 01 02: rights 0 and 9.
    EXPECT_TRUE(gestion.ADroit(2, 0));
    EXPECT_FALSE(gestion.ADroit(2, 1));
    EXPECT_TRUE(gestion.ADroit(2, 9));
    // Right 200 would be bit 0 of byte 25, while the group holds two bytes; a right past the end
    // counts as not granted.
    EXPECT_FALSE(gestion.ADroit(2, 200)) << "beyond the group's bytes";
    EXPECT_TRUE(gestion.ADroit(1, 200)) << "the super-user has every right";
    EXPECT_FALSE(gestion.ADroit(77, 0)) << "unknown user";
    gestion.DefinirProfilServeurCourant(101);
    EXPECT_FALSE(gestion.ADroit(2, 0)) << "no group for the current profile";
}

TEST_F(BaseUtilisateursTest, DeletingAReferredArticleRaisesAndKeepsIt)
{
    TBaseXiUtilisateurs &base = gestion.Base();
    // The numbers are taken while the articles exist, since the tables delete by number.
    // Assignment 1000 refers to all three, so each deletion must raise before it changes or
    // announces anything.
    const quint32 martin = base.NumeroParIdent(Table::Utilisateurs, 2);
    const quint32 profs = base.NumeroParIdent(Table::GroupesUtilisateurs, 11);
    const quint32 college = base.NumeroParIdent(Table::ProfilsServeurs, 100);
    EXPECT_THROW(base.Utilisateurs().Supprimer(martin),
                 EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(base.GroupesUtilisateurs().Supprimer(profs),
                 EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(base.ProfilsServeurs().Supprimer(college),
                 EExceptionReferencementArticleSurSuppression);
    EXPECT_TRUE(base.Utilisateurs().Existe(martin));
    EXPECT_TRUE(base.GroupesUtilisateurs().Existe(profs));
    EXPECT_TRUE(base.ProfilsServeurs().Existe(college));
    EXPECT_TRUE(Notifications.empty());

    // Articles nobody refers to go, and so do the others once the assignment is gone.
    EXPECT_TRUE(base.ProfilsServeurs().Supprimer(base.NumeroParIdent(Table::ProfilsServeurs, 101)));
    // The order matters: Martin can be deleted once assignment 1000, which held him, is gone.
    EXPECT_TRUE(base.AffectationsUtilisateurs().Supprimer(
        base.NumeroParIdent(Table::AffectationsUtilisateurs, 1000)));
    EXPECT_TRUE(base.Utilisateurs().Supprimer(martin));
    EXPECT_EQ(base.NumeroParIdent(Table::Utilisateurs, 2), 0u);
}

TEST_F(BaseUtilisateursTest, UniqueKeysRefuseWithAnException)
{
    TBaseXiUtilisateurs &base = gestion.Base();
    // Each record collides on one key and is free on the other two, so a refusal can come from
    // that key alone. " MARTIN" collides because logins are trimmed and upper-cased.
    const struct {
        const char *Cas;
        TypeUtilisateur Utilisateur;
    } cas[] = {
        {"same login in another case", Utilisateur(3, "Autre", " MARTIN", "x")},
        {"same name", Utilisateur(3, "Martin", "autre", "x")},
        {"same Ident", Utilisateur(2, "Autre", "autre", "x")},
    };
    for (const auto &c : cas) {
        EXPECT_THROW(base.Utilisateurs().Ajouter(c.Utilisateur), EExceptionCreationImpossible)
            << c.Cas;
        EXPECT_EQ(base.Utilisateurs().Nombre(), 2u) << c.Cas;
    }
    // Works on a copy of the super-user's record, so the stored article stays untouched until
    // Modifier, which must refuse the login already held by Martin.
    TypeUtilisateur admin =
        *base.Utilisateurs().Article(base.NumeroParIdent(Table::Utilisateurs, 1));
    admin.LoginUtilisateur = LoginDepuisTexte(QStringLiteral("martin"));
    EXPECT_THROW(base.Utilisateurs().Modifier(base.NumeroParIdent(Table::Utilisateurs, 1), admin),
                 EExceptionModificationImpossible);
    EXPECT_TRUE(Notifications.empty());
}

TEST_F(BaseUtilisateursTest, IdentsAndArticleNumbersConvertBothWays)
{
    for (Table t : {Table::Utilisateurs, Table::GroupesUtilisateurs, Table::ProfilsServeurs,
                    Table::AffectationsUtilisateurs}) {
        // 4242 is neither an Ident nor an article number here; both directions answer 0 instead of
        // raising.
        EXPECT_EQ(gestion.NumeroParIdent(t, 4242), 0u);
        EXPECT_EQ(gestion.IdentParNumero(t, 4242), 0u);
    }
    const quint32 lycee = gestion.NumeroParIdent(Table::ProfilsServeurs, 101);
    ASSERT_NE(lycee, 0u);
    EXPECT_EQ(gestion.IdentParNumero(Table::ProfilsServeurs, lycee), 101u);
}

TEST(ReferenceBase, NewArticlesWithoutIdentTakeTheNextOne)
{
    TBaseXiUtilisateurs reference(MBU_Reference, QStringLiteral("ZEB"));
    reference.GroupesUtilisateurs().Ajouter(Groupe(7, "A", GA_Admin));
    // Ident 0 asks the reference base for a new one: after 7 comes 8. A client base must leave the
    // 0 alone, since its Idents come from elsewhere.
    const quint32 numero = reference.GroupesUtilisateurs().Ajouter(Groupe(0, "B", GA_Modif));
    EXPECT_EQ(reference.GroupesUtilisateurs().Article(numero)->Ident, 8u);

    TBaseXiUtilisateurs copie(MBU_Client, QStringLiteral("ZEB"));
    const quint32 autre = copie.GroupesUtilisateurs().Ajouter(Groupe(0, "B", GA_Modif));
    EXPECT_EQ(copie.GroupesUtilisateurs().Article(autre)->Ident, 0u) << "a copy keeps what it gets";
}

TEST_F(BaseUtilisateursTest, DepartureOfAProfileServerClearsItsLoadedFlag)
{
    EXPECT_TRUE(gestion.ProfilServeurCharge(100));
    // Three calls give one notification: the first clears the flag, the second finds it already
    // clear, and the third names a profile that does not exist.
    gestion.SignalerDepartServeurProfil(100);
    EXPECT_FALSE(gestion.ProfilServeurCharge(100));
    gestion.SignalerDepartServeurProfil(100);
    gestion.SignalerDepartServeurProfil(999);
    EXPECT_EQ(Notifications,
              (std::vector<Notification>{{Table::ProfilsServeurs, GM_Modification, 100}}));
}
