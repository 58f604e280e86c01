/*
 * Runs the relay server's main window and keeps it in step with the server, the lock and the
 * publication service held in FContexte. FormCreate builds the widgets, then subscribes to lock,
 * server and database name changes; the destructor takes these subscriptions back. Commands that
 * act on the relay or open a panel pass through Autorise first. One panel at a time lives in
 * FPanneau: OuvrirPanneau replaces it, FPanneauCourant remembers which one to rebuild, and
 * AfficherPanneauOuImage chooses between it and the welcome image. Closing goes through
 * FormCloseQuery, which may refuse, and then FormClose.
 */
#include "ui/EcranPrincipalRelais.h"

#include "platform/Exception.h"
#include "platform/I_BoiteMessage.h"
#include "platform/Retraduction.h"
#include "relay/I_AdministrationGestionPublication.h"
#include "relay/I_PersonnalisationRelais.h"
#include "session/PublisherServeur.h"
#include "shell/ApplicationOrvane.h"
#include "shell/Const_Guids.h"
#include "shell/Const_Service.h"
#include "shell/DictionnaireExtensions.h"
#include "ui/Const_Fenetres.h"
#include "ui/DlgVerificationMDP.h"
#include "ui/FicheParametreSecuriteClientServeur.h"
#include "ui/FicheParametresConnexion.h"
#include "ui/FrameUtilisateursConnectesServeur.h"
#include "ui/I_AffichageTemporaire.h"
#include "ui/MenuDelaisVerrou.h"
#include "ui/TexteArretRelais.h"
#include "ui/skin/BandeauTitre.h"
#include "ui/skin/BoutonImage.h"
#include "ui/skin/BoutonSkin.h"
#include "ui/skin/Images.h"
#include "ui/skin/PanelArrondi.h"
#include "ui/skin/PanelSkin.h"
#include "ui/skin/Skin.h"
#include "users/I_AdministrationAuthentification.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace
{

constexpr int LARGEUR_FENETRE = 800;
constexpr int HAUTEUR_FENETRE = 585;
constexpr int HAUTEUR_BANDEAU = 64;
constexpr int HAUTEUR_INFOS_BASE = 26;
constexpr int HAUTEUR_STATUT = 52;
constexpr int MARGE_BOUTON_DROITE = 4;
constexpr int ECART_AVANT_VERROU = 16;

// Both tables follow the order of TypePanneau: the same index from 0 to 2 picks the image, the
// hint and the button, and is cast to the panel to open. A new panel means extending them,
// FBoutons and the loops up to 3.
const char *const NOMS_IMAGES_BOUTONS[] = {"BandeauRelaisConnectes", "BandeauRelaisConnexion",
                                           "BandeauRelaisSecurite"};
const TRessourceTexte *const AIDES_BOUTONS[] = {&ressources::FE_UtilisateursConnectes,
                                                &ressources::FE_ParametresConnexion,
                                                &ressources::FE_ParametresSecurite};

// Replaces the widget's whole style sheet, so a sheet set earlier is lost. Pure red, for example,
// gives "color: #ff0000;".
void Colorer(QWidget *aWidget, const QColor &aCouleur)
{
    aWidget->setStyleSheet(QStringLiteral("color: %1;").arg(aCouleur.name()));
}

} // namespace

// Collects the services that the application published. Dialogue, Service and AccesAutorise keep
// their defaults here, and a caller that needs others sets them before building the window.
TContexteEcranPrincipal
TContexteEcranPrincipal::DeLApplication(TMulticastEventsManager *aEvenements)
{
    TContexteEcranPrincipal contexte;
    // The server belongs to its module, which outlives the window.
    contexte.Serveur = decltype(contexte.Serveur)::De(
        TSingletonDictionnaireExtensions::GetExtension(guids::IServeur));
    contexte.Publication =
        TSingletonDictionnaireExtensions::Obtenir<IAdministrationGestionPublication>(
            guids::IAdministrationGestionPublication);
    contexte.Sequence = TSingletonDictionnaireExtensions::Obtenir<IPersonnalisationRelais>(
        guids::IPersonnalisationRelais);
    contexte.Authentification =
        TSingletonDictionnaireExtensions::Obtenir<IAdministrationAuthentification>(
            guids::IAdministrationAuthentification);
    contexte.Evenements = aEvenements;
    contexte.TerminerApplication = [] { TApplicationOrvane::Terminer(); };
    return contexte;
}

