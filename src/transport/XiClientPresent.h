#pragma once
// Table of the clients present on the UDP server (one record per source address).
#include "core/Xi.h"
#include "transport/Type_ClientIP.h"

class TXiClientPresent : public TXi<TypeClientIP>
{
public:
    TXiClientPresent();

    // Number of the record of that source address / ident, 0 when none.
    quint32 ChercherParAdresse(const TypeSockAddrIn &aAdresse) const;
    quint32 ChercherParIdent(qint32 aIdentConnexion) const;

    TIndexComparaison<TypeClientIP> *IndexAdresse; // 16-byte comparison, unique
    TIndexComparaison<TypeClientIP> *IndexIdent;   // unique
};
