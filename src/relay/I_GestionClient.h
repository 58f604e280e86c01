#pragma once
// The relay client module as the connection sequence and the client window use it.
// Operations in this order.
#include "platform/Interface.h"

class TOvClientRelais;
class QObject;

class IGestionClient : public virtual IInterface
{
public:
    virtual TOvClientRelais *Client() const = 0;
    // End of an address suspension announced by the main server (days since 1899-12-30);
    // 0 for none.
    virtual double FinSuspension() const = 0;
    virtual bool Faux() const = 0;
    virtual QObject *Module() = 0;
    // Saves the relay client's configuration file (through the connection sequence).
    virtual void EnregistrerConfiguration() = 0;
    // Shows the pending connection message, if any, then forgets it.
    virtual void AfficherMessageEnAttente() = 0;
};
