/*
 * Runs the client end of a session: it reaches a server, logs the program in, and relays traffic
 * for the clients of a partner server session. The own login is a chain of handlers, each sending
 * the next request: identification, authentication, login, then TerminerLogin. The remembered
 * credentials and the identity fields link these steps. Most handlers first ask
 * EstConnexionPropre: an own ident is treated here, while another ident is looked up among the
 * partner's clients and the answer passed on. Replies to serialised orders are matched with the
 * pending queue by order of arrival.
 */
#include "session/OvClient.h"

#include "orders/I_GestionBaseUtilisateurs.h"
#include "orders/OrdresBaseUtilisateurs.h"
#include "orders/TraitementOrdres.h"
#include "platform/JournalOperationnel.h"
#include "serialization/MetaInfo.h"
#include "session/Const_Serveur.h"
#include "session/EvenementCommunicationClient.h"
#include "session/I_GestionUtilisateurConnecte.h"
#include "session/OvServeur.h"
#include "session/Type_LoginClient.h"
#include "session/VersionServeurClient.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/MulticastEvent.h"
#include "transport/ChiffreurClientServeur.h"
#include "transport/CommunicationTcpClient.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/CommunicationUdpClient.h"
#include "transport/Const_Transport.h"
#include "users/ChiffrementLogin.h"

#include <QDateTime>
#include <QHostInfo>
#include <QTimer>

namespace
{
// The cipher of the authentication and of both answers, keyed by the four credentials.
TChiffreurClientServeur ChiffreurAuthentification(const TypeLoginCrypte &aLogin,
                                                  const TypeMotDePasseCrypte &aMotDePasse,
                                                  const TypeLoginCrypte &aLoginEtendu,
                                                  const TypeMotDePasseCrypte &aMotDePasseEtendu)
{
    // The arguments are kept scrambled while the cipher is keyed on readable text, so each is
    // converted first. The order login, password, extended login, extended password must be the
    // one the answering server uses, or the two sides derive different keys.
    return TChiffreurClientServeur(TexteLogin(aLogin), TexteMotDePasse(aMotDePasse),
                                   TexteLogin(aLoginEtendu), TexteMotDePasse(aMotDePasseEtendu));
}
} // namespace

TOvClient::TOvClient(QObject *aOwner) : TOvClientServeur(aOwner)
{
    // CommunicationUdpClient and CommunicationTcpClient cast without checking and rely on exactly
    // these two types being installed here.
    SetCommunicationUdp(std::make_unique<TCommunicationUdpClient>());
    SetCommunicationTcp(std::make_unique<TCommunicationTcpClient>());
    SurReponseLogin = nullptr;
    // Lets the first server announcement received by datagram open the TCP connection by itself;
    // see ReceptionHostServeur.
    FConnexionTcpAutomatique = true;
    // Comes after both transports are installed, because it writes the default ports into them.
    InitialiserPorts();
}

TOvClient::~TOvClient()
{
    // Makes ChangementServeursPresents return at once if the list of servers still changes while
    // the object is being destroyed.
    FDestructionEnCours = true;
    // The base class closes the transports after this part is gone: nothing wired here may
    // be called then.
    if (TCommunicationUdpClient *udp = CommunicationUdpClient()) {
        udp->SurChangementServeursPresents = nullptr;
        udp->SurReceptionHostServeur = nullptr;
        udp->RemplirHostClient = nullptr;
    }
    if (TCommunicationTcpClient *tcp = CommunicationTcpClient()) {
        tcp->SurReceptionHostServeur = nullptr;
        tcp->RemplirHostClient = nullptr;
        tcp->SurAttributionIdent = nullptr;
        tcp->SurReponseOrdreUtil = nullptr;
        tcp->SurDebutRequete = nullptr;
        tcp->SurFinRequete = nullptr;
        tcp->SurDebutAttente = nullptr;
        tcp->SurDesactivation = nullptr;
        tcp->SurDeconnexion = nullptr;
        tcp->SurCommunicationPrete = nullptr;
    }
}

// ---- Properties ----

QString TOvClient::AdresseIpServeur() const
{
    return CommunicationTcp()->AdresseServeur();
}

void TOvClient::DefinirAdresseIpServeur(const QString &aAdresse)
{
    CommunicationTcp()->DefinirAdresseServeur(aAdresse);
}

bool TOvClient::ConnecteEnTcp() const
{
    return CommunicationTcpClient()->Connecte();
}

QString TOvClient::GetPortUdpServeur() const
{
    return CommunicationUdp()->PortServeur();
}

void TOvClient::SetPortUdpServeur(const QString &aValeur)
{
    CommunicationUdp()->DefinirPortServeur(aValeur);
    // Noting the value as the default is what lets InitialiserPorts put it back later; when
    // InitialiserPorts itself calls this, the same value is simply noted again.
    NoterPortUdpParDefaut(aValeur);
}

QString TOvClient::GetPortTcpServeur() const
{
    return CommunicationTcp()->PortServeur();
}

void TOvClient::SetPortTcpServeur(const QString &aValeur)
{
    CommunicationTcp()->DefinirPortServeur(aValeur);
    NoterPortTcpParDefaut(aValeur);
}

qint32 TOvClient::IdentConnexion() const
{
    // The ident is the one the transport holds for the program's own connection; the handlers send
    // their login requests on it.
    return CommunicationTcpClient()->IdentConnexion();
}

TCommunicationTcpClient *TOvClient::CommunicationTcpClient() const
{
    // Unchecked cast, valid because the constructor installs a TCommunicationTcpClient. A null
    // transport stays null through it, which the destructor tests for.
    return static_cast<TCommunicationTcpClient *>(CommunicationTcp());
}

TCommunicationUdpClient *TOvClient::CommunicationUdpClient() const
{
    return static_cast<TCommunicationUdpClient *>(CommunicationUdp());
}

// ---- Wiring ----

void TOvClient::BrancherHost(TCommunicationIp &aCommunication)
{
    // The same two callbacks serve both transports; ReceptionHostServeur tells them apart by
    // comparing the sender with the UDP transport.
    aCommunication.SurReceptionHostServeur = [this](TCommunicationIp *aSender,
                                                    qint32 aIdentConnexion,
                                                    const TypeEnvoiHostServeur &aHost) {
        return ReceptionHostServeur(aSender, aIdentConnexion, aHost);
    };
    aCommunication.RemplirHostClient = [this](TCommunicationIp *aSender, qint32 aIdentConnexion,
                                              TypeEnvoiHostClient &aHost) {
        RemplirHostClient(aSender, aIdentConnexion, aHost);
    };
}

