#include "relay/AdminRelaisPublication.h"

#include "orders/I_Serveur.h"
#include "relay/Const_Relais.h"
#include "session/OvServeur.h"
#include "settings/I_StockageParametresConnexionServeur.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/XiClientConnecte.h"

namespace
{

// The stored settings as the server holds them. The dead-client switch lives in the TCP
// server transport; the option byte of IServeur carries it for a server that has none.
class TParametresServeurStockables : public IParametresServeurStockables
{
public:
    explicit TParametresServeurStockables(IServeur &aServeur)
        : FServeur(aServeur), FTcp(TcpServeur(aServeur))
    {
    }

    bool DeconnecterClientsMorts() const override
    {
        return FTcp ? FTcp->DeconnecterClientsMorts : FServeur.OptionTcp() != 0;
    }
    void DefinirDeconnecterClientsMorts(bool aActif) override
    {
        if (FTcp)
            FTcp->DeconnecterClientsMorts = aActif;
        FServeur.DefinirOptionTcp(aActif ? 1 : 0);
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
        if (!table)
            return clients;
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
    static TCommunicationTcpServeur *TcpServeur(IServeur &aServeur)
    {
        auto *serveur = dynamic_cast<TOvServeur *>(&aServeur);
        return serveur ? serveur->CommunicationTcpServeur() : nullptr;
    }

    IServeur &FServeur;
    TCommunicationTcpServeur *FTcp;
};

std::shared_ptr<IStockageParametresConnexionServeur> Stockage()
{
    return TSingletonDictionnaireExtensions::Obtenir<IStockageParametresConnexionServeur>(
        guids::IStockageParametresConnexionServeur);
}

} // namespace

void ChargerParametresConnexionServeur(IServeur &aServeur)
{
    if (const auto stockage = Stockage()) {
        TParametresServeurStockables parametres(aServeur);
        stockage->Charger(parametres);
    }
}

void EnregistrerParametresConnexionServeur(IServeur &aServeur)
{
    if (const auto stockage = Stockage()) {
        TParametresServeurStockables parametres(aServeur);
        stockage->Enregistrer(parametres);
    }
}

TAdminRelaisPublication::TAdminRelaisPublication(IServeur *aServeur) : FServeur(aServeur) {}

void TAdminRelaisPublication::Depublier()
{
    // Not forced: the deactivation query is asked and a subscriber may keep the server open.
    FServeur->Arreter(MDA_DeconnexionParAdministrateur);
    FArretDemande = true;
}

void TAdminRelaisPublication::Publier()
{
    // A port that cannot be opened (in use, not a port) ends in the same refusal as a start
    // that left the server closed: the caller shows one message for both.
    try {
        FServeur->Demarrer();
    } catch (const Exception &) {
        FArretDemande = false;
        throw EExceptionGestionPublication(
            platform::Texte(ressources::TR_ActivationRelaisImpossible));
    }
    FArretDemande = false;
    if (!FServeur->Actif())
        throw EExceptionGestionPublication(
            platform::Texte(ressources::TR_ActivationRelaisImpossible));
}

void TAdminRelaisPublication::EnregistrerParametres()
{
    EnregistrerParametresConnexionServeur(*FServeur);
}

void TAdminRelaisPublication::InitialiserPorts()
{
    FServeur->InitialiserPorts();
}

void TAdminRelaisPublication::DeconnecterClient(qint32 aIdentConnexion)
{
    FServeur->SupprimerClientConnecte(aIdentConnexion, MDA_DeconnexionParAdministrateur, 0);
}

bool TAdminRelaisPublication::ActiverUdp() const
{
    return FServeur->ActiverUdp();
}

void TAdminRelaisPublication::DefinirActiverUdp(bool aActiver)
{
    FServeur->DefinirActiverUdp(aActiver);
}

QString TAdminRelaisPublication::PortUdpServeur() const
{
    return FServeur->GetPortUdpServeur();
}

void TAdminRelaisPublication::DefinirPortUdpServeur(const QString &aPort)
{
    FServeur->SetPortUdpServeur(aPort);
}

QString TAdminRelaisPublication::PortTcpServeur() const
{
    return FServeur->GetPortTcpServeur();
}

void TAdminRelaisPublication::DefinirPortTcpServeur(const QString &aPort)
{
    FServeur->SetPortTcpServeur(aPort);
}
