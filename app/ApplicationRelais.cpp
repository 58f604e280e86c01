/*
 * Takes the relay from start to stop: services are created and published under GUIDs, modules and
 * windows are built on them, and shutdown withdraws users before what they use. Initialiser,
 * LancerApplication and Finaliser must run in that order, since each stage looks up what the
 * earlier one published. The base level builds the server half; the ZEB level adds the client half
 * towards the main server and sets FClientRelais, which the base level tests for null before use.
 * Settings pass from the persistence service into the modules at start, and a reload applies them
 * again without reopening the listening ports.
 */
#include "ApplicationRelais.h"

#include "Const_Application.h"
#include "ControleLocal.h"
#include "EtatExploitation.h"
#include "InformationApplicationZeb.h"
#include "journal/Const_JournalEvenements.h"
#include "journal/Journaux.h"
#include "orders/GestionnaireInterlocuteurs.h"
#include "platform/Environnement.h"
#include "platform/Exception.h"
#include "platform/I_BoiteMessage.h"
#include "platform/JournalOperationnel.h"
#include "relay/AdminRelaisPublication.h"
#include "relay/FenetresSansEcran.h"
#include "relay/I_PersonnalisationRelais.h"
#include "relay/InterlocuteursServeurPrincipal.h"
#include "relay/ModuleClientRelais.h"
#include "relay/ModuleServeurRelais.h"
#include "relay/OvClientRelais.h"
#include "relay/OvServeurRelais.h"
#include "relay/PersonnalisationRelais.h"
#include "security/ParametreSecuriteClientServeur.h"
#include "security/TexteParametresSecurite.h"
#include "settings/Const_Parametres.h"
#include "settings/ImplInformationsConnexion.h"
#include "settings/ImplPersistanceParametresApplicatif.h"
#include "settings/ImplStockageParametresConnexionServeur.h"
#include "settings/Registre.h"
#include "shell/CmdLine.h"
#include "shell/Const_Guids.h"
#include "shell/Const_Shell.h"
#include "shell/Crc32.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/MotDePasseService.h"
#include "shell/ServiceNTOrvane.h"
#include "translation/ChangementDeLangue.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/XiClientConnecte.h"
#include "ui/BoiteAPropos.h"
#include "ui/EcranClient.h"
#include "ui/EcranPrincipalRelais.h"
#include "ui/InterfaceGraphique.h"
#include "update/MiseAJourAutomatique.h"
#include "update/ParametresMiseAJour.h"
#include "users/ChiffrementLogin.h"
#include "users/GestionBaseUtilisateurs.h"
#include "users/VerrouillageAdmin.h"

#include <QGuiApplication>
#include <QTimer>

namespace
{
// The result is null when nothing is published under the GUID, for instance after Finaliser has
// withdrawn the service, so test it before use.
template <class I> std::shared_ptr<I> ObtenirService(const QUuid &aGuid)
{
    return TSingletonDictionnaireExtensions::Obtenir<I>(aGuid);
}

// The settings file the parameters document is read from (empty when unknown).
QString FichierParametres()
{
    // The path is asked of the concrete class: another implementation of the interface gives the
    // empty string, just as a missing service does.
    const auto persistance = std::dynamic_pointer_cast<TPersistanceParametresApplicatif>(
        ObtenirService<IPersistanceParametresApplicatif>(guids::IPersistanceParametresApplicatif));
    return persistance ? persistance->NomFichier() : QString();
}
} // namespace

// ---------------------------------------------------------------- relay level

bool TApplicationRelais::NiveauJournalImpose = false;

TApplicationRelais::TApplicationRelais() = default;
TApplicationRelais::~TApplicationRelais() = default;

void TApplicationRelais::Initialiser()
{
    // First of all: every text produced from here on (errors, journal, windows) is the
    // module's. A "Config.lng" with no usable line keeps the built-in texts; its error waits
    // for the journal.
    FErreurLangue = TChangementDeLangue::ChargerModuleAuDemarrage([](const QString &aLigne) {
                        // The loader's lines go to the operational log, because the event journals
                        // are opened only later, in OuvrirJournaux.
                        platform::ConsignerInfo(aLigne);
                    }).Erreur;
    TApplicationCommuneOrvane::Initialiser();
    // The order counts: CreerService looks up IPersistanceParametresApplicatif while it builds
    // IStockageParametresConnexionServeur, so the first must already be published. CreerService is
    // virtual, so a derived edition can supply its own object for these GUIDs.
    for (const QUuid &guid : {guids::IJournauxEvenements, guids::IPersistanceParametresApplicatif,
                              guids::IGestionSkin, guids::IInformationsConnexion,
                              guids::IStockageParametresConnexionServeur, guids::IMonsieurFiche})
        Publier({guid}, CreerService(guid));
    EnregistrerCommandesDistantes();
}