void TOvClient::BrancherCommunicationUdp()
{
    // The base wiring runs first and the client's callbacks are added to it, so what the base
    // class needs stays connected.
    TOvClientServeur::BrancherCommunicationUdp();
    TCommunicationUdpClient *udp = CommunicationUdpClient();
    BrancherHost(*udp);
    udp->SurChangementServeursPresents = [this](TCommunicationUdpClient *) {
        ChangementServeursPresents();
    };
}

void TOvClient::BrancherCommunicationTcp()
{
    TOvClientServeur::BrancherCommunicationTcp();
    TCommunicationTcpClient *tcp = CommunicationTcpClient();
    BrancherHost(*tcp);
    // The first ident is the outside client's on the partner side, the second the one the main
    // server has just given it. AffecterIdentConnexionServeur records the pair, on which the later
    // relaying depends.
    tcp->SurAttributionIdent = [this](qint32 aIdentDistant, qint32 aIdentConnexion) {
        AffecterIdentConnexionServeur(aIdentDistant, aIdentConnexion);
    };
    // Carries short order answers back to relayed clients; TransmettreAuPartenaire ignores those
    // meant for the own connection.
    tcp->SurReponseOrdreUtil = [this](qint32 aIdentConnexion, quint8 aValeur, qint32 aParam) {
        TransmettreAuPartenaire(aIdentConnexion, aValeur, aParam);
    };
    tcp->SurDebutRequete = [this](TCommunicationTcpClient *aSender, qint32 aIdentConnexion) {
        SignalerDebutRequeteServeur(aSender, aIdentConnexion);
    };
    tcp->SurFinRequete = [this](TCommunicationTcpClient *aSender, qint32 aIdentConnexion) {
        SignalerFinRequeteServeur(aSender, aIdentConnexion);
    };
    tcp->SurDebutAttente = [this](TCommunicationTcpClient *) { DebutAttenteReponse(); };

    // Adapts a member function to the transport's handler form. The member pointer is captured by
    // value because the registered lambda outlives this call, and a handler passed here must have
    // the same five parameters.
    const auto enregistrer = [tcp, this](quint32 aOrdreID, auto aMethode) {
        tcp->EnregistrerOrdre(aOrdreID,
                              [this, aMethode](const TypeSockAddrIn &a, const TypeInfosEchange &i,
                                               quint32 o, const quint8 *p, quint32 t) {
                                  return (this->*aMethode)(a, i, o, p, t);
                              });
    };
    // Steps of the login conversation, in the order in which they normally follow one another; the
    // exclusive-mode orders come after them.
    enregistrer(CM_RECONNEXION, &TOvClient::TraiterReconnexion);
    enregistrer(CM_REPONDRE_IDENTIFICATION, &TOvClient::TraiterRepondreIdentification);
    enregistrer(CM_REPONDRE_AUTHENTIFICATION, &TOvClient::TraiterRepondreAuthentification);
    enregistrer(CM_REPONDRE_LOGIN, &TOvClient::TraiterRepondreLogin);
    enregistrer(CM_REPONDRE_DEM_MODE_EXCLUSIF, &TOvClient::TraiterRepondreDemModeExclusif);
    enregistrer(CM_REPONDRE_LIB_MODE_EXCLUSIF, &TOvClient::TraiterRepondreLibModeExclusif);
    enregistrer(CM_MODE_EXCLUSIF_MODIFIE, &TOvClient::TraiterModeExclusifModifie);
    enregistrer(CM_VERROU_MODE_EXCLUSIF_MODIFIE, &TOvClient::TraiterVerrouModeExclusifModifie);
}

// ---- Ports, waiting, disconnection ----

void TOvClient::InitialiserPorts()
{
    TOvClientServeur::InitialiserPorts();
    // An empty default means that no port was noted, and the transport's current port is then left
    // alone rather than blanked.
    if (!PortUdpParDefaut().isEmpty())
        SetPortUdpServeur(PortUdpParDefaut());
    if (!PortTcpParDefaut().isEmpty())
        SetPortTcpServeur(PortTcpParDefaut());
    SetTcpSecondaire(false);
}

bool TOvClient::AfficherProgressionAttente()
{
    // The presence of the callback is the whole answer: without it, DemanderProgressionAttente
    // could supply no display.
    return static_cast<bool>(OnRequeteProgressionAttenteReponse);
}

void TOvClient::DemanderProgressionAttente(IProgressionPtr &aProgression)
{
    // Emptied first, so that without a callback, or with one that supplies nothing, the caller
    // gets a null pointer and not a display from an earlier wait.
    aProgression.reset();
    if (OnRequeteProgressionAttenteReponse)
        OnRequeteProgressionAttenteReponse(this, aProgression);
}

void TOvClient::TraiterDesactivationTcp(QObject *aSender)
{
    // The version described the server of the connection that has just ended;
    // VerifierVersionServeur fills it again for the next one.
    FVersionServeur = TypeVersion();
    // However the connection ended (a socket error closes it without a disconnection
    // notification), nothing pending on it can be answered any more.
    OrdresEnAttenteModifiables().clear();
    TOvClientServeur::TraiterDesactivationTcp(aSender);
}

void TOvClient::DeconnexionServeur(QObject *aSender, qint32 aIdentConnexion,
                                   qint32 aIdentConnexionServeur)
{
    TOvClientServeur::DeconnexionServeur(aSender, aIdentConnexion, aIdentConnexionServeur);
    // Sent after the base class has dealt with the loss, so subscribers are told once its handling
    // is over.
    InvoquerEvenementCommunication(2, aIdentConnexion, aIdentConnexionServeur);
}

void TOvClient::CommunicationPrete(QObject *aSender, qint32 aIdentDistant, qint32 aIdentConnexion)
{
    TOvClientServeur::CommunicationPrete(aSender, aIdentDistant, aIdentConnexion);
    // Only the own connection stands for the main server: a sub-connection made for an
    // outside client must not become the address of the program's own orders.
    if (aIdentDistant == 0)
        InvoquerEvenementCommunication(1, aIdentConnexion, aIdentDistant);
}