TEcranPrincipalRelais::TEcranPrincipalRelais(TContexteEcranPrincipal aContexte, QWidget *aParent)
    : QMainWindow(aParent), FContexte(std::move(aContexte))
{
    FormCreate();
}

// The events, the lock and the server can outlive the window, and their subscriptions hold its
// address. Each Remove must name the same object and method as the Add in FormCreate.
TEcranPrincipalRelais::~TEcranPrincipalRelais()
{
    if (FVerrou) {
        if (FContexte.Evenements)
            FContexte.Evenements->Evenement<TNotificationChangementVerrouillageIU>().Remove(
                {this, &TEcranPrincipalRelais::SurChangementVerrouillage});
        FVerrou->Surveiller(false);
        // The default dialogue was made for this window, so the lock must not keep it once the
        // window is gone.
        FVerrou->DefinirDialogue(nullptr);
    }
    if (FContexte.Evenements)
        FContexte.Evenements->Evenement<TInfosServeurDonneeChangeEvent>().Remove(
            {this, &TEcranPrincipalRelais::SurInfosServeurDonneeChange});
    if (TPublisherServeur *publisher =
            FContexte.Serveur ? FContexte.Serveur.Facette<IEvenementsServeur>()->PublisherServeur()
                              : nullptr)
        publisher->Desabonner(this);
}

// ---------------------------------------------------------------- building

void TEcranPrincipalRelais::FormCreate()
{
    setObjectName(QStringLiteral("EcranPrincipalRelais"));
    // Kept as a pointer to the resource, so that Retraduire can read the title again in another
    // language.
    FTitreRelais = &ressources::FE_TitreRelais;
    resize(LARGEUR_FENETRE, HAUTEUR_FENETRE);
    // The lock is the authentication object seen through a second interface. It is null when there
    // is no such object or when it cannot lock. It must be known before CreerBandeau, which builds
    // the lock button's menu from it.
    FVerrou = std::dynamic_pointer_cast<IVerrouillageAdministrationAuthentification>(
        FContexte.Authentification);
    CreerMenus();

    auto *fond = new QWidget(this);
    auto *disposition = new QVBoxLayout(fond);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    // Creates FPanelInfosBase as well as the band, so it has to run before either is added to the
    // layout.
    CreerBandeau();
    disposition->addWidget(FBandeau);
    disposition->addWidget(FPanelInfosBase);
    // The body takes the height left by the fixed parts: 585 - 64 - 26 - 52 = 443 at the starting
    // size, less the menu bar.
    disposition->addWidget(CreerCorps(), 1);
    disposition->addWidget(CreerStatut());
    setCentralWidget(fond);

    if (FVerrou) {
        if (FContexte.Evenements)
            FContexte.Evenements->Evenement<TNotificationChangementVerrouillageIU>().Add(
                {this, &TEcranPrincipalRelais::SurChangementVerrouillage});
        // A dialogue supplied in the context takes precedence; otherwise the password dialog opens
        // over this window.
        FVerrou->DefinirDialogue(FContexte.Dialogue
                                     ? FContexte.Dialogue
                                     : std::make_shared<TDialogueVerificationMDP>(this));
        MettreAJourBoutonVerrou();
    } else {
        FBtnVerrou->hide();
    }
    // The button is marked but no panel is created yet, so the welcome image shows until FormShow
    // finds the server active or a panel is asked for.
    FPanneauCourant = PanneauUtilisateurs;
    MarquerBoutonCourant(FPanneauCourant);
    MettreAJourCommandesService();

    if (TPublisherServeur *publisher =
            FContexte.Serveur ? FContexte.Serveur.Facette<IEvenementsServeur>()->PublisherServeur()
                              : nullptr) {
        // The argument points to the sender's own bool. The handler receives it by reference, so a
        // refusal written there goes back to the server. A null argument is ignored.
        publisher->Abonner(this, NomEvenementServeur(ES_QueryDesactivation),
                           [this](const QString &, void *aArgument) {
                               if (aArgument)
                                   SurQueryDesactivation(*static_cast<bool *>(aArgument));
                           });
        // The argument carries the new state; when it is null, the server is asked instead.
        publisher->Abonner(this, NomEvenementServeur(ES_OnChangementActivationTcp),
                           [this](const QString &, void *aArgument) {
                               SurChangementActivation(aArgument ? *static_cast<bool *>(aArgument)
                                                                 : ServeurActif());
                           });
    }
    if (FContexte.Evenements)
        FContexte.Evenements->Evenement<TInfosServeurDonneeChangeEvent>().Add(
            {this, &TEcranPrincipalRelais::SurInfosServeurDonneeChange});
    // Comes last because Retraduire uses the menus, the band, the buttons and the state label
    // without testing them.
    platform::SurChangementDeLangue(this, [this] { Retraduire(); });
}

