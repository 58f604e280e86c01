#pragma once
// Records of the users base as the replication orders and the users-base transfer carry
// them, and the kinds of change.
#include "core/Type_SockAddrIn.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

// Kind of change of an article (a received value other than these is taken as creation).
enum TypeGenreModif : quint8 { GM_Creation = 0, GM_Modification = 1, GM_Suppression = 2 };

enum TypeGenreUtilisateur : quint8 {
    GU_SuperUtilisateur = 0,
    GU_Invite = 1,
    GU_ENT = 2,
    GU_SSO = 3,
    GU_Standard = 4,
};

enum TypeGenreAutorisation : quint8 {
    GA_Admin = 0,
    GA_Modif = 1,
    GA_ModifRestreinte = 2,
    GA_Consult = 3,
};

// A login scrambled in place: 4-byte seed then 32 UTF-16 units (68 bytes).
struct TypeLoginCrypte {
    static constexpr int Taille = 68;
    std::array<quint8, Taille> FValeurCryptee{};
    bool operator==(const TypeLoginCrypte &) const = default;
};

// A password scrambled in place: 4-byte seed then 12 UTF-16 units (28 bytes).
struct TypeMotDePasseCrypte {
    static constexpr int Taille = 28;
    std::array<quint8, Taille> FValeurCryptee{};
    bool operator==(const TypeMotDePasseCrypte &) const = default;
};

struct TypeUtilisateur {
    quint32 Ident = 0;
    TypeGenreUtilisateur GenreUtilisateur = GU_SuperUtilisateur;
    QString NomUtilisateur;
    TypeLoginCrypte LoginUtilisateur;
    TypeMotDePasseCrypte MotDePasse;
    bool MDPModifiable = false;
    bool AdminPotentiel = false;
    QString Email;
    QString IdentifiantLDAP;
    bool Synchronise = false;
    bool operator==(const TypeUtilisateur &) const = default;
};

struct TypeGroupeUtilisateurs {
    quint32 Ident = 0;
    QString Nom;
    TypeGenreAutorisation Autorisations = GA_Admin;
    QByteArray Droits;
    bool DeconnexionAuto = false;
    quint32 DelaiDeconnexion = 0;
    bool Synchronise = false;
    bool operator==(const TypeGroupeUtilisateurs &) const = default;
};

struct TypeProfilServeur {
    quint32 Ident = 0;
    QString Nom;
    QString PortTcpEcoute;
    QString BaseAssociee;
    QString PosteHote;
    TypeSockAddrIn AdresseHote;
    bool Charge = false;
    bool EnService = false;
    bool Iconifier = false;
    bool DemarrerEnService = false;
    double HeureActivation = 0; // TDateTime
    bool Synchronise = false;
    bool operator==(const TypeProfilServeur &) const = default;
};

// NumeroXxx are article numbers in the three other tables of the same base.
struct TypeAffectationUtilisateur {
    quint32 Ident = 0;
    quint32 NumeroProfilServeur = 0;
    quint32 NumeroGroupeUtilisateurs = 0;
    quint32 NumeroUtilisateur = 0;
    bool Synchronise = false;
    bool operator==(const TypeAffectationUtilisateur &) const = default;
};

// The four tables of a users base.
enum class TypeTableBaseUtilisateurs {
    Utilisateurs,
    GroupesUtilisateurs,
    ProfilsServeurs,
    AffectationsUtilisateurs
};

// One article of a table: its article number and its record.
template <class T> struct TArticleBase {
    quint32 Numero = 0;
    T Enregistrement;
    bool operator==(const TArticleBase &) const = default;
};

// What a users-base transfer carries (see BlocBaseUtilisateurs.h).
struct TContenuBaseUtilisateurs {
    // 0: every table; 1: groups, users and assignments only (no server profiles).
    quint8 Genre = 0;
    QList<TArticleBase<TypeUtilisateur>> Utilisateurs;
    QList<TArticleBase<TypeGroupeUtilisateurs>> GroupesUtilisateurs;
    QList<TArticleBase<TypeProfilServeur>> ProfilsServeurs;
    QList<TArticleBase<TypeAffectationUtilisateur>> AffectationsUtilisateurs;
    // Idents of the built-in user (the super-user) and of the built-in group (0: none).
    quint32 IdentUtilisateurIntegre = 0;
    quint32 IdentGroupeIntegre = 0;
    bool operator==(const TContenuBaseUtilisateurs &) const = default;
};