void TOvClient::InvoquerEvenementCommunication(qint32 aGenre, qint32 aIdent, qint32 aSecond)
{
    // Without an events manager nobody can have subscribed, and the event is simply not raised.
    if (FEvenementsMulticast)
        FEvenementsMulticast->Evenement<TEvenementCommunicationClient>().Invoke(this, aGenre,
                                                                                aIdent, aSecond);
}

void TOvClient::ChangementServeursPresents()
{
    if (FDestructionEnCours)
        return;
    // Subscribers of the multicast event are told before the single callback of the owner.
    InvoquerEvenementCommunication(0, 0, 0);
    if (SurChangementServeursPresents)
        SurChangementServeursPresents(this);
}

// ---- Finding and connecting to a server ----

bool TOvClient::ReceptionHostServeur(QObject *aSender, qint32 aIdentConnexion,
                                     const TypeEnvoiHostServeur &aHostServeur)
{
    TCommunicationUdpClient *udp = CommunicationUdpClient();
    // Automatic connection: a server announced by datagram becomes the TCP server without asking
    // SurReceptionHostServeur. An announcement arriving by TCP, or one received with the option
    // off, goes to the callback below.
    if (FConnexionTcpAutomatique && aSender == udp) {
        // Number 0 means that the sender is not in the table of present servers; no address is
        // then known, and the announcement is treated like an ordinary one.
        const quint32 numero = udp->ServeursPresents().ChercherParIdent(aIdentConnexion);
        if (numero != 0) {
            // The address comes from the table entry of the server, and only the TCP port is taken
            // from the announcement itself. Both must be set before the TCP transport is
            // activated.
            const QString adresse = udp->ServeursPresents().Article(numero)->Adresse.AdresseTexte();
            CommunicationTcp()->DefinirPortServeur(QString::number(aHostServeur.PortTCP));
            CommunicationTcp()->DefinirAdresseServeur(adresse);
            Activer({TCP});
            // Closing the datagram socket from inside its own read notification would free it
            // under the socket layer's feet: it closes once this datagram is handled.
            QTimer::singleShot(0, this, [this] { Desactiver(MDA_Aucun, {UDP}); });
            return false;
        }
    }
    // With no callback assigned, every server that reaches this point is accepted.
    return !SurReceptionHostServeur ||
           SurReceptionHostServeur(aSender, aIdentConnexion, aHostServeur);
}

void TOvClient::RemplirHostClient(QObject *, qint32, TypeEnvoiHostClient &aHostClient)
{
    aHostClient.Genre = GenreApplication();
    // The machine name is cut to 31 characters: one of 40 characters loses its last 9.
    aHostClient.Host.DefinirTexte(QHostInfo::localHostName().left(31));
}

void TOvClient::ConnecterServeur(const QString &aAdresse, const QString &aPort)
{
    // Datagrams stop before the address is set. Otherwise an announcement received with automatic
    // connection on could replace the address and port chosen here by those of another server.
    Desactiver(MDA_Silencieux, {UDP});
    CommunicationTcp()->DefinirAdresseServeur(aAdresse);
    CommunicationTcp()->DefinirPortServeur(aPort);
    Activer({TCP});
}

bool TOvClient::VerifierVersionServeur(const TypeVersion &aVersion)
{
    // Noted before the verdict, so the server's version is known even when it is refused.
    FVersionServeur = aVersion;
    // An assigned callback decides alone; the built-in comparison is then not made.
    if (OnVerifierVersionServeur)
        return OnVerifierVersionServeur(aVersion);
    TypeVersion propre;
    // An own version that cannot be read counts as incompatible, since nothing could be compared.
    return LireVersionPropre(propre) && VersionServeurCompatible(propre, aVersion);
}

// ---- The own login conversation ----

void TOvClient::MemoriserIdentifiants(qint32 aIdentConnexion, TypeModeDeLogin aModeDeLogin,
                                      const TypeLoginCrypte &aLogin,
                                      const TypeMotDePasseCrypte &aMotDePasse,
                                      const TypeLoginCrypte &aLoginEtendu,
                                      const TypeMotDePasseCrypte &aMotDePasseEtendu)
{
    // Ident 0 and the own connection may set the remembered credentials. An identification
    // requested for a relayed connection leaves them alone, because the own conversation still
    // keys its cipher with them.
    if (aIdentConnexion != 0 && !EstConnexionPropre(aIdentConnexion))
        return;
    FModeDeLogin = aModeDeLogin;
    FLogin = aLogin;
    FMotDePasse = aMotDePasse;
    FLoginEtendu = aLoginEtendu;
    FMotDePasseEtendu = aMotDePasseEtendu;
}

void TOvClient::DemanderIdentification(qint32 aIdentConnexion, TypeModeDeLogin aModeDeLogin,
                                       const TypeLoginCrypte &aLogin,
                                       const TypeMotDePasseCrypte &aMotDePasse,
                                       const TypeLoginCrypte &aLoginEtendu,
                                       const TypeMotDePasseCrypte &aMotDePasseEtendu)
{
    // Remembered before sending: the answer carries no credentials, and its handler takes them
    // from these fields to key the cipher.
    MemoriserIdentifiants(aIdentConnexion, aModeDeLogin, aLogin, aMotDePasse, aLoginEtendu,
                          aMotDePasseEtendu);
    // Only the two logins go into this request; the passwords first serve in the authentication
    // step.
    CommunicationTcpClient()->EnvoyerDemandeIdentificationMasquee(
        aIdentConnexion, aModeDeLogin, TexteLogin(aLogin), TexteLogin(aLoginEtendu));
}

void TOvClient::DemanderLogin(qint32 aIdentConnexion, TypeStatutConnection aStatut)
{
    // Last request of the conversation, sent for the own connection once its channel is
    // enciphered. The server weighs the requested status against the group the user has for this
    // profile.
    CommunicationTcpClient()->EnvoyerDemandeLogin(aIdentConnexion, IdentProfilServeur(), aStatut);
}

void TOvClient::AnnulerLogin(qint32 aIdentConnexion)
{
    // The transport clears its own and the server-wide exclusive-mode flags.
    CommunicationTcpClient()->EnvoyerAnnulerLogin(aIdentConnexion);
}

