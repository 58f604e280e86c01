/*
 * Builds the client window around one replaceable frame and ties it to the relay client's
 * transports. FormCreate lays out the menus, band and panel once; each show made by the program
 * then runs FormShow, which compares the TCP ModeConnexion with the set-up applied last and asks
 * for a new frame. ActiverVue marks the button and queues AfficherVue, which deletes the old
 * frame, builds the new one and hands it the client module. FVueCourante is reached through
 * interfaces tested by dynamic_cast, so the window also works with no frame at all. Hiding or
 * destroying the window stops the UDP transport.
 */
#include "ui/EcranClient.h"

#include "platform/Retraduction.h"
#include "relay/I_GestionClient.h"
#include "relay/I_PersonnalisationRelais.h"
#include "relay/OvClientRelais.h"
#include "settings/I_InformationsConnexion.h"
#include "settings/XiServeursIP.h"
#include "shell/ApplicationOrvane.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/I_InformationApplication.h"
#include "transport/CommunicationTcp.h"
#include "transport/CommunicationUdp.h"
#include "ui/Const_EcranClient.h"
#include "ui/FrameParamConnexionDansEtab.h"
#include "ui/FrameParamConnexionHorsEtab.h"
#include "ui/skin/BandeauTitre.h"
#include "ui/skin/BoutonImage.h"
#include "ui/skin/PanelArrondi.h"
#include "ui/skin/PanelSkin.h"
#include "ui/skin/Skin.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace
{

constexpr int LARGEUR_FENETRE = 800;
constexpr int HAUTEUR_FENETRE = 600;
constexpr int HAUTEUR_BANDEAU = 64;
constexpr int HAUTEUR_ONGLET = 26;

// Both tables are indexed by TypeVue, as FBoutonsVues is: VueDansEtab is 0 and VueHorsEtab is 1.
// Their order must follow the enum.
const char *const NOMS_IMAGES_VUES[] = {"AffichageDansLEtablissement",
                                        "AffichageHorsEtablissement"};
// Pointers to the resources, not their texts: the words are looked up again at each Retraduire.
const TRessourceTexte *const TITRES_VUES[] = {&ressources::EC_VueDansEtab,
                                              &ressources::EC_VueHorsEtab};

// Gives null for a null frame as well as for one that does not implement the interface, so callers
// need a single test.
IActualisableClient *Actualisable(QWidget *aVue)
{
    return dynamic_cast<IActualisableClient *>(aVue);
}

} // namespace

// Fills what the application's services can provide. The automatic update functions,
// FormaterVersion and DossierBureau are left unset; while MiseAJourPossible is unset,
// DefinirMenuMiseAJour hides the update item.
TContexteEcranClient TContexteEcranClient::DeLApplication(TMulticastEventsManager *aEvenements)
{
    TContexteEcranClient contexte;
    contexte.Evenements = aEvenements;
    contexte.Sequence = TSingletonDictionnaireExtensions::Obtenir<IPersonnalisationRelais>(
        guids::IPersonnalisationRelais);
    contexte.Informations = TSingletonDictionnaireExtensions::Obtenir<IInformationsConnexion>(
        guids::IInformationsConnexion);
    // When the service is not published, VersionProgramme keeps its default value.
    if (const auto information = TSingletonDictionnaireExtensions::Obtenir<IInformationApplication>(
            guids::IInformationApplication))
        contexte.VersionProgramme = information->Version();
    contexte.Programme = QCoreApplication::applicationFilePath();
    // The lambda holds its own copy of the shared pointer, since the local context it is taken
    // from ends with this function.
    contexte.AfficherAPropos = [sequence = contexte.Sequence] {
        if (sequence)
            sequence->AfficherAPropos();
    };
    contexte.TerminerApplication = [] { TApplicationOrvane::Terminer(); };
    return contexte;
}

// No client module exists yet at this point: Client() returns null until SetGestionClient is
// called.
TEcranClient::TEcranClient(TContexteEcranClient aContexte, QWidget *aParent)
    : QMainWindow(aParent), FContexte(std::move(aContexte))
{
    FormCreate();
}

