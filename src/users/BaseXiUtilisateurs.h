#pragma once
// TBaseXiUtilisateurs: the users base, four record tables created in this order (users,
// groups, server profiles, assignments) and a mode: 1 for the reference copy, 2 for a copy
// held by a client (the relay: mode 2, product "ZEB", memory only).
//
// Tables are replaced as a whole when a transferred base is loaded: hold a table reference
// only for the time of one operation.
#include "users/XiBaseUtilisateurs.h"

#include <QString>
#include <memory>

enum TypeModeBaseUtilisateurs : quint8 { MBU_Reference = 1, MBU_Client = 2 };

class TBaseXiUtilisateurs
{
public:
    TBaseXiUtilisateurs(TypeModeBaseUtilisateurs aMode, const QString &aProduit);
    ~TBaseXiUtilisateurs();
    TBaseXiUtilisateurs(const TBaseXiUtilisateurs &) = delete;
    TBaseXiUtilisateurs &operator=(const TBaseXiUtilisateurs &) = delete;

    TypeModeBaseUtilisateurs Mode() const { return FMode; }
    const QString &Produit() const { return FProduit; }

    TXiUtilisateur &Utilisateurs() { return *FUtilisateurs; }
    const TXiUtilisateur &Utilisateurs() const { return *FUtilisateurs; }
    TXiGroupeUtilisateurs &GroupesUtilisateurs() { return *FGroupes; }
    const TXiGroupeUtilisateurs &GroupesUtilisateurs() const { return *FGroupes; }
    TXiProfilServeur &ProfilsServeurs() { return *FProfils; }
    const TXiProfilServeur &ProfilsServeurs() const { return *FProfils; }
    TXiAffectationUtilisateur &AffectationsUtilisateurs() { return *FAffectations; }
    const TXiAffectationUtilisateur &AffectationsUtilisateurs() const { return *FAffectations; }

    quint32 NumeroParIdent(TypeTableBaseUtilisateurs aTable, quint32 aIdent) const;
    quint32 IdentParNumero(TypeTableBaseUtilisateurs aTable, quint32 aNumero) const;

    // ---- Built-in articles: the super-user and the group whose authorisation it has ----
    quint32 IdentUtilisateurIntegre() const { return FIdentUtilisateurIntegre; }
    quint32 IdentGroupeIntegre() const { return FIdentGroupeIntegre; }
    void DefinirUtilisateurIntegre(quint32 aIdent) { FIdentUtilisateurIntegre = aIdent; }
    void DefinirGroupeIntegre(quint32 aIdent) { FIdentGroupeIntegre = aIdent; }
    // Article numbers of the built-in articles, 0 when absent.
    quint32 NumeroUtilisateurIntegre() const;
    quint32 NumeroGroupeIntegre() const;

    // ---- Questions (article numbers) ----
    // The user whose login equals aLogin (as texts, without regard to case), 0 when none.
    quint32 ChercherUtilisateurParLogin(const TypeLoginCrypte &aLogin) const;
    // The group that the assignment (profile, user) gives, 0 when none.
    quint32 GroupeUtilisateur(quint32 aNumeroUtilisateur, quint32 aNumeroProfil) const;
    // GA_Consult for a missing user; the built-in group's for the built-in user; else the
    // user's group's for that profile, GA_Consult without one.
    TypeGenreAutorisation AutorisationUtilisateur(quint32 aNumeroUtilisateur,
                                                  quint32 aNumeroProfil) const;

    // ---- Transfer ----
    // What a fetch of kind aGenre sends (0: every table; 1: no server profiles). Raises
    // Exception "Erreur conversion sérialisation ..." when an assignment refers to a
    // missing article.
    TContenuBaseUtilisateurs Contenu(quint8 aGenre) const;
    // Replaces the tables that aContenu carries (kind 1 keeps the server profiles), keeping
    // the article numbers it gives, and tells the notifier lists what changed, by Ident.
    // All or nothing: raises Exception "Erreur conversion déserialisation ..." and leaves
    // the base as it was when the content is not consistent.
    void Charger(const TContenuBaseUtilisateurs &aContenu);
    // Empties the four tables (assignments first) and forgets the built-in articles.
    void Vider();

    // ---- Replication: a change received from the reference copy ----
    // GM_Creation inserts (or replaces an article that already has that Ident),
    // GM_Modification replaces (or inserts a missing one), GM_Suppression deletes the
    // article with aIdent (nothing when absent). The stored record takes aIdent.
    void ModifierUtilisateur(TypeGenreModif aGenre, quint32 aIdent, const TypeUtilisateur &aU);
    void ModifierGroupeUtilisateurs(TypeGenreModif aGenre, quint32 aIdent,
                                    const TypeGroupeUtilisateurs &aGroupe);
    void ModifierProfilServeur(TypeGenreModif aGenre, quint32 aIdent,
                               const TypeProfilServeur &aProfil);
    // The numbers of aAffectation must be articles of this base.
    void ModifierAffectationUtilisateur(TypeGenreModif aGenre, quint32 aIdent,
                                        const TypeAffectationUtilisateur &aAffectation);

private:
    void Relier();

    TypeModeBaseUtilisateurs FMode;
    QString FProduit;
    std::unique_ptr<TXiUtilisateur> FUtilisateurs;
    std::unique_ptr<TXiGroupeUtilisateurs> FGroupes;
    std::unique_ptr<TXiProfilServeur> FProfils;
    std::unique_ptr<TXiAffectationUtilisateur> FAffectations;
    quint32 FIdentUtilisateurIntegre = 0;
    quint32 FIdentGroupeIntegre = 0;
};
