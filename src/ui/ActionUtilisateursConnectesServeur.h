#pragma once
// The connected-users view's link to a server session: it fills the model from
// the session's connected clients and, unless told otherwise, its present clients;
// disconnects through the session; and refreshes the view on the session's events about
// its clients and exclusive mode. Without a session it fills and disconnects nothing.
#include "session/I_ClientsServeur.h"
#include "session/I_EvenementsServeur.h"
#include "ui/I_ActionAffichageUtilisateurConnecte.h"

// The session's client tables and the events that tell of their changes.
using TServeurUtilisateursConnectes = TFacettes<IClientsServeur, IEvenementsServeur>;

class TActionUtilisateursConnectesServeur : public IActionAffichageUtilisateurConnecte
{
public:
    // The session is not owned and must outlive the action.
    TActionUtilisateursConnectesServeur(TServeurUtilisateursConnectes aServeur,
                                        bool aClientsConnectesSeulement);
    ~TActionUtilisateursConnectesServeur() override;

    void Remplir(TAffichageListeUtilisateurConnecte &aModele) override;
    void Deconnecter(quint32 aIdentConnexion, TypeModeDeconnexionApplicatif aCause) override;
    void SetVue(IVueUtilisateursConnectes *aVue) override { FVue = aVue; }
    quint32 IdentConnexionPropre() const override { return 0; }

private:
    void Notifier();

    IClientsServeur *FClients;
    IEvenementsServeur *FEvenements;
    bool FClientsConnectesSeulement;
    IVueUtilisateursConnectes *FVue = nullptr;
};
