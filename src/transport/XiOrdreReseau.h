#pragma once
// The order table of a transport: one row per registered order number, unique on OrdreID.
#include "core/Type_SockAddrIn.h"
#include "core/Xi.h"
#include "transport/Type_Transport.h"

#include <QString>
#include <functional>

// Handler of a received order. Its result tells whether to go on decoding the frames that are
// already buffered.
using TypeTraitementOrdre =
    std::function<bool(const TypeSockAddrIn &aAdresseDistant, const TypeInfosEchange &aInfosEchange,
                       quint32 aOrdreId, const quint8 *aParametre, quint32 aTaille)>;

struct TypeOrdreReseau {
    quint32 OrdreID = 0;
    QString Nom;
    quint32 TailleMin = 0;
    quint32 TailleMax = 0;
    TypeTraitementOrdre TraitementOrdre; // may be unassigned
};

class TXiOrdreReseau : public TXi<TypeOrdreReseau>
{
public:
    TXiOrdreReseau();

    // The row of that number, nullptr when none. Valid until the table changes.
    const TypeOrdreReseau *Chercher(quint32 aOrdreID) const;

private:
    TIndexComparaison<TypeOrdreReseau> *FParOrdreID;
};
