#pragma once
// What the stored server connection parameters read from and write to the relay server
// component: the settings that survive a restart in the parameters document. The server
// component implements it, or an adapter over its transport settings does.
#include "platform/Interface.h"

#include <QList>
#include <QString>

// One client to contact as stored: address or host name, TCP port, name.
struct TypeParametresClientAContacter {
    QString Adresse; // at most 60 characters
    QString Port;    // at most 32 characters
    QString Nom;     // at most 48 characters
    friend bool operator==(const TypeParametresClientAContacter &,
                           const TypeParametresClientAContacter &) = default;
};

class IParametresServeurStockables : public virtual IInterface
{
public:
    // Dead-client detection of the TCP server transport (its TCP option).
    virtual bool DeconnecterClientsMorts() const = 0;
    virtual void DefinirDeconnecterClientsMorts(bool aActif) = 0;
    // The server's activer-UDP switch.
    virtual bool ActiverUDP() const = 0;
    virtual void DefinirActiverUDP(bool aActif) = 0;
    // PortLocal of the UDP and of the TCP server transport.
    virtual QString PortLocalUDP() const = 0;
    virtual void DefinirPortLocalUDP(const QString &aPort) = 0;
    virtual QString PortLocalTCP() const = 0;
    virtual void DefinirPortLocalTCP(const QString &aPort) = 0;
    // The clients-to-contact table of the TCP server transport, in its order.
    virtual QList<TypeParametresClientAContacter> ClientsAContacter() const = 0;
    // Adds an entry, which the TCP server transport then starts contacting.
    virtual void AjouterClientAContacter(const TypeParametresClientAContacter &aClient) = 0;
};
