/*
 * Orders the rows by OrdreID through one unique index, and turns a lookup by number into a pointer
 * to the row.
 */
#include "transport/XiOrdreReseau.h"

TXiOrdreReseau::TXiOrdreReseau() : TXi<TypeOrdreReseau>(QStringLiteral("TXiOrdreReseau"))
{
    FParOrdreID = DeclIndexUnique([](const TypeOrdreReseau &a, const TypeOrdreReseau &b, bool) {
        return XiComparer(a.OrdreID, b.OrdreID);
    });
}

const TypeOrdreReseau *TXiOrdreReseau::Chercher(quint32 aOrdreID) const
{
    TypeOrdreReseau cle;
    cle.OrdreID = aOrdreID;
    const quint32 numero = FParOrdreID->Chercher(cle);
    // Number 0 stands for no row, so it becomes nullptr without reaching Article.
    return numero ? Article(numero) : nullptr;
}
