/*
 * Takes the relay client from stopped to in service as a state machine. Avancer runs at most one
 * step per call, chosen by FEtat, and the step sets the next state itself. States without a step,
 * such as EtatAttenteMotDePasse, wait for an event: Valider and Annuler only change FEtat, and the
 * work is done at the next Avancer. Address, credentials and the reconnection flag pass from step
 * to step through IInformationsConnexion. A service takes its credentials from the command line
 * and spaces its attempts, where an operator uses the dialogue.
 */
#include "relay/PersonnalisationRelais.h"

#include "platform/I_BoiteMessage.h"
#include "relay/Const_RelaisClient.h"
#include "relay/FenetresSansEcran.h"
#include "relay/I_AdministrationGestionPublication.h"
#include "relay/I_FenetresRelais.h"
#include "relay/I_GestionClient.h"
#include "relay/OvClientRelais.h"
#include "settings/ConfigurationClient.h"
#include "settings/I_InformationsConnexion.h"
#include "shell/ApplicationOrvane.h"
#include "shell/CmdLine.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/I_InformationApplication.h"
#include "shell/MotDePasseService.h"
#include "shell/ServiceNTOrvane.h"
#include "transport/CommunicationTcp.h"
#include "users/ChiffrementLogin.h"
#include "users/I_GestionNetBaseUtilisateurs.h"

namespace
{

// Looked up at each use and not kept; the result can be null, which is why the steps test it
// before reading or writing.
std::shared_ptr<IInformationsConnexion> InformationsConnexion()
{
    return TSingletonDictionnaireExtensions::Obtenir<IInformationsConnexion>(
        guids::IInformationsConnexion);
}

bool EstService()
{
    return TServiceNTOrvane::Instance().EstLance();
}

// A missing window is accepted here and in the two helpers below, so the steps run the same way
// with or without a user interface.
void Afficher(const std::shared_ptr<IFenetreRelais> &aFenetre)
{
    if (aFenetre)
        aFenetre->Afficher();
}

void Masquer(const std::shared_ptr<IFenetreRelais> &aFenetre)
{
    if (aFenetre)
        aFenetre->Masquer();
}

void Activer(const std::shared_ptr<IFenetreRelais> &aFenetre, bool aActive)
{
    if (aFenetre)
        aFenetre->Activer(aActive);
}

// The process's parameters up to "--", as the command line reader counts them.
QStringList ParametresDuProcessus()
{
    QStringList parametres;
    // Counting starts at 1 and includes ParamCount(), but the list starts at 0: parameter 1 is
    // read back as value(0), the address, parameter 2 as value(1), the port, and parameter 3 as
    // value(2), the service password.
    for (int i = 1; i <= TCmdLine::ParamCount(); ++i)
        parametres << TCmdLine::ParamStr(i);
    return parametres;
}

// What the client configuration file reads from and writes to the relay client component.
class TClientConfigurable : public IClientRelaisConfigurable
{
public:
    // Holds a reference only, so the client must outlive the adapter; it is built on the stack for
    // one load or one save.
    explicit TClientConfigurable(TOvClientRelais &aClient) : FClient(aClient) {}

    QString PortUdpServeur() const override { return FClient.PortUdpServeur(); }
    void DefinirPortUdpServeur(const QString &aPort) override
    {
        FClient.DefinirPortUdpServeur(aPort);
    }
    // The mode and the local port belong to the TCP transport, while the UDP server port belongs
    // to the component itself.
    quint8 ModeConnexion() const override { return Tcp().ModeConnexion; }
    void DefinirModeConnexion(quint8 aMode) override { Tcp().ModeConnexion = aMode; }
    QString PortLocal() const override { return Tcp().PortLocal(); }
    void DefinirPortLocal(const QString &aPort) override { Tcp().DefinirPortLocal(aPort); }
    void InitialiserPorts() override { FClient.InitialiserPorts(); }

private:
    // Dereferenced without a test: the client must already own its TCP transport.
    TCommunicationTcp &Tcp() const { return *FClient.CommunicationTcp(); }
    TOvClientRelais &FClient;
};

} // namespace

TPersonnalisationRelais::TPersonnalisationRelais(TFabriqueDialogue aFabriqueDialogue)
    : ParametresLigneDeCommande(ParametresDuProcessus)
{
    // The dialogue is given this object while the constructor is still running, through the
    // factory or through the password-check interface. A factory that returns null is tolerated,
    // since the window helpers test for it.
    FDialogue = aFabriqueDialogue ? aFabriqueDialogue(*this)
                                  : std::make_shared<TDialogueMotDePasseSansEcran>(
                                        static_cast<IGestionVerificationMDPReseau &>(*this));
    Masquer(FDialogue);
}

