#pragma once
// Execution behaviours of orders.
#include "orders/I_Comportement.h"

// Runs the order's own execution here and stores its result in ResultatTraiter. An object
// that is not an order yields the failed result "L'objet de classe %s n'est pas un
// TOrdreReseau".
class TComportementLocal : public IComportement
{
public:
    IResultatPtr Executer(const TObjetSerialisablePtr &aObjet) override;
};

// Sends the order to its interlocutor and waits for the reply; the result is the reply's
// ResultatTraiter.
class TComportementSynchrone : public IComportement
{
public:
    IResultatPtr Executer(const TObjetSerialisablePtr &aObjet) override;
};
