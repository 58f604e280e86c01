#pragma once
// The transport settings of the server component that are stored between runs: which
// transports open, their local ports, the dead-client switch and the clients to contact.
#include "platform/Interface.h"
#include "transport/Type_ClientIP.h"

#include <QString>

class TXiClientAContacter;

class IParametresTransportsServeur : public virtual IInterface
{
public:
    virtual bool ActiverUdp() const = 0;
    virtual void DefinirActiverUdp(bool aValeur) = 0;
    virtual QString PortLocalUdp() const = 0;
    virtual void DefinirPortLocalUdp(const QString &aPort) = 0;
    virtual QString PortLocalTcp() const = 0;
    virtual void DefinirPortLocalTcp(const QString &aPort) = 0;
    // Whether silent TCP clients are swept out.
    virtual bool DeconnecterClientsMorts() const = 0;
    virtual void DefinirDeconnecterClientsMorts(bool aValeur) = 0;
    virtual const TXiClientAContacter *ClientsAContacter() const = 0;
    // The TCP transport opens an outgoing connection to it and raises
    // SurChangementClientsAContacter.
    virtual void AjouterClientAContacter(const TypeClientAContacter &aClient) = 0;
};