TPersonnalisationRelais::~TPersonnalisationRelais() = default;

std::shared_ptr<IInformationApplication> TPersonnalisationRelais::InformationApplication()
{
    return TSingletonDictionnaireExtensions::Obtenir<IInformationApplication>(
        guids::IInformationApplication);
}

void TPersonnalisationRelais::AfficherAPropos()
{
    // When set, the callback replaces the default box entirely.
    if (BoiteAPropos) {
        BoiteAPropos();
        return;
    }
    QString titre;
    TitreFenetre(titre);
    platform::AfficherInformation(titre, titre);
}

void TPersonnalisationRelais::TitreFenetre(QString &aTitre)
{
    // The title is written in every case, and is empty when the application information is
    // missing.
    const auto information = InformationApplication();
    aTitre = information
                 ? information->NomApplication() + QLatin1Char(' ') + information->Version().Texte()
                 : QString();
}

// ---- The steps ----

void TPersonnalisationRelais::Avancer(QObject *, bool &aDone)
{
    // A message box waits for the user: the sequence waits too, except to restart.
    if (FEtat != EtatArrete && platform::NombreBoitesOuvertes() > 0)
        return;
    switch (FEtat) {
    case EtatArrete:
        EtapeArrete();
        break;
    case EtatRechercheServeur:
        // With an operator nothing happens here: the state changes when ServeursPresentsChange
        // allows it. Without one, the address given on the command line is tried as often as the
        // spacing permits.
        if (!SansOperateur() || !FEspacementConnexions.Permise())
            return;
        // Noted before the step runs, so an attempt that fails counts as much as one that
        // succeeds.
        FEspacementConnexions.Noter();
        EtapeRechercheServeur();
        break;
    case EtatServeurChoisi:
        EtapeServeurChoisi();
        break;
    case EtatHostRecu:
        // As a service a refused login comes back here: the next attempt waits.
        if (EstService()) {
            if (!FEspacementLogins.Permise())
                return;
            FEspacementLogins.Noter();
        }
        EtapeHostRecu();
        break;
    case EtatIdentifiantsPrets:
        EtapeIdentifiantsPrets();
        break;
    case EtatLogue:
        EtapeLogue();
        break;
    case EtatPublication:
        EtapePublication();
        break;
    // Waiting states end up here and leave aDone untouched, as do the early returns above.
    default:
        return;
    }
    // Cleared only when a step has run.
    aDone = false;
}

// A service never has an operator; ReessaiAdresseDonnee gives an ordinary process the same
// automatic retries.
bool TPersonnalisationRelais::SansOperateur() const
{
    return EstService() || ReessaiAdresseDonnee;
}

void TPersonnalisationRelais::EtapeArrete()
{
    // Applies once a login has succeeded in this run: the flag makes EtapeHostRecu reuse the
    // stored credentials instead of opening the dialogue. On a first start FDejaLogue is false and
    // the user is asked. A service needs no flag, since it rebuilds its credentials each time.
    if (ReessaiAdresseDonnee && FDejaLogue && !EstService())
        if (const auto informations = InformationsConnexion())
            informations->DefinirReconnexionAutomatique(true);
    if (RestaurerApplication)
        RestaurerApplication();
    Masquer(FFenetrePrincipale);
    Afficher(FFenetreClient);
    Masquer(FDialogue);
    // Set before the client is activated, because ServeursPresentsChange ignores what it is told
    // in any other state. The state moves on even when there is no client.
    FEtat = EtatRechercheServeur;
    if (FGestionClient)
        FGestionClient->AfficherMessageEnAttente();
    TOvClientRelais *client = FGestionClient ? FGestionClient->Client() : nullptr;
    if (!client)
        return;
    client->Desactiver(MDA_Silencieux, {}, false);
    // A client that waits to be contacted listens on TCP; otherwise it looks for servers.
    if (client->CommunicationTcp()->ModeConnexion == 1)
        client->Activer({TCP});
    else
        client->Activer({UDP});
}

void TPersonnalisationRelais::EtapeRechercheServeur()
{
    // value() gives an empty string for a missing parameter, so a short command line clears the
    // address or port of an earlier attempt rather than keeping it.
    const QStringList parametres = ParametresLigneDeCommande();
    if (const auto informations = InformationsConnexion()) {
        informations->DefinirAdresse(parametres.value(0));
        informations->DefinirPort(parametres.value(1));
    }
    FEtat = EtatServeurChoisi;
}

