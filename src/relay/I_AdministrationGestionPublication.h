#pragma once
// Opening and closing the relay server to outside clients (published in the extension
// dictionary under guids::IAdministrationGestionPublication). Operations in this order.
#include "platform/Exception.h"
#include "platform/Interface.h"

#include <QString>

class EExceptionGestionPublication : public Exception
{
public:
    using Exception::Exception;
};

class IAdministrationGestionPublication : public virtual IInterface
{
public:
    // Closes the relay server (cause MDA_DeconnexionParAdministrateur, not forced) and
    // remembers that the administrator stopped it.
    virtual void Depublier() = 0;
    // Opens the relay server; raises EExceptionGestionPublication when it stays inactive.
    virtual void Publier() = 0;
    virtual bool ArretDemande() const = 0;
    virtual void EnregistrerParametres() = 0;
    virtual void InitialiserPorts() = 0;
    virtual qint32 Zero() const = 0;
    virtual void DeconnecterClient(qint32 aIdentConnexion) = 0;
    virtual bool ActiverUdp() const = 0;
    virtual void DefinirActiverUdp(bool aActiver) = 0;
    virtual QString PortUdpServeur() const = 0;
    virtual void DefinirPortUdpServeur(const QString &aPort) = 0;
    virtual QString PortTcpServeur() const = 0;
    virtual void DefinirPortTcpServeur(const QString &aPort) = 0;
    // "Charger automatiquement la dernière base lue": always false, setting does nothing.
    virtual bool ChargerDerniereBase() const = 0;
    virtual void DefinirChargerDerniereBase(bool aCharger) = 0;
};