IInterfacePtr TApplicationRelais::CreerGestionnaireInterlocuteurs()
{
    return std::make_shared<TGestionnaireInterlocuteurs>();
}

// Builds a new object on each call and keeps none; there is one instance per service only because
// the callers publish the result once. A GUID not listed gives null.
IInterfacePtr TApplicationRelais::CreerService(const QUuid &aGuid)
{
    if (aGuid == guids::IJournauxEvenements)
        return std::make_shared<TJournaux>(DossierDonneesApplication());
    if (aGuid == guids::IPersistanceParametresApplicatif)
        return std::make_shared<TPersistanceParametresApplicatif>();
    if (aGuid == guids::IInformationsConnexion)
        return std::make_shared<TInformationsConnexion>();
    // Works on the persistence object already published, so both services see the same settings
    // document.
    if (aGuid == guids::IStockageParametresConnexionServeur)
        return std::make_shared<TStockageParametresConnexionServeur>(
            TSingletonDictionnaireExtensions::Obtenir<IPersistanceParametresApplicatif>(
                guids::IPersistanceParametresApplicatif));
    // This level can build the users base but does not publish it; the ZEB level's Initialiser
    // does, under two GUIDs for the one object.
    if (aGuid == guids::IGestionBaseUtilisateurs) {
        // The relay's copy lives in memory only; the fetch after login fills it.
        auto base = std::make_shared<TGestionBaseUtilisateurs>(NomProduit(), MBU_Client);
        base->Charger();
        return base;
    }
    return nullptr;
}

// Without application information the registry root is left as it was. The information is
// registered in the edition's constructor, well before this runs.
void TApplicationRelais::DefinirRacineRegistre()
{
    const auto information = TSingletonDictionnaireExtensions::Obtenir<IInformationApplication>(
        guids::IInformationApplication);
    if (information)
        registre::InitialiserRegistre(information->Version(), 10);
}

// Creates the journals and their categories, then redirects the message boxes, and last writes the
// language error kept since Initialiser. Without a journal service it does none of this, and the
// error text stays pending.
void TApplicationRelais::OuvrirJournaux()
{
    const auto journaux =
        TSingletonDictionnaireExtensions::Obtenir<IJournauxEvenements>(guids::IJournauxEvenements);
    if (!journaux)
        return;
    journaux->CreerJournaux();
    journaux->AjouterCategorie(categories_journal::Base, platform::Texte(ressources::JE_Base),
                               QString(), true, 1, 1);
    journaux->AjouterCategorie(categories_journal::Securite,
                               platform::Texte(ressources::JE_Securite), QString(), false, 1, 1);
    // Without a display, message boxes go to the journal from now on.
    platform::DefinirSortieSansEcran(
        [](platform::TypeBoiteMessage type, const QString &titre, const QString &texte) {
            // Looked up for each message instead of captured: a captured pointer would keep the
            // journals alive after their withdrawal. A message that arrives once they are gone is
            // dropped.
            const auto journaux = TSingletonDictionnaireExtensions::Obtenir<IJournauxEvenements>(
                guids::IJournauxEvenements);
            if (!journaux)
                return;
            // Whatever is neither an error nor a warning is journaled as information, so a new box
            // type needs a case here if it is to have another label.
            const TRessourceTexte &genre =
                type == platform::TypeBoiteMessage::Erreur          ? ressources::JE_Anomalie
                : type == platform::TypeBoiteMessage::Avertissement ? ressources::JE_Avertissement
                                                                    : ressources::JE_Informations;
            journaux->Ecrire(categories_journal::Base, platform::Texte(genre), titre, texte, 1);
        });
    if (!FErreurLangue.isEmpty()) {
        journaux->Ecrire(categories_journal::Base, platform::Texte(ressources::JE_Anomalie),
                         QString(), FErreurLangue, 1);
        FErreurLangue.clear();
    }
}