// Both steps need the members, which are still alive in this body. Left to Qt's deletion of
// children, the frame would go after FContexte and FGestionClient had been destroyed.
TEcranClient::~TEcranClient()
{
    // Explicit, because a hide coming from the base class destructors no longer reaches this
    // class's hideEvent.
    DesactiverUdp();
    // The frame goes first: it unsubscribes and touches the menu.
    delete FVueCourante;
    FVueCourante = nullptr;
}

// ---------------------------------------------------------------- building

void TEcranClient::FormCreate()
{
    setObjectName(QStringLiteral("EcranClient"));
    resize(LARGEUR_FENETRE, HAUTEUR_FENETRE);
    // Must come before the action states set at the end of this method, and before Retraduire can
    // run: both use the actions without testing them.
    CreerMenus();

    auto *fond = new QWidget(this);
    auto *disposition = new QVBoxLayout(fond);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);

    FBandeau = new TBandeauTitre(fond);
    FBandeau->setFixedHeight(HAUTEUR_BANDEAU);
    FBandeau->DefinirTaillePolice(16);
    // The number serves as enum value and as index into the images and the buttons. The lambda
    // captures it by value, so each button keeps its own view after the loop.
    for (int vue = VueDansEtab; vue <= VueHorsEtab; ++vue) {
        auto *bouton = new TBoutonImage(FBandeau);
        bouton->DefinirImage(QLatin1String(NOMS_IMAGES_VUES[vue]));
        connect(bouton, &QAbstractButton::clicked, this, [this, vue] { ActiverVue(TypeVue(vue)); });
        FBoutonsVues[vue] = bouton;
        FBandeau->Disposition()->addWidget(bouton);
    }
    FBandeau->Disposition()->setContentsMargins(14, 0, 4, 0);
    disposition->addWidget(FBandeau);

    // The tab of the group: its caption over the views it holds.
    FPanelOnglet = new TPanelSkin(fond);
    FPanelOnglet->setFixedHeight(HAUTEUR_ONGLET);
    auto *onglet = new QHBoxLayout(FPanelOnglet);
    onglet->setContentsMargins(12, 0, 12, 0);
    FLabelOnglet = new QLabel(FPanelOnglet);
    QFont gras = FLabelOnglet->font();
    gras.setBold(true);
    FLabelOnglet->setFont(gras);
    FLabelOnglet->setStyleSheet(QStringLiteral("color: %1;").arg(skin::Couleurs().Sombre.name()));
    onglet->addWidget(FLabelOnglet);
    onglet->addStretch();
    disposition->addWidget(FPanelOnglet);

    auto *panelContainer = new QWidget(fond);
    panelContainer->setObjectName(QStringLiteral("PanelContainer"));
    auto *container = new QVBoxLayout(panelContainer);
    container->setContentsMargins(8, 8, 8, 8);
    FSkinPanelArrondi = new TPanelArrondi(panelContainer);
    FSkinPanelArrondi->setObjectName(QStringLiteral("SkinPanelArrondi"));
    FSkinPanelArrondi->DefinirCouleurBordure(skin::Couleurs().Bordure);
    FSkinPanelArrondi->DefinirCouleurFond(Qt::white);
    auto *arrondi = new QVBoxLayout(FSkinPanelArrondi);
    arrondi->setContentsMargins(8, 4, 8, 8);
    container->addWidget(FSkinPanelArrondi);
    // The stretch of 1 gives this panel the height that the fixed parts leave: in a window of 600,
    // the band takes 64 and the tab 26, so 510 remain, less the menu bar.
    disposition->addWidget(panelContainer, 1);
    setCentralWidget(fond);

    FCmdConnexion->setVisible(true);
    FCmdConnexion->setEnabled(false);
    FCmdActiverClient->setVisible(false);
    FCmdActiverClient->setEnabled(false);
    FCmdModifierParametres->setVisible(false);
    FCmdModifierParametres->setEnabled(false);
    RecreerServeursIP();
    // Starting on "search applied" means that the first FormShow applies nothing when
    // ModeConnexion is 0, and switches to listening when it is not.
    FRechercheAppliquee = true;
    // Registered once the menus, band, buttons and tab label exist, since Retraduire uses them all
    // without a test.
    platform::SurChangementDeLangue(this, [this] { Retraduire(); });
}