void TEcranPrincipalRelais::CreerMenus()
{
    FMenuFichier = menuBar()->addMenu(QString());
    FCmdActiverServeur = FMenuFichier->addAction(QString());
    connect(FCmdActiverServeur, &QAction::triggered, this, [this] { BtnActivationClick(); });
    FMenuFichier->addSeparator();
    FCmdEnregistrerLeService = FMenuFichier->addAction(QString());
    connect(FCmdEnregistrerLeService, &QAction::triggered, this,
            [this] { CmdEnregistrerLeServiceClick(); });
    FCmdDesEnregistrerLeService = FMenuFichier->addAction(QString());
    connect(FCmdDesEnregistrerLeService, &QAction::triggered, this,
            [this] { CmdDesEnregistrerLeServiceClick(); });
    FMenuFichier->addSeparator();
    FCmdQuitter = FMenuFichier->addAction(QString());
    // Goes through closeEvent, so quitting from the menu meets the same authorisation and
    // questions as closing the window.
    connect(FCmdQuitter, &QAction::triggered, this, &QWidget::close);

    FMenuAide = menuBar()->addMenu(QString());
    FCmdAPropos = FMenuAide->addAction(QString());
    connect(FCmdAPropos, &QAction::triggered, this, [this] { AproposClick(); });
}

void TEcranPrincipalRelais::Retraduire()
{
    FMenuFichier->setTitle(platform::Texte(ressources::FE_Fichier));
    FCmdEnregistrerLeService->setText(platform::Texte(ressources::FE_CreerService));
    FCmdDesEnregistrerLeService->setText(platform::Texte(ressources::FE_SupprimerService));
    FCmdQuitter->setText(platform::Texte(ressources::FE_Quitter));
    FMenuAide->setTitle(platform::Texte(ressources::FE_Aide));
    FCmdAPropos->setText(platform::Texte(ressources::FE_APropos));
    FBandeau->DefinirTitre(platform::Texte(*FTitreRelais));
    for (int i = 0; i < 3; ++i) {
        FBoutons[i]->setText(platform::Texte(*AIDES_BOUTONS[i]));
        FBoutons[i]->setToolTip(platform::Texte(*AIDES_BOUTONS[i]));
    }
    // The spaces and the colon are added outside the translated text: a resource "X" is shown as "
    // X : ".
    FLabelTitreBase->setText(QStringLiteral(" ") + platform::Texte(ressources::FE_Base) +
                             QStringLiteral(" : "));
    // The lock button's hint comes from the lock itself, not from the resources used above.
    MettreAJourBoutonVerrou();
    if (isVisible())
        AfficherTitreFenetre();
    // The state's texts (the activation command, its button, the state label).
    AfficherEtat();
}