bool TOvClient::TraiterReconnexion(const TypeSockAddrIn &, const TypeInfosEchange &, quint32,
                                   const quint8 *, quint32)
{
    // Replays the login from its first step with the remembered credentials. They are passed by
    // reference and reach MemoriserIdentifiants as the very fields it assigns, so clearing those
    // fields there before copying would lose them.
    DemanderIdentification(IdentConnexion(), FModeDeLogin, FLogin, FMotDePasse, FLoginEtendu,
                           FMotDePasseEtendu);
    return true;
}

bool TOvClient::TraiterRepondreIdentification(const TypeSockAddrIn &,
                                              const TypeInfosEchange &aInfosEchange, quint32,
                                              const quint8 *aParametre, quint32 aTaille)
{
    const TypeReponseIdentification reponse = TypeReponseIdentification::Lire(aParametre, aTaille);
    // An ident other than the own one belongs to an outside client of the partner. Its answer is
    // passed on, and the program's own identity fields must not change.
    if (!EstConnexionPropre(aInfosEchange.IdentConnexion)) {
        IdentificationRelayee(reponse, aParametre, aTaille, aInfosEchange.IdentConnexion);
        return true;
    }
    if (reponse.Resultat == LoginOk) {
        // Kept for TerminerLogin, because the final login answer holds just a status and a result
        // and does not repeat who the user is.
        FGenreUtilisateur = reponse.GenreUtilisateur;
        FIdentUtilisateur = reponse.IdentUtilisateur;
        FIdentEtendu = reponse.IdentEtendu;
        TChiffreurClientServeur chiffreur =
            ChiffreurAuthentification(FLogin, FMotDePasse, FLoginEtendu, FMotDePasseEtendu);
        // The server's value is enciphered under all four credentials, so recovering it correctly
        // already depends on the right passwords.
        const TypeValeurServeur valeur = reponse.ValeurServeur(chiffreur);
        std::array<quint8, 32> preuve;
        // Spreads the 16 bytes of the value over a 32-byte proof at the places given by the mask
        // sent with the identification. If the low five bits of the first mask byte give 5, the
        // server looks for value byte 0 at proof byte 5.
        CommunicationTcpClient()->DisperserReponse(valeur, preuve);
        CommunicationTcpClient()->EnvoyerDemandeAuthentificationChiffree(
            IdentConnexion(), preuve, TexteLogin(FLogin), TexteMotDePasse(FMotDePasse),
            TexteLogin(FLoginEtendu), TexteMotDePasse(FMotDePasseEtendu));
    } else if (reponse.Resultat == LoginInconnu) {
        // An unknown login ends the conversation here: no authentication is sent, and the owner
        // gets a refused status with no identity.
        if (SurReponseLogin)
            SurReponseLogin(IdentConnexion(), 0, 0, 0, NonAutorise, LoginInconnu);
    }
    return true;
}

bool TOvClient::TraiterRepondreAuthentification(const TypeSockAddrIn &,
                                                const TypeInfosEchange &aInfosEchange, quint32,
                                                const quint8 *aParametre, quint32 aTaille)
{
    const TypeReponseAuthentification reponse =
        TypeReponseAuthentification::Lire(aParametre, aTaille);
    // Same division as for the identification: the relayed answer changes the partner's record and
    // leaves the own channel untouched.
    if (!EstConnexionPropre(aInfosEchange.IdentConnexion)) {
        AuthentificationRelayee(reponse, aParametre, aTaille, aInfosEchange.IdentConnexion);
        return true;
    }
    if (reponse.Resultat == LoginOk) {
        TChiffreurClientServeur chiffreur =
            ChiffreurAuthentification(FLogin, FMotDePasse, FLoginEtendu, FMotDePasseEtendu);
        TypeInfosFluxDonnees infos;
        // The stream settings are read as a copy, changed and written back; without the write the
        // transport would go on with the old ones.
        CommunicationTcp()->LireInfosFluxDonnees(IdentConnexion(), infos);
        // The session key is taken from the enciphered part of the answer, not from its clear
        // part, which may hold an unrelated random key.
        infos.PasserEnChiffre(reponse.ParametresChiffres(chiffreur));
        CommunicationTcp()->EcrireInfosFluxDonnees(IdentConnexion(), infos);
        // Comes after the stream settings are written, so the login request already leaves through
        // the enciphered channel.
        DemanderLogin(IdentConnexion(), FStatutDemande);
    } else if (reponse.Resultat == MotDePasseIncorrect) {
        if (SurReponseLogin)
            SurReponseLogin(IdentConnexion(), 0, 0, 0, NonAutorise, MotDePasseIncorrect);
    }
    return true;
}

// Last answer of the conversation. The deferred call holds its own copy of the decoded answer, as
// the received buffer belongs to the frame being read, and Qt drops the call if this object is
// destroyed first.
bool TOvClient::TraiterRepondreLogin(const TypeSockAddrIn &, const TypeInfosEchange &aInfosEchange,
                                     quint32, const quint8 *aParametre, quint32 aTaille)
{
    // The exact size is checked first because the reader takes only a pointer and could not notice
    // a short buffer. A frame of another size is dropped but still reported as handled.
    if (aTaille != TypeReponseLogin::TailleOctets)
        return true;
    const TypeReponseLogin reponse = TypeReponseLogin::Lire(aParametre);
    if (!EstConnexionPropre(aInfosEchange.IdentConnexion)) {
        LoginRelaye(reponse, aInfosEchange.IdentConnexion);
        return true;
    }
    // The users-base fetch waits for its answer on a nested event loop, and a socket does not
    // signal new data to a loop nested in its own read notification: the rest of the login
    // runs once this frame's reading is over.
    QTimer::singleShot(0, this, [this, reponse] { TerminerLogin(reponse); });
    return true;
}

