#pragma once
// The security settings page of the main window. First tab: the address lists (privileged,
// per application, controlled by interdiction or by authorisation) and, below, the security
// level. Second tab: the connections panel. Every change is applied at once through the
// security parameters published by the relay; while the relay is active the settings are
// shown but cannot be changed.
#include "security/SaisieParametresSecurite.h"
#include "session/I_ActivationServeur.h"
#include "session/I_BlackListageServeur.h"
#include "ui/I_AffichageTemporaire.h"

#include <QWidget>

class IAdminParametresSecuriteClientServeur;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSlider;
class QTabWidget;
class TBandeauTitre;
class TBoutonSkin;
class TFichePanneauControleSecuriteClientServeur;
class TListeAdressesSecurite;

class TFicheParametreSecuriteClientServeur : public QWidget, public IAffichageTemporaire
{
    Q_OBJECT

public:
    enum Onglet { OngletAdresses, OngletConnexions };

    // The session is not owned. The relay edition has no relay address list.
    // Whether the session is active (settings change only while it is stopped), and its
    // black-listing for the connections panel.
    using TServeurSecurite = TFacettes<IActivationServeur, IBlackListageServeur>;

    explicit TFicheParametreSecuriteClientServeur(TServeurSecurite aServeur, bool aEditionRelais,
                                                  QWidget *aParent = nullptr);
    ~TFicheParametreSecuriteClientServeur() override;

    // Loads the settings again (the main window shows the page again).
    void RafraichirAffichage() override;

    bool EditionRelais() const { return FEditionRelais; }
    QString IdentifiantAide() const;
    const TSaisieParametresSecurite &Saisie() const { return FSaisie; }

    // ---- What the page shows (tests, screenshots) ----
    TBandeauTitre *Bandeau() const { return FBandeau; }
    TBoutonSkin *BtnAide() const { return FBtnAide; }
    QTabWidget *Onglets() const { return FOnglets; }
    QSlider *Curseur() const { return FCurseur; }
    QLabel *Legende(int aNiveau) const { return FLegendes[aNiveau - 1]; }
    QLabel *TitreNiveau() const { return FTitreNiveau; }
    QLabel *LigneNiveau(int aRang) const { return FLignesNiveau[aRang]; }
    QGroupBox *GroupeNiveau() const { return FGroupeNiveau; }
    QGroupBox *GroupeFiltrage() const { return FGroupeFiltrage; }
    QGroupBox *GroupePrivilegiees() const { return FGroupePrivilegiees; }
    QRadioButton *RadioInterdiction() const { return FRadioInterdiction; }
    QRadioButton *RadioAutorisation() const { return FRadioAutorisation; }
    QCheckBox *CaseInterdireServeurHttp() const { return FCaseServeurHttp; }
    QCheckBox *CaseInterdireRelais() const { return FCaseRelais; }
    QLabel *LabelRelais() const { return FLabelRelais; }
    TListeAdressesSecurite *ListePrivilegiee() const { return FListePrivilegiee; }
    TListeAdressesSecurite *ListeServeurHttp() const { return FListeServeurHttp; }
    TListeAdressesSecurite *ListeRelais() const { return FListeRelais; }
    TListeAdressesSecurite *ListeControlee() const { return FListeControlee; }
    TFichePanneauControleSecuriteClientServeur *Panneau() const { return FPanneau; }

private:
    // Every caption, tab, label and level text again, from the current language.
    void Retraduire();
    QWidget *CreerOngletAdresses();
    QGroupBox *CreerGroupeNiveau();
    void Charger();
    void AfficherSaisie();
    void AfficherNiveau(int aNiveau);
    void MettreAJourEtats();
    void Appliquer();
    void SurChangementOnglet(int aOnglet);
    void RemplirPanneau();
    std::shared_ptr<IAdminParametresSecuriteClientServeur> Admin() const;

    IActivationServeur *FServeur;
    bool FEditionRelais;
    TSaisieParametresSecurite FSaisie;
    // Cleared while loading, so that showing the settings applies nothing.
    bool FAppliquerChangements = false;

    TBandeauTitre *FBandeau;
    TBoutonSkin *FBtnAide;
    QTabWidget *FOnglets;
    QGroupBox *FGroupePrivilegiees = nullptr;
    TListeAdressesSecurite *FListePrivilegiee = nullptr;
    QGroupBox *FGroupeFiltrage = nullptr;
    QLabel *FLabelServeurHttp = nullptr;
    TListeAdressesSecurite *FListeServeurHttp = nullptr;
    QCheckBox *FCaseServeurHttp = nullptr;
    QLabel *FLabelRelais = nullptr;
    TListeAdressesSecurite *FListeRelais = nullptr;
    QCheckBox *FCaseRelais = nullptr;
    QGroupBox *FGroupeControlees = nullptr;
    TListeAdressesSecurite *FListeControlee = nullptr;
    QRadioButton *FRadioInterdiction = nullptr;
    QRadioButton *FRadioAutorisation = nullptr;
    QGroupBox *FGroupeNiveau = nullptr;
    QSlider *FCurseur = nullptr;
    QLabel *FLegendes[4] = {};
    QLabel *FTitreNiveau = nullptr;
    QLabel *FLignesNiveau[3] = {};
    TFichePanneauControleSecuriteClientServeur *FPanneau = nullptr;
};
