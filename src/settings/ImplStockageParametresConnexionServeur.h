#pragma once
// The element "ParametresConnexionServeur" of the parameters document:
//   DeconnexionClientsTcpMorts, ActivationUDP ("true"/"false"), PortUDP, PortTCP, and
//   ClientsAContacter/ClientAContacter/{NomMachine, Port, Nom} when there are clients to contact.
// Only the exact lower-case words count: "true" switches the dead-client option on, any
// other text off; "false" switches UDP off, any other text on.
#include "platform/I_PersistanceParametresApplicatif.h"
#include "settings/I_StockageParametresConnexionServeur.h"

#include <memory>

class TStockageParametresConnexionServeur : public IStockageParametresConnexionServeur
{
public:
    explicit TStockageParametresConnexionServeur(
        std::shared_ptr<IPersistanceParametresApplicatif> aDocument);

    void Charger(IParametresServeurStockables &aServeur) override;
    void Enregistrer(IParametresServeurStockables &aServeur) override;

private:
    std::shared_ptr<IPersistanceParametresApplicatif> FDocument;
};
