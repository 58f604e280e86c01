#pragma once
// What the client configuration file reads from and writes to the relay client component:
// its UDP port, and the connection mode and listening port of its TCP transport. The relay
// client component implements it (or an adapter over the client module does).
#include "platform/Interface.h"

#include <QString>
#include <QtGlobal>

class IClientRelaisConfigurable : public virtual IInterface
{
public:
    virtual QString PortUdpServeur() const = 0;
    virtual void DefinirPortUdpServeur(const QString &aPort) = 0;
    // 0 connects to the server, 1 waits to be contacted.
    virtual quint8 ModeConnexion() const = 0;
    virtual void DefinirModeConnexion(quint8 aMode) = 0;
    virtual QString PortLocal() const = 0;
    virtual void DefinirPortLocal(const QString &aPort) = 0;
    // Back to the component's default ports.
    virtual void InitialiserPorts() = 0;
};
