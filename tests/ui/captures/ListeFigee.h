#pragma once
// A fixed list of connections for the connected-users page's picture: every kind of row
// the view draws (a relay and the connections it carries, a client receiving its base, a
// client whose state prevents the exclusive mode, a QUARIMO.net server, a present client).
#include "ui/I_ActionAffichageUtilisateurConnecte.h"

class TListeFigee : public IActionAffichageUtilisateurConnecte
{
public:
    void Remplir(TAffichageListeUtilisateurConnecte &aModele) override;
    void Deconnecter(quint32, TypeModeDeconnexionApplicatif) override {}
    void SetVue(IVueUtilisateursConnectes *) override {}
    quint32 IdentConnexionPropre() const override { return 0; }
};
