#pragma once
// The publication administrator: opens the relay server to outside clients and closes it,
// remembering whether the administrator asked for the stop, and passes the connection
// parameters panel's settings through to the server.
#include "relay/I_AdministrationGestionPublication.h"
#include "session/I_ActivationServeur.h"
#include "session/I_ClientsServeur.h"
#include "session/I_ParametresTransportsServeur.h"
#include "session/I_PortsServeur.h"

// The relay server's connection parameters kept in the parameters document, through the
// published IStockageParametresConnexionServeur; nothing when none is published.
void ChargerParametresConnexionServeur(IParametresTransportsServeur &aServeur);
void EnregistrerParametresConnexionServeur(IParametresTransportsServeur &aServeur);

// What the administrator drives of the relay server.
using TServeurPublie =
    TFacettes<IActivationServeur, IPortsServeur, IParametresTransportsServeur, IClientsServeur>;

class TAdminRelaisPublication : public IAdministrationGestionPublication
{
public:
    // The server is not owned and must outlive the administrator.
    explicit TAdminRelaisPublication(TServeurPublie aServeur);

    void Depublier() override;
    void Publier() override;
    bool ArretDemande() const override { return FArretDemande; }
    void EnregistrerParametres() override;
    void InitialiserPorts() override;
    qint32 Zero() const override { return 0; }
    void DeconnecterClient(qint32 aIdentConnexion) override;
    bool ActiverUdp() const override;
    void DefinirActiverUdp(bool aActiver) override;
    QString PortUdpServeur() const override;
    void DefinirPortUdpServeur(const QString &aPort) override;
    QString PortTcpServeur() const override;
    void DefinirPortTcpServeur(const QString &aPort) override;
    bool ChargerDerniereBase() const override { return false; }
    void DefinirChargerDerniereBase(bool) override {}

private:
    IActivationServeur *Activation() const { return FServeur.Facette<IActivationServeur>(); }
    IPortsServeur *Ports() const { return FServeur.Facette<IPortsServeur>(); }
    IParametresTransportsServeur *Parametres() const
    {
        return FServeur.Facette<IParametresTransportsServeur>();
    }

    TServeurPublie FServeur;
    bool FArretDemande = false;
};
