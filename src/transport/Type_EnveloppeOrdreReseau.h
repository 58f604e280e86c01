#pragma once
// Headers of the serialised-order envelopes: CM_ENVOYER_OrdreReseau (277 bytes then the
// serialised order) and CM_REPONDRE_OrdreReseau (262 bytes then the serialised reply).
#include "core/Type_ChaineCourte.h"
#include "transport/Type_Transport.h"

#include <QByteArray>

struct TypeEnteteEnvoyerOrdreReseau {
    static constexpr int TailleOctets = 277;

    TypeInfosEchange Destination;
    TypeChaineCourte128 NomOrdre; // class name of the order object
    qint32 AutorisationsSpeciales = 0;
    qint32 IdentifiantInterlocuteur = 0;
    quint32 Taille = 0; // byte count of the serialised order

    // Reads the header; raises when the declared size exceeds the bytes that follow it.
    static TypeEnteteEnvoyerOrdreReseau Lire(const quint8 *aParametre, quint32 aTaille);
    void Ecrire(TEcrivainOctets &aEcrivain) const;
    QByteArray Octets() const;
};

struct TypeEnteteRepondreOrdreReseau {
    static constexpr int TailleOctets = 262;

    TypeChaineCourte128 NomOrdre; // class name of the reply object
    quint32 Taille = 0;           // byte count of the serialised reply

    static TypeEnteteRepondreOrdreReseau Lire(const quint8 *aParametre, quint32 aTaille);
    void Ecrire(TEcrivainOctets &aEcrivain) const;
    QByteArray Octets() const;
};