// Indices run from 1 to ParamCount() inclusive: a count of 2 gives a list of two entries, the size
// LancerApplication takes as address and port.
QStringList TApplicationRelais::ParametresPositionnels() const
{
    QStringList parametres;
    for (int i = 1; i <= TCmdLine::ParamCount(); ++i)
        parametres << TCmdLine::ParamStr(i);
    return parametres;
}

void TApplicationRelais::LancerApplication()
{
    TApplicationCommuneOrvane::LancerApplication();
    // Comes before the remote-disk check, so that without a display the error shown there already
    // has a journal to go to.
    OuvrirJournaux();
    const auto information = TSingletonDictionnaireExtensions::Obtenir<IInformationApplication>(
        guids::IInformationApplication);
    if (information)
        QGuiApplication::setApplicationDisplayName(information->VersionFormatee(QString(), 3));
    // Thrown before any module exists, so nothing listens and no connection is open when the start
    // is refused. DetruireModules tests its pointers and can still run afterwards.
    if (SurDisqueDistant()) {
        AfficherErreur(QString(), platform::Texte(ressources::ExecutionDistanteMessage));
        throw Exception(platform::Texte(ressources::ExecutionDistanteInterdite));
    }
    DefinirRacineRegistre();
    AppliquerNiveauJournalParametre();
    // Sets FModuleServeur and, in the ZEB edition, FClientRelais. The three calls that follow read
    // them; run earlier, they would log blanks or return without doing anything.
    CreerModules();
    ConsignerDemarrage();
    LierPartenaires();
    CreerInterlocuteurs();
    // Exactly two entries are taken here as address and port. A service command line carries a
    // third one, the password, and does not go through this branch.
    const QStringList parametres = ParametresPositionnels();
    if (parametres.size() == 2)
        AppliquerParametresPositionnels(parametres);
    if (TServiceNTOrvane::Instance().EstLance()) {
        // Polled: the state has many sources, and a second's delay is nothing to an operator.
        FSuiviEtat = std::make_unique<QTimer>();
        FSuiviEtat->setInterval(1000);
        // The lambda reads the modules through this, so Finaliser must destroy the timer before it
        // destroys them.
        QObject::connect(FSuiviEtat.get(), &QTimer::timeout, [this] {
            TServiceNTOrvane::Instance().SignalerEtat(TexteEtatExploitation(EtatExploitation()));
        });
        FSuiviEtat->start();
        // Reports once at once; the timer's first report comes only after a full interval.
        TServiceNTOrvane::Instance().SignalerEtat(TexteEtatExploitation(EtatExploitation()));
    }
    // Created last, so that a control command meets a relay whose modules are built and paired.
    FControle = std::make_unique<TServeurControle>(*this);
}

// Builds a snapshot on each call and keeps nothing. A half that does not exist leaves its fields
// at the defaults of TEtatExploitation, so this can be called before CreerModules or after
// DetruireModules.
TEtatExploitation TApplicationRelais::EtatExploitation() const
{
    TEtatExploitation etat;
    if (FModuleServeur) {
        TOvServeurRelais *serveur = FModuleServeur->Serveur();
        etat.EnService = serveur->Actif();
        const TCommunicationTcpServeur *tcp = serveur->CommunicationTcpServeur();
        // Clients are counted only while the server is active. A number whose entry is not found
        // is skipped, and so is a client that is not direct: of three numbers, one of them not
        // direct, Clients ends at 2.
        if (etat.EnService && tcp && tcp->ClientsConnectes())
            for (quint32 numero : tcp->ClientsConnectes()->Numeros())
                if (const TypeClientIP *client = tcp->ClientsConnectes()->Article(numero);
                    client && client->EstDirecte())
                    ++etat.Clients;
    }
    // The main server is given as "address:port" even while the link is down: address "serveur"
    // and port 55200 read "serveur:55200" with Connecte false.
    if (FClientRelais) {
        etat.Connecte = FClientRelais->TcpActif();
        etat.ServeurPrincipal =
            FClientRelais->AdresseIpServeur() + QLatin1Char(':') + FClientRelais->PortTcpServeur();
    }
    return etat;
}

namespace
{
// A service whose object the application owns elsewhere: published without ownership.
template <class I> IInterfacePtr SansPropriete(I *aObjet)
{
    // This constructor shares an empty owner, so the pointer works but its use count is zero and
    // nothing is ever deleted through it. The real owner must outlive every copy; hence IServeur
    // has to be withdrawn before FModuleServeur is reset.
    return IInterfacePtr(std::shared_ptr<void>(), static_cast<IInterface *>(aObjet));
}
} // namespace

