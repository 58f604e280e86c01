/*
 * Shows the recent connections and the recent saturations in two lists that share one FAffichage.
 * The owner sets a level for the labels, then hands a display text to Remplir, which loads it into
 * FAffichage before both models rebuild. The panel does not fetch that text itself: a refresh
 * calls SurDemandeRafraichissement, and the owner answers by calling Remplir. Lifting the
 * suspensions clears the session's black list, then takes the same refresh path.
 */
#include "ui/FichePanneauControleSecuriteClientServeur.h"

#include "platform/Ressources.h"
#include "platform/Retraduction.h"
#include "ui/Const_FenetresSecurite.h"
#include "ui/ModeleConnexionsSecurite.h"
#include "ui/skin/BoutonSkin.h"
#include "ui/skin/EnTeteDouble.h"
#include "ui/skin/ListeSkin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{
QLabel *LabelGras(const QString &aTexte, QWidget *aParent)
{
    auto *label = new QLabel(aTexte, aParent);
    QFont police = label->font();
    police.setBold(true);
    label->setFont(police);
    return label;
}

// Texts recalling the level: the recall label, and the period the last connections cover.
struct TTextesNiveau {
    const TRessourceTexte &Rappel;
    const TRessourceTexte &Dernieres;
};
// Indexed by level minus one, so the order of the rows matters; levels 2 and 3 share one period
// text. The rows refer to resources and not to translated strings, so the text is looked up again
// at each use.
const TTextesNiveau TEXTES_NIVEAUX[] = {
    {ressources::PC_Rappel1, ressources::PC_Dernieres60},
    {ressources::PC_Rappel2, ressources::PC_Dernieres30},
    {ressources::PC_Rappel3, ressources::PC_Dernieres30},
    {ressources::PC_Rappel4, ressources::PC_Dernieres10},
};
} // namespace

TFichePanneauControleSecuriteClientServeur::TFichePanneauControleSecuriteClientServeur(
    IBlackListageServeur *aServeur, QWidget *aParent)
    : QWidget(aParent), FServeur(aServeur),
      FModeleConnexions(new TModeleConnexionsSecurite(FAffichage, this)),
      FModeleSaturations(new TModeleSaturationsSecurite(FAffichage, this)),
      FLabelDernieres(LabelGras(QString(), this)), FLabelRappel(new QLabel(this)),
      FBtnRafraichir(new TBoutonSkin(QString(), this)),
      FBtnDebloquer(new TBoutonSkin(QString(), this)), FListeConnexions(new TListeSkin(this)),
      FListeSaturations(new TListeSkin(this))
{
    FListeConnexions->setModel(FModeleConnexions);
    FListeConnexions->DefinirLargeurs({94, 240, 54, 68});
    FListeConnexions->EnTete()->setSectionsClickable(true);
    // The clicked column number is used directly as the sort criterion, so the columns must stay
    // in the order of TypeTriConnexions.
    connect(FListeConnexions->EnTete(), &QHeaderView::sectionClicked, this,
            [this](int aColonne) { DefinirTri(TypeTriConnexions(aColonne)); });
    FListeSaturations->setModel(FModeleSaturations);
    // The time column is wider than its 55 pixels of old: this font needs 70 for "hh:mm:ss".
    FListeSaturations->DefinirLargeurs({220, 70});

    auto *haut = new QHBoxLayout;
    haut->addWidget(FLabelDernieres);
    haut->addStretch();
    haut->addWidget(FBtnRafraichir);
    auto *bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(FBtnDebloquer);

    auto *disposition = new QVBoxLayout(this);
    disposition->addLayout(haut);
    FLabelConnectees = new QLabel(this);
    disposition->addWidget(FLabelConnectees);
    disposition->addWidget(FListeConnexions, 3);
    disposition->addLayout(bas);
    disposition->addSpacing(8);
    disposition->addWidget(FLabelRappel);
    FLabelSaturations = LabelGras(QString(), this);
    disposition->addWidget(FLabelSaturations);
    disposition->addWidget(FListeSaturations, 1);

    connect(FBtnRafraichir, &QPushButton::clicked, this, [this] { Rafraichir(); });
    connect(FBtnDebloquer, &QPushButton::clicked, this, [this] { DebloquerIPSuspendues(); });
    // Registered after the last labels are created, since Retraduire writes to them.
    platform::SurChangementDeLangue(this, [this] { Retraduire(); });
}

void TFichePanneauControleSecuriteClientServeur::Retraduire()
{
    FBtnRafraichir->setText(platform::Texte(ressources::PC_Rafraichir));
    FBtnDebloquer->setText(platform::Texte(ressources::PC_Debloquer));
    FLabelConnectees->setText(platform::Texte(ressources::PC_AdressesConnectees));
    FLabelSaturations->setText(platform::Texte(ressources::PC_DernieresSaturations));
    // The level labels are rewritten from the last accepted level, which is 3 until one is set.
    DefinirNiveauSecurite(FNiveau);
}

void TFichePanneauControleSecuriteClientServeur::DefinirNiveauSecurite(qint32 aNiveau)
{
    // A level outside 1 to 4 is ignored and the labels keep the previous one. Level 4 reads row 3,
    // hence PC_Rappel4 and PC_Dernieres10.
    if (aNiveau < 1 || aNiveau > 4)
        return;
    FNiveau = aNiveau;
    const TTextesNiveau &textes = TEXTES_NIVEAUX[aNiveau - 1];
    FLabelRappel->setText(platform::Texte(textes.Rappel));
    FLabelDernieres->setText(platform::Texte(textes.Dernieres));
}

void TFichePanneauControleSecuriteClientServeur::Remplir(const QString &aChainePourAffichage)
{
    // FAffichage must be filled first: Reconstruire receives no data and rebuilds from what it
    // holds.
    FAffichage.Remplir(aChainePourAffichage);
    FModeleConnexions->Reconstruire();
    FModeleSaturations->Reconstruire();
}

void TFichePanneauControleSecuriteClientServeur::DefinirTri(TypeTriConnexions aTri)
{
    // A column without a matching criterion leaves the sort unchanged.
    if (aTri < TriHeure || aTri > TriSuspensions)
        return;
    FModeleConnexions->DefinirTri(aTri);
}

void TFichePanneauControleSecuriteClientServeur::Rafraichir()
{
    FListeConnexions->hide();
    FListeSaturations->hide();
    if (SurDemandeRafraichissement)
        SurDemandeRafraichissement();
    FListeConnexions->show();
    FListeSaturations->show();
}

void TFichePanneauControleSecuriteClientServeur::DebloquerIPSuspendues()
{
    if (!FServeur)
        return;
    // The black list is cleared before the refresh, so that the refill asks for its text after the
    // suspensions are lifted.
    FServeur->EffacerBlackListe();
    Rafraichir();
}
