#pragma once
// The server session component as the orders reach it (published in the extension
// dictionary under guids::IServeur). Only the operation the orders need.
#include "platform/Interface.h"
#include "serialization/Type_GenreBaseDemandee.h"

#include <QString>

class IServeur : public virtual IInterface
{
public:
    virtual void ChangerBaseDemandee(qint32 aIdentConnexion, TypeGenreBaseDemandee aGenre,
                                     const QString &aStrBase) = 0;
};
