/*
 * Turns the events of the relay's connection to the main server into states of the connection
 * sequence, log lines and user messages. DataModuleCreate builds the client component and wires
 * its callbacks to the Client... handlers, which the destructor unwires. Disconnections and socket
 * errors leave a pending message that AfficherMessageEnAttente shows later, whereas login refusals
 * are shown at once. The sequence is looked up in the extension dictionary at each use, and the
 * handlers do without it when it is absent.
 */
#include "relay/ModuleClientRelais.h"

#include "core/FormatTexte.h"
#include "platform/Horloge.h"
#include "platform/I_BoiteMessage.h"
#include "platform/JournalOperationnel.h"
#include "relay/Const_RelaisClient.h"
#include "relay/I_AdministrationGestionPublication.h"
#include "relay/I_PersonnalisationRelais.h"
#include "relay/InfosServeurDonnee.h"
#include "relay/OvClientRelais.h"
#include "session/I_ActivationServeur.h"
#include "settings/I_InformationsConnexion.h"
#include "shell/ApplicationOrvane.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/ServiceNTOrvane.h"
#include "transport/CommunicationTcpClient.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/CommunicationUdp.h"
#include "transport/NomCauseDeconnexion.h"
#include "transport/XiClientConnecte.h"
#include "users/I_GestionNetBaseUtilisateurs.h"

#include <QTcpSocket>

namespace
{

// Looked up at each call rather than kept, so callers must test the result for null.
std::shared_ptr<IPersonnalisationRelais> Sequence()
{
    return TSingletonDictionnaireExtensions::Obtenir<IPersonnalisationRelais>(
        guids::IPersonnalisationRelais);
}

std::shared_ptr<IInformationsConnexion> InformationsConnexion()
{
    return TSingletonDictionnaireExtensions::Obtenir<IInformationsConnexion>(
        guids::IInformationsConnexion);
}

bool EstService()
{
    return TServiceNTOrvane::Instance().EstLance();
}

// False when no connection information is published.
bool ReconnexionAutomatique()
{
    const auto informations = InformationsConnexion();
    return informations && informations->ReconnexionAutomatique();
}

// The application object's common level, when there is one.
TApplicationCommuneOrvane *ApplicationCommune()
{
    // Tested first so that Instance is not asked for an application that does not exist. The
    // result is also null when the application lacks the common level.
    if (!TInstanceApplicationOrvane::Existe())
        return nullptr;
    return dynamic_cast<TApplicationCommuneOrvane *>(&TInstanceApplicationOrvane::Instance());
}

// English wording for the log; the user sees the resource texts instead. A value without a wording
// of its own comes out as its number.
QString NomRefusLogin(TypeResultatReponseLogin aResultat)
{
    switch (aResultat) {
    case MotDePasseIncorrect:
        return QStringLiteral("wrong password");
    case LoginInconnu:
        return QStringLiteral("unknown login");
    case ConnexionInternetInterdite:
        return QStringLiteral("connections from the internet forbidden");
    case ConnexionRefusee:
        return QStringLiteral("connection refused");
    case UtilisateurDejaLogue:
        return QStringLiteral("user already logged in");
    case LoginDejaConnecte:
        return QStringLiteral("login already connected");
    case GroupeInconnu:
        return QStringLiteral("unknown group");
    case LoginOk:
        break;
    }
    return QStringLiteral("result %1").arg(int(aResultat));
}

} // namespace

TModuleClientRelais::TModuleClientRelais(QObject *aOwner) : QObject(aOwner)
{
    DataModuleCreate();
}