void TEcranPrincipalRelais::CreerBandeau()
{
    FBandeau = new TBandeauTitre(this);
    FBandeau->setFixedHeight(HAUTEUR_BANDEAU);
    FBandeau->DefinirTaillePolice(16);
    for (int i = 0; i < 3; ++i) {
        auto *bouton = new TBoutonImage(FBandeau);
        bouton->DefinirImage(QLatin1String(NOMS_IMAGES_BOUTONS[i]));
        const auto panneau = TypePanneau(i);
        // Qt emits pressed before clicked, so this runs while the old panel still exists. Marking
        // the button here gives an answer at once; the panel itself waits for clicked and for the
        // authorisation.
        connect(bouton, &QAbstractButton::pressed, this, [this, panneau] {
            // An entry in progress in the open panel ends first.
            if (auto *connexion = dynamic_cast<TFicheParametresConnexion *>(FPanneau))
                connexion->SortieSiEnSaisie();
            MarquerBoutonCourant(panneau);
        });
        connect(bouton, &QAbstractButton::clicked, this,
                [this, panneau] { OuvrirPanneauDemande(panneau); });
        FBoutons[i] = bouton;
        FBandeau->Disposition()->addWidget(bouton);
    }
    // Created even without a lock, so FBtnVerrou can be used without a test; FormCreate hides it
    // in that case.
    FBtnVerrou = new TBoutonImage(FBandeau);
    FBtnVerrou->setObjectName(QStringLiteral("BtnVerrou"));
    if (FVerrou) {
        FBandeau->Disposition()->addSpacing(ECART_AVANT_VERROU);
        connect(FBtnVerrou, &QAbstractButton::clicked, this, [this] { BtnVerrouClick(); });
        // The delays open from the button's context menu.
        FMenuDelais = new TMenuDelaisVerrou(FVerrou, this);
        // With this policy Qt emits customContextMenuRequested for a context menu request.
        FBtnVerrou->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(FBtnVerrou, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &aPosition) {
                    // The position arrives in the button's coordinates, while popup expects screen
                    // coordinates.
                    FMenuDelais->popup(FBtnVerrou->mapToGlobal(aPosition));
                });
    }
    FBandeau->Disposition()->addWidget(FBtnVerrou);
    // The buttons are placed from the band's right edge.
    FBandeau->Disposition()->setContentsMargins(14, 0, MARGE_BOUTON_DROITE, 0);

    FPanelInfosBase = new TPanelSkin(this);
    FPanelInfosBase->setFixedHeight(HAUTEUR_INFOS_BASE);
    auto *infos = new QHBoxLayout(FPanelInfosBase);
    infos->setContentsMargins(8, 0, 8, 0);
    infos->setSpacing(0);
    FLabelTitreBase = new QLabel(FPanelInfosBase);
    FLabelNomBase = new QLabel(FPanelInfosBase);
    QFont gras = FLabelNomBase->font();
    gras.setBold(true);
    FLabelNomBase->setFont(gras);
    Colorer(FLabelTitreBase, skin::Couleurs().Sombre);
    Colorer(FLabelNomBase, skin::Couleurs().Sombre);
    infos->addWidget(FLabelTitreBase);
    infos->addWidget(FLabelNomBase);
    infos->addStretch();
}

// Nests the rounded border, the white general panel and the image. The panels opened later join
// the image in FPanelGeneral's layout, and AfficherPanneauOuImage hides one or the other.
QWidget *TEcranPrincipalRelais::CreerCorps()
{
    auto *principal = new QWidget(this);
    auto *disposition = new QVBoxLayout(principal);
    disposition->setContentsMargins(8, 8, 8, 8);
    FBordure = new TPanelArrondi(principal);
    FBordure->DefinirCouleurBordure(skin::Couleurs().Bordure);
    FBordure->DefinirCouleurFond(Qt::white);
    disposition->addWidget(FBordure);

    auto *dansBordure = new QVBoxLayout(FBordure);
    dansBordure->setContentsMargins(6, 6, 6, 6);
    FPanelGeneral = new TPanelSkin(FBordure);
    FPanelGeneral->DefinirSansBordure(true);
    // The selector limits the white background to TPanelSkin widgets; a bare rule would pass to
    // every widget inside.
    FPanelGeneral->setStyleSheet(QStringLiteral("TPanelSkin { background: #ffffff; }"));
    dansBordure->addWidget(FPanelGeneral);

    auto *general = new QVBoxLayout(FPanelGeneral);
    general->setContentsMargins(0, 0, 0, 0);
    auto *image = new QLabel(FPanelGeneral);
    const QString nomImage = QStringLiteral("AccueilZEBRelais");
    image->setPixmap(skin::Image(nomImage, skin::TailleNaturelle(nomImage)));
    image->setAlignment(Qt::AlignCenter);
    FPanelImage = image;
    general->addWidget(FPanelImage);
    return principal;
}

