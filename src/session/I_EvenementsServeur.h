#pragma once
// Where the server component publishes its events (ES_* in Const_Serveur.h).
#include "platform/Interface.h"

class TPublisherServeur;

class IEvenementsServeur : public virtual IInterface
{
public:
    virtual TPublisherServeur *PublisherServeur() = 0;
};
