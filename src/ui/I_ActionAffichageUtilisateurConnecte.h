#pragma once
// The connected-users view's link to the session it shows: filling the display model,
// disconnecting a connection, and telling the view when to refresh. Operations in this
// order.
#include "platform/Interface.h"
#include "transport/Type_Transport.h"

class TAffichageListeUtilisateurConnecte;

// What the link calls back when the session's connections change.
class IVueUtilisateursConnectes
{
public:
    virtual ~IVueUtilisateursConnectes() = default;
    virtual void Rafraichir() = 0;
};

class IActionAffichageUtilisateurConnecte : public virtual IInterface
{
public:
    // Empties the model and fills it from the session.
    virtual void Remplir(TAffichageListeUtilisateurConnecte &aModele) = 0;
    virtual void Deconnecter(quint32 aIdentConnexion, TypeModeDeconnexionApplicatif aCause) = 0;
    // nullptr detaches the view.
    virtual void SetVue(IVueUtilisateursConnectes *aVue) = 0;
    // The viewer's own connection (0: no row is the viewer's own).
    virtual quint32 IdentConnexionPropre() const = 0;
};