// The text and enabled state of the activation button are left to AfficherEtat. The button calls
// the same method as the menu command, so both follow one path.
QWidget *TEcranPrincipalRelais::CreerStatut()
{
    FPanelStatus = new TPanelSkin(this);
    FPanelStatus->setFixedHeight(HAUTEUR_STATUT);
    auto *disposition = new QHBoxLayout(FPanelStatus);
    disposition->setContentsMargins(16, 0, 12, 0);
    FLabelEtat = new QLabel(FPanelStatus);
    QFont police = FLabelEtat->font();
    police.setBold(true);
    police.setPointSize(13);
    FLabelEtat->setFont(police);
    FBtnActivation = new TBoutonSkin(QString(), FPanelStatus);
    FBtnActivation->setMinimumWidth(170);
    connect(FBtnActivation, &QPushButton::clicked, this, [this] { BtnActivationClick(); });
    disposition->addWidget(FLabelEtat);
    disposition->addStretch();
    disposition->addWidget(FBtnActivation);
    return FPanelStatus;
}

QLabel *TEcranPrincipalRelais::LabelTitreRelais() const
{
    return FBandeau->Titre();
}

TBoutonImage *TEcranPrincipalRelais::Bouton(TypePanneau aPanneau) const
{
    return FBoutons[aPanneau];
}

// Keeps the address of aTitre, not a copy: the resource must live as long as the window, since
// Retraduire reads it again.
void TEcranPrincipalRelais::DefinirTitreRelais(const TRessourceTexte &aTitre)
{
    FTitreRelais = &aTitre;
    FBandeau->DefinirTitre(platform::Texte(aTitre));
}

bool TEcranPrincipalRelais::ImageVisible() const
{
    // isHidden reports the image's own setting, so the answer is right even while the window
    // itself is not shown, when isVisible would be false.
    return !FPanelImage->isHidden();
}

// No panel shows the image. A panel without a lock, or with the lock open, hides the image. A
// panel with the lock closed is hidden behind the image but not deleted.
void TEcranPrincipalRelais::AfficherPanneauOuImage()
{
    const bool verrouille = FVerrou && FVerrou->Verrouille();
    if (FPanneau)
        FPanneau->setHidden(verrouille);
    FPanelImage->setHidden(FPanneau && !verrouille);
}

void TEcranPrincipalRelais::MettreAJourBoutonVerrou()
{
    if (!FVerrou)
        return;
    const TypeEtatBoutonVerrou etat = FVerrou->EtatBouton();
    FBtnVerrou->DefinirImage(etat.NomImage);
    FBtnVerrou->setToolTip(etat.Aide);
}

// The value passed is ignored: the two calls ask the lock for its current state.
void TEcranPrincipalRelais::SurChangementVerrouillage(bool)
{
    AfficherPanneauOuImage();
    MettreAJourBoutonVerrou();
}

// The lock watches while the server is active and not yet locked. A stopped server or a closed
// lock turns the watch off, so this must run again when the server's state changes.
void TEcranPrincipalRelais::AppliquerSurveillance()
{
    if (FVerrou)
        FVerrou->Surveiller(ServeurActif() && !FVerrou->Verrouille());
}

// ---------------------------------------------------------------- state

bool TEcranPrincipalRelais::ServeurActif() const
{
    // Having no server counts as stopped, which lets callers reach the server's facets after a
    // true answer without another test.
    return FContexte.Serveur && FContexte.Serveur.Facette<IActivationServeur>()->Actif();
}

void TEcranPrincipalRelais::showEvent(QShowEvent *aEvenement)
{
    QMainWindow::showEvent(aEvenement);
    // Restoring a minimised window is a spontaneous event: skipping it leaves the open panel
    // alone, where FormShow could replace it with the users panel.
    if (!aEvenement->spontaneous())
        FormShow();
}

void TEcranPrincipalRelais::hideEvent(QHideEvent *aEvenement)
{
    QMainWindow::hideEvent(aEvenement);
    // Minimising does not stop the watch; a hide by the program does.
    if (!aEvenement->spontaneous())
        FormHide();
}