// The update item and the activation item depend on a state as well as on the language, so their
// texts come from the two calls at the end. A hidden window's title is left to FormShow.
void TEcranClient::Retraduire()
{
    FMenuConnexion->setTitle(platform::Texte(ressources::EC_MenuConnexion));
    FCmdConnexion->setText(platform::Texte(ressources::EC_SeConnecter));
    FCmdModifierParametres->setText(platform::Texte(ressources::EC_ModifierParametres));
    FCmdQuitter->setText(platform::Texte(ressources::EC_Quitter));
    FMenuAide->setTitle(platform::Texte(ressources::EC_MenuAide));
    FCmdApropos->setText(platform::Texte(ressources::EC_APropos));
    FBandeau->DefinirTitre(platform::Texte(ressources::EC_TitreRelais));
    for (int vue = VueDansEtab; vue <= VueHorsEtab; ++vue) {
        FBoutonsVues[vue]->setText(platform::Texte(*TITRES_VUES[vue]));
        FBoutonsVues[vue]->setToolTip(platform::Texte(*TITRES_VUES[vue]));
    }
    FLabelOnglet->setText(platform::Texte(ressources::EC_OngletParamConnexion));
    if (isVisible())
        AfficherTitreFenetre();
    DefinirMenuMiseAJour();
    AfficherEtatClient();
}

// The sequence fills titre by reference. Without a sequence, or when it leaves the text empty, the
// application's name is used.
void TEcranClient::AfficherTitreFenetre()
{
    QString titre;
    if (FContexte.Sequence)
        FContexte.Sequence->TitreFenetre(titre);
    setWindowTitle(titre.isEmpty() ? QCoreApplication::applicationName() : titre);
}

// Actions are created without text; Retraduire and the methods it calls write the captions.
void TEcranClient::CreerMenus()
{
    QMenu *connexion = FMenuConnexion = menuBar()->addMenu(QString());
    FCmdConnexion = connexion->addAction(QString());
    connect(FCmdConnexion, &QAction::triggered, this, [this] { CmdConnexionClick(); });
    FCmdActivationMiseAJour = connexion->addAction(QString());
    connect(FCmdActivationMiseAJour, &QAction::triggered, this,
            [this] { CmdActivationMiseAJourClick(); });
    FCmdActiverClient = connexion->addAction(QString());
    FCmdModifierParametres = connexion->addAction(QString());
    connexion->addSeparator();
    FCmdQuitter = connexion->addAction(QString());
    // Quitting goes through close(), so closeEvent can still keep the window when an edit is open.
    connect(FCmdQuitter, &QAction::triggered, this, &QWidget::close);

    QMenu *aide = FMenuAide = menuBar()->addMenu(QString());
    FCmdApropos = aide->addAction(QString());
    connect(FCmdApropos, &QAction::triggered, this, [this] { AproposClick(); });
}

QLabel *TEcranClient::LabelTitre() const
{
    return FBandeau->Titre();
}

TBoutonImage *TEcranClient::BoutonVue(TypeVue aVue) const
{
    return FBoutonsVues[aVue];
}

// Null when the other view is shown or no frame exists. This accessor and FrameHorsEtab test the
// same pointer, so at most one of them answers.
TFrameParamConnexionDansEtab *TEcranClient::FrameDansEtab() const
{
    return qobject_cast<TFrameParamConnexionDansEtab *>(FVueCourante);
}

TFrameParamConnexionHorsEtab *TEcranClient::FrameHorsEtab() const
{
    return qobject_cast<TFrameParamConnexionHorsEtab *>(FVueCourante);
}

// ---------------------------------------------------------------- client

void TEcranClient::SetGestionClient(std::shared_ptr<IGestionClient> aGestionClient)
{
    // Kept for the frames to come, as AfficherVue passes it to each new one, and given at once to
    // the frame already open. No transport is switched here.
    FGestionClient = std::move(aGestionClient);
    if (auto *avec = dynamic_cast<IAvecGestionClient *>(FVueCourante))
        avec->SetGestionClient(FGestionClient);
}

