#pragma once
// The connected-users view's link to a server session (IServeur): it fills the model from
// the session's connected clients and, unless told otherwise, its present clients;
// disconnects through the session; and refreshes the view on the session's events about
// its clients and exclusive mode. Without a session it fills and disconnects nothing.
#include "ui/I_ActionAffichageUtilisateurConnecte.h"

class IServeur;

class TActionUtilisateursConnectesServeur : public IActionAffichageUtilisateurConnecte
{
public:
    // The session is not owned and must outlive the action.
    TActionUtilisateursConnectesServeur(IServeur *aServeur, bool aClientsConnectesSeulement);
    ~TActionUtilisateursConnectesServeur() override;

    void Remplir(TAffichageListeUtilisateurConnecte &aModele) override;
    void Deconnecter(quint32 aIdentConnexion, TypeModeDeconnexionApplicatif aCause) override;
    void SetVue(IVueUtilisateursConnectes *aVue) override { FVue = aVue; }
    quint32 IdentConnexionPropre() const override { return 0; }

private:
    void Notifier();

    IServeur *FServeur;
    bool FClientsConnectesSeulement;
    IVueUtilisateursConnectes *FVue = nullptr;
};
