#pragma once
// The relay's main window: whether the relay is in service and the command that changes it,
// the three panel buttons whose panels it shows inside itself (connected users, connection
// parameters, security parameters), the base the relay serves, the service commands of the
// Fichier menu, the administrator lock's button, and the idle work that drives the
// connection sequence. Every command first asks the administrator authentication for access
// (granted while none exists); while the lock is closed the panels are hidden behind the
// picture. It takes the headless main window's place when a display exists.
#include "platform/Ressources.h"
#include "relay/I_FenetresRelais.h"
#include "relay/I_InfosServeurDonnee.h"
#include "session/I_ActivationServeur.h"
#include "session/I_BlackListageServeur.h"
#include "session/I_ClientsServeur.h"
#include "session/I_EvenementsServeur.h"
#include "ui/OperationsService.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class IAdministrationAuthentification;
class IAdministrationGestionPublication;
class IDialogueVerificationMDP;
class IPersonnalisationRelais;
class IVerrouillageAdministrationAuthentification;
class QAction;
class QLabel;
class QMenu;
class QWidget;
class TBandeauTitre;
class TBoutonImage;
class TBoutonSkin;
class TMenuDelaisVerrou;
class TMulticastEventsManager;
class TPanelArrondi;
class TPanelSkin;

struct TContexteEcranPrincipal {
    // The relay's server session (not owned; outlives the window): started and stopped here,
    // its clients counted and listed, its events followed, its black-listing lifted.
    TFacettes<IActivationServeur, IClientsServeur, IEvenementsServeur, IBlackListageServeur>
        Serveur;
    std::shared_ptr<IAdministrationGestionPublication> Publication;
    std::shared_ptr<IPersonnalisationRelais> Sequence;
    // Where the base-name changes are raised (none: the name stays empty).
    TMulticastEventsManager *Evenements = nullptr;
    TOperationsService Service = TOperationsService::DeLApplication();
    // The administrator authentication (none: AccesAutorise decides). When it provides the
    // lock, the window shows the lock button and the lock asks the password through Dialogue
    // (none: the window's own password dialog).
    std::shared_ptr<IAdministrationAuthentification> Authentification;
    std::shared_ptr<IDialogueVerificationMDP> Dialogue;
    // The administrator's access at this moment, without an authentication.
    std::function<bool()> AccesAutorise = [] { return true; };
    // Ends the program once the window is closed.
    std::function<void()> TerminerApplication;

    // The services the application published, its events manager and its end.
    static TContexteEcranPrincipal DeLApplication(TMulticastEventsManager *aEvenements);
};

class TEcranPrincipalRelais : public QMainWindow, public IFenetreRelais
{
    Q_OBJECT

public:
    enum TypePanneau { PanneauUtilisateurs, PanneauConnexion, PanneauSecurite };

    explicit TEcranPrincipalRelais(TContexteEcranPrincipal aContexte, QWidget *aParent = nullptr);
    ~TEcranPrincipalRelais() override;

    // ---- IFenetreRelais ----
    void Afficher() override { show(); }
    void Masquer() override { hide(); }
    void Activer(bool aActive) override { setEnabled(aActive); }
    bool Visible() const override { return isVisible(); }

    // The title of the band (the window's own by default); kept across changes of language.
    void DefinirTitreRelais(const TRessourceTexte &aTitre);
    // One step of the connection sequence (the application's idle work); a step that acted
    // sets aDone false.
    void Idle(QObject *aSender, bool &aDone);

    // ---- Commands (menu items and buttons call these) ----
    void BtnActivationClick();
    void BtnAccesClientClick() { OuvrirPanneauDemande(PanneauUtilisateurs); }
    void BtnParametresConnexionClick() { OuvrirPanneauDemande(PanneauConnexion); }
    void BtnParametresSecuriteClick() { OuvrirPanneauDemande(PanneauSecurite); }
    void CmdEnregistrerLeServiceClick();
    void CmdDesEnregistrerLeServiceClick();
    void AproposClick();
    // Locks the interface, or when it is locked asks the password and shows the panel again.
    void BtnVerrouClick();

