#pragma once
// Several commands sent as one order. Request form: the order's request form, then the
// number of commands (Integer) and each command as an object in the request mode. Executing
// it executes each command in turn; its result holds their results in the same order.
#include "orders/OrdreReseau.h"

#include <vector>

class TCommandeReseauComposee : public TCommandeReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    void AjouterCommande(const std::shared_ptr<TCommandeReseau> &aCommande);
    const std::vector<std::shared_ptr<TCommandeReseau>> &Commandes() const { return FCommandes; }

    IResultatPtr Traiter() override;

protected:
    void EcrireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) const override;
    void LireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) override;

private:
    std::vector<std::shared_ptr<TCommandeReseau>> FCommandes;
};
