#pragma once
// One known main server, as the client configuration file stores it (300 bytes):
//   0 HorsEtablissement (byte), 1..3 zero, 4 NumeroEtablissement (32-bit),
//   8 NomMachine (TypeChaineCourte60), 130 NomPort (TypeChaineCourte32),
//   196 Designation (TypeChaineCourte50), 298..299 zero.
// Files older than format 15 hold 156-byte entries:
//   0 HorsEtablissement, 4 NumeroEtablissement, 8 NomMachine (ANSI, 60), 69 NomPort (ANSI, 32),
//   102 Designation (ANSI, 50), 153..155 zero.
#include "core/FluxOctets.h"
#include "core/Type_ChaineCourte.h"

#include <QString>
#include <QtGlobal>

using TypeChaineCourte50 = TypeChaineCourte<50>;

struct TypeServeursIP {
    static constexpr int TailleOctets = 300;
    static constexpr int TailleOctetsAncienne = 156;

    bool HorsEtablissement = false;  // reached from outside the establishment
    quint32 NumeroEtablissement = 0; // 1 or 2 for the two outside entries, 0 otherwise
    TypeChaineCourte60 NomMachine;   // address or host name
    TypeChaineCourte32 NomPort;      // TCP port, a number or a service name
    TypeChaineCourte50 Designation;  // the name shown

    // Texts longer than a field are cut to its capacity.
    static TypeServeursIP Creer(bool aHorsEtablissement, quint32 aNumeroEtablissement,
                                const QString &aNomMachine, const QString &aNomPort,
                                const QString &aDesignation);

    static TypeServeursIP Lire(TLecteurOctets &aLecteur);
    static TypeServeursIP LireAncien(TLecteurOctets &aLecteur);
    void Ecrire(TEcrivainOctets &aEcrivain) const;

    friend bool operator==(const TypeServeursIP &, const TypeServeursIP &) = default;
};