TModuleClientRelais::~TModuleClientRelais()
{
    DataModuleDestroy();
    // Stopped here because the handlers that would otherwise stop the display are about to be
    // disconnected.
    ArreterProgression();
    // The component's last events must not reach a module half destroyed.
    if (FClient) {
        FClient->SurActivationTcp = nullptr;
        FClient->SurDesactivationTcp = nullptr;
        FClient->SurConnexionServeur = nullptr;
        FClient->SurDeconnexionServeur = nullptr;
        FClient->DeconnexionApplicatif = nullptr;
        FClient->SetSurErreurSocketTcp(nullptr);
        FClient->OnVerifierVersionServeur = nullptr;
        FClient->SurChangementServeursPresents = nullptr;
        FClient->SurReponseLogin = nullptr;
        FClient->RemplirHost = nullptr;
        FClient->SurReceptionHostServeur = nullptr;
        FClient->TraiterDebutRequete = nullptr;
        FClient->TraiterFinRequete = nullptr;
        // The users base holds a plain pointer to the client, which is about to be destroyed. It
        // is cleared only if it still designates this client.
        if (const auto base = GestionNetBaseUtilisateurs();
            base && base->ClientPrincipal() == FClient.get())
            base->DefinirClientPrincipal(nullptr);
    }
}

void TModuleClientRelais::DataModuleCreate()
{
    FClient = std::make_unique<TOvClientRelais>(this);
    FClient->setObjectName(QStringLiteral("Client"));
    // Generic ports written to the transports only: the component's default ports are the
    // first ones written through its properties, which are the edition's (Configurer).
    FClient->CommunicationUdp()->DefinirPortServeur(QStringLiteral("55000"));
    FClient->CommunicationTcp()->DefinirPortServeur(QStringLiteral("49200"));
    FClient->SetGenreApplication(GP_Client);
    FClient->SetNomApplication(QStringLiteral("QUARIMO"));
    FClient->SetKeepSocketTcpAlive(true);

    // The callbacks below capture this, so any callback added here also needs its reset in the
    // destructor.
    FClient->SurActivationTcp = [this](QObject *s) { ClientSurActivationTcp(s); };
    FClient->SurDesactivationTcp = [this](QObject *s) { ClientSurDesactivationTcp(s); };
    FClient->SurConnexionServeur = [this](QObject *s, qint32 i, qint32 j) {
        ClientConnexionServeur(s, i, j);
    };
    FClient->SurDeconnexionServeur = [this](QObject *s, qint32 i, qint32 j) {
        ClientSurDeconnexionServeur(s, i, j);
    };
    FClient->DeconnexionApplicatif = [this](QObject *s, qint32 i, TypeModeDeconnexionApplicatif c,
                                            double p) { ClientDeconnexionApplicatif(s, i, c, p); };
    FClient->SetSurErreurSocketTcp([this](TCommunicationTcp *s, QTcpSocket *so,
                                          platform::TypeErreurSocket g,
                                          int &c) { ClientSurErreurSocketTcp(s, so, g, c); });
    // The local machine is the target until another address is set.
    FClient->DefinirAdresseIpServeur(QStringLiteral("127.0.0.1"));
    FClient->DefinirConnexionTcpAutomatique(false);
    FClient->OnVerifierVersionServeur = [this](const TypeVersion &v) {
        return ClientVerifierVersionServeur(v);
    };
    FClient->SurChangementServeursPresents = [this](QObject *s) {
        ClientSurChangementServeursPresents(s);
    };
    FClient->SurReponseLogin = [this](qint32 i, quint8 g, quint32 u, quint32 e,
                                      TypeStatutConnection st, TypeResultatReponseLogin r) {
        ClientSurReponseLogin(i, g, u, e, st, r);
    };
    FClient->RemplirHost = [this](QObject *s, qint32 i, TypeEnvoiHostClient &h) {
        ClientRemplirHost(s, i, h);
    };
    FClient->SurReceptionHostServeur = [this](QObject *s, qint32 i, const TypeEnvoiHostServeur &h) {
        return ClientSurReceptionHostServeur(s, i, h);
    };
    FClient->TraiterDebutRequete = [this](QObject *s) { ClientTraiterDebutRequete(s); };
    FClient->TraiterFinRequete = [this](QObject *s) { ClientTraiterFinRequete(s); };

    // Hands over a plain pointer, without ownership; the destructor takes it back.
    if (const auto base = GestionNetBaseUtilisateurs())
        base->DefinirClientPrincipal(FClient.get());

    // Replaces the GP_Client kind set above, which applied only during the wiring and the
    // hand-over to the users base.
    FClient->SetGenreApplication(GP_Relais);

    FFinSuspension = 0;
    FMiseAJourEnCours = false;
    // Created without an events manager: a change of base name raises nothing until
    // DonnerGestionnaireEvenements gives it one.
    FInfosServeur = std::make_shared<TInfosServeurDonnee>();
}

