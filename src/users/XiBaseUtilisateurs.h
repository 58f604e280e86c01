#pragma once
// The four tables of the users base, with their indexes. A table built without its
// indexes (aAvecIndex false) is one being filled with given article numbers; DeclarerIndex
// then adds them and VerifierUnicite checks the unique ones.
#include "users/XiClientServeur.h"

// Indexes: unique LoginUtilisateur (compared as texts, without regard to case), unique
// NomUtilisateur, non-unique GenreUtilisateur; then Ident.
class TXiUtilisateur : public TXiClientServeur<TypeUtilisateur>
{
public:
    explicit TXiUtilisateur(bool aAvecIndex = true);
    void DeclarerIndex();
    TIndexComparaison<TypeUtilisateur> *IndexLogin() const { return FIndexLogin; }
    TIndexComparaison<TypeUtilisateur> *IndexNom() const { return FIndexNom; }
    TIndexComparaison<TypeUtilisateur> *IndexGenre() const { return FIndexGenre; }
    // Article number of the user with that login, 0 when none.
    quint32 ChercherParLogin(const TypeLoginCrypte &aLogin) const;

private:
    TIndexComparaison<TypeUtilisateur> *FIndexLogin = nullptr;
    TIndexComparaison<TypeUtilisateur> *FIndexNom = nullptr;
    TIndexComparaison<TypeUtilisateur> *FIndexGenre = nullptr;
};

// Indexes: Nom, Autorisations (non-unique); then Ident.
class TXiGroupeUtilisateurs : public TXiClientServeur<TypeGroupeUtilisateurs>
{
public:
    explicit TXiGroupeUtilisateurs(bool aAvecIndex = true);
    void DeclarerIndex();
};

// Indexes: Nom, PortTcpEcoute, EnService, Charge (non-unique); then Ident.
class TXiProfilServeur : public TXiClientServeur<TypeProfilServeur>
{
public:
    explicit TXiProfilServeur(bool aAvecIndex = true);
    void DeclarerIndex();
};

// Indexes: unique (NumeroProfilServeur, NumeroUtilisateur), non-unique
// NumeroGroupeUtilisateurs, non-unique NumeroUtilisateur; then Ident.
class TXiAffectationUtilisateur : public TXiClientServeur<TypeAffectationUtilisateur>
{
public:
    explicit TXiAffectationUtilisateur(bool aAvecIndex = true);
    void DeclarerIndex();
    // The assignment of a user for a profile (article numbers), 0 when none.
    quint32 Chercher(quint32 aNumeroProfil, quint32 aNumeroUtilisateur) const;
    // Whether some assignment refers to that article.
    bool ReferenceProfil(quint32 aNumeroProfil) const;
    bool ReferenceGroupe(quint32 aNumeroGroupe) const;
    bool ReferenceUtilisateur(quint32 aNumeroUtilisateur) const;

private:
    TIndexComparaison<TypeAffectationUtilisateur> *FIndexProfilUtilisateur = nullptr;
    TIndexComparaison<TypeAffectationUtilisateur> *FIndexGroupe = nullptr;
    TIndexComparaison<TypeAffectationUtilisateur> *FIndexUtilisateur = nullptr;
};
