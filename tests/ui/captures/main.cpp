// zebcaptures: draws each window of the relay in a known state, off-screen, and writes one
// PNG per window into the folder given (build/screenshots by default), so that anyone can
// look at them without a display.
#include "Const_Application.h"
#include "InformationApplicationZeb.h"
#include "ListeFigee.h"
#include "RelaisEnMemoire.h"
#include "relay/Const_Relais.h"
#include "relay/Const_RelaisClient.h"
#include "relay/InfosServeurDonnee.h"
#include "relay/ModuleClientRelais.h"
#include "relay/OvClientRelais.h"
#include "relay/PersonnalisationRelais.h"
#include "security/BlackListageClientServeur.h"
#include "security/LimitationDemandeDePresence.h"
#include "security/ParametreSecuriteClientServeur.h"
#include "security/TexteParametresSecurite.h"
#include "settings/ImplInformationsConnexion.h"
#include "settings/XiServeursIP.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/MulticastEvent.h"
#include "translation/ChangementDeLangue.h"
#include "transport/CommunicationUdpClient.h"
#include "transport/CommunicationUdpServeur.h"
#include "ui/BoiteAPropos.h"
#include "ui/DlgVerificationMDP.h"
#include "ui/EcranClient.h"
#include "ui/EcranPrincipalRelais.h"
#include "ui/FicheParametreSecuriteClientServeur.h"
#include "ui/FicheParametresConnexion.h"
#include "ui/FrameParamConnexionDansEtab.h"
#include "ui/FrameUtilisateursConnectesServeur.h"
#include "ui/InterfaceGraphique.h"
#include "ui/MenuDelaisVerrou.h"
#include "ui/ModeleServeursPresents.h"
#include "ui/TexteArretRelais.h"
#include "ui/skin/DialogueMessage.h"
#include "ui/skin/FenetrePatience.h"
#include "ui/skin/ListeSkin.h"
#include "ui/skin/Skin.h"
#include "users/VerrouillageAdmin.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>
#include <cstdio>

// Declared outside the unnamed namespace below: inside it, the name would mean another function,
// local to this file, and the link would fail.
void RecenserClassesSerialisation();

namespace
{

// Dossier is set by main before the first picture. Echecs adds up the pictures that could not be
// made and decides the exit code, so one failure does not prevent the following pictures.
QString Dossier;
int Echecs = 0;

// The widget must already be shown. The picture is grabbed from the widget itself, not from the
// screen, which is why this also works without a display.
void Enregistrer(QWidget &aFenetre, const QString &aNom)
{
    // Showing and laying out a window posts further events, which may post others in turn. Several
    // passes let them settle before the grab; with none, the picture could show an unfinished
    // layout.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QString chemin = QDir(Dossier).filePath(aNom + QStringLiteral(".png"));
    if (aFenetre.grab().save(chemin)) {
        std::printf("%s\n", qUtf8Printable(chemin));
    } else {
        std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(chemin));
        ++Echecs;
    }
}

// The main window as a desktop shows it: with the administrator lock.
TContexteEcranPrincipal Contexte(TRelaisEnMemoire &aRelais, TMulticastEventsManager &aEvenements,
                                 std::shared_ptr<TAuthentificationZEB> aVerrou = nullptr)
{
    TContexteEcranPrincipal contexte;
    contexte.Authentification = std::move(aVerrou);
    contexte.Serveur = &aRelais.Serveur();
    contexte.Publication = aRelais.Admin();
    contexte.Evenements = &aEvenements;
    // Fixed answers stand for the state of the service, so the window asks nothing of the machine
    // it runs on.
    contexte.Service.Etat = [] { return quint32(0); };
    contexte.Service.EstLance = [] { return false; };
    return contexte;
}