// Called at start and again on reload. The command line keeps its priority both times, since
// NiveauJournalImpose is tested first.
void TApplicationRelais::AppliquerNiveauJournalParametre()
{
    if (NiveauJournalImpose)
        return;
    const auto persistance =
        ObtenirService<IPersistanceParametresApplicatif>(guids::IPersistanceParametresApplicatif);
    if (!persistance)
        return;
    const QDomElement element =
        persistance->DocumentElement().firstChildElement(QStringLiteral("NiveauJournal"));
    // A missing element changes nothing, also on reload: taking NiveauJournal out of the file does
    // not bring the default level back until a restart.
    if (element.isNull())
        return;
    // Spaces around the name are ignored, so " debug " is read as "debug". A text that is no level
    // keeps the current one, and the warning quotes it untrimmed, as it stands in the file.
    if (const auto niveau = platform::LireNiveauJournal(element.text().trimmed()))
        platform::DefinirNiveauJournal(*niveau);
    else
        platform::ConsignerAvertissement(
            QStringLiteral("Setting NiveauJournal \"%1\" in %2 is not a level: using %3")
                .arg(element.text(), FichierParametres(),
                     platform::NomNiveauJournal(platform::NiveauJournalCourant())));
}

void TApplicationRelais::ConsignerDemarrage()
{
    const auto information =
        ObtenirService<IInformationApplication>(guids::IInformationApplication);
    const QString version = information ? information->Version().Texte() : QString();
    // Both stay empty without a server module, and the notice is written all the same.
    QString ports;
    QString securite;
    if (FModuleServeur) {
        TOvServeurRelais *serveur = FModuleServeur->Serveur();
        ports = QStringLiteral("TCP port %1, presence %2")
                    .arg(serveur->PortTcpServeur(),
                         serveur->ActiverUdp()
                             ? QStringLiteral("on UDP port %1").arg(serveur->PortUdpServeur())
                             : QStringLiteral("off"));
        if (const auto *reglages = FModuleServeur->ParametresSecurite())
            securite = QString::number(reglages->NiveauSecurite());
    }
    // The four texts are replaced in one arg call, so a settings path that contains something like
    // "%3" is not itself taken for a placeholder.
    platform::ConsignerNotice(
        QStringLiteral("Starting zebrelais %1: settings %2, %3, security level %4")
            .arg(version, FichierParametres(), ports, securite));
}

void TApplicationRelais::RechargerParametres()
{
    const auto persistance =
        ObtenirService<IPersistanceParametresApplicatif>(guids::IPersistanceParametresApplicatif);
    if (!persistance || !FModuleServeur)
        return;
    const QString fichier = FichierParametres();
    // From here on the document is the new one: the log level, the security settings and the port
    // comparison below all read it, so this must stay ahead of them.
    persistance->Recharger();
    AppliquerNiveauJournalParametre();
    if (TParametreSecuriteClientServeur *securite = FModuleServeur->ParametresSecurite()) {
        // A snapshot for going back: ChargerEtAppliquer may have applied some values before it
        // meets a number it cannot convert, and this text restores them all.
        const QString avant = securite->ParametresEnTexte();
        // Only a failed number conversion is handled; other exceptions reach the caller. After
        // such a failure the method ends without comparing ports, while the log level set just
        // above keeps its new value.
        try {
            securite->ChargerEtAppliquer();
        } catch (const EConversionEntier &) {
            // Not half of the new text: the whole previous one stays.
            securite->AppliquerParametres(avant);
            platform::ConsignerErreur(
                QStringLiteral("Reload: the security settings in %1 cannot be read; the "
                               "previous ones stay")
                    .arg(fichier));
            return;
        }
        securite->ActualiserJournalisation();
    }
    // The listening ports are opened once: a new value waits for a restart.
    TOvServeurRelais *serveur = FModuleServeur->Serveur();
    const QDomElement connexion = persistance->DocumentElement().firstChildElement(
        parametres::ElementParametresConnexionServeur);
    const struct {
        const QString &Element;
        QString Courant;
    } ports[] = {{parametres::ElementPortTCP, serveur->PortTcpServeur()},
                 {parametres::ElementPortUDP, serveur->PortUdpServeur()}};
    for (const auto &port : ports) {
        const QString lu = connexion.firstChildElement(port.Element).text().trimmed();
        // An absent or empty element is not reported as a change. The comparison is on text, not
        // on numbers: "055300" in the file differs from "55300" in use and gives the warning.
        if (!lu.isEmpty() && lu != port.Courant)
            platform::ConsignerAvertissement(
                QStringLiteral("Reload: %1 is %2 in %3 but %4 is in use; restart the relay to "
                               "apply it")
                    .arg(port.Element, lu, fichier, port.Courant));
    }
    // Fetched again because the pointer above is local to its block; without a settings object the
    // notice shows level 0.
    const auto *securite = FModuleServeur->ParametresSecurite();
    platform::ConsignerNotice(
        QStringLiteral("Reloaded the security settings and address lists from %1 (security "
                       "level %2)")
            .arg(fichier)
            .arg(securite ? securite->NiveauSecurite() : 0));
}