// Closes the own login in a fixed order: fetch the users base, publish the connected identity,
// then tell the owner. A refused login skips the fetch but still goes through the other two steps.
void TOvClient::TerminerLogin(const TypeReponseLogin &aReponse)
{
    const auto statut = static_cast<TypeStatutConnection>(aReponse.Statut);
    if (aReponse.Resultat == LoginOk) {
        try {
            // Must precede Renseigner, which derives the login from the user with the given ident
            // and could otherwise miss a user present only in the received base.
            RecupererBaseUtilisateurs();
        } catch (const Exception &) {
            // As a failure inside the frame's reading would: the connection is closed and the
            // login goes no further.
            CommunicationTcp()->Desactiver(MDA_Aucun);
            // Neither the connected identity nor SurReponseLogin is reached in this case.
            return;
        }
    }
    if (const auto utilisateur =
            TSingletonDictionnaireExtensions::Obtenir<IGestionUtilisateurConnecte>(
                guids::IGestionUtilisateurConnecte))
        utilisateur->Renseigner(statut, FGenreUtilisateur, FIdentUtilisateur, FIdentEtendu);
    // Called last, so the owner already finds the connected identity filled in when it reacts.
    if (SurReponseLogin)
        SurReponseLogin(IdentConnexion(), FGenreUtilisateur, FIdentUtilisateur, FIdentEtendu,
                        statut, static_cast<TypeResultatReponseLogin>(aReponse.Resultat));
}

void TOvClient::RecupererBaseUtilisateurs()
{
    // The command is kept in a shared pointer because it is used twice: sent as the order, then
    // asked for the base it received.
    auto commande = std::make_shared<TCommandeRecupererBaseUtilisateurs>();
    // The main server runs users-base orders for its users-base interlocutor only.
    commande->SetInterlocuteur(InterlocuteurBaseUtilisateurs());
    IResultatPtr resultat;
    // Returns only when the wait is over; events are handled meanwhile, so the state of the
    // session may have changed by the next line.
    EnvoyerOrdreReseauSynchrone(1, {IdentConnexion(), GE_Unique}, resultat, 0, commande);
    // A failed result leaves the local base as it was and returns normally, so the login goes on.
    // Only an exception makes TerminerLogin close the connection.
    if (EstEchec(resultat))
        return;
    if (const auto base = TSingletonDictionnaireExtensions::Obtenir<IGestionBaseUtilisateurs>(
            guids::IGestionBaseUtilisateurs))
        commande->AppliquerBaseRecue(*base);
}

void TOvClient::ReponseNonRecue(const QString &aNomOrdre)
{
    TOvClientServeur::ReponseNonRecue(aNomOrdre);
    // Replies are matched by their order alone, so after a missing one the next could be credited
    // to the wrong order. Closing the connection rules that out, and the deactivation handler
    // empties the queue.
    if (TCommunicationTcp *tcp = CommunicationTcp(); tcp && tcp->Actif())
        tcp->Desactiver(MDA_Aucun, true);
}

// ---- Answers for relayed clients ----

TCommunicationTcpServeur *TOvClient::TcpPartenaire() const
{
    // Gives null when there is no partner or its TCP transport is not a server one; the methods
    // below test for it or call this after a successful client lookup.
    return Partenaire() ? dynamic_cast<TCommunicationTcpServeur *>(Partenaire()->CommunicationTcp())
                        : nullptr;
}

// Finds the outside client behind a connection ident of the main server. The record is a copy, so
// changes last only once StockerClientPartenaire has written them back under the returned key.
bool TOvClient::ChercherClientPartenaire(qint32 aIdentServeur, quint32 &aCle,
                                         TypeClientIP &aClient) const
{
    TCommunicationTcpServeur *tcp = TcpPartenaire();
    if (!tcp || !tcp->ClientsConnectes() || aIdentServeur == 0)
        return false;
    aCle = tcp->ClientsConnectes()->ChercherParIdentServeur(aIdentServeur);
    // Key 0 means that no client carries this ident; the record is read only for a real key.
    return aCle != 0 && tcp->ClientsConnectes()->Lire(aCle, aClient);
}

void TOvClient::EnregistrerResultatBlackListage(const QString &aNomEvenement, const QString &aTexte,
                                                const TypeClientIP &aClient, bool aEchec)
{
    TCommunicationTcpServeur *tcp = TcpPartenaire();
    // Black-listing is optional on the partner: without it results are not counted, and the
    // relaying goes on all the same.
    if (!tcp || !tcp->BlackListage())
        return;
    tcp->BlackListage()->EnregistrerResultatEvenement(aNomEvenement, aClient.Adresse.AdresseTexte(),
                                                      aClient.Host, aEchec, aTexte);
}

void TOvClient::StockerClientPartenaire(quint32 aCle, const TypeClientIP &aClient)
{
    // Through the server session when there is one: a client granted while the server side
    // is in exclusive mode must be told so again.
    if (auto *serveur = dynamic_cast<TOvServeur *>(Partenaire())) {
        if (TcpPartenaire())
            serveur->StockerClient(aCle, aClient);
    } else if (TCommunicationTcpServeur *tcp = TcpPartenaire()) {
        // A partner that is not a server session has no exclusive mode to announce again, so the
        // record goes straight into its transport.
        tcp->ModifierClient(aCle, aClient, true);
    }
}

void TOvClient::IdentificationRelayee(const TypeReponseIdentification &aReponse,
                                      const quint8 *aParametre, quint32 aTaille,
                                      qint32 aIdentServeur)
{
    quint32 cle;
    TypeClientIP client;
    // The outside client may have left while the main server was answering; there is then nobody
    // to pass the answer to.
    if (!ChercherClientPartenaire(aIdentServeur, cle, client))
        return;
    // The identity is noted as soon as the login is recognised, before any password is proved;
    // AuthentificationRelayee writes the kind and idents again after the proof.
    if (aReponse.Resultat == LoginOk) {
        client.GenreUtilisateur = aReponse.GenreUtilisateur;
        client.IdentUtilisateur = aReponse.IdentUtilisateur;
        client.Login = aReponse.Login;
        client.IdentEtendu = aReponse.IdentEtendu;
        StockerClientPartenaire(cle, client);
        // The user's number only: the login travels scrambled and stays so.
        platform::ConsignerNotice(QStringLiteral("Client #%1 from %2 logged in as user %3")
                                      .arg(client.IdentConnexion)
                                      .arg(client.Adresse.AdresseTexte())
                                      .arg(client.IdentUtilisateur));
    }
    // Successes are reported as well as failures, the last argument telling them apart, so the
    // black-listing sees both outcomes.
    EnregistrerResultatBlackListage(QString::fromLatin1(evenements_blacklistage::Identification),
                                    platform::Texte(ressources::TR_RaisonIdentification), client,
                                    aReponse.Resultat != LoginOk);
    // The transport blanks the login field for a primary connection.
    TcpPartenaire()->EnvoyerReponseIdentification(client.IdentConnexion, aParametre, aTaille);
}