// A single window is led through its states in order: stopped, parameters panel, in service,
// locked, password dialog. Each picture depends on what the earlier steps left behind, so moving a
// block changes the ones after it.
void EcransPrincipaux()
{
    TRelaisEnMemoire relais;
    TMulticastEventsManager evenements;
    auto verrou = std::make_shared<TAuthentificationZEB>(&evenements, nullptr, true);
    TEcranPrincipalRelais ecran(Contexte(relais, evenements, verrou));
    ecran.DefinirTitreRelais(ressources::RelaisZEB);
    ecran.show();
    Enregistrer(ecran, QStringLiteral("ecran-principal-arrete"));

    // The connection parameters panel, opened while the relay is stopped.
    relais.Admin()->DefinirPortTcpServeur(QStringLiteral("49600"));
    relais.Admin()->DefinirPortUdpServeur(QStringLiteral("55300"));
    ecran.BtnParametresConnexionClick();
    // The addresses are fixed values handed to the panel. If the current panel is of another type,
    // the cast gives null, this step is skipped and the picture is still taken.
    if (auto *panneau = dynamic_cast<TFicheParametresConnexion *>(ecran.Panneau()))
        panneau->AfficherAdresses({QStringLiteral("192.168.1.20"), QStringLiteral("10.8.0.1")});
    Enregistrer(ecran, QStringLiteral("parametres-connexion"));
    if (auto *panneau = dynamic_cast<TFicheParametresConnexion *>(ecran.Panneau())) {
        // The click designates the TCP port as the one being edited, so it comes before the text
        // is put in the entry field. The text is only typed, not confirmed: the picture shows an
        // entry in progress.
        panneau->PanelSaisiePortClick(TFicheParametresConnexion::PortTcp);
        panneau->Saisie()->setText(QStringLiteral("50 000"));
    }
    Enregistrer(ecran, QStringLiteral("parametres-connexion-saisie"));
    ecran.BtnAccesClientClick();
    // Port 0 lets the system choose a free port at activation, so the run does not collide with a
    // program already listening on 49600, the value set above for the picture only.
    relais.Admin()->DefinirPortTcpServeur(QStringLiteral("0"));

    TInfosServeurDonnee infos;
    // The event manager is attached before the name is set, so that it is already in place when
    // the name changes.
    infos.SetGestionnaireEvenements(&evenements);
    infos.SetNomBase(QStringLiteral("Emploi du temps 2024-2025"));
    // Activation comes before the clients: Connecter reads the port the server listens on, which
    // exists only once the relay is in service.
    ecran.BtnActivationClick();
    relais.Connecter(GP_Client, QStringLiteral("martin"));
    relais.Connecter(GP_Client, QStringLiteral("dupont"));
    relais.Connecter(GP_ServeurHttp, QStringLiteral("ADMIN"));
    // The condition is never true, so this runs the event loop for the full 300 ms and returns
    // false. The window gets that time to take in the three connections before its picture.
    TRelaisEnMemoire::Attendre([&] { return false; }, 300);
    Enregistrer(ecran, QStringLiteral("ecran-principal-en-service"));

    // The delay menu of the lock button, ten minutes chosen.
    verrou->DefinirDelai(600);
    // The delay is in seconds, 600 for ten minutes. The menu is filled after the delay is set, so
    // that its entries can reflect the new choice.
    ecran.MenuDelais()->Remplir();
    // popup returns at once, whereas exec would block here until someone closed the menu.
    ecran.MenuDelais()->popup(ecran.mapToGlobal(QPoint(600, 70)));
    Enregistrer(*ecran.MenuDelais(), QStringLiteral("menu-delais-verrou"));
    ecran.MenuDelais()->hide();

    verrou->DefinirVerrouille(true);
    Enregistrer(ecran, QStringLiteral("ecran-principal-verrouille"));

    // The dialog is declared after its parent window and so is destroyed before it. In the
    // opposite order the window would delete a child that lives on the stack. It is opened with
    // show, since a modal exec would wait for an answer.
    TDlgVerificationMDP dialogue(QStringLiteral("ADMIN"), &ecran);
    dialogue.show();
    dialogue.EditMotDePasse()->setText(QStringLiteral("secret"));
    Enregistrer(dialogue, QStringLiteral("dialogue-mot-de-passe"));
}

// No relay is needed here: the page takes its rows from the fixed list. The size is set before
// show, so the picture keeps the same dimensions from run to run.
void PageUtilisateurs()
{
    TFrameUtilisateursConnectesServeur page(std::make_shared<TListeFigee>());
    page.resize(780, 300);
    page.show();
    Enregistrer(page, QStringLiteral("utilisateurs-connectes"));
}