std::shared_ptr<IPersonnalisationRelais> TApplicationRelais::Sequence() const
{
    return ObtenirService<IPersonnalisationRelais>(guids::IPersonnalisationRelais);
}

std::shared_ptr<IFenetreRelais> TApplicationRelais::CreerFenetrePrincipale()
{
    // With a display the real window; headless (service mode, tests) the stand-in.
    if (!ui::EcranDisponible())
        return std::make_shared<TFenetreSansEcran>();
    ui::InstallerInterfaceGraphique();
    // The temporary shared pointer is gone after this test, but the dictionary still holds the
    // sequence, so the raw pointer stays valid. A sequence of another class simply gets no about
    // box.
    if (auto *sequence = dynamic_cast<TPersonnalisationRelais *>(Sequence().get()))
        sequence->BoiteAPropos = [] { ui::AfficherBoiteAPropos(); };
    auto ecran = std::make_shared<TEcranPrincipalRelais>(
        TContexteEcranPrincipal::DeLApplication(&GestionnaireEvenements()));
    ecran->DefinirTitreRelais(ressources::RelaisZEB);
    return ecran;
}

std::shared_ptr<IFenetreRelais> TApplicationRelais::CreerFenetreClient()
{
    // With a display the real window; headless (service mode, tests) the stand-in.
    if (!ui::EcranDisponible())
        return std::make_shared<TFenetreSansEcran>();
    TContexteEcranClient contexte = TContexteEcranClient::DeLApplication(&GestionnaireEvenements());
    contexte.FormaterVersion = [](const TypeVersion &aVersion) {
        return TInformationApplicationZeb::FormaterVersion(aVersion, QString(), 4);
    };
    // Functions instead of values: the window gets the update state as it is when it asks, not as
    // it was when the window was built.
    contexte.MiseAJourPossible = [] { return majauto::MiseAJourAutomatiquePossible(); };
    contexte.MiseAJourActive = [] { return majauto::MiseAJourAutomatiqueActive(); };
    contexte.ActiverMiseAJour = [](bool aActive) { majauto::ActiverMiseAJourAutomatique(aActive); };
    return std::make_shared<TEcranClient>(std::move(contexte));
}

// Translates "done" into "come back at once" by inverting it: when a step sets fait to false the
// result is true and the idle processing repeats. fait starts as true, so a step that leaves it
// alone stops the repetition. The real window takes the step through its own Idle; without one,
// the sequence is advanced directly.
bool TApplicationRelais::InactiviteFenetrePrincipale()
{
    bool fait = true;
    if (auto *ecran = dynamic_cast<TEcranPrincipalRelais *>(FFenetrePrincipale.get())) {
        ecran->Idle(nullptr, fait);
        return !fait;
    }
    const auto sequence = Sequence();
    if (!sequence)
        return false;
    sequence->Avancer(nullptr, fait);
    return !fait;
}

