/*
 * Runs a list of commands as one order and gathers their results in a single TResultat. The
 * request form writes the inherited part, the count and then each command; LireRequete rebuilds
 * the list in that order before Traiter walks through it. A slot may be null, and a composite can
 * itself be one of the commands.
 */
#include "orders/CommandeReseauComposee.h"

#include "serialization/ExceptionsSerialisation.h"
#include "serialization/I_Formatter.h"
#include "serialization/Resultat.h"

ZEB_DEFINIR_CLASSE(TCommandeReseauComposee, TCommandeReseau, nullptr)

void TCommandeReseauComposee::AjouterCommande(const std::shared_ptr<TCommandeReseau> &aCommande)
{
    FCommandes.push_back(aCommande);
}

IResultatPtr TCommandeReseauComposee::Traiter()
{
    auto resultat = std::make_shared<TResultat>();
    for (const auto &commande : FCommandes) {
        IResultatPtr resultatCommande;
        if (commande) {
            // The inner commands did not arrive on a connection themselves, so they take over the
            // composite's peer and connection number. This must come before Traiter, which may use
            // them.
            commande->SetInterlocuteur(Interlocuteur());
            commande->SetIdentConnexion(IdentConnexion());
            resultatCommande = commande->Traiter();
            commande->SetResultatTraiter(resultatCommande);
        }
        // Passed on even when null, for an empty slot or a command without a result; skipping it
        // here would shift later results against their commands.
        resultat->AjouterResultat(resultatCommande);
    }
    return resultat;
}

void TCommandeReseauComposee::EcrireRequete(IFormatter &aFormatter,
                                            const TFormeSerialisation &aMode) const
{
    TCommandeReseau::EcrireRequete(aFormatter, aMode);
    aFormatter.EcrireInteger(static_cast<qint32>(FCommandes.size()));
    for (const auto &commande : FCommandes)
        aFormatter.EcrireObjet(commande.get(), aMode);
}

void TCommandeReseauComposee::LireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode)
{
    TCommandeReseau::LireRequete(aFormatter, aMode);
    qint32 nombre = 0;
    aFormatter.LireInteger(nombre);
    if (nombre < 0)
        throw EReadError();
    // Reading replaces the commands already held instead of adding to them.
    FCommandes.clear();
    for (qint32 i = 0; i < nombre; ++i) {
        TObjetSerialisablePtr objet;
        aFormatter.LireObjet(objet, aMode);
        auto commande = std::dynamic_pointer_cast<TCommandeReseau>(objet);
        // A null object is kept as an empty slot, while an object of a class other than a command
        // is refused. Testing the cast alone would confuse the two.
        if (objet && !commande)
            throw EReadError();
        FCommandes.push_back(std::move(commande));
    }
}
