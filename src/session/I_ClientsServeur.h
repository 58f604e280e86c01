#pragma once
// The server component's tables of clients, and closing one connection.
#include "platform/Interface.h"
#include "transport/Type_Transport.h"

class TXiClientConnecte;
class TXiClientPresent;

class IClientsServeur : public virtual IInterface
{
public:
    // nullptr while the transport has none.
    virtual const TXiClientConnecte *ClientsConnectes() const = 0;
    virtual const TXiClientPresent *ClientsPresents() const = 0;
    // Closes a connection by IdentConnexion, with the transport's removal arguments.
    virtual void SupprimerClientConnecte(qint32 aIdentConnexion,
                                         TypeModeDeconnexionApplicatif aCause, double aParam) = 0;
};