void TOvClient::AuthentificationRelayee(const TypeReponseAuthentification &aReponse,
                                        const quint8 *aParametre, quint32 aTaille,
                                        qint32 aIdentServeur)
{
    quint32 cle;
    TypeClientIP client;
    if (!ChercherClientPartenaire(aIdentServeur, cle, client))
        return;
    // Failures are always reported, but a success only while the record's flag asks for it. The
    // flag is then cleared and stored, so a second authentication on the same connection does not
    // report the success again.
    if (aReponse.Resultat != LoginOk) {
        EnregistrerResultatBlackListage(
            QString::fromLatin1(evenements_blacklistage::Authentification),
            platform::Texte(ressources::TR_RaisonAuthentification), client, true);
    } else if (client.PointsBlackListageConnexionARecuperer) {
        EnregistrerResultatBlackListage(
            QString::fromLatin1(evenements_blacklistage::Authentification),
            platform::Texte(ressources::TR_RaisonAuthentification), client, false);
        client.PointsBlackListageConnexionARecuperer = false;
        StockerClientPartenaire(cle, client);
    }
    if (aReponse.Resultat == LoginOk) {
        // Sent before the channel changes, so that it still leaves in clear; a primary
        // connection gets a fresh random text in the clear part (the transport replaces it)
        // while its channel keeps the main server's key.
        TcpPartenaire()->EnvoyerReponseAuthentification(client.IdentConnexion, aParametre, aTaille);
        // The relay reads the session key from the clear part, as it does not open the part
        // enciphered under the client's credentials. The main server puts the key there for
        // answers that travel inside an already enciphered channel.
        client.InfosFluxDonnees.PasserEnChiffre(aReponse.ParametresClair);
        client.GenreUtilisateur = aReponse.GenreUtilisateur;
        client.IdentUtilisateur = aReponse.IdentUtilisateur;
        client.IdentEtendu = aReponse.IdentEtendu;
        // Stored only after the answer has left: the record carries the new cipher settings, and
        // an answer sent after that would be enciphered with a key the client does not have yet.
        StockerClientPartenaire(cle, client);
    } else if (aReponse.Resultat == MotDePasseIncorrect) {
        // A wrong password leaves the channel and the identity unchanged, and the received bytes
        // are passed on as they are.
        TcpPartenaire()->EnvoyerOrdre({client.IdentConnexion, GE_Unique},
                                      CM_REPONDRE_AUTHENTIFICATION, aParametre, aTaille);
    }
}

void TOvClient::LoginRelaye(const TypeReponseLogin &aReponse, qint32 aIdentServeur)
{
    quint32 cle;
    TypeClientIP client;
    if (!ChercherClientPartenaire(aIdentServeur, cle, client))
        return;
    const QByteArray octets = aReponse.Octets();
    // Sent before the record is stored, because storing a granted client may make the server
    // session announce its exclusive mode; the client thus learns its status first.
    TcpPartenaire()->EnvoyerReponseLogin(client.IdentConnexion, octets.constData(),
                                         quint32(octets.size()));
    client.Statut = aReponse.Statut;
    StockerClientPartenaire(cle, client);
}

qint32 TOvClient::IdentConnexionPartenaire(qint32 aIdentConnexion)
{
    // Read in place: asked for every forwarded answer.
    TCommunicationTcpServeur *tcp = TcpPartenaire();
    if (!tcp || !tcp->ClientsConnectes() || aIdentConnexion == 0)
        return 0;
    // Points into the live table, so it is used at once and not kept, unlike the copy that
    // ChercherClientPartenaire makes.
    const TypeClientIP *client = tcp->ClientsConnectes()->ClientParIdentServeur(aIdentConnexion);
    return client ? client->IdentConnexion : 0;
}

// Ties an outside client, known here by its ident on the partner side, to the ident the main
// server opened for it. Ident 0 is the program's own connection, which has nothing to tie.
void TOvClient::AffecterIdentConnexionServeur(qint32 aIdentConnexion, qint32 aIdentServeur)
{
    TCommunicationTcpServeur *tcp = TcpPartenaire();
    if (!tcp || aIdentConnexion == 0)
        return;
    quint32 cle;
    TypeClientIP client;
    if (!tcp->ChercherClient(aIdentConnexion, cle, client)) {
        // Nobody waits for it any more (the outside client was given up meanwhile): the main
        // server must not keep the sub-connection it just opened.
        if (aIdentServeur != 0 && aIdentServeur != IdentConnexion())
            CommunicationTcp()->EnvoyerDeconnexion({aIdentServeur, GE_Unique}, MDA_Silencieux, 0);
        return;
    }
    // The key of all later relaying: answers from the main server carry this ident, and the
    // partner's table is searched by it.
    client.IdentConnexionServeur = aIdentServeur;
    // A sub-connection has no socket of its own: it lives as long as its root connection's.
    quint32 cleRacine;
    TypeClientIP racine;
    if (!tcp->ChercherConnexionRacine(aIdentConnexion, cleRacine, racine) || !racine.SocketClient) {
        // The outside client left meanwhile: its removal tells the main server to drop the
        // ident it just gave.
        tcp->ModifierClient(cle, client, false);
        // The record has just been stored with its new ident, which this removal needs in order to
        // name the right connection to the main server.
        tcp->ClientNumeroDeconnecte(cle, true);
        return;
    }
    // Set last, once the ident is known and the root connection is seen to have a socket, so a
    // client is not marked ready without a route in both directions.
    client.ConnexionPrete = true;
    StockerClientPartenaire(cle, client);
}

void TOvClient::TransmettreAuPartenaire(qint32 aIdentConnexion, quint8 aOctet, qint32 aValeur)
{
    // A short answer for the own connection is not relayed, and without an active partner there is
    // no client to receive one.
    if (EstConnexionPropre(aIdentConnexion) || !Partenaire() || !Partenaire()->TcpActif())
        return;
    const qint32 ident = IdentConnexionPartenaire(aIdentConnexion);
    if (ident != 0)
        Partenaire()->CommunicationTcp()->RepondreOrdreUtil(ident, aOctet, aValeur);
}