void TEcranPrincipalRelais::FormHide()
{
    // Nothing to watch while the window is away; showing it again starts watching.
    if (FVerrou)
        FVerrou->Surveiller(false);
}

// An empty title, or no sequence to ask, falls back on the application's name.
void TEcranPrincipalRelais::AfficherTitreFenetre()
{
    QString titre;
    if (FContexte.Sequence)
        FContexte.Sequence->TitreFenetre(titre);
    setWindowTitle(titre.isEmpty() ? QCoreApplication::applicationName() : titre);
}

// With the server active the users panel is built anew, whatever was open before; with the server
// stopped an existing panel is kept. AfficherEtat comes last because it also refreshes the panel
// in place.
void TEcranPrincipalRelais::FormShow()
{
    AfficherTitreFenetre();
    // In service, the users panel opens below.
    AfficherPanneauOuImage();
    AppliquerSurveillance();
    if (ServeurActif()) {
        FPanneauCourant = PanneauUtilisateurs;
        MarquerBoutonCourant(FPanneauCourant);
        OuvrirPanneau(PanneauUtilisateurs);
    }
    AfficherEtat();
}

void TEcranPrincipalRelais::AfficherEtat()
{
    const bool actif = ServeurActif();
    FCmdActiverServeur->setText(
        platform::Texte(actif ? ressources::FE_ArreterRelais : ressources::FE_MettreEnService));
    FLabelEtat->setText(
        platform::Texte(actif ? ressources::FE_RelaisEnService : ressources::FE_RelaisArrete));
    Colorer(FLabelEtat, actif ? skin::Couleurs().Sombre : skin::Couleurs().Clair);
    // The menu command is the model: the button copies its text and enabled state, so this must
    // follow the setText above.
    FBtnActivation->setText(FCmdActiverServeur->text());
    FBtnActivation->setEnabled(FCmdActiverServeur->isEnabled());
    // The connection parameters can only change while the relay is stopped.
    FBoutons[PanneauConnexion]->setVisible(!actif);
    // The cast gives null when no panel is open or when the panel has no such refresh, and nothing
    // happens then.
    if (auto *affichage = dynamic_cast<IAffichageTemporaire *>(FPanneau))
        affichage->RafraichirAffichage();
}

// Opens the users panel without asking for authorisation, as this reports a change already made.
// On a start it also replaces an open connection panel, whose button AfficherEtat then hides. On a
// stop the open panel stays.
void TEcranPrincipalRelais::SurChangementActivation(bool aActif)
{
    if (aActif) {
        FPanneauCourant = PanneauUtilisateurs;
        MarquerBoutonCourant(FPanneauCourant);
        OuvrirPanneau(PanneauUtilisateurs);
    }
    AppliquerSurveillance();
    AfficherEtat();
}

void TEcranPrincipalRelais::SurQueryDesactivation(bool &aAutorise)
{
    // A refusal already written by someone else is kept: this handler can turn a yes into a no,
    // not the reverse.
    if (!aAutorise || !FContexte.Serveur)
        return;
    const QString texte = TexteConfirmationArret(
        CompterConnectes(FContexte.Serveur.Facette<IClientsServeur>()->ClientsConnectes()));
    // An empty text means there is nothing to confirm, so the yes stands and no question appears.
    if (texte.isEmpty())
        return;
    // Any answer other than Oui refuses the deactivation.
    aAutorise = platform::BoiteMessage().Afficher(
                    platform::TypeBoiteMessage::Question, QString(), texte,
                    {platform::BoutonMessage::Oui, platform::BoutonMessage::Non},
                    platform::BoutonMessage::Oui) == platform::BoutonMessage::Oui;
}

void TEcranPrincipalRelais::SurInfosServeurDonneeChange(IInfosServeurDonnee *aInfos,
                                                        TypeEventInfosServeurDonnee aTypeEvent)
{
    // Other kinds of change are ignored, as the name is the one value shown here.
    if (aTypeEvent == ISD_NomBaseChange && aInfos)
        FLabelNomBase->setText(aInfos->NomBase());
}

// ---------------------------------------------------------------- commands

bool TEcranPrincipalRelais::Autorise()
{
    // The authentication object decides whenever there is one; AccesAutorise is asked just in its
    // absence.
    return FContexte.Authentification ? FContexte.Authentification->Authentifier()
                                      : FContexte.AccesAutorise();
}