// The server module comes first because the published service, the administrator and the event
// handler all refer to it. The ZEB level calls this before adding its client half.
void TApplicationRelais::CreerModules()
{
    FModuleServeur = std::make_unique<TModuleServeurRelais>(
        ObtenirService<IPersistanceParametresApplicatif>(guids::IPersistanceParametresApplicatif));
    TOvServeurRelais *serveur = FModuleServeur->Serveur();
    Publier({guids::IServeur}, SansPropriete(serveur));

    // Before the window, which finds the administrator when it is built.
    Publier({guids::IAdministrationGestionPublication},
            std::make_shared<TAdminRelaisPublication>(serveur));

    FFenetrePrincipale = CreerFenetrePrincipale();
    if (const auto sequence = Sequence())
        sequence->SetFenetrePrincipale(FFenetrePrincipale);

    // The event manager holds the module's raw address, so DetruireModules must remove this same
    // pair of object and method before the module goes.
    GestionnaireEvenements().Evenement<TInfosServeurDonneeChangeEvent>().Add(
        {FModuleServeur.get(), &TModuleServeurRelais::SurInfosServeurDonneeChange});
    // Last, because an idle step uses both the window and the sequence set just above.
    DefinirTraitementInactivite([this] { return InactiviteFenetrePrincipale(); });
}

void TApplicationRelais::DetruireModules()
{
    FInterlocuteursServeur.reset();
    // Stops the idle steps first; one that ran during the lines below would work on a window and a
    // sequence being taken apart.
    DefinirTraitementInactivite({});
    if (FModuleServeur)
        GestionnaireEvenements().Evenement<TInfosServeurDonneeChangeEvent>().Remove(
            {FModuleServeur.get(), &TModuleServeurRelais::SurInfosServeurDonneeChange});
    // During the ZEB level's Finaliser the sequence is already withdrawn and this is skipped; it
    // matters when the modules are destroyed while the services remain published.
    if (const auto sequence = Sequence())
        sequence->SetFenetrePrincipale(nullptr);
    FFenetrePrincipale.reset();
    FModuleServeur.reset();
}

// Needs both halves, so it runs after CreerModules and does nothing at a level without a client.
// Each half receives the other's raw address, and the links must be cut before either half is
// destroyed.
void TApplicationRelais::LierPartenaires()
{
    if (!FModuleServeur || !FClientRelais)
        return;
    FModuleServeur->Serveur()->SetPartenaire(FClientRelais);
    FClientRelais->SetPartenaire(FModuleServeur->Serveur());
}

// The object built here receives the client's raw address and must be reset before the client
// goes; both levels of DetruireModules start with that.
void TApplicationRelais::CreerInterlocuteurs()
{
    const auto interlocuteurs =
        ObtenirService<IGestionnaireInterlocuteurs>(guids::IGestionnaireInterlocuteurs);
    if (!interlocuteurs || !FClientRelais)
        return;
    FInterlocuteursServeur = std::make_unique<TInterlocuteursServeurPrincipal>(
        interlocuteurs, FClientRelais, &GestionnaireEvenements());
}

void TApplicationRelais::AppliquerParametresPositionnels(const QStringList &aParametres)
{
    if (const auto informations =
            ObtenirService<IInformationsConnexion>(guids::IInformationsConnexion)) {
        // value() gives an empty string when the entry is missing, so a list that is too short
        // clears the address or the port without an error.
        informations->DefinirAdresse(aParametres.value(0));
        informations->DefinirPort(aParametres.value(1));
    }
    if (const auto sequence = Sequence()) {
        if (auto *personnalisation = dynamic_cast<TPersonnalisationRelais *>(sequence.get()))
            personnalisation->ReessaiAdresseDonnee = !ui::EcranDisponible();
        // Comes last, so that the sequence enters this state with address, port and retry flag
        // already in place. The flag is true only without a display.
        sequence->SetEtat(EtatServeurChoisi);
    }
}

void TApplicationRelais::Finaliser()
{
    // The timer and the control socket both call into this object and its modules, so they stop
    // before anything they read is withdrawn.
    FSuiviEtat.reset();
    FControle.reset();
    // These go before the modules: IServeur does not own its object, and the administrator was
    // built with the server's address. Left published, they would lead to a destroyed server.
    for (const QUuid &guid : {guids::IMonsieurFiche, guids::IAdministrationGestionPublication,
                              guids::IServeur, guids::IInformationsConnexion})
        Retirer(guid);
    DetruireModules();
    // Messages shown while the modules were being destroyed could still reach the journal. The
    // redirection ends here, ahead of the withdrawal of the journals, which go last in the list
    // below.
    platform::DefinirSortieSansEcran({});
    for (const QUuid &guid : {guids::IGestionSkin, guids::IStockageParametresConnexionServeur,
                              guids::IPersistanceParametresApplicatif, guids::IJournauxEvenements})
        Retirer(guid);
    TApplicationCommuneOrvane::Finaliser();
}

