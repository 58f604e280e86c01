/*
 * Builds a page from a title band of fixed height and the connected-users list below it. The first
 * constructor only wraps the session in an action and delegates to the second, which does all the
 * assembly. Explicit requests and show events both refill the list at once, without going through
 * the list frame's deferred refill.
 */
#include "ui/FrameUtilisateursConnectesServeur.h"

#include "platform/Retraduction.h"
#include "ui/ActionUtilisateursConnectesServeur.h"
#include "ui/CellulesUtilisateurConnecte.h"
#include "ui/Const_Fenetres.h"
#include "ui/FrameUtilisateurConnecte.h"
#include "ui/skin/BandeauTitre.h"
#include "ui/skin/ListeSkin.h"

#include <QVBoxLayout>

namespace
{
constexpr int HAUTEUR_TITRE = 28;
constexpr int ECART_TITRE_LISTE = 6;
constexpr int LARGEUR_MINIMALE_PREMIERE_COLONNE = 100;
} // namespace

TFrameUtilisateursConnectesServeur::TFrameUtilisateursConnectesServeur(
    TServeurUtilisateursConnectes aServeur, QWidget *aParent)
    : TFrameUtilisateursConnectesServeur(
          std::make_shared<TActionUtilisateursConnectesServeur>(aServeur, false), aParent)
{
}

TFrameUtilisateursConnectesServeur::TFrameUtilisateursConnectesServeur(
    std::shared_ptr<IActionAffichageUtilisateurConnecte> aAction, QWidget *aParent)
    : QWidget(aParent), FTitre(new TBandeauTitre(this)),
      FFrame(new TFrameUtilisateurConnecte(std::move(aAction), this))
{
    // The resource is read inside the callback, so each language change fetches the new text; a
    // string captured once would keep the old language.
    platform::SurChangementDeLangue(
        this, [this] { FTitre->DefinirTitre(platform::Texte(ressources::UC_TitreListe)); });
    FTitre->DefinirTaillePolice(10);
    FTitre->setFixedHeight(HAUTEUR_TITRE);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(ECART_TITRE_LISTE);
    disposition->addWidget(FTitre);
    // The stretch factor gives the list all the height left under the 28-pixel band and the
    // 6-pixel gap.
    disposition->addWidget(FFrame, 1);
    // The machine column takes the width the others leave, and never less than 100 pixels.
    FFrame->Liste()->DefinirColonneExtensible(CUC_Poste, LARGEUR_MINIMALE_PREMIERE_COLONNE);
}

void TFrameUtilisateursConnectesServeur::RafraichirAffichage()
{
    FFrame->RafraichirMaintenant();
}

void TFrameUtilisateursConnectesServeur::showEvent(QShowEvent *aEvenement)
{
    QWidget::showEvent(aEvenement);
    FFrame->RafraichirMaintenant();
}