void TPersonnalisationRelais::EtapeServeurChoisi()
{
    // Set before ConnecterServeur: a state change made during that call would otherwise be
    // overwritten on return.
    FEtat = EtatConnexionEnCours;
    Masquer(FFenetrePrincipale);
    Afficher(FFenetreClient);
    Masquer(FDialogue);
    const auto informations = InformationsConnexion();
    // Only automatic reconnections are noted, and before the connection starts, so a failed one
    // counts too when ServeursPresentsChange asks whether another is permitted.
    if (informations && informations->ReconnexionAutomatique())
        informations->NoterTentativeReconnexion();
    TOvClientRelais *client = FGestionClient ? FGestionClient->Client() : nullptr;
    if (!client)
        return;
    client->ConnecterServeur(informations ? informations->Adresse() : QString(),
                             informations ? informations->Port() : QString());
}

void TPersonnalisationRelais::StockerIdentifiants(const QString &aLoginEtendu,
                                                  const QString &aMotDePasseEtendu)
{
    // Without this interface nothing is stored, yet the callers still move on;
    // EtapeIdentifiantsPrets then finds it missing too and sends no login.
    const auto informations = InformationsConnexion();
    if (!informations)
        return;
    // The plain login is the constant LOGIN_RELAIS whoever is using the relay; what the caller
    // supplies goes only into the extended pair.
    informations->DefinirLogin(LoginDepuisTexte(QString::fromLatin1(LOGIN_RELAIS)));
    informations->DefinirMotDePasse(MotDePasseDepuisTexte(QString()));
    informations->DefinirLoginEtendu(LoginDepuisTexte(aLoginEtendu));
    informations->DefinirMotDePasseEtendu(MotDePasseDepuisTexte(aMotDePasseEtendu));
}

void TPersonnalisationRelais::EtapeHostRecu()
{
    // The default outcome is to wait for the dialogue; the branches below replace it when the
    // connection is lost or the credentials are already known.
    FEtat = EtatAttenteMotDePasse;
    TOvClientRelais *client = FGestionClient ? FGestionClient->Client() : nullptr;
    if (client) {
        try {
            client->RecupererBaseUtilisateurs();
        } catch (const Exception &) {
            // A main server may refuse the users base to a connection not yet logged in: the
            // client fetches it again once logged in. Only a lost connection stops here.
            if (!client->TcpActif()) {
                // The sequence restarts from the beginning, and the profile and credentials below
                // are left alone.
                FEtat = EtatArrete;
                return;
            }
        }
        // The profile was stored by ReceptionHostServeur. It is passed on even when the users base
        // could not be fetched.
        if (const auto base = GestionNetBaseUtilisateurs())
            base->DefinirProfilServeurCourant(client->IdentProfilServeur());
    }
    // A service has nobody to ask: the extended login is a constant, the password is read from the
    // third parameter, and the dialogue is never opened.
    if (EstService()) {
        StockerIdentifiants(QString::fromLatin1(LOGIN_ETENDU_SERVICE),
                            LireMotDePasseService(ParametresLigneDeCommande().value(2)));
        if (client)
            client->DefinirStatutDemande(DemandeInvite);
        FEtat = EtatIdentifiantsPrets;
        return;
    }
    // Shown but disabled, so the user sees the application without being able to act before
    // EtapeLogue enables it.
    Activer(FFenetrePrincipale, false);
    Afficher(FFenetrePrincipale);
    Masquer(FFenetreClient);
    const auto informations = InformationsConnexion();
    // The flag serves once: it is cleared before the login, so if that login is refused and this
    // step runs again, the dialogue opens instead of the same credentials being sent over and
    // over.
    if (informations && informations->ReconnexionAutomatique()) {
        // The stored credentials serve again.
        informations->DefinirReconnexionAutomatique(false);
        FEtat = EtatIdentifiantsPrets;
        return;
    }
    Activer(FDialogue, true);
    Afficher(FDialogue);
}

void TPersonnalisationRelais::EtapeIdentifiantsPrets()
{
    Activer(FFenetrePrincipale, false);
    Afficher(FFenetrePrincipale);
    Masquer(FFenetreClient);
    // The dialogue is left out for a service, which has no one to show it to.
    if (!EstService()) {
        // Shown disabled while the login runs.
        Activer(FDialogue, false);
        Afficher(FDialogue);
    }
    // Existence is tested first because this step can run without an application instance. The
    // identity is initialised before the login request goes out.
    if (TInstanceApplicationOrvane::Existe())
        TInstanceApplicationOrvane::Instance().InitialiserIdentiteService();
    // Set before the request for the same reason as in EtapeServeurChoisi: a result handled during
    // the call must not be overwritten. Without a client or stored information the sequence stays
    // in this state.
    FEtat = EtatAttenteLogin;
    TOvClientRelais *client = FGestionClient ? FGestionClient->Client() : nullptr;
    const auto informations = InformationsConnexion();
    if (!client || !informations)
        return;
    client->DefinirStatutDemande(DemandeInvite);
    client->DemanderIdentification(client->IdentConnexion(), client->ModeDeLogin(),
                                   informations->Login(), informations->MotDePasse(),
                                   informations->LoginEtendu(), informations->MotDePasseEtendu());
}

