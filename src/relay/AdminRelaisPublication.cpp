/*
 * Passes an administrator's commands to the relay server through its facets, and moves the
 * server's connection parameters to and from the published storage. Publier and Depublier start
 * and stop the server, while FArretDemande keeps whether a stop was asked, which the server's own
 * state cannot tell. The other commands go straight to the ports, parameters or clients facet,
 * with no copy kept here.
 */
#include "relay/AdminRelaisPublication.h"

#include "relay/Const_Relais.h"
#include "settings/I_StockageParametresConnexionServeur.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "transport/XiClientConnecte.h"

namespace
{

// The stored settings as the server holds them.
class TParametresServeurStockables : public IParametresServeurStockables
{
public:
    // Holds only a reference: what the storage sets reaches the server at once, and what it reads
    // is the server's current value. The adapter lives on the stack of the load or save call, so
    // the storage must not keep it afterwards.
    explicit TParametresServeurStockables(IParametresTransportsServeur &aServeur)
        : FServeur(aServeur)
    {
    }

    bool DeconnecterClientsMorts() const override { return FServeur.DeconnecterClientsMorts(); }
    void DefinirDeconnecterClientsMorts(bool aActif) override
    {
        FServeur.DefinirDeconnecterClientsMorts(aActif);
    }
    bool ActiverUDP() const override { return FServeur.ActiverUdp(); }
    void DefinirActiverUDP(bool aActif) override { FServeur.DefinirActiverUdp(aActif); }
    QString PortLocalUDP() const override { return FServeur.PortLocalUdp(); }
    void DefinirPortLocalUDP(const QString &aPort) override { FServeur.DefinirPortLocalUdp(aPort); }
    QString PortLocalTCP() const override { return FServeur.PortLocalTcp(); }
    void DefinirPortLocalTCP(const QString &aPort) override { FServeur.DefinirPortLocalTcp(aPort); }

    QList<TypeParametresClientAContacter> ClientsAContacter() const override
    {
        QList<TypeParametresClientAContacter> clients;
        const TXiClientAContacter *table = FServeur.ClientsAContacter();
        // A server without a table gives an empty list, the same answer as an empty table.
        if (!table)
            return clients;
        // The list follows the order of IndexCreation, and only the address, port and name of each
        // record are copied.
        for (const auto &article : *table->IndexCreation()) {
            const TypeClientAContacter &c = article.Enregistrement;
            clients.append({c.Adresse, c.Port, c.Nom});
        }
        return clients;
    }
    void AjouterClientAContacter(const TypeParametresClientAContacter &aClient) override
    {
        TypeClientAContacter client;
        client.Adresse = aClient.Adresse;
        client.Port = aClient.Port;
        client.Nom = aClient.Nom;
        FServeur.AjouterClientAContacter(client);
    }

private:
    IParametresTransportsServeur &FServeur;
};

// Looked up again at each load or save, so a storage published after the program started is still
// found. A null result makes both operations do nothing, without an error.
std::shared_ptr<IStockageParametresConnexionServeur> Stockage()
{
    return TSingletonDictionnaireExtensions::Obtenir<IStockageParametresConnexionServeur>(
        guids::IStockageParametresConnexionServeur);
}

} // namespace

void ChargerParametresConnexionServeur(IParametresTransportsServeur &aServeur)
{
    if (const auto stockage = Stockage()) {
        TParametresServeurStockables parametres(aServeur);
        stockage->Charger(parametres);
    }
}

void EnregistrerParametresConnexionServeur(IParametresTransportsServeur &aServeur)
{
    if (const auto stockage = Stockage()) {
        TParametresServeurStockables parametres(aServeur);
        stockage->Enregistrer(parametres);
    }
}

TAdminRelaisPublication::TAdminRelaisPublication(TServeurPublie aServeur) : FServeur(aServeur) {}

void TAdminRelaisPublication::Depublier()
{
    // Not forced: the deactivation query is asked and a subscriber may keep the server open.
    Activation()->Arreter(MDA_DeconnexionParAdministrateur);
    // Records the request and not its outcome: it becomes true even when a subscriber kept the
    // server open. It is set after Arreter, so code running during the stop still sees the
    // previous value.
    FArretDemande = true;
}

void TAdminRelaisPublication::Publier()
{
    // A port that cannot be opened (in use, not a port) ends in the same refusal as a start
    // that left the server closed: the caller shows one message for both.
    try {
        Activation()->Demarrer();
    } catch (const Exception &) {
        // A failed start also clears the request: the server may be closed, but no longer because
        // the administrator asked for it. The original exception's text is not passed on.
        FArretDemande = false;
        throw EExceptionGestionPublication(
            platform::Texte(ressources::TR_ActivationRelaisImpossible));
    }
    FArretDemande = false;
    // Demarrer can return without an exception and still leave the server closed, so its state is
    // checked as well.
    if (!Activation()->Actif())
        throw EExceptionGestionPublication(
            platform::Texte(ressources::TR_ActivationRelaisImpossible));
}

void TAdminRelaisPublication::EnregistrerParametres()
{
    // The setters of this class do not call the storage: their changes are handed to it only here,
    // read back from the server.
    EnregistrerParametresConnexionServeur(*Parametres());
}

void TAdminRelaisPublication::InitialiserPorts()
{
    Ports()->InitialiserPorts();
}

void TAdminRelaisPublication::DeconnecterClient(qint32 aIdentConnexion)
{
    // Gives the same reason as Depublier, but for one connection; FArretDemande is not touched.
    FServeur.Facette<IClientsServeur>()->SupprimerClientConnecte(
        aIdentConnexion, MDA_DeconnexionParAdministrateur, 0);
}

bool TAdminRelaisPublication::ActiverUdp() const
{
    return Parametres()->ActiverUdp();
}

void TAdminRelaisPublication::DefinirActiverUdp(bool aActiver)
{
    Parametres()->DefinirActiverUdp(aActiver);
}

QString TAdminRelaisPublication::PortUdpServeur() const
{
    // Ports are read and set here through IPortsServeur, whereas the storage adapter uses the port
    // methods of IParametresTransportsServeur. A change to how ports are handled has to consider
    // both paths.
    return Ports()->GetPortUdpServeur();
}

void TAdminRelaisPublication::DefinirPortUdpServeur(const QString &aPort)
{
    Ports()->SetPortUdpServeur(aPort);
}

QString TAdminRelaisPublication::PortTcpServeur() const
{
    return Ports()->GetPortTcpServeur();
}

void TAdminRelaisPublication::DefinirPortTcpServeur(const QString &aPort)
{
    Ports()->SetPortTcpServeur(aPort);
}
