#pragma once
// The connections panel of the security settings page: the recent addresses and machines
// with their suspensions, the recent saturations of the UDP port, a refresh button and the
// button that lifts every suspension (it works whether the relay is active or not).
#include "security/AffichageConnexions.h"
#include "session/I_BlackListageServeur.h"
#include "ui/I_AffichageTemporaire.h"

#include <QWidget>
#include <functional>

class QLabel;
class TBoutonSkin;
class TListeSkin;
class TModeleConnexionsSecurite;
class TModeleSaturationsSecurite;

class TFichePanneauControleSecuriteClientServeur : public QWidget, public IAffichageTemporaire
{
    Q_OBJECT

public:
    // The session is not owned (nullptr: the unlock button does nothing).
    explicit TFichePanneauControleSecuriteClientServeur(IBlackListageServeur *aServeur,
                                                        QWidget *aParent = nullptr);

    // The level the labels recall (set before each fill).
    void DefinirNiveauSecurite(qint32 aNiveau);
    // Fills both lists from the display text of the security parameters.
    void Remplir(const QString &aChainePourAffichage);
    // The page fills the panel again.
    std::function<void()> SurDemandeRafraichissement;

    void Rafraichir();
    void DebloquerIPSuspendues();
    void DefinirTri(TypeTriConnexions aTri);

    void RafraichirAffichage() override {}

    const TAffichageConnexions &Affichage() const { return FAffichage; }
    TListeSkin *ListeConnexions() const { return FListeConnexions; }
    TListeSkin *ListeSaturations() const { return FListeSaturations; }
    TModeleConnexionsSecurite *ModeleConnexions() const { return FModeleConnexions; }
    QLabel *LabelDernieresConnexions() const { return FLabelDernieres; }
    QLabel *LabelRappel() const { return FLabelRappel; }
    TBoutonSkin *BtnRafraichir() const { return FBtnRafraichir; }
    TBoutonSkin *BtnDebloquer() const { return FBtnDebloquer; }

private:
    // Every button and label again, from the current language.
    void Retraduire();
    IBlackListageServeur *FServeur;
    TAffichageConnexions FAffichage;
    TModeleConnexionsSecurite *FModeleConnexions;
    TModeleSaturationsSecurite *FModeleSaturations;
    QLabel *FLabelDernieres;
    QLabel *FLabelRappel;
    QLabel *FLabelConnectees = nullptr;
    QLabel *FLabelSaturations = nullptr;
    qint32 FNiveau = 3;
    TBoutonSkin *FBtnRafraichir;
    TBoutonSkin *FBtnDebloquer;
    TListeSkin *FListeConnexions;
    TListeSkin *FListeSaturations;
};