    // ---- What the window shows (tests, screenshots) ----
    QLabel *LabelEtat() const { return FLabelEtat; }
    QLabel *LabelNomBase() const { return FLabelNomBase; }
    QLabel *LabelTitreRelais() const;
    TBoutonSkin *BtnActivation() const { return FBtnActivation; }
    QAction *CmdActiverServeur() const { return FCmdActiverServeur; }
    QAction *CmdEnregistrerLeService() const { return FCmdEnregistrerLeService; }
    QAction *CmdDesEnregistrerLeService() const { return FCmdDesEnregistrerLeService; }
    TBoutonImage *Bouton(TypePanneau aPanneau) const;
    TBoutonImage *BtnVerrou() const { return FBtnVerrou; }
    // The lock button's delay menu (nullptr without a lock).
    TMenuDelaisVerrou *MenuDelais() const { return FMenuDelais; }
    TypePanneau PanneauCourant() const { return FPanneauCourant; }
    // The embedded panel shown (nullptr: none, the picture is shown).
    QWidget *Panneau() const { return FPanneau; }
    bool ImageVisible() const;

protected:
    void showEvent(QShowEvent *aEvenement) override;
    void hideEvent(QHideEvent *aEvenement) override;
    void closeEvent(QCloseEvent *aEvenement) override;

private:
    void FormCreate();
    // Every caption, menu, hint and label again, from the current language.
    void Retraduire();
    void AfficherTitreFenetre();
    void CreerMenus();
    void CreerBandeau();
    QWidget *CreerCorps();
    QWidget *CreerStatut();
    void FormShow();
    void FormHide();
    bool FormCloseQuery();
    void FormClose();

    void AfficherEtat();
    void SurChangementActivation(bool aActif);
    void SurQueryDesactivation(bool &aAutorise);
    void SurInfosServeurDonneeChange(IInfosServeurDonnee *aInfos,
                                     TypeEventInfosServeurDonnee aTypeEvent);
    void OuvrirPanneauDemande(TypePanneau aPanneau);
    // The access check of every command: the authentication's, else the context's.
    bool Autorise();
    void SurChangementVerrouillage(bool aVerrouille);
    void MettreAJourBoutonVerrou();
    // The open panel, or the picture when there is none or the lock is closed.
    void AfficherPanneauOuImage();
    // Watching for inactivity while the relay is in service and the lock open.
    void AppliquerSurveillance();
    // After a command: the current button's panel again, when the lock exists.
    void RouvrirPanneauCourant();
    void OuvrirPanneau(TypePanneau aPanneau);
    void MarquerBoutonCourant(TypePanneau aPanneau);
    void MettreAJourCommandesService();
    bool ServeurActif() const;
    void DesactiverServeur();

    TContexteEcranPrincipal FContexte;
    const TRessourceTexte *FTitreRelais = nullptr;
    QMenu *FMenuFichier = nullptr;
    QMenu *FMenuAide = nullptr;
    QAction *FCmdQuitter = nullptr;
    QAction *FCmdAPropos = nullptr;
    TPanelArrondi *FBordure = nullptr;
    TBandeauTitre *FBandeau = nullptr;
    TPanelSkin *FPanelInfosBase = nullptr;
    QLabel *FLabelTitreBase = nullptr;
    QLabel *FLabelNomBase = nullptr;
    TPanelSkin *FPanelGeneral = nullptr;
    QWidget *FPanelImage = nullptr;
    QWidget *FPanneau = nullptr;
    TPanelSkin *FPanelStatus = nullptr;
    QLabel *FLabelEtat = nullptr;
    TBoutonSkin *FBtnActivation = nullptr;
    TBoutonImage *FBoutons[3] = {};
    TBoutonImage *FBtnVerrou = nullptr;
    std::shared_ptr<IVerrouillageAdministrationAuthentification> FVerrou;
    TMenuDelaisVerrou *FMenuDelais = nullptr;
    QAction *FCmdActiverServeur = nullptr;
    QAction *FCmdEnregistrerLeService = nullptr;
    QAction *FCmdDesEnregistrerLeService = nullptr;
    TypePanneau FPanneauCourant = PanneauUtilisateurs;
};
