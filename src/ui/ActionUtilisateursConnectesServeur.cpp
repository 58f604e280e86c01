/*
 * Turns session events into view refreshes and session records into display rows. The constructor
 * subscribes under this object's pointer, and a followed event then goes through Notifier to the
 * view, if one is set. Remplir rebuilds the whole model rather than updating single rows. Both
 * client tables hold the same record type, so one conversion serves both, and rows of present
 * clients are then blanked where they have nothing to show.
 */
#include "ui/ActionUtilisateursConnectesServeur.h"

#include "session/PublisherServeur.h"
#include "transport/XiClientConnecte.h"
#include "transport/XiClientPresent.h"
#include "ui/AffichageListeUtilisateurConnecte.h"
#include "ui/CellulesUtilisateurConnecte.h"

namespace
{

// The constructor subscribes to each entry, so an event added here also refreshes the view.
const TypeEvenementServeur EvenementsSuivis[] = {
    ES_OnChangementClientsPresents,
    ES_OnChangementClientsConnectes,
    ES_OnChangementModeExclusif,
};

TypeAffUtilisateurConnecte Ligne(const TypeClientIP &aClient)
{
    TypeAffUtilisateurConnecte ligne;
    // The signed idents are stored unsigned in the row; Deconnecter casts back, so -1 becomes
    // 4294967295 here and -1 again there.
    ligne.IdentConnexion = quint32(aClient.IdentConnexion);
    ligne.IdentConnexionParent = quint32(aClient.IdentConnexionParent);
    ligne.ModeExclusif = aClient.ModeExclusif;
    ligne.ModeExclusifVerrouille = aClient.ModeExclusifVerrouille;
    ligne.TailleRecu = qint32(aClient.InfosEmissionFichier.NbRecu);
    ligne.TailleTotale = qint32(aClient.InfosEmissionFichier.Taille);
    ligne.HeureConnexion = aClient.HeureConnexion;
    ligne.GenreUtilisateur = aClient.GenreUtilisateur;
    ligne.GenreBaseDemandee = aClient.GenreBaseDemandee;
    ligne.StrBase = aClient.StrBaseDemandee;
    ligne.StrIdentite = aClient.StrIdentiteClient;
    ligne.Poste = cellules::TexteMachine(aClient);
    ligne.Statut = aClient.Statut;
    ligne.GenreClient = aClient.GenreClient;
    ligne.Protocole = aClient.Proto;
    return ligne;
}

} // namespace

TActionUtilisateursConnectesServeur::TActionUtilisateursConnectesServeur(
    TServeurUtilisateursConnectes aServeur, bool aClientsConnectesSeulement)
    : FClients(aServeur.Facette<IClientsServeur>()),
      FEvenements(aServeur.Facette<IEvenementsServeur>()),
      FClientsConnectesSeulement(aClientsConnectesSeulement)
{
    // Both the events facet and its publisher may be null; the action then works without automatic
    // refresh.
    TPublisherServeur *publisher = FEvenements ? FEvenements->PublisherServeur() : nullptr;
    if (!publisher)
        return;
    // The event's arguments are ignored, since a refresh does not depend on which event came.
    for (TypeEvenementServeur evenement : EvenementsSuivis)
        publisher->Abonner(this, NomEvenementServeur(evenement),
                           [this](const QString &, void *) { Notifier(); });
}

TActionUtilisateursConnectesServeur::~TActionUtilisateursConnectesServeur()
{
    // The callbacks capture this, so they must be removed before the object goes. The session is
    // still called here, which is why it has to outlive the action.
    if (TPublisherServeur *publisher = FEvenements ? FEvenements->PublisherServeur() : nullptr)
        publisher->Desabonner(this);
}

void TActionUtilisateursConnectesServeur::Notifier()
{
    // Events can arrive before SetVue has given a view, or after it was set to null.
    if (FVue)
        FVue->Rafraichir();
}

void TActionUtilisateursConnectesServeur::Remplir(TAffichageListeUtilisateurConnecte &aModele)
{
    // Emptied before the session is tested, so that a refill adds no duplicates and a missing
    // session leaves an empty list.
    aModele.Vider();
    if (!FClients)
        return;
    // Rows are added in creation order; the model's own index decides the order shown.
    if (const TXiClientConnecte *connectes = FClients->ClientsConnectes())
        for (const auto &article : *connectes->IndexCreation())
            aModele.Ajouter(Ligne(article.Enregistrement));
    if (!FClientsConnectesSeulement)
        if (const TXiClientPresent *presents = FClients->ClientsPresents())
            for (const auto &article : *presents->IndexCreation()) {
                // The shared conversion is kept for the idents, machine text, status and protocol,
                // then the other cells are neutralised. With both sizes at 0 the test 0 < 0 fails,
                // so no progress bar appears, and a zero HeureConnexion makes the duration read
                // "-".
                TypeAffUtilisateurConnecte ligne = Ligne(article.Enregistrement);
                ligne.TailleRecu = 0;
                ligne.TailleTotale = 0;
                ligne.HeureConnexion = 0;
                ligne.GenreUtilisateur = 0;
                ligne.GenreBaseDemandee = 0;
                ligne.StrBase = QStringLiteral("-");
                ligne.StrIdentite = QStringLiteral("-");
                aModele.Ajouter(ligne);
            }
    // A relay session has no consultation mode of its own.
    aModele.DefinirConsultation(false);
}

void TActionUtilisateursConnectesServeur::Deconnecter(quint32 aIdentConnexion,
                                                      TypeModeDeconnexionApplicatif aCause)
{
    if (FClients)
        FClients->SupprimerClientConnecte(qint32(aIdentConnexion), aCause, 0);
}