void TModuleClientRelais::DataModuleDestroy()
{
    // The pointer is null from here on, which is why the methods using it test it first.
    FInfosServeur.reset();
}

// Must run before any other write through the component's port properties, or those ports would
// become the defaults instead of the edition's.
void TModuleClientRelais::Configurer(const QString &aNomApplication, const QString &aPortUdp,
                                     const QString &aPortTcp)
{
    FClient->SetNomApplication(aNomApplication);
    // The first values written become the component's default ports.
    FClient->DefinirPortUdpServeur(aPortUdp);
    FClient->DefinirPortTcpServeur(aPortTcp);
}

// Gives the client component and the base information the same manager, so that listeners find
// both kinds of events in one place. The manager is not owned; with nullptr a change of base name
// raises nothing.
void TModuleClientRelais::DonnerGestionnaireEvenements(TMulticastEventsManager *aGestionnaire)
{
    FClient->DefinirEvenementsMulticast(aGestionnaire);
    if (FInfosServeur)
        FInfosServeur->SetGestionnaireEvenements(aGestionnaire);
}

// The sequence does the saving and receives this module as the source; without a sequence nothing
// is saved.
void TModuleClientRelais::EnregistrerConfiguration()
{
    if (const auto sequence = Sequence())
        sequence->EnregistrerConfigurationClient(*this);
}

void TModuleClientRelais::AfficherMessageEnAttente()
{
    if (FMessageEnAttente.isEmpty())
        return;
    // Cleared first: showing a box runs a nested loop that may bring new messages.
    const QString message = FMessageEnAttente;
    const QString titre = FTitreMessage;
    FMessageEnAttente.clear();
    FTitreMessage.clear();
    // As a service, or with automatic reconnection on, the box closes after 5000 ms, so an absent
    // user cannot leave it open and hold up the next attempt.
    if (EstService() || ReconnexionAutomatique())
        platform::BoiteMessage().AfficherFermetureAuto(platform::TypeBoiteMessage::Erreur, titre,
                                                       message, DELAI_FERMETURE_MESSAGE_MS);
    else
        platform::AfficherErreur(titre, message);
}

// ---- Connection progress ----

void TModuleClientRelais::ArreterProgression()
{
    if (!FProgression)
        return;
    // Moved out before Arreter is called: a nested call then finds FProgression empty and returns,
    // so the display is stopped once.
    const IProgressionPtr progression = std::move(FProgression);
    FProgression.reset();
    progression->Arreter();
}

void TModuleClientRelais::DefinirEtatSequence(quint8 aEtat)
{
    if (const auto sequence = Sequence())
        sequence->SetEtat(aEtat);
}

void TModuleClientRelais::ClientSurActivationTcp(QObject *)
{
    // The factory is optional, and without it there is no progress display. A repeated activation
    // restarts the existing display instead of creating a second one.
    if (!FProgression && CreerProgression)
        FProgression = CreerProgression(platform::Texte(ressources::RC_ConnexionEnCours));
    if (FProgression)
        FProgression->Demarrer();
}

QString TModuleClientRelais::ServeurPrincipal() const
{
    return QStringLiteral("main server %1:%2")
        .arg(FClient->AdresseIpServeur(), FClient->PortTcpServeur());
}

void TModuleClientRelais::ClientConnexionServeur(QObject *, qint32, qint32)
{
    platform::ConsignerNotice(QStringLiteral("Connected to ") + ServeurPrincipal());
    // The wait being displayed is over once the connection stands; the host record and the login
    // come later as separate states.
    ArreterProgression();
    DefinirEtatSequence(EtatConnecte);
}

