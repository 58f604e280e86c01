/*
 * Builds a small users base in memory for the tests and records what changes in it. SetUp hooks a
 * recorder to the lists of tables 0 to 3, fills the base through the record builders below, then
 * empties the record, so that a test sees just the changes it makes itself. The lists are reached
 * through a static function and not through the base, so a handler left there would still point to
 * a finished fixture: TearDown takes them off again. A derived fixture that overrides SetUp has to
 * call this one first.
 */
#pragma once
// A small users base: the super-user (Ident 1) and Martin (Ident 2); the built-in group
// "Administrateurs" (Ident 10, GA_Admin) and "Profs" (Ident 11, GA_ModifRestreinte, rights
// 0 and 9); profiles 100 and 101; Martin is in "Profs" for profile 100 only (Ident 1000).
// Records the notifications of the four lists while it lives.
#include "users/ChiffrementLogin.h"
#include "users/GestionBaseUtilisateurs.h"
#include "users/NotificateursBaseUtilisateurs.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

struct Notification {
    TypeTableBaseUtilisateurs Table;
    TypeGenreModif Genre;
    quint32 Ident;
    bool operator==(const Notification &) const = default;
};

inline std::ostream &operator<<(std::ostream &os, const Notification &n)
{
    return os << "{table " << static_cast<int>(n.Table) << ", kind " << int(n.Genre) << ", ident "
              << n.Ident << "}";
}

// Login and password are scrambled with a fresh seed at each call, so two records built from the
// same arguments hold different bytes: compare the texts read back, or copies of one record.
inline TypeUtilisateur Utilisateur(quint32 aIdent, const char *aNom, const char *aLogin,
                                   const char *aMotDePasse,
                                   TypeGenreUtilisateur aGenre = GU_Standard)
{
    TypeUtilisateur u;
    u.Ident = aIdent;
    u.GenreUtilisateur = aGenre;
    u.NomUtilisateur = QString::fromUtf8(aNom);
    u.LoginUtilisateur = LoginDepuisTexte(QString::fromUtf8(aLogin));
    u.MotDePasse = MotDePasseDepuisTexte(QString::fromUtf8(aMotDePasse));
    return u;
}

inline TypeGroupeUtilisateurs Groupe(quint32 aIdent, const char *aNom,
                                     TypeGenreAutorisation aAutorisations, QByteArray aDroits = {})
{
    TypeGroupeUtilisateurs g;
    g.Ident = aIdent;
    g.Nom = QString::fromUtf8(aNom);
    g.Autorisations = aAutorisations;
    g.Droits = aDroits;
    return g;
}

inline TypeProfilServeur Profil(quint32 aIdent, const char *aNom, bool aCharge = false)
{
    TypeProfilServeur p;
    p.Ident = aIdent;
    p.Nom = QString::fromUtf8(aNom);
    p.Charge = aCharge;
    return p;
}

class BaseUtilisateursTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int t = 0; t < 4; ++t)
            Liste(t).Add(Gestionnaire(t));
        TBaseXiUtilisateurs &base = gestion.Base();
        base.Utilisateurs().Ajouter(
            Utilisateur(1, "Administrateur", "admin", "motdepasse", GU_SuperUtilisateur));
        base.Utilisateurs().Ajouter(Utilisateur(2, "Martin", "martin", "secret"));
        base.GroupesUtilisateurs().Ajouter(Groupe(10, "Administrateurs", GA_Admin));
        // Rights are bits, lowest first in a byte: bit 0 of byte 0 is right 0, and bit 1 of byte 1
        // is right 8 + 1 = 9.
        base.GroupesUtilisateurs().Ajouter(
            Groupe(11, "Profs", GA_ModifRestreinte, QByteArray("\x01\x02", 2)));
        base.ProfilsServeurs().Ajouter(Profil(100, "Collège", true));
        base.ProfilsServeurs().Ajouter(Profil(101, "Lycée"));
        // An assignment refers to its profile, group and user by article number, not by Ident, so
        // the three must be in their tables before these lookups.
        TypeAffectationUtilisateur a;
        a.Ident = 1000;
        a.NumeroProfilServeur =
            base.NumeroParIdent(TypeTableBaseUtilisateurs::ProfilsServeurs, 100);
        a.NumeroGroupeUtilisateurs =
            base.NumeroParIdent(TypeTableBaseUtilisateurs::GroupesUtilisateurs, 11);
        a.NumeroUtilisateur = base.NumeroParIdent(TypeTableBaseUtilisateurs::Utilisateurs, 2);
        base.AffectationsUtilisateurs().Ajouter(a);
        base.DefinirUtilisateurIntegre(1);
        base.DefinirGroupeIntegre(10);
        Notifications.clear();
    }

    void TearDown() override
    {
        for (int t = 0; t < 4; ++t)
            Liste(t).Remove(Gestionnaire(t));
    }

    static TListeNotificateursBaseUtilisateurs &Liste(int aTable)
    {
        return TNotificateursBaseUtilisateurs::Liste(
            static_cast<TypeTableBaseUtilisateurs>(aTable));
    }

    TOnModificationBaseUtilisateurs Gestionnaire(int aTable)
    {
        // Lambdas cannot be compared, so a handler is known by the fixture and a key address. The
        // array is static so that TearDown gets the same four addresses when it builds the
        // handlers again for Remove; its values are not read.
        static const char cles[4] = {};
        return TOnModificationBaseUtilisateurs(
            this, &cles[aTable], [this, aTable](TypeGenreModif g, quint32 i) {
                Notifications.push_back({static_cast<TypeTableBaseUtilisateurs>(aTable), g, i});
            });
    }

    TGestionBaseUtilisateurs gestion{QStringLiteral("ZEB")};
    std::vector<Notification> Notifications;
};
