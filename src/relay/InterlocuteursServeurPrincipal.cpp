/*
 * Keeps one interlocutor per ident registered with the manager and subscribed to the client's
 * communication events for as long as the object lives. The constructor and the destructor mirror
 * each other, and FInterlocuteurs holds the objects in between.
 */
#include "relay/InterlocuteursServeurPrincipal.h"

#include "orders/Interlocuteur.h"
#include "relay/OvClientRelais.h"
#include "session/EvenementCommunicationClient.h"
#include "shell/MulticastEvent.h"

TInterlocuteursServeurPrincipal::TInterlocuteursServeurPrincipal(
    IGestionnaireInterlocuteursPtr aGestionnaire, TOvClientRelais *aClient,
    TMulticastEventsManager *aEvenements)
    : FGestionnaire(std::move(aGestionnaire)), FEvenements(aEvenements)
{
    for (const qint32 ident : Idents) {
        auto interlocuteur = std::make_shared<TInterlocuteurServeur>(ident);
        interlocuteur->AjouterComposant(aClient);
        // Already connected: the connection ident is known now, not at the next event.
        if (aClient && aClient->TcpActif() && aClient->IdentConnexion() != 0)
            interlocuteur->EvenementCommunicationClient(aClient, 1, aClient->IdentConnexion(), 0);
        // The subscription holds a plain pointer, so it must be removed before the interlocutor is
        // destroyed.
        if (FEvenements)
            FEvenements->Evenement<TEvenementCommunicationClient>().Add(
                {interlocuteur.get(), &TInterlocuteurServeur::EvenementCommunicationClient});
        FGestionnaire->Ajouter(ident, interlocuteur);
        // Moved last, since the subscription and the registration above still use the local
        // pointer.
        FInterlocuteurs.push_back(std::move(interlocuteur));
    }
}

TInterlocuteursServeurPrincipal::~TInterlocuteursServeurPrincipal()
{
    for (const auto &interlocuteur : FInterlocuteurs) {
        if (FEvenements)
            FEvenements->Evenement<TEvenementCommunicationClient>().Remove(
                {interlocuteur.get(), &TInterlocuteurServeur::EvenementCommunicationClient});
        // Withdraws the ident only if it still leads to this object; one registered since by
        // someone else stays in place.
        if (FGestionnaire->Interlocuteur(interlocuteur->Ident()) == interlocuteur)
            FGestionnaire->Supprimer(interlocuteur->Ident());
    }
}