// The security page: a few listed ranges, then recent connections with one address
// suspended by failed logins and one saturation of the presence port.
void PagesSecurite()
{
    TRelaisEnMemoire relais;
    TParametreSecuriteClientServeur &parametres = *relais.Module().ParametresSecurite();
    parametres.AppliquerParametres(
        TexteParametresSecuriteParDefaut() +
        EntreeIP(QStringLiteral("192.168.1.1"), QStringLiteral("192.168.1.50"),
                 ParametreSecuriteClientServeur_AdressePrivilegiee,
                 ParametreSecuriteClientServeur_Aucune) +
        EntreeIP(QStringLiteral("10.20.0.8"), QStringLiteral("10.20.0.8"),
                 ParametreSecuriteClientServeur_AdresseInderdite,
                 ParametreSecuriteClientServeur_Aucune) +
        EntreeIP(QStringLiteral("172.16.0.1"), QStringLiteral("172.16.0.254"),
                 ParametreSecuriteClientServeur_AdresseServeurHttp,
                 ParametreSecuriteClientServeur_Aucune) +
        QStringLiteral(";"));
    // The relay is never published in this function. Events are recorded directly in the server's
    // own lists, and the page reads that same server.
    TClassBlackListageClientServeur &liste = relais.Serveur().BlackListage();
    const QString connexion = QStringLiteral("Connexion");
    const QString identification = QStringLiteral("Identification");
    liste.EnregistrerResultatEvenement(connexion, QStringLiteral("192.168.1.12"), QString(), true,
                                       connexion);
    liste.EnregistrerResultatEvenement(connexion, QStringLiteral("192.168.1.14"), QString(), true,
                                       connexion);
    for (int essai = 0; essai < 3; ++essai)
        liste.EnregistrerResultatEvenement(identification, QStringLiteral("10.20.0.31"), QString(),
                                           true, identification);
    TClassLimitationDemandeDePresence &limitation = relais.Serveur().LimitationDemandeDePresence();
    for (quint32 source = 0; source < 200; ++source)
        limitation.AutoriserSignalerPresence(0xC0A80100 + source % 200);

    TFicheParametreSecuriteClientServeur page(&relais.Serveur(), true);
    page.resize(900, 600);
    page.show();
    Enregistrer(page, QStringLiteral("securite-adresses"));
    // The same page serves both pictures; only the current tab changes, and Enregistrer runs the
    // events that redraw it.
    page.Onglets()->setCurrentIndex(TFicheParametreSecuriteClientServeur::OngletConnexions);
    Enregistrer(page, QStringLiteral("securite-connexions"));
}

void Boites()
{
    // The counts {2, 1} mean two users and one web server, which gives the long form of the
    // question: the number of users, the sentence about publication on the Internet, then the
    // request to confirm. The box is shown without waiting for an answer.
    TDialogueMessage question(
        platform::TypeBoiteMessage::Question, QString(), TexteConfirmationArret({2, 1}),
        {platform::BoutonMessage::Oui, platform::BoutonMessage::Non}, platform::BoutonMessage::Oui);
    question.show();
    Enregistrer(question, QStringLiteral("boite-confirmation-arret"));

    TDialogueMessage erreur(platform::TypeBoiteMessage::Erreur, QString(),
                            platform::Texte(ressources::TR_ActivationRelaisImpossible),
                            {platform::BoutonMessage::Ok}, platform::BoutonMessage::Ok);
    erreur.show();
    Enregistrer(erreur, QStringLiteral("boite-erreur"));

    TFenetrePatience patience(platform::Texte(ressources::RC_ConnexionEnCours));
    patience.show();
    patience.DefinirPosition(40);
    Enregistrer(patience, QStringLiteral("fenetre-patience"));
}

// The client window: the relay of this process answers presence on loopback and is listed
// with the version of the program, next to two servers typed by address; then the two
// establishments reached from outside.
void EcransClient()
{
    TRelaisEnMemoire relais;
    // Address and ports are set before Publier opens the sockets. UDP is turned on explicitly
    // because TRelaisEnMemoire turns it off.
    relais.Serveur().CommunicationUdp()->DefinirAdresseLocale(QStringLiteral("127.0.0.1"));
    relais.Admin()->DefinirActiverUdp(true);
    relais.Admin()->DefinirPortUdpServeur(QStringLiteral("0"));
    TInfosServeurDonnee infos;
    infos.SetNomBase(QStringLiteral("Emploi du temps 2024-2025"));
    // No event manager links infos to the module here, so the change of name is passed on by a
    // direct call, before the relay is published.
    relais.Module().SurInfosServeurDonneeChange(&infos, ISD_NomBaseChange);
    relais.Admin()->Publier();

    TMulticastEventsManager evenements;
    auto module = std::make_shared<TModuleClientRelais>();
    module->DonnerGestionnaireEvenements(&evenements);
    module->Configurer(QStringLiteral("ZEB"), QStringLiteral("55200"), QStringLiteral("49500"));
    TCommunicationUdpClient *udp = module->Client()->CommunicationUdpClient();
    udp->DefinirAdresseLocale(QStringLiteral("127.0.0.1"));
    // Broadcasting to loopback keeps the presence requests on this machine: relays on the local
    // network neither receive them nor appear in the picture.
    udp->DefinirAdresseDiffusion(QStringLiteral("127.0.0.1"));
    // The relay was given UDP port 0, so its real number is known only after Publier. It is read
    // from the open socket and given to the client, which would otherwise send its requests to a
    // port where this relay is not listening.
    module->Client()->DefinirPortUdpServeur(
        QString::number(relais.Serveur().CommunicationUdp()->Socket().PortLocal()));

    TContexteEcranClient contexte = TContexteEcranClient::DeLApplication(&evenements);
    contexte.Informations = std::make_shared<TInformationsConnexion>();
    contexte.FormaterVersion = [](const TypeVersion &aVersion) {
        return TInformationApplicationZeb::FormaterVersion(aVersion, QString(), 4);
    };
    contexte.MiseAJourPossible = [] { return true; };
    contexte.MiseAJourActive = [] { return true; };
    TEcranClient ecran(std::move(contexte));
    // ServeursIP is shared by the whole process, not owned by the window. The entries go in before
    // the module is attached and the window shown, and the list is recreated at the end of the
    // function.
    ServeursIP().Ajouter(TypeServeursIP::Creer(false, 0, QStringLiteral("192.168.10.4"),
                                               QStringLiteral("49500"),
                                               QStringLiteral("Serveur du lycée")));
    ServeursIP().Ajouter(TypeServeursIP::Creer(false, 0, QStringLiteral("edt.college-hugo.fr"),
                                               QStringLiteral("49600"),
                                               QStringLiteral("Collège Victor Hugo")));
    ServeursIP().Ajouter(TypeServeursIP::Creer(true, 1, QStringLiteral("relais.lycee-ferry.fr"),
                                               QStringLiteral("49500"),
                                               QStringLiteral("Lycée Jules Ferry")));
    ecran.SetGestionClient(module);
    // Only UDP is activated: the presence exchange needs no TCP connection.
    module->Client()->Activer({UDP});
    ecran.show();
    // The answer of the relay arrives through the event loop, so the picture waits for it, up to 5
    // seconds. The frame is tested first because it may not exist yet.
    TRelaisEnMemoire::Attendre(
        [&] {
            return ecran.FrameDansEtab() &&
                   ecran.FrameDansEtab()->ModeleServeurs()->rowCount() == 1;
        },
        5000);
    ecran.FrameDansEtab()->ListeConnexions()->selectRow(0);
    Enregistrer(ecran, QStringLiteral("ecran-client-dans-etablissement"));
    ecran.ActiverVue(TEcranClient::VueHorsEtab);
    // The outside frame may be created only while events run, so its existence is awaited, for 2
    // seconds at most.
    TRelaisEnMemoire::Attendre([&] { return ecran.FrameHorsEtab() != nullptr; }, 2000);
    Enregistrer(ecran, QStringLiteral("ecran-client-hors-etablissement"));
    // The window lets go of the module while both still exist, before the locals are destroyed.
    ecran.SetGestionClient(nullptr);
    // Puts back a fresh list, so the servers typed above do not show up in later pictures.
    RecreerServeursIP();
}

