#pragma once
// The relay server's connection parameters kept in the parameters document.
#include "platform/Interface.h"
#include "settings/I_ParametresServeurStockables.h"

class IStockageParametresConnexionServeur : public virtual IInterface
{
public:
    // Applies what the document holds to the server; what it lacks stays as it is.
    virtual void Charger(IParametresServeurStockables &aServeur) = 0;
    // Stores the server's settings in the document and saves it.
    virtual void Enregistrer(IParametresServeurStockables &aServeur) = 0;
};
