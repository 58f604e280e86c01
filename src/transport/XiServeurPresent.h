#pragma once
// Table of the servers found by the UDP presence query.
#include "core/Xi.h"
#include "transport/Type_ServeurIP.h"

class TXiServeurPresent : public TXi<TypeServeurIP>
{
public:
    TXiServeurPresent();

    // Number of the record of that source address / ident, 0 when none.
    quint32 ChercherParAdresse(const TypeSockAddrIn &aAdresse) const;
    quint32 ChercherParIdent(qint32 aIdentConnexion) const;

    TIndexComparaison<TypeServeurIP> *IndexAdresse;   // 16-byte comparison, unique
    TIndexComparaison<TypeServeurIP> *IndexIdent;     // unique
    TIndexComparaison<TypeServeurIP> *IndexAffichage; // visible first, then Fichier as text
};