// ---------------------------------------------------------------- edition level

TApplicationRelaisZeb::TApplicationRelaisZeb()
{
    // One object answers to both GUIDs. It is registered in the constructor because the registry
    // root, the display name and the start-up notice need it later on.
    TSingletonDictionnaireExtensions::AjouterExtension(
        {guids::IInformationApplication, guids::IInformationApplicationZEB},
        std::make_shared<TInformationApplicationZeb>());
    // Within a constructor this runs this class's version, even if a derived class overrides it.
    // No client exists yet, so identifier, title, description and group are set but no command
    // line.
    InitialiserIdentiteService();
}

TApplicationRelaisZeb::~TApplicationRelaisZeb()
{
    // Also withdraws IInformationApplicationZEB, registered with the same object.
    Retirer(guids::IInformationApplication);
}

namespace
{
QString VersionCourte()
{
    return QStringLiteral("200"); // the first two version numbers, 20 and 0, without separator
}
} // namespace

// The folder's checksum gives each installed copy its own identifier. A checksum of 0x0ABC1234
// gives "RelaisZEB200ABC1234Service": upper case, no leading zero. The same folder must come in
// the same form each time, since another letter case or a missing final "/" changes the result.
QString TApplicationRelaisZeb::IdentifiantService(const QString &aDossier)
{
    // size() counts UTF-16 units of two bytes each, so a folder of 10 units gives 20 bytes to the
    // checksum.
    const QByteArray utf16(reinterpret_cast<const char *>(aDossier.utf16()), aDossier.size() * 2);
    return QStringLiteral("RelaisZEB%1%2Service")
        .arg(VersionCourte())
        .arg(QString::number(Crc32SansInversion(utf16), 16).toUpper());
}

// Uses the same checksum as the identifier, so the two can be matched by eye: 0x0ABC1234 gives
// "Relais ZEB 200 ABC1234" with the built-in text. Unlike the identifier, the title depends on the
// language loaded.
QString TApplicationRelaisZeb::TitreService(const QString &aDossier)
{
    const QByteArray utf16(reinterpret_cast<const char *>(aDossier.utf16()), aDossier.size() * 2);
    return QStringLiteral("%1 %2 %3")
        .arg(platform::Texte(ressources::RelaisZEB), VersionCourte(),
             QString::number(Crc32SansInversion(utf16), 16).toUpper());
}

void TApplicationRelaisZeb::InitialiserIdentiteService()
{
    const QString dossier = platform::DossierExecutable();
    Service().SetIdentifiant(IdentifiantService(dossier));
    Service().SetTitre(TitreService(dossier));
    Service().SetDescription(platform::Texte(ressources::ServiceDuRelaisZEB));
    // Once connected, the service's command line carries the main server and the relay's
    // password in its printable form.
    const auto informations = ObtenirService<IInformationsConnexion>(guids::IInformationsConnexion);
    // The order is that of the positional parameters: address, port, then password, separated by
    // single spaces. The client and the main window exist only after CreerModules, so this part
    // needs a call made after it.
    if (ClientRelais() && FFenetrePrincipale && informations)
        Service().SetParametresLigneDeCommande(
            informations->Adresse() + QLatin1Char(' ') + informations->Port() + QLatin1Char(' ') +
            BrouillerMotDePasse(TexteMotDePasse(informations->MotDePasseEtendu())));
    Service().SetGroupe(NomProduit());
}

// The edition's own services are tried first and the rest goes to the relay level, where a GUID
// nobody knows ends as null.
IInterfacePtr TApplicationRelaisZeb::CreerService(const QUuid &aGuid)
{
    if (aGuid == guids::IPersonnalisationRelais) {
        auto sequence = std::make_shared<TPersonnalisationRelaisZeb>();
        sequence->FormaterVersion = [](const TypeVersion &aVersion, int aNombre) {
            return TInformationApplicationZeb::FormaterVersion(aVersion, QString(), aNombre);
        };
        return sequence;
    }
    // With a display the lock watches the user's activity; without one nobody can be asked
    // a password, and nothing locks.
    if (aGuid == guids::IAdministrationAuthentification)
        return std::make_shared<TAuthentificationZEB>(
            &GestionnaireEvenements(),
            ObtenirService<IPersistanceParametresApplicatif>(
                guids::IPersistanceParametresApplicatif),
            ui::EcranDisponible());
    // The version check finds the automatic update here.
    if (aGuid == guids::IMiseAJourAutomatique)
        return std::make_shared<TMiseAJourAutomatique>();
    return TApplicationRelais::CreerService(aGuid);
}

