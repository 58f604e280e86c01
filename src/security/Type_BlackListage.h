#pragma once
// Records and tables of the address black-listing: declared events, per-address and
// per-machine penalty records, and address category entries.
#include "core/Xi.h"
#include "platform/Horloge.h"

#include <QString>
#include <QtGlobal>

// Address categories and application kinds.
enum TypeParametreSecuriteClientServeur : quint8 {
    ParametreSecuriteClientServeur_Erreur = 0,
    ParametreSecuriteClientServeur_Aucune = 1,
    ParametreSecuriteClientServeur_AdresseControlee = 2,
    ParametreSecuriteClientServeur_AdressePrivilegiee = 3,
    ParametreSecuriteClientServeur_AdresseInderdite = 4,
    ParametreSecuriteClientServeur_AdresseServeur = 5,
    ParametreSecuriteClientServeur_AdresseServeurHttp = 6,
    ParametreSecuriteClientServeur_AdresseRelais = 7,
    ParametreSecuriteClientServeur_AdresseServiceWeb = 8,
    ParametreSecuriteClientServeur_AdresseClient = 9,
};
inline constexpr int NombreParametresSecuriteClientServeur = 10;

// One declared event with its weights.
struct TypeBlackListageCSEvenement {
    QString NomEvenement;
    bool Machine = false;
    bool Ip = false;
    quint32 Malus = 0;
    quint32 Bonus = 0;
};

// Penalty record of one address (IdentifiantMachine empty) or one machine seen at an address.
struct TypeBlackListageCSIP {
    quint32 IP_1 = 0;
    quint32 IP_2 = 0;
    quint32 IP_3 = 0;
    quint32 IP_4 = 0;
    QString IdentifiantMachine;
    bool EnBlacklist = false;
    quint32 PointBlackList = 0;
    quint32 NombreEntreeEnBlackList = 0;
    TDateTime DateDeDernierEvenement = 0;
};

// One entry of an address category: a single address, a range start or end, or an
// application interdiction (address 0.0.0.0, neither start nor end).
struct TypeBlackListageCSPrivilegeIP {
    quint32 IP_1 = 0;
    quint32 IP_2 = 0;
    quint32 IP_3 = 0;
    quint32 IP_4 = 0;
    bool Debut = false;
    bool Fin = false;
    quint32 NumeroFinIntervalle = 0;
    quint32 Privilege = 0;
    quint32 Interdiction = 0;
};

// Events by name, without regard to case.
class TXiBlackListageCSEvenement : public TXi<TypeBlackListageCSEvenement>
{
public:
    TXiBlackListageCSEvenement();
    TIndexComparaison<TypeBlackListageCSEvenement> *IndexNom;
};

// Address and machine records: unique key (address, machine identifier) and date order
// (oldest first).
class TXiBlackListageCSIP : public TXi<TypeBlackListageCSIP>
{
public:
    TXiBlackListageCSIP();
    TIndexComparaison<TypeBlackListageCSIP> *IndexCle;
    TIndexComparaison<TypeBlackListageCSIP> *IndexDate;
};

// Category entries.
class TXiBlackListageCSPrivilegeIP : public TXi<TypeBlackListageCSPrivilegeIP>
{
public:
    TXiBlackListageCSPrivilegeIP();
    // (Privilege, Interdiction, Debut, address): exact and range search.
    TIndexComparaison<TypeBlackListageCSPrivilegeIP> *IndexDebut;
    // (Privilege, Interdiction, Fin, address).
    TIndexComparaison<TypeBlackListageCSPrivilegeIP> *IndexFin;
    // (Interdiction).
    TIndexComparaison<TypeBlackListageCSPrivilegeIP> *IndexInterdiction;
    // (Debut, Fin, address): application interdiction entries are (false, false, 0.0.0.0).
    TIndexComparaison<TypeBlackListageCSPrivilegeIP> *IndexApplication;
};