// Reached when the transport goes down, including after an attempt that never connected, so the
// progress display may still be running.
void TModuleClientRelais::ClientSurDesactivationTcp(QObject *)
{
    ArreterProgression();
    DefinirEtatSequence(EtatArrete);
}

// Concerns the loss of the server connection, which is logged; ClientSurDesactivationTcp concerns
// the transport and logs nothing. Both put the sequence back to EtatArrete.
void TModuleClientRelais::ClientSurDeconnexionServeur(QObject *, qint32, qint32)
{
    platform::ConsignerAvertissement(QStringLiteral("Lost ") + ServeurPrincipal());
    DefinirEtatSequence(EtatArrete);
}

void TModuleClientRelais::ClientSurChangementServeursPresents(QObject *)
{
    if (const auto sequence = Sequence())
        sequence->ServeursPresentsChange();
}

bool TModuleClientRelais::ClientSurReceptionHostServeur(QObject *aSender, qint32 aIdentConnexion,
                                                        const TypeEnvoiHostServeur &aHostServeur)
{
    // Only the host record of the relay's own connection moves the sequence forward. One that came
    // by another transport or under another ident changes nothing here.
    if (aSender == FClient->CommunicationTcp() && aIdentConnexion == FClient->IdentConnexion()) {
        if (FInfosServeur) {
            // The identifier first: the name raises the change event.
            FInfosServeur->SetIdentifiantBase(aHostServeur.IdentifiantBase.Texte());
            FInfosServeur->SetNomBase(aHostServeur.NomFichier.Texte());
        }
        DefinirEtatSequence(EtatHostRecu);
    }
    // The record is accepted in both cases, even when it was ignored above.
    return true;
}

void TModuleClientRelais::ClientTraiterDebutRequete(QObject *)
{
    // Goes with FinRequete in ClientTraiterFinRequete; both do nothing without an application of
    // the common level.
    if (TApplicationCommuneOrvane *application = ApplicationCommune())
        application->DebutRequete();
}

void TModuleClientRelais::ClientTraiterFinRequete(QObject *)
{
    if (TApplicationCommuneOrvane *application = ApplicationCommune())
        application->FinRequete();
}

// ---- Host record and version ----

void TModuleClientRelais::ClientRemplirHost(QObject *, qint32 aIdentConnexion,
                                            TypeEnvoiHostClient &aHostClient)
{
    // Completes the host record of a connection that stands for an outside client, so that the
    // main server sees that client's kind and host. The client is looked up in the list kept by
    // the relay's server component, the partner.
    TOvClientServeur *partenaire = FClient->Partenaire();
    auto *tcp = partenaire
                    ? dynamic_cast<TCommunicationTcpServeur *>(partenaire->CommunicationTcp())
                    : nullptr;
    // Without a TCP server, its client list or a connection ident, the record stays as the caller
    // filled it.
    if (!tcp || !tcp->ClientsConnectes() || aIdentConnexion == 0)
        return;
    // Translates the main server's connection ident into the key of the local list; 0 means no
    // such client.
    const quint32 cle = tcp->ClientsConnectes()->ChercherParIdentServeur(aIdentConnexion);
    TypeClientIP client;
    if (cle == 0 || !tcp->ClientsConnectes()->Lire(cle, client))
        return;
    aHostClient.Genre = client.GenreClient;
    aHostClient.Host.DefinirTexte(client.Host);
}

bool TModuleClientRelais::ClientVerifierVersionServeur(const TypeVersion &aVersionServeur)
{
    const auto sequence = Sequence();
    // Without a sequence to judge it, the version counts as not accepted. FMiseAJourEnCours is
    // passed by reference, so the sequence can record there that an update has taken over.
    return sequence && sequence->VerifierVersionServeur(aVersionServeur, FMiseAJourEnCours);
}

// ---- Messages ----

void TModuleClientRelais::DefinirMessage(const QString &aTitre, const QString &aMessage)
{
    // There is a single pending message: a newer one replaces an older one that was not shown yet.
    FTitreMessage = aTitre;
    FMessageEnAttente = aMessage;
}