// With a lock, the panel is rebuilt from FPanneauCourant with fresh contents once a command is
// over. Without one no lock can have hidden it, so it is left as it is, with its state.
void TEcranPrincipalRelais::RouvrirPanneauCourant()
{
    if (FVerrou)
        OuvrirPanneau(FPanneauCourant);
}

void TEcranPrincipalRelais::BtnVerrouClick()
{
    if (!FVerrou)
        return;
    // Locking needs no authorisation. Opening the lock is left to Autorise: no call here sets it
    // to false, and the panel comes back when the answer is yes.
    if (!FVerrou->Verrouille())
        FVerrou->DefinirVerrouille(true);
    else if (Autorise())
        RouvrirPanneauCourant();
}

void TEcranPrincipalRelais::BtnActivationClick()
{
    if (!Autorise() || !FContexte.Publication)
        return;
    // An error from publishing is shown here because an exception must not travel out of a Qt
    // slot.
    try {
        if (ServeurActif())
            FContexte.Publication->Depublier();
        else
            FContexte.Publication->Publier();
    } catch (const Exception &e) {
        platform::AfficherErreur(QString(), e.Message());
    }
    // Also runs after a failure: the texts are taken from the server's real state, not from the
    // change that was asked for.
    AfficherEtat();
    RouvrirPanneauCourant();
}

// The press has already marked the requested button. On a refusal the mark goes back to
// FPanneauCourant, which is changed only after the authorisation. Asking for security from the
// users panel and being refused thus marks users again.
void TEcranPrincipalRelais::OuvrirPanneauDemande(TypePanneau aPanneau)
{
    if (!Autorise()) {
        MarquerBoutonCourant(FPanneauCourant);
        return;
    }
    FPanneauCourant = aPanneau;
    MarquerBoutonCourant(aPanneau);
    OuvrirPanneau(aPanneau);
}

void TEcranPrincipalRelais::OuvrirPanneau(TypePanneau aPanneau)
{
    // The old panel goes before the new one is built, and the pointer is cleared so that a
    // constructor that throws does not leave it on a deleted widget.
    delete FPanneau;
    FPanneau = nullptr;
    if (aPanneau == PanneauUtilisateurs)
        FPanneau = new TFrameUtilisateursConnectesServeur(FContexte.Serveur, FPanelGeneral);
    else if (aPanneau == PanneauConnexion)
        FPanneau = new TFicheParametresConnexion(FContexte.Serveur.Facette<IActivationServeur>(),
                                                 FContexte.Publication, FPanelGeneral);
    else if (aPanneau == PanneauSecurite)
        FPanneau = new TFicheParametreSecuriteClientServeur(FContexte.Serveur, true, FPanelGeneral);
    // A value that matches none of the three panels leaves FPanneau null, and the image shows.
    if (FPanneau)
        FPanelGeneral->layout()->addWidget(FPanneau);
    // Needed even after a plain opening: a panel built while the lock is closed must be hidden at
    // once.
    AfficherPanneauOuImage();
}

void TEcranPrincipalRelais::MarquerBoutonCourant(TypePanneau aPanneau)
{
    for (int i = 0; i < 3; ++i)
        FBoutons[i]->DefinirCourant(i == aPanneau);
}

// A state of 0, also assumed when no Etat function is set, enables creation and disables removal.
// Any other value, 3 for instance, does the reverse.
void TEcranPrincipalRelais::MettreAJourCommandesService()
{
    const quint32 etat = FContexte.Service.Etat ? FContexte.Service.Etat() : 0;
    FCmdEnregistrerLeService->setVisible(true);
    FCmdDesEnregistrerLeService->setVisible(true);
    FCmdEnregistrerLeService->setEnabled(etat == 0);
    FCmdDesEnregistrerLeService->setEnabled(etat != 0);
}

void TEcranPrincipalRelais::CmdEnregistrerLeServiceClick()
{
    if (!Autorise())
        return;
    if (FContexte.Service.Installer)
        FContexte.Service.Installer();
    // The state is asked for again after the operation, so the two commands follow what really
    // happened.
    MettreAJourCommandesService();
    RouvrirPanneauCourant();
}

