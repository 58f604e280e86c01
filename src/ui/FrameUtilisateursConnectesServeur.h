#pragma once
// The connected-users page of the main window: a title band above the list frame, linked
// to the relay's server session. It refreshes on request and whenever it is shown again.
#include "ui/ActionUtilisateursConnectesServeur.h"
#include "ui/I_AffichageTemporaire.h"

#include <QWidget>
#include <memory>

class IActionAffichageUtilisateurConnecte;
class TBandeauTitre;
class TFrameUtilisateurConnecte;

class TFrameUtilisateursConnectesServeur : public QWidget, public IAffichageTemporaire
{
    Q_OBJECT

public:
    // The session is not owned and must outlive the page.
    explicit TFrameUtilisateursConnectesServeur(TServeurUtilisateursConnectes aServeur,
                                                QWidget *aParent = nullptr);
    // The page over another link (another session, a fixed list).
    TFrameUtilisateursConnectesServeur(std::shared_ptr<IActionAffichageUtilisateurConnecte> aAction,
                                       QWidget *aParent = nullptr);

    void RafraichirAffichage() override;

    TBandeauTitre *Titre() const { return FTitre; }
    TFrameUtilisateurConnecte *Frame() const { return FFrame; }

protected:
    void showEvent(QShowEvent *aEvenement) override;

private:
    TBandeauTitre *FTitre;
    TFrameUtilisateurConnecte *FFrame;
};
