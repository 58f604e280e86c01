#pragma once
// The client window: shown while the relay is not connected to the establishment's main
// server. Its tab "Paramètres de connexion" has two views: the servers found on the local
// network and those reached by address ("Dans l'établissement"), and the two
// establishments reached from outside ("Hors établissement"). The operator picks a server
// and the connection sequence connects to it; the window also places desktop shortcuts and
// switches the automatic update. It takes the headless client window's place when a display
// exists.
#include "relay/I_FenetresRelais.h"
#include "shell/Type_Version.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class IGestionClient;
class IInformationsConnexion;
class IPersonnalisationRelais;
class QAction;
class QMenu;
class QLabel;
class TBandeauTitre;
class TBoutonImage;
class TMulticastEventsManager;
class TOvClientRelais;
class TPanelArrondi;
class TPanelSkin;
class TFrameParamConnexionDansEtab;
class TFrameParamConnexionHorsEtab;

struct TContexteEcranClient {
    // Where the client's communication events are raised (the present servers changed).
    TMulticastEventsManager *Evenements = nullptr;
    std::shared_ptr<IPersonnalisationRelais> Sequence;
    std::shared_ptr<IInformationsConnexion> Informations;
    // The program's own version, and how a server's version is written (four numbers).
    TypeVersion VersionProgramme;
    std::function<QString(const TypeVersion &)> FormaterVersion;
    // The automatic update (its item is hidden while MiseAJourPossible is unset or false).
    std::function<bool()> MiseAJourPossible;
    std::function<bool()> MiseAJourActive;
    std::function<void(bool aActive)> ActiverMiseAJour;
    // The executable that a desktop shortcut starts, and the desktop folder (empty: the
    // user's own).
    QString Programme;
    QString DossierBureau;
    std::function<void()> AfficherAPropos;
    // Ends the program once the window is closed.
    std::function<void()> TerminerApplication;

    // The services the application published, its events manager and its end.
    static TContexteEcranClient DeLApplication(TMulticastEventsManager *aEvenements);
};

class TEcranClient : public QMainWindow, public IFenetreRelais
{
    Q_OBJECT

public:
    enum TypeVue { VueDansEtab, VueHorsEtab };

    explicit TEcranClient(TContexteEcranClient aContexte, QWidget *aParent = nullptr);
    ~TEcranClient() override;

    // ---- IFenetreRelais ----
    void Afficher() override;
    void Masquer() override { hide(); }
    void Activer(bool aActive) override { setEnabled(aActive); }
    bool Visible() const override { return isVisible(); }

    // The relay client module (nil: none; nothing touches a transport then).
    void SetGestionClient(std::shared_ptr<IGestionClient> aGestionClient);
    IGestionClient *GestionClient() const { return FGestionClient.get(); }
    TOvClientRelais *Client() const;
    const TContexteEcranClient &Contexte() const { return FContexte; }
    // True when the presence search was applied last, false when listening was.
    bool RechercheAppliquee() const { return FRechercheAppliquee; }

    // The client's search and listening set-ups, and the state display.
    void AppliquerModeRecherche();
    void AppliquerModeEcoute();
    void AfficherEtatClient();

    // Asks for a view: the frame is replaced once the request's event comes back.
    void ActiverVue(TypeVue aVue);
    TypeVue Vue() const { return FVue; }
    QWidget *VueCourante() const { return FVueCourante; }
    TFrameParamConnexionDansEtab *FrameDansEtab() const;
    TFrameParamConnexionHorsEtab *FrameHorsEtab() const;
    TBoutonImage *BoutonVue(TypeVue aVue) const;
    QLabel *LabelTitre() const;

    // ---- Menu ----
    QAction *CmdConnexion() const { return FCmdConnexion; }
    QAction *CmdActivationMiseAJour() const { return FCmdActivationMiseAJour; }
    QAction *CmdActiverClient() const { return FCmdActiverClient; }
    QAction *CmdModifierParametres() const { return FCmdModifierParametres; }
    QAction *CmdQuitter() const { return FCmdQuitter; }
    QAction *CmdApropos() const { return FCmdApropos; }
    void CmdConnexionClick();
    void CmdActivationMiseAJourClick();
    void AproposClick();

protected:
    void showEvent(QShowEvent *aEvenement) override;
    void hideEvent(QHideEvent *aEvenement) override;
    void closeEvent(QCloseEvent *aEvenement) override;

private:
    // Every caption, menu and hint again, from the current language.
    void Retraduire();
    void AfficherTitreFenetre();
    void FormCreate();
    void CreerMenus();
    void FormShow();
    void DefinirMenuMiseAJour();
    void AfficherVue(TypeVue aVue);
    void DesactiverUdp();

    TContexteEcranClient FContexte;
    std::shared_ptr<IGestionClient> FGestionClient;
    bool FRechercheAppliquee = true;
    TypeVue FVue = VueDansEtab;
    QWidget *FVueCourante = nullptr;
    TBandeauTitre *FBandeau = nullptr;
    TBoutonImage *FBoutonsVues[2] = {};
    TPanelSkin *FPanelOnglet = nullptr;
    QLabel *FLabelOnglet = nullptr;
    TPanelArrondi *FSkinPanelArrondi = nullptr;
    QMenu *FMenuConnexion = nullptr;
    QMenu *FMenuAide = nullptr;
    QAction *FCmdConnexion = nullptr;
    QAction *FCmdActivationMiseAJour = nullptr;
    QAction *FCmdActiverClient = nullptr;
    QAction *FCmdModifierParametres = nullptr;
    QAction *FCmdQuitter = nullptr;
    QAction *FCmdApropos = nullptr;
};