void TEcranPrincipalRelais::CmdDesEnregistrerLeServiceClick()
{
    if (!Autorise())
        return;
    const TOperationsService &service = FContexte.Service;
    // When EstLance answers true, the command ends with a message and Desinstaller is not called.
    if (service.EstLance && service.EstLance()) {
        platform::AfficherInformation(
            QString(), platform::Texte(ressources::FE_CommandeHorsService)
                           .arg(service.NomApplication ? service.NomApplication() : QString()));
        return;
    }
    if (service.Desinstaller)
        service.Desinstaller();
    // Read after the removal, so the message tells its outcome. The value is an index into
    // EtatService: one at or past the table's size gives no message.
    const quint32 etat = service.Etat ? service.Etat() : 0;
    if (etat < std::size(ressources::EtatService))
        platform::AfficherInformation(
            QString(), platform::Texte(ressources::EtatService[etat])
                           .arg(service.TitreService ? service.TitreService() : QString()));
    MettreAJourCommandesService();
    RouvrirPanneauCourant();
}

void TEcranPrincipalRelais::AproposClick()
{
    if (FContexte.Sequence)
        FContexte.Sequence->AfficherAPropos();
}

// The sequence may change aDone through the reference; without a sequence it keeps the caller's
// value.
void TEcranPrincipalRelais::Idle(QObject *aSender, bool &aDone)
{
    if (FContexte.Sequence)
        FContexte.Sequence->Avancer(aSender, aDone);
}

// ---------------------------------------------------------------- closing

void TEcranPrincipalRelais::DesactiverServeur()
{
    // Not forced: the deactivation query asks the administrator when someone is connected.
    if (ServeurActif())
        FContexte.Serveur.Facette<IActivationServeur>()->Arreter(MDA_DeconnexionParAdministrateur);
}

// Returns true when the window may close. A server already stopped needs the authorisation alone;
// an active one must also have stopped by the end.
bool TEcranPrincipalRelais::FormCloseQuery()
{
    if (!Autorise())
        return false;
    // With somebody connected the deactivation asks its own question; asking here too
    // would ask twice. A relay in service that serves nobody is confirmed here.
    if (ServeurActif()) {
        const TypeComptesConnectes comptes =
            CompterConnectes(FContexte.Serveur.Facette<IClientsServeur>()->ClientsConnectes());
        // With 0 users and 0 web servers the question is asked here. With 2 users the first test
        // fails, the box is skipped, and the deactivation started below asks instead.
        if (comptes.Utilisateurs == 0 && comptes.ServeursWeb == 0 &&
            platform::BoiteMessage().Afficher(
                platform::TypeBoiteMessage::Question, QString(),
                platform::Texte(ressources::FE_QuitterRelais),
                {platform::BoutonMessage::Oui, platform::BoutonMessage::Non},
                platform::BoutonMessage::Oui) != platform::BoutonMessage::Oui) {
            // The window stays, so the panel is rebuilt after the authorisation, here and at the
            // end of the method.
            RouvrirPanneauCourant();
            return false;
        }
    }
    DesactiverServeur();
    // DesactiverServeur returns nothing, and the stop may have been refused: the server's own
    // state tells whether closing can go on.
    if (!ServeurActif())
        return true;
    RouvrirPanneauCourant();
    return false;
}

void TEcranPrincipalRelais::FormClose()
{
    // DesactiverServeur does nothing once the server has stopped, so calling it both before and
    // after the panel's deletion does not stop the server twice.
    if (FContexte.Service.EstLance && FContexte.Service.EstLance())
        DesactiverServeur();
    // The panel goes before the application is ended. Clearing the pointer lets a later state
    // refresh skip it.
    delete FPanneau;
    FPanneau = nullptr;
    DesactiverServeur();
    if (FContexte.TerminerApplication)
        FContexte.TerminerApplication();
}

void TEcranPrincipalRelais::closeEvent(QCloseEvent *aEvenement)
{
    // FormCloseQuery must come first: it can still keep the window, whereas FormClose deletes the
    // panel and ends the application.
    if (!FormCloseQuery()) {
        aEvenement->ignore();
        return;
    }
    FormClose();
    aEvenement->accept();
}
