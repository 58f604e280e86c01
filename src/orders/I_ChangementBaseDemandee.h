#pragma once
// What the base-loading orders ask of the server component (published under
// guids::IServeur): change the base a connection asked for.
#include "orders/Type_GenreBaseDemandee.h"
#include "platform/Interface.h"

#include <QString>

class IChangementBaseDemandee : public virtual IInterface
{
public:
    virtual void ChangerBaseDemandee(qint32 aIdentConnexion, TypeGenreBaseDemandee aGenre,
                                     const QString &aStrBase) = 0;
};