TOvClientRelais *TEcranClient::Client() const
{
    return FGestionClient ? FGestionClient->Client() : nullptr;
}

void TEcranClient::AppliquerModeRecherche()
{
    TOvClientRelais *client = Client();
    if (!client)
        return;
    // FormShow reads this mode to choose the set-up: 0 stands for searching, any other value for
    // listening.
    client->CommunicationTcp()->ModeConnexion = 0;
    // TCP is stopped before UDP starts, so this switch does not run the two together.
    client->Desactiver(MDA_Silencieux, {TCP}, false);
    client->Activer({UDP});
    AfficherEtatClient();
}

void TEcranClient::AppliquerModeEcoute()
{
    TOvClientRelais *client = Client();
    if (!client)
        return;
    client->CommunicationTcp()->ModeConnexion = 1;
    client->Desactiver(MDA_Silencieux, {UDP}, false);
    // Listening on port "0" would wait on a port nobody knows.
    if (client->CommunicationTcp()->PortLocal() != QLatin1String("0"))
        client->Activer({TCP});
    // Also reached when the local port is "0" and TCP was not started: UDP has been stopped all
    // the same, and the display must show it.
    AfficherEtatClient();
}

// The caption names the action, not the state: with UDP active it offers to deactivate. A missing
// client or UDP transport counts as inactive.
void TEcranClient::AfficherEtatClient()
{
    TOvClientRelais *client = Client();
    const bool udp = client && client->CommunicationUdp() && client->CommunicationUdp()->Actif();
    FCmdActiverClient->setText(
        platform::Texte(udp ? ressources::EC_DesactiverClient : ressources::EC_ActiverClient));
    if (IActualisableClient *vue = Actualisable(FVueCourante))
        vue->ActualiserEtat();
}

// Hiding and destruction can both happen with no client, hence the tests. It acts on the transport
// itself, not through the client's Desactiver.
void TEcranClient::DesactiverUdp()
{
    if (TOvClientRelais *client = Client(); client && client->CommunicationUdp())
        client->CommunicationUdp()->Desactiver(MDA_Silencieux, false);
}

// ---------------------------------------------------------------- showing

void TEcranClient::Afficher()
{
    // On a hidden window this leads to showEvent and so to FormShow. On one already visible it
    // just brings the window forward, and the open view stays.
    show();
    raise();
    activateWindow();
}

void TEcranClient::showEvent(QShowEvent *aEvenement)
{
    QMainWindow::showEvent(aEvenement);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. They must not run FormShow, which would go back to the first view.
    if (!aEvenement->spontaneous())
        FormShow();
}

void TEcranClient::FormShow()
{
    AfficherTitreFenetre();
    FBandeau->DefinirTitre(platform::Texte(ressources::EC_TitreRelais));
    DefinirMenuMiseAJour();
    if (TOvClientRelais *client = Client()) {
        // A set-up is applied when the mode no longer matches the flag. Starting from true, mode 1
        // runs AppliquerModeEcoute and clears the flag; a second show in mode 1 applies nothing;
        // mode 0 then runs AppliquerModeRecherche and sets it again.
        if (client->CommunicationTcp()->ModeConnexion != 0) {
            if (FRechercheAppliquee)
                AppliquerModeEcoute();
            FRechercheAppliquee = false;
        } else {
            if (!FRechercheAppliquee)
                AppliquerModeRecherche();
            FRechercheAppliquee = true;
        }
    }
    FLabelOnglet->setText(platform::Texte(ressources::EC_OngletParamConnexion));
    // Each program show opens the first view with a new frame, whichever view was open before.
    ActiverVue(VueDansEtab);
}