// ---- Exclusive mode, requests, waits: the base accepts ----

bool TOvClient::TraiterRepondreDemModeExclusif(const TypeSockAddrIn &, const TypeInfosEchange &,
                                               quint32, const quint8 *, quint32)
{
    // The answer is accepted without reading its content; the handler exists so that the
    // registered order counts as treated.
    return true;
}

bool TOvClient::TraiterRepondreLibModeExclusif(const TypeSockAddrIn &, const TypeInfosEchange &,
                                               quint32, const quint8 *, quint32)
{
    return true;
}

bool TOvClient::TraiterModeExclusifModifie(const TypeSockAddrIn &, const TypeInfosEchange &,
                                           quint32, const quint8 *, quint32)
{
    return true;
}

bool TOvClient::TraiterVerrouModeExclusifModifie(const TypeSockAddrIn &, const TypeInfosEchange &,
                                                 quint32, const quint8 *, quint32)
{
    return true;
}

void TOvClient::SignalerDebutRequeteServeur(QObject *, qint32)
{
    // The owner gets the session itself, not the transport that raised the event, and the
    // connection ident is not passed on.
    if (TraiterDebutRequete)
        TraiterDebutRequete(this);
}

void TOvClient::SignalerFinRequeteServeur(QObject *, qint32)
{
    if (TraiterFinRequete)
        TraiterFinRequete(this);
}

void TOvClient::DebutAttenteReponse() {}

// ---- Messages ----

bool TOvClient::TraiterEnvoyerMessage(const TypeSockAddrIn &aAdresse,
                                      const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                      const quint8 *aParametre, quint32 aTaille)
{
    // Handles three cases: a message for a relayed connection goes to that client, one for the own
    // connection without a partner goes to the base class, and with a partner it is spread to the
    // clients logged in under the addressed user.
    if (aTaille != TypeMessageStr::TailleOctets)
        return true;
    TLecteurOctets lecteur(aParametre, aTaille);
    const TypeMessageStr message = TypeMessageStr::Lire(lecteur);
    // May be null. The relayed branch uses it only after ChercherClientPartenaire has succeeded,
    // which implies that it exists.
    TCommunicationTcpServeur *partenaire = TcpPartenaire();
    if (!EstConnexionPropre(aInfosEchange.IdentConnexion)) {
        quint32 cle;
        TypeClientIP client;
        if (ChercherClientPartenaire(aInfosEchange.IdentConnexion, cle, client))
            partenaire->EnvoyerMessage({client.IdentConnexion, GE_Unique}, message);
        return true;
    }
    if (!partenaire)
        return TOvClientServeur::TraiterEnvoyerMessage(aAdresse, aInfosEchange, aOrdreID,
                                                       aParametre, aTaille);
    // Only a message without a numeric recipient is spread by user name; one that names a
    // connection stops here.
    if (message.Destinataire != 0 || !partenaire->ClientsConnectes())
        return true;
    TypeLoginCrypte destinataire;
    destinataire.FValeurCryptee = message.UtilisateurDest;
    // Collected first: sending may change the table.
    std::vector<qint32> idents;
    for (const auto article : *partenaire->ClientsConnectes()->IndexCreation()) {
        const TypeClientIP &client = article.Enregistrement;
        TypeLoginCrypte login;
        login.FValeurCryptee = client.Login;
        // Sub-connections whose parent is the connection the message came through are left out. A
        // user logged in twice, say on connections 4 and 9, gets the message on both.
        if (client.IdentConnexionParent != aInfosEchange.IdentConnexion &&
            ComparerLogins(login, destinataire) == 0)
            idents.push_back(client.IdentConnexion);
    }
    for (qint32 ident : idents)
        partenaire->EnvoyerMessage({ident, GE_Unique}, message);
    return true;
}

void TOvClient::EnvoyerMessage(qint32 aDestinataire, TypeGenreMessage aGenre, const QString &aTexte,
                               quint32 aPrmCard1)
{
    TypeMessageStr message;
    message.Genre = aGenre;
    message.Destinataire = aDestinataire;
    message.Heure = VersTDateTime(QDateTime::currentDateTime());
    // Text beyond 255 characters is cut without notice: one of 300 characters loses its last 45.
    message.Msg.DefinirTexte(aTexte.left(255));
    message.PrmCard1 = aPrmCard1;
    // Sent on the own connection whoever the recipient is; the recipient field inside the message
    // tells the server where it goes.
    EnvoyerMessageStr({IdentConnexion(), GE_Unique}, message);
}

void TOvClient::EnvoyerMessageLibre(qint32 aDestinataire, const QString &aTexte)
{
    EnvoyerMessage(aDestinataire, GM_Libre, aTexte, 0);
}

void TOvClient::EnvoyerMessageUtilisateur(const TypeOctetsLoginCrypte &aUtilisateurDest,
                                          const QString &aTexte)
{
    TypeMessageStr message;
    // The recipient is named by scrambled login, and the numeric field is not set here: a
    // receiving session with a partner spreads by name only the messages whose number is 0.
    message.Genre = GM_Libre;
    message.UtilisateurDest = aUtilisateurDest;
    message.Heure = VersTDateTime(QDateTime::currentDateTime());
    message.Msg.DefinirTexte(aTexte.left(255));
    EnvoyerMessageStr({IdentConnexion(), GE_Unique}, message);
}

// ---- Serialised orders and their replies ----

void TOvClient::ExecuterSiConnu(const TypeSockAddrIn &aAdresse,
                                const TypeInfosEchange &aInfosEchange, const QString &aNomOrdre,
                                qint32 aIdentifiantInterlocuteur, const quint8 *aDonnees,
                                quint32 aTaille)
{
    // An order whose class is not registered in this program is ignored, since no object could be
    // rebuilt from its bytes. Relaying does not pass through this test, so a client of the partner
    // can still receive it.
    if (TSingletonMetaInfo::EstRecense(aNomOrdre))
        DeserialiserEtGererOrdreReseauTcp(aIdentifiantInterlocuteur, aAdresse, true, aDonnees,
                                          aTaille, aInfosEchange, aNomOrdre);
}