void TPersonnalisationRelais::EtapeLogue()
{
    // Remembered for EtapeArrete, which only then may reconnect with the stored credentials.
    FDejaLogue = true;
    // A later loss starts with fresh spacing, not held back by the attempts that led to this
    // login.
    FEspacementConnexions.Reinitialiser();
    FEspacementLogins.Reinitialiser();
    Activer(FFenetrePrincipale, true);
    Afficher(FFenetrePrincipale);
    Masquer(FFenetreClient);
    Masquer(FDialogue);
    const auto informations = InformationsConnexion();
    // A false flag skips publication for one login only: that login goes straight to EtatEnService
    // and sets the flag back to true, so the next one publishes.
    if (informations && informations->PublierApresLogin()) {
        FEtat = EtatPublication;
        return;
    }
    FEtat = EtatEnService;
    if (informations)
        informations->DefinirPublierApresLogin(true);
}

void TPersonnalisationRelais::EtapePublication()
{
    // Set before Publier: if publication throws, the state is already in service and the next
    // Avancer does not publish again.
    FEtat = EtatEnService;
    Activer(FFenetrePrincipale, true);
    Afficher(FFenetrePrincipale);
    Masquer(FFenetreClient);
    Masquer(FDialogue);
    const auto publication =
        TSingletonDictionnaireExtensions::Obtenir<IAdministrationGestionPublication>(
            guids::IAdministrationGestionPublication);
    if (!publication)
        return;
    // A failed publication is reported to the user but does not undo the login; the relay stays in
    // service.
    try {
        publication->Publier();
    } catch (const Exception &e) {
        platform::AfficherErreur(QString(), e.Message());
    }
}

// ---- Events ----

void TPersonnalisationRelais::ServeursPresentsChange()
{
    // Ignored once a server has been chosen, so a late discovery cannot restart a connection in
    // progress.
    if (FEtat != EtatRechercheServeur)
        return;
    const auto informations = InformationsConnexion();
    // This path skips EtapeRechercheServeur, so the address and port already stored are used again
    // rather than reread from the command line.
    if (informations && informations->TentativeReconnexionPermise(true, DELAI_MINIMUM_RECONNEXION,
                                                                  DUREE_MAXIMUM_RECONNEXION))
        FEtat = EtatServeurChoisi;
}

void TPersonnalisationRelais::ValeursParDefaut(QString &aCodeUtilisateur,
                                               QString &aCodeUtilisateurEtendu, bool &aDrapeau)
{
    aCodeUtilisateur.clear();
    // Only the extended login is proposed; the plain one is left blank because StockerIdentifiants
    // imposes it anyway.
    aCodeUtilisateurEtendu = QString::fromLatin1(LOGIN_ETENDU_SERVICE);
    aDrapeau = false;
}

void TPersonnalisationRelais::Valider(const QString &aLoginEtendu, const QString &aMotDePasseEtendu)
{
    // The credentials are stored before the state changes, since the state announces that they can
    // be read.
    StockerIdentifiants(aLoginEtendu, aMotDePasseEtendu);
    FEtat = EtatIdentifiantsPrets;
}

void TPersonnalisationRelais::Annuler()
{
    // Nothing is stopped here: EtapeArrete deactivates the client at the next Avancer, which runs
    // even while a message box is open.
    FEtat = EtatArrete;
}

// ---- Client configuration file ----

void TPersonnalisationRelais::ChargerConfigurationClient(IGestionClient &aGestionClient)
{
    // Without a client nothing is read and no default is applied.
    if (TOvClientRelais *client = aGestionClient.Client()) {
        // The call that follows needs its leading :: because this method has the same name as the
        // free function and would hide it.
        TClientConfigurable configurable(*client);
        ::ChargerConfigurationClient(configurable);
    }
}

void TPersonnalisationRelais::EnregistrerConfigurationClient(IGestionClient &aGestionClient)
{
    // Same adapter and same rule as for loading, in the other direction: without a client the
    // configuration file is not written.
    if (TOvClientRelais *client = aGestionClient.Client()) {
        TClientConfigurable configurable(*client);
        ::EnregistrerConfigurationClient(configurable);
    }
}