void TApplicationRelaisZeb::CreerModules()
{
    // Must come first: it creates the server module configured on the next line.
    TApplicationRelais::CreerModules();
    ModuleServeur()->Configurer(NomProduit(), QStringLiteral("55300"), true,
                                QStringLiteral("49600"));
    FFenetreClient = CreerFenetreClient();
    // Shared, because the client window and the sequence also receive it; resetting this member
    // alone does not end the module while they still hold it.
    FModuleClient = std::make_shared<TModuleClientRelais>();
    FModuleClient->DonnerGestionnaireEvenements(&GestionnaireEvenements());
    FModuleClient->Configurer(NomProduit(), QStringLiteral("55200"), QStringLiteral("49500"));
    // A raw pointer into the module, valid only as long as the module lives. LierPartenaires and
    // CreerInterlocuteurs find the client through it.
    FClientRelais = FModuleClient->Client();
    if (auto *ecran = dynamic_cast<TEcranClient *>(FFenetreClient.get()))
        ecran->SetGestionClient(FModuleClient);
    if (ui::EcranDisponible())
        FModuleClient->CreerProgression = &ui::CreerProgressionPatience;
    if (const auto sequence = Sequence()) {
        sequence->SetGestionClient(FModuleClient);
        sequence->SetFenetreClient(FFenetreClient);
        // Called once the sequence already has the module and the client window.
        sequence->ChargerConfigurationClient(*FModuleClient);
    }
}

void TApplicationRelaisZeb::DetruireModules()
{
    // Before the client they talk through goes.
    FInterlocuteursServeur.reset();
    // Both directions are cut while both halves still exist, so that neither is left with the
    // address of a partner already destroyed.
    if (FModuleServeur && FClientRelais) {
        FModuleServeur->Serveur()->SetPartenaire(nullptr);
        FClientRelais->SetPartenaire(nullptr);
    }
    FClientRelais = nullptr;
    // The window lets go of the client before the module goes.
    if (auto *ecran = dynamic_cast<TEcranClient *>(FFenetreClient.get()))
        ecran->SetGestionClient(nullptr);
    if (const auto sequence = Sequence()) {
        sequence->SetGestionClient(nullptr);
        sequence->SetFenetreClient(nullptr);
    }
    FModuleClient.reset();
    FFenetreClient.reset();
    // The server and the main window go last, once no link from the client half remains.
    TApplicationRelais::DetruireModules();
}

void TApplicationRelaisZeb::LibererDialogueMotDePasse()
{
    if (const auto sequence = Sequence())
        sequence->LibererDialogue();
}

void TApplicationRelaisZeb::Initialiser()
{
    TApplicationRelais::Initialiser();
    // One object published under two GUIDs; two calls to CreerService would give two separate
    // bases. The relay level has run before, so the services that this level's providers look up
    // are there.
    Publier({guids::IGestionBaseUtilisateurs, guids::IGestionNetBaseUtilisateurs},
            CreerService(guids::IGestionBaseUtilisateurs));
    // IGestionUtilisateurConnecte and IGestionCacheImages have no case in CreerService, so null is
    // passed on for them. A provider added there is published without any change here.
    for (const QUuid &guid :
         {guids::IGestionUtilisateurConnecte, guids::IAdministrationAuthentification,
          guids::IPersonnalisationRelais, guids::IGestionCacheImages, guids::IMiseAJourAutomatique})
        Publier({guid}, CreerService(guid));
}

void TApplicationRelaisZeb::Finaliser()
{
    // Must precede the loop: the dialogue is reached through the sequence, and once that is
    // withdrawn this call would find nothing to release.
    LibererDialogueMotDePasse();
    // The reverse of the order of publication, so a service goes before those published ahead of
    // it. From here Sequence() gives null, and DetruireModules skips its steps on the sequence.
    for (const QUuid &guid :
         {guids::IMiseAJourAutomatique, guids::IGestionCacheImages, guids::IPersonnalisationRelais,
          guids::IAdministrationAuthentification, guids::IGestionUtilisateurConnecte,
          guids::IGestionBaseUtilisateurs, guids::IGestionNetBaseUtilisateurs})
        Retirer(guid);
    TApplicationRelais::Finaliser();
}