void TOvClient::TransmettreOrdrePartenaire(const TypeInfosEchange &aDestination,
                                           const QString &aNomOrdre, qint32 aAutorisationsSpeciales,
                                           qint32 aIdentifiantInterlocuteur, const quint8 *aDonnees,
                                           quint32 aTaille)
{
    // Without a partner that has an active TCP transport the order is quietly not relayed; callers
    // need not test for it.
    if (Partenaire() && Partenaire()->TcpActif())
        Partenaire()->CommunicationTcp()->EnvoyerOrdreReseau(
            aDestination, aNomOrdre, aAutorisationsSpeciales, aIdentifiantInterlocuteur, aDonnees,
            aTaille);
}

// Decides from the kind of addressing whether an order runs here, goes on to the partner's
// clients, or both. The connection idents it carries are the main server's and must be translated
// before the partner can use them.
void TOvClient::ReceptionOrdreReseauTcp(QObject *, const TypeSockAddrIn &aAdresse,
                                        const TypeInfosEchange &aInfosEchange,
                                        const QString &aNomOrdre, qint32 aAutorisationsSpeciales,
                                        qint32 aIdentifiantInterlocuteur, const quint8 *aDonnees,
                                        quint32 aTaille)
{
    const qint32 ident = aInfosEchange.IdentConnexion;
    switch (aInfosEchange.Genre) {
    case GE_Unique:
        if (EstConnexionPropre(ident)) {
            ExecuterSiConnu(aAdresse, aInfosEchange, aNomOrdre, aIdentifiantInterlocuteur, aDonnees,
                            aTaille);
        } else if (Partenaire() && Partenaire()->TcpActif()) {
            const qint32 identPartenaire = IdentConnexionPartenaire(ident);
            // An ident that no longer matches a client gives 0, and the order is dropped instead
            // of being sent to a wrong connection.
            if (identPartenaire != 0)
                TransmettreOrdrePartenaire({identPartenaire, GE_Unique}, aNomOrdre,
                                           aAutorisationsSpeciales, aIdentifiantInterlocuteur,
                                           aDonnees, aTaille);
        }
        break;
    case GE_TousConnectesSauf:
    case GE_TousLoguesSauf:
        // Here the ident names the connection to leave out. If the main server excludes ident 57
        // and the partner knows that client as 12, the order runs here and goes on with 12
        // excluded; if 57 is the own connection, it is only passed on.
        if (!EstConnexionPropre(ident))
            ExecuterSiConnu(aAdresse, aInfosEchange, aNomOrdre, aIdentifiantInterlocuteur, aDonnees,
                            aTaille);
        TransmettreOrdrePartenaire({IdentConnexionPartenaire(ident), aInfosEchange.Genre},
                                   aNomOrdre, aAutorisationsSpeciales, aIdentifiantInterlocuteur,
                                   aDonnees, aTaille);
        break;
    case GE_TousConnectes:
    case GE_TousLogues:
    case GE_TousLoguesAvecBasePublieeDemandee:
        ExecuterSiConnu(aAdresse, aInfosEchange, aNomOrdre, aIdentifiantInterlocuteur, aDonnees,
                        aTaille);
        // Nobody is excluded, so the addressing is passed on unchanged, without translating an
        // ident.
        TransmettreOrdrePartenaire(aInfosEchange, aNomOrdre, aAutorisationsSpeciales,
                                   aIdentifiantInterlocuteur, aDonnees, aTaille);
        break;
    default:
        // GE_Diffusion and unknown kinds are not meant for a client.
        break;
    }
}

void TOvClient::ReceptionOrdreReseauUdp(QObject *, const TypeSockAddrIn &aAdresse,
                                        const TypeInfosEchange &aInfosEchange,
                                        const QString &aNomOrdre, qint32,
                                        qint32 aIdentifiantInterlocuteur, const quint8 *aDonnees,
                                        quint32 aTaille)
{
    // Datagram orders are never relayed: only one addressed to the own connection and of a known
    // class is run.
    if (aInfosEchange.Genre == GE_Unique && EstConnexionPropre(aInfosEchange.IdentConnexion) &&
        TSingletonMetaInfo::EstRecense(aNomOrdre))
        DeserialiserEtGererOrdreReseauUdp(aIdentifiantInterlocuteur, aAdresse, true, aDonnees,
                                          aTaille, aInfosEchange, aNomOrdre);
}

void TOvClient::ReceptionReponseOrdreReseauTcp(const TypeInfosEchange &, const QString &,
                                               const quint8 *aDonnees, quint32 aTaille)
{
    ReponseOrdreRecue(aDonnees, aTaille);
}

void TOvClient::ReceptionReponseOrdreReseauUdp(const TypeInfosEchange &, const QString &,
                                               const quint8 *aDonnees, quint32 aTaille)
{
    ReponseOrdreRecue(aDonnees, aTaille);
}

void TOvClient::ReponseOrdreRecue(const quint8 *aDonnees, quint32 aTaille)
{
    // Replies come back in the order the orders left: the oldest pending order is answered.
    auto &enAttente = OrdresEnAttenteModifiables();
    // A reply with no order pending, for instance after a disconnection emptied the queue, is
    // dropped.
    if (enAttente.empty())
        return;
    // Copied and removed before anything is run: handling the reply may send new orders and change
    // the queue, which could leave a reference into it invalid.
    const TInfosOrdreEnAttente infos = enAttente.front();
    enAttente.pop_front();
    const QByteArray octets(reinterpret_cast<const char *>(aDonnees), qsizetype(aTaille));
    // A waiting sender gets the raw bytes and decodes them itself; for the other orders the reply
    // is decoded and run below.
    if (infos.Mode == MEO_Synchrone) {
        TerminerAttenteSynchrone(octets);
        return;
    }
    try {
        // Rebuilds the reply in reply mode, within the context of the order that was sent, so it
        // is read under the same conditions.
        const TOrdreReseauPtr reponse =
            DeserialiserOrdre(octets, TFSModeReponse::Mode(), infos.Ordre->Contexte());
        // Set before TraiterReponse, so the reply acts on the same interlocutor as the order it
        // answers.
        reponse->SetInterlocuteur(infos.Ordre->Interlocuteur());
        reponse->TraiterReponse();
    } catch (const Exception &) {
        // A reply that cannot be read is dropped: the order's sender is not waiting for it.
    }
}