void TModuleClientRelais::ClientDeconnexionApplicatif(QObject *, qint32 aIdentConnexion,
                                                      TypeModeDeconnexionApplicatif aCause,
                                                      double aParam)
{
    // Runs before the ident is examined, hence also for disconnections that concern another
    // connection.
    if (TerminerSaisies)
        TerminerSaisies();
    const qint32 propre = FClient->IdentConnexion();
    // Leaves when both idents are known and differ. With own ident 12, a notice for 15 is skipped
    // while one for 0 or 12 is handled; while the own ident is still 0, any notice is handled.
    if (aIdentConnexion != 0 && aIdentConnexion != propre && propre != 0)
        return;
    // MDA_VersionsIncompatibles is logged here although the switch below prepares no message for
    // it.
    if (aCause != MDA_Aucun && aCause != MDA_Silencieux)
        platform::ConsignerAvertissement(QStringLiteral("Disconnected by %1: %2")
                                             .arg(ServeurPrincipal(), NomCauseDeconnexion(aCause)));
    switch (aCause) {
    case MDA_DeconnexionParAdministrateur:
    case MDA_ArretFonctionServeur:
        FMessageEnAttente = platform::Texte(ressources::RC_InterrompueParAdministrateur);
        break;
    case MDA_AdresseIpInterdite:
        DefinirMessage(platform::Texte(ressources::RC_TitreAccesInterdit),
                       platform::Texte(ressources::RC_AdresseIpInterdite));
        break;
    case MDA_AdresseIpInterditeACeTypeDeClient:
        FMessageEnAttente =
            FormaterTexte(platform::Texte(ressources::RC_LancementInterdit),
                          {platform::Texte(ressources::RC_Relais), FClient->NomApplication()});
        break;
    case MDA_AdresseIpBlacklistee:
        DefinirMessage(platform::Texte(ressources::RC_TitreAccesSuspendu),
                       platform::Texte(ressources::RC_AdresseIpBlacklistee));
        // Dates count in days, so aParam is a duration in days: 0.5 suspends the access for twelve
        // hours. The other causes ignore aParam.
        FFinSuspension = platform::Maintenant() + aParam;
        break;
    case MDA_DeconnexionParAdministrateurAvantRedemarrage: {
        FMessageEnAttente = platform::Texte(ressources::RC_InterrompueAvantRedemarrage);
        const auto informations = InformationsConnexion();
        if (informations) {
            // A relay with a user session will reconnect by itself once the server is back; for a
            // service the setting is switched off.
            informations->DefinirReconnexionAutomatique(!EstService());
            const auto publication =
                TSingletonDictionnaireExtensions::Obtenir<IAdministrationGestionPublication>(
                    guids::IAdministrationGestionPublication);
            // If the administrator had stopped the relay server, the automatic reconnection must
            // not open it again after the login.
            if (informations->ReconnexionAutomatique() && publication &&
                publication->ArretDemande())
                informations->DefinirPublierApresLogin(false);
        }
        // The outside clients hear the same cause.
        if (const auto serveur =
                TSingletonDictionnaireExtensions::Obtenir<IActivationServeur>(guids::IServeur)) {
            // The concrete component takes a fuller call than the interface, which can pass on
            // nothing but the cause.
            if (auto *composant = dynamic_cast<TOvClientServeur *>(serveur.get()))
                composant->Desactiver(aCause, {}, true);
            else
                serveur->Arreter(aCause);
        }
        break;
    }
    // These causes leave any message already pending untouched.
    case MDA_Aucun:
    case MDA_Silencieux:
    case MDA_VersionsIncompatibles:
        break;
    }
}

