#pragma once
// How an order is executed: here (TComportementLocal) or by sending it to its interlocutor
// and waiting for the reply (TComportementSynchrone).
#include "platform/Interface.h"
#include "serialization/I_Resultat.h"
#include "serialization/ObjetSerialisable.h"

class IComportement : public virtual IInterface
{
public:
    virtual IResultatPtr Executer(const TObjetSerialisablePtr &aObjet) = 0;
};
