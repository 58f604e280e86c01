#pragma once
// The ports the server component publishes to its clients: set ones become the defaults that
// InitialiserPorts goes back to.
#include "platform/Interface.h"

#include <QString>

class IPortsServeur : public virtual IInterface
{
public:
    virtual QString GetPortUdpServeur() const = 0;
    virtual void SetPortUdpServeur(const QString &aValeur) = 0;
    virtual QString GetPortTcpServeur() const = 0;
    virtual void SetPortTcpServeur(const QString &aValeur) = 0;
    // Both local ports back to the defaults.
    virtual void InitialiserPorts() = 0;
};