void TEcranClient::ActiverVue(TypeVue aVue)
{
    // Ends an edit while its frame still exists. The result is not used: unlike closing, the
    // change of view goes on.
    if (IActualisableClient *vue = Actualisable(FVueCourante))
        vue->TerminerSaisie();
    // The button changes at once, while Vue() and VueCourante() keep the old view until the queued
    // call runs.
    for (int i = VueDansEtab; i <= VueHorsEtab; ++i)
        FBoutonsVues[i]->DefinirCourant(i == aVue);
    // The frame is replaced once the activation has returned (a click may come from it).
    QMetaObject::invokeMethod(
        this, [this, aVue] { AfficherVue(aVue); }, Qt::QueuedConnection);
}

void TEcranClient::AfficherVue(TypeVue aVue)
{
    // Cleared before the next frame is built: its constructor receives this window and must not
    // find a deleted frame through the accessors.
    delete FVueCourante;
    FVueCourante = nullptr;
    FVue = aVue;
    QWidget *vue = nullptr;
    if (aVue == VueDansEtab)
        vue = new TFrameParamConnexionDansEtab(*this, FSkinPanelArrondi);
    else
        vue = new TFrameParamConnexionHorsEtab(*this, FSkinPanelArrondi);
    FVueCourante = vue;
    // The module is handed over before Actualiser, so that the first refresh can already use it.
    if (auto *avec = dynamic_cast<IAvecGestionClient *>(vue))
        avec->SetGestionClient(FGestionClient);
    FSkinPanelArrondi->layout()->addWidget(vue);
    vue->show();
    if (IActualisableClient *actualisable = Actualisable(vue))
        actualisable->Actualiser();
    // Marked again because requests may pile up: if both views are asked for in a row, each queued
    // call puts the mark on the frame it has just built, and the last one wins.
    for (int i = VueDansEtab; i <= VueHorsEtab; ++i)
        FBoutonsVues[i]->DefinirCourant(i == aVue);
}

// ---------------------------------------------------------------- menu

void TEcranClient::DefinirMenuMiseAJour()
{
    // An unset function counts as false, here and for the active state below.
    const bool possible = FContexte.MiseAJourPossible && FContexte.MiseAJourPossible();
    FCmdActivationMiseAJour->setVisible(possible);
    FCmdActivationMiseAJour->setEnabled(possible);
    const bool active = FContexte.MiseAJourActive && FContexte.MiseAJourActive();
    FCmdActivationMiseAJour->setText(platform::Texte(active ? ressources::EC_DesactiverMiseAJour
                                                            : ressources::EC_ActiverMiseAJour));
}

// The state is read at the click and inverted: active leads to ActiverMiseAJour(false). The menu
// then asks for the state again and does not assume that the switch worked.
void TEcranClient::CmdActivationMiseAJourClick()
{
    const bool active = FContexte.MiseAJourActive && FContexte.MiseAJourActive();
    if (FContexte.ActiverMiseAJour)
        FContexte.ActiverMiseAJour(!active);
    DefinirMenuMiseAJour();
    if (IActualisableClient *vue = Actualisable(FVueCourante))
        vue->Actualiser();
}

void TEcranClient::CmdConnexionClick()
{
    // Null in the outside view, where the command therefore does nothing.
    TFrameParamConnexionDansEtab *frame = FrameDansEtab();
    if (frame && frame->SelectionValide())
        frame->SeConnecter();
}

void TEcranClient::AproposClick()
{
    if (FContexte.AfficherAPropos)
        FContexte.AfficherAPropos();
}

// ---------------------------------------------------------------- closing

void TEcranClient::closeEvent(QCloseEvent *aEvenement)
{
    // An open edit is only ended: the window stays.
    if (IActualisableClient *vue = Actualisable(FVueCourante); vue && vue->TerminerSaisie()) {
        aEvenement->ignore();
        return;
    }
    // Once the event is accepted Qt hides the window, and hideEvent then stops UDP.
    aEvenement->accept();
    if (FContexte.TerminerApplication)
        FContexte.TerminerApplication();
}

void TEcranClient::hideEvent(QHideEvent *aEvenement)
{
    QMainWindow::hideEvent(aEvenement);
    // Minimising arrives as a spontaneous hide and leaves UDP running; a hide by the program or by
    // closing stops it.
    if (!aEvenement->spontaneous())
        DesactiverUdp();
}
