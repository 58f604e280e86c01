#pragma once
// A service that can be invoked remotely: an operation by name with one argument object,
// giving a result and a returned object.
#include "platform/Interface.h"
#include "serialization/I_Resultat.h"
#include "serialization/ObjetSerialisable.h"

#include <QString>

class IServiceInvocable : public virtual IInterface
{
public:
    virtual IResultatPtr Invoquer(const QString &aOperation,
                                  const TObjetSerialisablePtr &aArguments,
                                  TObjetSerialisablePtr &aRetour) = 0;
};
