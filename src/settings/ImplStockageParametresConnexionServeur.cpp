/*
 * Copies the server connection settings between a server object and one element under the root of
 * the shared parameters document. Loading passes on what the element holds and leaves the server's
 * other settings as they were. Saving rebuilds the element from the server's getters, swaps it
 * into the document and then asks the document to save itself. Both do nothing without a document.
 */
#include "settings/ImplStockageParametresConnexionServeur.h"

#include "settings/Const_Parametres.h"
#include "settings/SelectionXml.h"

#include <QDomDocument>

using namespace parametres;

namespace
{
// Field capacities of a client to contact.
constexpr int CapaciteAdresse = 60;
constexpr int CapacitePort = 32;
// Capacities count QString units and are applied on loading only: a 50-character name keeps its
// first 48.
constexpr int CapaciteNom = 48;
} // namespace

TStockageParametresConnexionServeur::TStockageParametresConnexionServeur(
    std::shared_ptr<IPersistanceParametresApplicatif> aDocument)
    : FDocument(std::move(aDocument))
{
}

void TStockageParametresConnexionServeur::Charger(IParametresServeurStockables &aServeur)
{
    if (!FDocument)
        return;
    const QDomElement racine = FDocument->DocumentElement();
    // A null root gives a null child, so an empty document ends at the same test as a missing
    // element.
    const QDomElement element = racine.firstChildElement(ElementParametresConnexionServeur);
    if (element.isNull())
        return;

    if (const auto texte = TexteEnfant(element, ElementDeconnexionClientsTcpMorts))
        aServeur.DefinirDeconnecterClientsMorts(*texte == TexteVrai);
    if (const auto texte = TexteEnfant(element, ElementActivationUDP))
        aServeur.DefinirActiverUDP(*texte != TexteFaux);
    // An empty port element is treated like a missing one: the server keeps the port it had.
    if (const auto texte = TexteEnfant(element, ElementPortUDP); texte && !texte->isEmpty())
        aServeur.DefinirPortLocalUDP(*texte);
    if (const auto texte = TexteEnfant(element, ElementPortTCP); texte && !texte->isEmpty())
        aServeur.DefinirPortLocalTCP(*texte);

    for (const QDomElement &conteneur : ElementsEnfants(element, ElementClientsAContacter)) {
        for (const QDomElement &client : ElementsEnfants(conteneur, ElementClientAContacter)) {
            const auto adresse = TexteEnfant(client, ElementNomMachine);
            const auto port = TexteEnfant(client, ElementPort);
            const auto nom = TexteEnfant(client, ElementNom);
            // One missing child drops this entry only; the clients after it are still read.
            if (!adresse || !port || !nom)
                continue;
            aServeur.AjouterClientAContacter(
                {adresse->left(CapaciteAdresse), port->left(CapacitePort), nom->left(CapaciteNom)});
        }
    }
}

void TStockageParametresConnexionServeur::Enregistrer(IParametresServeurStockables &aServeur)
{
    if (!FDocument)
        return;
    QDomElement racine = FDocument->DocumentElement();
    if (racine.isNull())
        return;
    // The new nodes are made by the root's own document, since they are to be inserted under that
    // root.
    QDomDocument document = racine.ownerDocument();

    QDomElement element = document.createElement(ElementParametresConnexionServeur);
    AjouterFeuille(element, ElementDeconnexionClientsTcpMorts,
                   aServeur.DeconnecterClientsMorts() ? TexteVrai : TexteFaux);
    AjouterFeuille(element, ElementActivationUDP, aServeur.ActiverUDP() ? TexteVrai : TexteFaux);
    AjouterFeuille(element, ElementPortUDP, aServeur.PortLocalUDP());
    AjouterFeuille(element, ElementPortTCP, aServeur.PortLocalTCP());
    const QList<TypeParametresClientAContacter> clients = aServeur.ClientsAContacter();
    if (!clients.isEmpty()) {
        QDomElement conteneur = document.createElement(ElementClientsAContacter);
        for (const TypeParametresClientAContacter &client : clients) {
            QDomElement entree = document.createElement(ElementClientAContacter);
            AjouterFeuille(entree, ElementNomMachine, client.Adresse);
            AjouterFeuille(entree, ElementPort, client.Port);
            AjouterFeuille(entree, ElementNom, client.Nom);
            conteneur.appendChild(entree);
        }
        element.appendChild(conteneur);
    }

    // The new element takes the old one's place as a whole, so former clients and children not
    // written above disappear with it.
    const QDomElement ancien = racine.firstChildElement(ElementParametresConnexionServeur);
    if (ancien.isNull())
        racine.appendChild(element);
    else
        racine.replaceChild(element, ancien);
    FDocument->Enregistrer();
}