// The main window once a language module is applied to it while it is open, as a school
// abroad sees it.
void EcranPrincipalDansLaLangue(const QString &aModule)
{
    TRelaisEnMemoire relais;
    TMulticastEventsManager evenements;
    auto verrou = std::make_shared<TAuthentificationZEB>(&evenements, nullptr, true);
    TEcranPrincipalRelais ecran(Contexte(relais, evenements, verrou));
    ecran.DefinirTitreRelais(ressources::RelaisZEB);
    ecran.show();
    // The module is loaded after show, so the window has to change the texts of widgets that
    // already exist. On failure the function returns without a picture, rather than saving one in
    // the wrong language.
    if (!TChangementDeLangue::ChargerModuleDeRessources(aModule)) {
        std::fprintf(stderr, "cannot load the language module %s\n", qUtf8Printable(aModule));
        ++Echecs;
        return;
    }
    // The file name is the same whichever module is loaded, so a second language written to the
    // same folder replaces the first.
    Enregistrer(ecran, QStringLiteral("ecran-principal-en"));
    TChangementDeLangue::DechargerModule();
}

void APropos()
{
    const auto boite = ui::CreerBoiteAPropos();
    boite->show();
    Enregistrer(*boite, QStringLiteral("boite-a-propos"));
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is read when QApplication is built, so the variable must be set before that. A
    // value already present is kept, which allows a run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Relais ZEB"));
    RecenserClassesSerialisation();
    // The edition's identity, as the relay publishes it (the QUARIMO.net servers' name).
    TSingletonDictionnaireExtensions::AjouterExtension(
        guids::IInformationApplication, std::make_shared<TInformationApplicationZeb>());
    // The skin is applied before the first window is created, so that all the pictures share it.
    skin::Appliquer(application);
    Dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    // mkpath creates missing parent folders too and succeeds when the folder already exists, so a
    // run can write over earlier pictures.
    if (!QDir().mkpath(Dossier)) {
        std::fprintf(stderr, "cannot create %s\n", qUtf8Printable(Dossier));
        return 1;
    }
    EcransPrincipaux();
    PageUtilisateurs();
    PagesSecurite();
    Boites();
    EcransClient();
    APropos();
    // ZEB_MODULE_LANGUE: a language module (.qm) to draw the main window in as well.
    if (const QString module = qEnvironmentVariable("ZEB_MODULE_LANGUE"); !module.isEmpty())
        EcranPrincipalDansLaLangue(module);
    // One missing picture is enough for exit code 1, even though the others were written.
    return Echecs == 0 ? 0 : 1;
}
