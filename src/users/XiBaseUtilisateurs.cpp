/*
 * Builds the four tables of the users base and finds articles in them by key. Each constructor
 * passes its table name and kind to the base class, then declares the indexes at once or leaves
 * that to a later DeclarerIndex call, once the articles are in. A DeclarerIndex registers one
 * comparison function per index and keeps the returned pointer only where a lookup or an accessor
 * uses it. The lookups fill the key fields of a blank article and let the index compare it with
 * the stored ones.
 */
#include "users/XiBaseUtilisateurs.h"

#include "users/ChiffrementLogin.h"
#include "users/Const_BaseUtilisateurs.h"

// ---- Users ----

TXiUtilisateur::TXiUtilisateur(bool aAvecIndex)
    : TXiClientServeur(QString::fromLatin1(NomTableUtilisateurs),
                       TypeTableBaseUtilisateurs::Utilisateurs)
{
    // Without this call the index pointers stay null until DeclarerIndex is called from outside.
    if (aAvecIndex)
        DeclarerIndex();
}

void TXiUtilisateur::DeclarerIndex()
{
    // ChercherParLogin searches through this same comparison, so the rule that decides whether two
    // logins clash also decides which user is found.
    FIndexLogin = DeclIndexUnique([](const TypeUtilisateur &a, const TypeUtilisateur &b, bool) {
        return ComparerLogins(a.LoginUtilisateur, b.LoginUtilisateur);
    });
    FIndexNom = DeclIndexUnique([](const TypeUtilisateur &a, const TypeUtilisateur &b, bool) {
        return XiComparer(a.NomUtilisateur, b.NomUtilisateur);
    });
    FIndexGenre = DeclIndexNonUnique([](const TypeUtilisateur &a, const TypeUtilisateur &b, bool) {
        return XiComparer(a.GenreUtilisateur, b.GenreUtilisateur);
    });
    // Until this has run, NumeroParIdent and IdentMaximal answer 0 even for a table that holds
    // articles.
    DeclarerIndexIdent();
}

quint32 TXiUtilisateur::ChercherParLogin(const TypeLoginCrypte &aLogin) const
{
    // A table without its indexes gives the same answer as an unknown login.
    if (!FIndexLogin)
        return 0;
    // The other fields can stay at their defaults because the login index compares nothing else.
    TypeUtilisateur cle;
    cle.LoginUtilisateur = aLogin;
    return FIndexLogin->Chercher(cle);
}

// ---- Groups ----

TXiGroupeUtilisateurs::TXiGroupeUtilisateurs(bool aAvecIndex)
    : TXiClientServeur(QString::fromLatin1(NomTableGroupesUtilisateurs),
                       TypeTableBaseUtilisateurs::GroupesUtilisateurs)
{
    if (aAvecIndex)
        DeclarerIndex();
}

void TXiGroupeUtilisateurs::DeclarerIndex()
{
    using G = TypeGroupeUtilisateurs;
    // No pointer is kept, as no lookup here needs one. The order of these calls fixes the position
    // of each index.
    DeclIndexNonUnique([](const G &a, const G &b, bool) { return XiComparer(a.Nom, b.Nom); });
    DeclIndexNonUnique(
        [](const G &a, const G &b, bool) { return XiComparer(a.Autorisations, b.Autorisations); });
    DeclarerIndexIdent();
}

// ---- Server profiles ----

TXiProfilServeur::TXiProfilServeur(bool aAvecIndex)
    : TXiClientServeur(QString::fromLatin1(NomTableProfilsServeurs),
                       TypeTableBaseUtilisateurs::ProfilsServeurs)
{
    if (aAvecIndex)
        DeclarerIndex();
}

void TXiProfilServeur::DeclarerIndex()
{
    using P = TypeProfilServeur;
    // Profiles may share a name, a port, a state or a load; only the Ident must differ.
    DeclIndexNonUnique([](const P &a, const P &b, bool) { return XiComparer(a.Nom, b.Nom); });
    DeclIndexNonUnique(
        [](const P &a, const P &b, bool) { return XiComparer(a.PortTcpEcoute, b.PortTcpEcoute); });
    DeclIndexNonUnique(
        [](const P &a, const P &b, bool) { return XiComparer(a.EnService, b.EnService); });
    DeclIndexNonUnique([](const P &a, const P &b, bool) { return XiComparer(a.Charge, b.Charge); });
    DeclarerIndexIdent();
}

// ---- Assignments ----

TXiAffectationUtilisateur::TXiAffectationUtilisateur(bool aAvecIndex)
    : TXiClientServeur(QString::fromLatin1(NomTableAffectationsUtilisateurs),
                       TypeTableBaseUtilisateurs::AffectationsUtilisateurs)
{
    if (aAvecIndex)
        DeclarerIndex();
}

void TXiAffectationUtilisateur::DeclarerIndex()
{
    using A = TypeAffectationUtilisateur;
    // A partial comparison stops at the profile, a full one goes on to the user. For a key (3, 0)
    // and an assignment (3, 7), the partial result is 0 and they match, while the full one
    // compares 0 with 7 and they differ.
    FIndexProfilUtilisateur = DeclIndexUnique([](const A &a, const A &b, bool partiel) {
        const int c = XiComparer(a.NumeroProfilServeur, b.NumeroProfilServeur);
        return c != 0 || partiel ? c : XiComparer(a.NumeroUtilisateur, b.NumeroUtilisateur);
    });
    FIndexGroupe = DeclIndexNonUnique([](const A &a, const A &b, bool) {
        return XiComparer(a.NumeroGroupeUtilisateurs, b.NumeroGroupeUtilisateurs);
    });
    // The user comes second in the pair index, which therefore cannot find a user without knowing
    // the profile.
    FIndexUtilisateur = DeclIndexNonUnique([](const A &a, const A &b, bool) {
        return XiComparer(a.NumeroUtilisateur, b.NumeroUtilisateur);
    });
    DeclarerIndexIdent();
}

quint32 TXiAffectationUtilisateur::Chercher(quint32 aNumeroProfil, quint32 aNumeroUtilisateur) const
{
    if (!FIndexProfilUtilisateur)
        return 0;
    TypeAffectationUtilisateur cle;
    cle.NumeroProfilServeur = aNumeroProfil;
    cle.NumeroUtilisateur = aNumeroUtilisateur;
    return FIndexProfilUtilisateur->Chercher(cle);
}

bool TXiAffectationUtilisateur::ReferenceProfil(quint32 aNumeroProfil) const
{
    // The user number is left unset: the partial search ignores it, so one assignment of the
    // profile to whichever user is enough.
    TypeAffectationUtilisateur cle;
    cle.NumeroProfilServeur = aNumeroProfil;
    return FIndexProfilUtilisateur && FIndexProfilUtilisateur->Chercher(cle, true) != 0;
}

bool TXiAffectationUtilisateur::ReferenceGroupe(quint32 aNumeroGroupe) const
{
    // Meaningful only once the indexes are declared: before that the answer is false, even if an
    // assignment names the group.
    TypeAffectationUtilisateur cle;
    cle.NumeroGroupeUtilisateurs = aNumeroGroupe;
    return FIndexGroupe && FIndexGroupe->Chercher(cle) != 0;
}

bool TXiAffectationUtilisateur::ReferenceUtilisateur(quint32 aNumeroUtilisateur) const
{
    TypeAffectationUtilisateur cle;
    cle.NumeroUtilisateur = aNumeroUtilisateur;
    return FIndexUtilisateur && FIndexUtilisateur->Chercher(cle) != 0;
}