void TModuleClientRelais::ClientSurReponseLogin(qint32, quint8, quint32, quint32,
                                                TypeStatutConnection,
                                                TypeResultatReponseLogin aResultat)
{
    if (aResultat == LoginOk)
        platform::ConsignerNotice(QStringLiteral("Logged in to ") + ServeurPrincipal());
    else
        platform::ConsignerErreur(QStringLiteral("Login refused by %1: %2")
                                      .arg(ServeurPrincipal(), NomRefusLogin(aResultat)));
    switch (aResultat) {
    case LoginOk:
        // Returns at once, because the code after the switch puts the sequence back to
        // EtatHostRecu.
        DefinirEtatSequence(EtatLogue);
        return;
    case MotDePasseIncorrect:
    case LoginInconnu:
        platform::AfficherErreur(platform::Texte(ressources::RC_TitreAccesImpossible),
                                 platform::Texte(ressources::RC_IdentifiantIncorrect));
        break;
    case ConnexionInternetInterdite:
        platform::AfficherErreur(QString(),
                                 platform::Texte(ressources::RC_ConnexionInternetInterdite));
        break;
    case ConnexionRefusee:
        platform::AfficherErreur(QString(), platform::Texte(ressources::RC_ConnexionRefusee));
        break;
    // The remaining refusals, such as a user already logged in, open no box; the log line above is
    // their only trace.
    default:
        break;
    }
    // A refused login does not close the connection: the sequence goes back to where the host
    // record was received, and another login can be tried from there.
    DefinirEtatSequence(EtatHostRecu);
}

void TModuleClientRelais::ClientSurErreurSocketTcp(TCommunicationTcp *aSender, QTcpSocket *aSocket,
                                                   platform::TypeErreurSocket aGenre,
                                                   int &aCodeErreur)
{
    using platform::TypeErreurSocket;
    // Logged before the socket is closed below, while its error text still describes the failure.
    // A disconnection is left out, as ClientSurDeconnexionServeur logs the loss.
    if (aGenre != TypeErreurSocket::Deconnexion)
        platform::ConsignerAvertissement(
            QStringLiteral("Connection to %1 failed: %2")
                .arg(ServeurPrincipal(), aSocket ? aSocket->errorString()
                                                 : QStringLiteral("code %1").arg(aCodeErreur)));
    // A send error leaves the socket and the transport as they are and only prepares a message.
    if (aGenre != TypeErreurSocket::Envoi) {
        // A connected socket is closed so that its loss is heard as usual; otherwise the
        // attempt is over and the transport goes down.
        if (aSocket && aSocket->state() == QAbstractSocket::ConnectedState)
            aSocket->disconnectFromHost();
        else if (aSender)
            aSender->Desactiver(MDA_Aucun, false);
    }
    // Captures the code by value, so the texts keep the number whatever happens to the reference
    // parameter.
    const auto formater = [aCodeErreur](const TRessourceTexte &aTexte) {
        return FormaterTexte(platform::Texte(aTexte), {aCodeErreur});
    };
    switch (aGenre) {
    case TypeErreurSocket::Generale:
    case TypeErreurSocket::Acceptation:
        DefinirMessage(platform::Texte(ressources::RC_TitreErreurReseau),
                       formater(ressources::RC_ServeurPlusAccessible));
        break;
    case TypeErreurSocket::Connexion:
        // With automatic reconnection on, a failed attempt is expected while the server is down,
        // so the text is milder and gives no error number.
        if (ReconnexionAutomatique())
            DefinirMessage(platform::Texte(ressources::RC_TitreReconnexionAutomatique),
                           platform::Texte(ressources::RC_ServeurPasEncoreAccessible));
        else
            DefinirMessage(platform::Texte(ressources::RC_TitreConnexionImpossible),
                           formater(ressources::RC_ServeurIntrouvable));
        break;
    case TypeErreurSocket::Recherche:
        DefinirMessage(platform::Texte(ressources::RC_TitreConnexionImpossible),
                       formater(ressources::RC_AdresseInconnue));
        break;
    // These errors concern a connection that was already established, hence the title about an
    // interruption.
    case TypeErreurSocket::Envoi:
    case TypeErreurSocket::Reception:
    case TypeErreurSocket::Deconnexion:
        DefinirMessage(platform::Texte(ressources::RC_TitreConnexionInterrompue),
                       formater(ressources::RC_ServeurPlusAccessible));
        break;
    }
    // Hands 0 back to the caller through the reference. It comes last because the log line and the
    // texts above need the number.
    aCodeErreur = 0;
}
