/*
 * Runs the server end of a client/server link over one UDP and one TCP transport, and decides what
 * happens to the orders they deliver. The connection table belongs to the TCP transport: handlers
 * take a copy of a record with ChercherClient, change it and write it back with ModifierClient,
 * while ClientEnPlace reads it without copying. A connection goes through identification,
 * authentication and login, and the status this leaves in its record decides whether its TCP
 * orders may run here. When a partner is set, the conversation is relayed to it, and TCP orders
 * that are not run here follow the same road. Changes to the reference users base are sent to the
 * logged-in connections.
 */
#include "session/OvServeur.h"

#include "orders/CommandesChargementBase.h"
#include "orders/I_ArretServeurNecessaire.h"
#include "orders/I_GestionBaseUtilisateurs.h"
#include "orders/I_Interlocuteur.h"
#include "orders/OrdresBaseUtilisateurs.h"
#include "orders/TraitementOrdres.h"
#include "platform/Finalement.h"
#include "platform/Horloge.h"
#include "security/BlackListageClientServeur.h"
#include "security/BlackListageConnexions.h"
#include "security/LimitationDemandeDePresence.h"
#include "serialization/MetaInfo.h"
#include "session/Const_Serveur.h"
#include "session/I_GestionUtilisateurConnecte.h"
#include "session/IdentificationLocale.h"
#include "session/JournalSession.h"
#include "session/OvClient.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/CommunicationUdpServeur.h"
#include "transport/Const_Transport.h"
#include "transport/Const_TransportTcp.h"
#include "users/ChiffrementLogin.h"
#include "users/I_GestionNetBaseUtilisateurs.h"

namespace
{

// Looked up again at each use instead of being kept in a field. The result can be null, and the
// code that uses it tests for that, so a new caller must do the same.
std::shared_ptr<IGestionNetBaseUtilisateurs> BaseUtilisateurs()
{
    return TSingletonDictionnaireExtensions::Obtenir<IGestionNetBaseUtilisateurs>(
        guids::IGestionNetBaseUtilisateurs);
}

QString TexteIp(const TypeSockAddrIn &aAdresse)
{
    return aAdresse.AdresseTexte();
}

// All octets at zero stand for "no login". TraiterAnnulerLogin puts a record back in that state
// with fill(0).
bool LoginVide(const TypeOctetsLoginCrypte &aLogin)
{
    return std::all_of(aLogin.begin(), aLogin.end(), [](quint8 o) { return o == 0; });
}

// Two empty logins do not match: the left one is tested first, so a connection without a login is
// not picked as the recipient of a message whose recipient is blank. Pass the login read from the
// connection table on the left, as both callers do.
bool MemeLogin(const TypeOctetsLoginCrypte &aGauche, const TypeOctetsLoginCrypte &aDroite)
{
    return !LoginVide(aGauche) &&
           ComparerLogins(VersLoginCrypte(aGauche), VersLoginCrypte(aDroite)) == 0;
}

} // namespace

TOvServeur::TOvServeur(QObject *aOwner)
    : TOvClientServeur(aOwner), FBlackListage(std::make_shared<TClassBlackListageClientServeur>()),
      FLimitationDemandeDePresence(std::make_shared<TClassLimitationDemandeDePresence>()),
      FPublisher(std::make_unique<TPublisherServeur>())
{
    SetGenreApplication(GP_Serveur);
    for (const TypeDeclarationEvenementBlackListage &e : EvenementsBlackListageServeur())
        FBlackListage->DeclarerEvenement(QString::fromUtf8(e.Nom), e.Machine, e.Ip, e.Malus,
                                         e.Bonus);
    // One adapter over FBlackListage is shared by both transports, so UDP and TCP report to the
    // same black-listing object as the login handlers below.
    auto adaptateur = std::make_shared<TBlackListageConnexions>(FBlackListage);
    auto udp = std::make_unique<TCommunicationUdpServeur>();
    auto tcp = std::make_unique<TCommunicationTcpServeur>();
    udp->DefinirBlackListage(adaptateur);
    udp->DefinirLimitationDemandeDePresence(FLimitationDemandeDePresence);
    tcp->DefinirBlackListage(adaptateur);
    tcp->DefinirBlackListageConnexions(adaptateur);
    // From here on the local pointers are empty and the base part holds the transports, so their
    // set-up has to be finished above this point.
    SetCommunicationUdp(std::move(udp));
    SetCommunicationTcp(std::move(tcp));
    // Has to come last: it writes the port numbers into the transports, which must already be
    // installed. Being called from the constructor, it resolves to this class's version, not to
    // one of a derived class.
    InitialiserPorts();
}

TOvServeur::~TOvServeur()
{
    // Close the connections while this part still stands: closing reports removed clients
    // to its handlers, its publisher and its black-listing, which all go before the base
    // part's own clean-up. Then nothing of this part may be reached any more.
    for (TCommunicationIp *c : {static_cast<TCommunicationIp *>(CommunicationUdp()),
                                static_cast<TCommunicationIp *>(CommunicationTcp())})
        if (c)
            c->Desactiver(MDA_Aucun, true);
    // The callbacks emptied here capture this and would otherwise outlive it inside the
    // transports. They are cleared after the disconnection above, not before, because closing
    // still reports the removed clients through them.
    if (TCommunicationUdpServeur *udp = CommunicationUdpServeur()) {
        udp->SurChangementClientsPresents = nullptr;
        udp->RemplirHostServeur = nullptr;
    }
    if (TCommunicationTcpServeur *tcp = CommunicationTcpServeur()) {
        tcp->SurChangementClientsConnectes = nullptr;
        tcp->SurTraitementOrdreReseauAutorise = nullptr;
        tcp->RemplirHostServeur = nullptr;
        tcp->SurReceptionHostClient = nullptr;
    }
}

// Unchecked downcast that holds because the constructor installs exactly this class. Installing
// another TCP transport would make the calls made through this accessor undefined. A null pointer
// stays null, which the destructor relies on.
TCommunicationTcpServeur *TOvServeur::CommunicationTcpServeur() const
{
    return static_cast<TCommunicationTcpServeur *>(CommunicationTcp());
}

// Same unchecked downcast as for TCP, resting on the constructor's choice of transport class.
TCommunicationUdpServeur *TOvServeur::CommunicationUdpServeur() const
{
    return static_cast<TCommunicationUdpServeur *>(CommunicationUdp());
}

// ---- Wiring ----

void TOvServeur::BrancherCommunicationUdp()
{
    TOvClientServeur::BrancherCommunicationUdp();
    auto *udp = CommunicationUdpServeur();
    // The lambda looks at the public handler when the event fires, not when the wiring is done, so
    // SurChangementClientsPresents can be set, replaced or emptied at a later time.
    udp->SurChangementClientsPresents = [this](TCommunicationUdpServeur *aSender) {
        if (SurChangementClientsPresents)
            SurChangementClientsPresents(aSender);
    };
    udp->RemplirHostServeur = [this](TCommunicationIp *aSender, qint32 aIdent,
                                     TypeEnvoiHostServeur &aHost) {
        RemplirHostServeur(aSender, aIdent, aHost);
    };
}

void TOvServeur::BrancherCommunicationTcp()
{
    TOvClientServeur::BrancherCommunicationTcp();
    auto *tcp = CommunicationTcpServeur();
    // Goes through a method of this class instead of calling the public handler directly; that
    // method tests whether a handler is set.
    tcp->SurChangementClientsConnectes =
        [this](quint32 aProfil, TypeGenreChangementClientsConnectes aChangement, quint32 aIdent) {
            ChangementClientsConnectes(aProfil, aChangement, aIdent);
        };
    tcp->SurTraitementOrdreReseauAutorise = [this](qint32 aIdent, const QString &aNom,
                                                   qint32 aAutorisations, qint32 aInterlocuteur) {
        return TraitementOrdreReseauAutorise(aIdent, aNom, aAutorisations, aInterlocuteur);
    };
    // Builds what is sent back when an order is refused. If the serialized order expects an
    // answer, the refusal text is returned as a serialized exception, so the waiting sender gets a
    // result; otherwise nullopt says that there is nothing to send.
    tcp->ConstruireReponseRefusee = [](const QString &, const quint8 *aDonnees, quint32 aTaille,
                                       const QString &aMessage) -> std::optional<QByteArray> {
        const QByteArray octets(reinterpret_cast<const char *>(aDonnees), qsizetype(aTaille));
        if (!OrdreAttendReponse(octets))
            return std::nullopt;
        return SerialiserException(Exception(aMessage), nullptr).Octets;
    };
    tcp->RemplirHostServeur = [this](TCommunicationIp *aSender, qint32 aIdent,
                                     TypeEnvoiHostServeur &aHost) {
        RemplirHostServeur(aSender, aIdent, aHost);
    };
    tcp->SurReceptionHostClient = [this](TCommunicationIp *aSender, qint32 aIdent,
                                         const TypeEnvoiHostClient &aHost) {
        ReceptionHostClient(aSender, aIdent, aHost);
    };
    // The orders of the login conversation are tied here to their methods. A new order of this
    // kind needs its own registration in this block, with a handler of the signature that
    // Traitement accepts.
    tcp->EnregistrerOrdre(CM_DEMANDER_IDENTIFICATION, QStringLiteral("CM_DEMANDER_IDENTIFICATION"),
                          1, 501, Traitement(&TOvServeur::TraiterDemanderIdentification));
    tcp->EnregistrerOrdre(CM_DEMANDER_AUTHENTIFICATION,
                          QStringLiteral("CM_DEMANDER_AUTHENTIFICATION"), 0, 800,
                          Traitement(&TOvServeur::TraiterDemanderAuthentification));
    tcp->EnregistrerOrdre(CM_DEMANDER_LOGIN, QStringLiteral("CM_DEMANDER_LOGIN"), 8, 8,
                          Traitement(&TOvServeur::TraiterDemanderLogin));
    tcp->EnregistrerOrdre(CM_ANNULER_LOGIN, QStringLiteral("CM_ANNULER_LOGIN"), 0, 0,
                          Traitement(&TOvServeur::TraiterAnnulerLogin));
    tcp->EnregistrerOrdre(CM_DEMANDER_MODE_EXCLUSIF, QStringLiteral("CM_DEMANDER_MODE_EXCLUSIF"), 1,
                          1, Traitement(&TOvServeur::TraiterDemanderModeExclusif));
    tcp->EnregistrerOrdre(CM_QUITTER_MODE_EXCLUSIF, QStringLiteral("CM_QUITTER_MODE_EXCLUSIF"), 2,
                          2, Traitement(&TOvServeur::TraiterQuitterModeExclusif));
}

// Turns a pointer to a handler method into a callable bound to this server. The closure holds a
// plain pointer to the server, so it must not be called once the server is gone.
TypeTraitementOrdre TOvServeur::Traitement(bool (TOvServeur::*aMethode)(
    const TypeSockAddrIn &, const TypeInfosEchange &, quint32, const quint8 *, quint32))
{
    return
        [this, aMethode](const TypeSockAddrIn &a, const TypeInfosEchange &i, quint32 o,
                         const quint8 *p, quint32 t) { return (this->*aMethode)(a, i, o, p, t); };
}

void TOvServeur::SetSurChangementClientsAContacter(std::function<void()> aEvenement)
{
    CommunicationTcpServeur()->SurChangementClientsAContacter = std::move(aEvenement);
}

void TOvServeur::SetSurDemandeCreationClientPresent(TDemandeCreationInfosDistant aEvenement)
{
    CommunicationUdp()->SurDemandeCreationInfosDistant = std::move(aEvenement);
}

// ---- Interfaces of the published component ----

bool TOvServeur::Actif() const
{
    return UdpActif() || TcpActif();
}

QString TOvServeur::PortLocalUdp() const
{
    return CommunicationUdp()->PortLocal();
}

void TOvServeur::DefinirPortLocalUdp(const QString &aPort)
{
    CommunicationUdp()->DefinirPortLocal(aPort);
}

QString TOvServeur::PortLocalTcp() const
{
    return CommunicationTcp()->PortLocal();
}

void TOvServeur::DefinirPortLocalTcp(const QString &aPort)
{
    CommunicationTcp()->DefinirPortLocal(aPort);
}

bool TOvServeur::DeconnecterClientsMorts() const
{
    return CommunicationTcpServeur()->DeconnecterClientsMorts;
}

void TOvServeur::DefinirDeconnecterClientsMorts(bool aValeur)
{
    CommunicationTcpServeur()->DeconnecterClientsMorts = aValeur;
}

// Two writes: the port is noted as the default in the base part, then given to the transport.
// DefinirPortLocalUdp does only the second.
void TOvServeur::SetPortUdpServeur(const QString &aValeur)
{
    NoterPortUdpParDefaut(aValeur);
    DefinirPortLocalUdp(aValeur);
}

void TOvServeur::SetPortTcpServeur(const QString &aValeur)
{
    NoterPortTcpParDefaut(aValeur);
    DefinirPortLocalTcp(aValeur);
}

// May be null, unlike the two accessors that follow, which return the address of a reference.
// Callers test it before walking the table.
const TXiClientConnecte *TOvServeur::ClientsConnectes() const
{
    return CommunicationTcpServeur()->ClientsConnectes();
}

const TXiClientPresent *TOvServeur::ClientsPresents() const
{
    return &CommunicationUdpServeur()->ClientsPresents();
}

const TXiClientAContacter *TOvServeur::ClientsAContacter() const
{
    return &CommunicationTcpServeur()->ClientsAContacter();
}

void TOvServeur::AjouterClientAContacter(const TypeClientAContacter &aClient)
{
    CommunicationTcpServeur()->AjouterClientAContacter(aClient);
}

void TOvServeur::EffacerBlackListe()
{
    FBlackListage->EffacerBlacklist();
}

// Starts UDP first, and TCP only if UDP is up or not wanted. If TCP then answers false, UDP is
// closed again so that the server is not left half started; this also closes a UDP side that was
// already running before the call. Nothing is returned, so a caller learns the outcome from
// Actif().
void TOvServeur::Demarrer()
{
    try {
        // Stays true when UDP is switched off or already active, so TCP can still be started in
        // those cases.
        bool udpPret = true;
        if (FActiverUdp && !UdpActif())
            udpPret = CommunicationUdp()->Activer(true);
        if (udpPret && FActiverTcp && !TcpActif() && !CommunicationTcp()->Activer(true))
            CommunicationUdp()->Desactiver(MDA_Aucun, true);
    } catch (...) {
        // An exception may come from either transport, so both are brought down before the same
        // exception is passed on to the caller.
        Desactiver(MDA_Aucun, {UDP, TCP}, true);
        throw;
    }
}

void TOvServeur::Arreter(TypeModeDeconnexionApplicatif aCause)
{
    Desactiver(aCause);
}

// The base part sets the ports first, then a default that is not empty replaces its value. An
// empty default leaves the base part's choice in place.
void TOvServeur::InitialiserPorts()
{
    TOvClientServeur::InitialiserPorts();
    if (!PortUdpParDefaut().isEmpty())
        DefinirPortLocalUdp(PortUdpParDefaut());
    if (!PortTcpParDefaut().isEmpty())
        DefinirPortLocalTcp(PortTcpParDefaut());
}

void TOvServeur::SupprimerClientConnecte(qint32 aIdentConnexion,
                                         TypeModeDeconnexionApplicatif aCause, double aParam)
{
    CommunicationTcpServeur()->DeconnecterClientParIdent(aIdentConnexion, aCause, aParam);
}

// Fills aClient with a copy of the record and returns false when the ident is unknown. Changing
// that copy has no effect on the connection table.
bool TOvServeur::LireClientConnecte(qint32 aIdentConnexion, TypeClientIP &aClient) const
{
    quint32 cle;
    return ChercherClient(aIdentConnexion, cle, aClient);
}

// Records the base a connection asks for and, in some cases, tells the connection it came through.
// An unknown ident is ignored.
void TOvServeur::ChangerBaseDemandee(qint32 aIdentConnexion, TypeGenreBaseDemandee aGenre,
                                     const QString &aStrBase)
{
    quint32 cle;
    TypeClientIP client;
    if (!ChercherClient(aIdentConnexion, cle, client))
        return;
    client.GenreBaseDemandee = aGenre;
    client.StrBaseDemandee = aStrBase;
    CommunicationTcpServeur()->ModifierClient(cle, client, true);
    // Only these two kinds are passed on, and only for a client that came through an intermediary.
    // The order is addressed to the intermediary's connection and names the final client inside:
    // for client 12 behind connection 5, it goes to 5 and carries 12. The name it carries is left
    // empty, not set to aStrBase.
    if ((aGenre == GBD_Nul || aGenre == GBD_BasePubliee) && !client.EstDirecte()) {
        auto commande = std::make_shared<TCommandeModificationChargementBase>(
            quint32(client.IdentConnexion), QString(), aGenre);
        IResultatPtr resultat;
        EnvoyerOrdreReseauAsynchrone(TCP, {client.IdentConnexionParent, GE_Unique}, resultat, 0,
                                     commande);
    }
}

// ---- Tables and host records ----

bool TOvServeur::ChercherClient(qint32 aIdentConnexion, quint32 &aCle, TypeClientIP &aClient) const
{
    return CommunicationTcpServeur()->ChercherClient(aIdentConnexion, aCle, aClient);
}

// Returns a pointer into the table itself, or nullptr when there is no table or the ident is
// unknown. Read what is needed at once and do not hold the pointer across a change of the table;
// use ChercherClient to get a copy that can be modified.
const TypeClientIP *TOvServeur::ClientEnPlace(qint32 aIdentConnexion) const
{
    const TXiClientConnecte *clients = CommunicationTcpServeur()->ClientsConnectes();
    return clients ? clients->ClientParIdent(aIdentConnexion) : nullptr;
}

void TOvServeur::StockerClient(quint32 aCle, const TypeClientIP &aClient)
{
    // A client granted while the server is in exclusive mode must learn it, once: the
    // transport's store sends it.
    CommunicationTcpServeur()->ModifierClient(aCle, aClient, StatutAccorde(aClient.Statut));
}

void TOvServeur::ChangementClientsConnectes(quint32 aIdentProfilServeur,
                                            TypeGenreChangementClientsConnectes aChangement,
                                            quint32 aIdentConnexion)
{
    if (SurChangementClientsConnectes)
        SurChangementClientsConnectes(aIdentProfilServeur, aChangement, aIdentConnexion);
}

void TOvServeur::ReceptionHostClient(QObject *aSender, qint32 aIdentConnexion,
                                     const TypeEnvoiHostClient &aHostClient)
{
    if (SurReceptionHostClient)
        SurReceptionHostClient(aSender, aIdentConnexion, aHostClient);
}

void TOvServeur::RemplirHostServeur(QObject *aSender, qint32 aIdentConnexion,
                                    TypeEnvoiHostServeur &aHost)
{
    // Set before the RemplirHost handler runs, so the handler finds the listening port already
    // filled in and can still change it.
    aHost.PortTCP = CommunicationTcpServeur()->PortEcoute();
    if (RemplirHost)
        RemplirHost(aSender, aIdentConnexion, aHost);
    // Set after the handler on purpose: whatever it wrote into these two fields is overwritten, so
    // the application name leaves empty and the profile is this server's own.
    aHost.VersionBase.NomApplication = {};
    aHost.IdentProfilServeur = IdentProfilServeur();
}

// Gives one answer for three cases: no partner, a partner without a TCP transport, or one whose
// TCP side is down. Callers need only test for nullptr.
TCommunicationTcp *TOvServeur::TcpPartenaireActif() const
{
    TOvClientServeur *partenaire = Partenaire();
    if (!partenaire || !partenaire->CommunicationTcp() || !partenaire->TcpActif())
        return nullptr;
    return partenaire->CommunicationTcp();
}

void TOvServeur::CommunicationPrete(QObject *aSender, qint32 aIdentDistant, qint32 aIdentConnexion)
{
    // A server without a partner sends the connection its ident from here, before the base part
    // carries on. With a partner, this method sends no ident.
    if (!Partenaire())
        CommunicationTcpServeur()->EnvoyerIdentConnexion(aIdentConnexion, aIdentDistant,
                                                         aIdentConnexion);
    TOvClientServeur::CommunicationPrete(aSender, aIdentDistant, aIdentConnexion);
}

bool TOvServeur::ClientLogue(qint32 aIdentConnexion) const
{
    // Read in place: asked for every forwarded order.
    const TypeClientIP *client = ClientEnPlace(aIdentConnexion);
    return client && StatutAccorde(client->Statut);
}

// Returns true once the order has been handed to the partner's transport, and false when there is
// no active partner or this client has no matching connection there.
bool TOvServeur::TransmettreOrdrePartenaire(qint32 aIdentConnexion, quint32 aOrdreID,
                                            const void *aParametre, quint32 aTaille)
{
    TCommunicationTcp *tcp = TcpPartenaireActif();
    const qint32 identServeur = IdentConnexionPartenaire(aIdentConnexion);
    // Ident 0 would address the partner's own connection: an unpaired client goes nowhere.
    if (!tcp || identServeur == 0)
        return false;
    // An order without a parameter uses the overload that takes no data, so aParametre is not
    // looked at and may be null.
    if (aTaille == 0)
        tcp->EnvoyerOrdre({identServeur, GE_Unique}, aOrdreID);
    else
        tcp->EnvoyerOrdre({identServeur, GE_Unique}, aOrdreID, aParametre, aTaille);
    return true;
}

// Gives the ident under which this client is known on the partner's side. It is 0 both for an
// unknown connection and for one not yet paired, and callers take 0 to mean "send nothing".
qint32 TOvServeur::IdentConnexionPartenaire(qint32 aIdentConnexion)
{
    const TypeClientIP *client = ClientEnPlace(aIdentConnexion);
    return client ? client->IdentConnexionServeur : 0;
}

// ---- Login conversation ----

void TOvServeur::EnregistrerEvenementBlackListage(const char *aEvenement,
                                                  const TypeClientIP &aClient, bool aEchec,
                                                  const QString &aRaison)
{
    // Successes are recorded as well as failures, with aEchec telling them apart. The client is
    // designated by its IP text and its host.
    FBlackListage->EnregistrerResultatEvenement(
        QString::fromUtf8(aEvenement), TexteIp(aClient.Adresse), aClient.Host, aEchec, aRaison);
}

// First step of the conversation. With a partner the request is relayed as received and nothing is
// decided here; otherwise the local users base answers. Each path returns true, including those
// where no answer could be sent because the base or the connection was not found.
bool TOvServeur::TraiterDemanderIdentification(const TypeSockAddrIn &,
                                               const TypeInfosEchange &aInfosEchange, quint32,
                                               const quint8 *aParametre, quint32 aTaille)
{
    const qint32 ident = aInfosEchange.IdentConnexion;
    if (Partenaire()) {
        TransmettreOrdrePartenaire(ident, CM_DEMANDER_IDENTIFICATION, aParametre, aTaille);
        return true;
    }
    quint32 cle;
    TypeClientIP client;
    const auto base = BaseUtilisateurs();
    if (!base || !ChercherClient(ident, cle, client))
        return true;
    const TypeReponseIdentificationLocale reponse =
        TIdentificationLocale(*base).RepondreIdentification(aParametre, aTaille, client);
    // RepondreIdentification was given this copy of the record, so it is written back before the
    // answer leaves: the client's next order must find the state left by this step.
    CommunicationTcpServeur()->ModifierClient(cle, client, false);
    EnregistrerEvenementBlackListage(evenements_blacklistage::Identification, client,
                                     reponse.Resultat != LoginOk,
                                     platform::Texte(ressources::TR_RaisonIdentification));
    CommunicationTcpServeur()->EnvoyerReponseIdentification(ident, reponse.Octets.constData(),
                                                            quint32(reponse.Octets.size()));
    return true;
}

// Second step, built like the first one, but it can also end with a session key that switches the
// channel to enciphered mode. The order of recording, answering and storing in the lines below
// matters.
bool TOvServeur::TraiterDemanderAuthentification(const TypeSockAddrIn &,
                                                 const TypeInfosEchange &aInfosEchange, quint32,
                                                 const quint8 *aParametre, quint32 aTaille)
{
    const qint32 ident = aInfosEchange.IdentConnexion;
    if (Partenaire()) {
        TransmettreOrdrePartenaire(ident, CM_DEMANDER_AUTHENTIFICATION, aParametre, aTaille);
        return true;
    }
    quint32 cle;
    TypeClientIP client;
    const auto base = BaseUtilisateurs();
    if (!base || !ChercherClient(ident, cle, client))
        return true;
    // The key may travel in the clear part only inside an intermediary's enciphered channel.
    bool cleEnClair = false;
    quint32 cleParent;
    TypeClientIP parent;
    // Needs a client that is not direct, a parent connection that is still in the table, and a
    // parent whose sending side is enciphered. If any of these is missing, cleEnClair stays false.
    if (!client.EstDirecte() && ChercherClient(client.IdentConnexionParent, cleParent, parent))
        cleEnClair = parent.InfosFluxDonnees.Emission().Mode == MODE_FLUX_CHIFFRE;
    TypeCleSession cleSession;
    const TypeReponseIdentificationLocale reponse =
        TIdentificationLocale(*base).RepondreAuthentification(aParametre, aTaille, client,
                                                              cleEnClair, cleSession);
    const bool echec = reponse.Resultat != LoginOk;
    // Each failure is recorded, but a success only while the record still has points to recover.
    // The flag is then cleared, so a second successful authentication on the same connection
    // records nothing and cannot earn the recovery twice.
    if (echec || client.PointsBlackListageConnexionARecuperer)
        EnregistrerEvenementBlackListage(evenements_blacklistage::Authentification, client, echec,
                                         platform::Texte(ressources::TR_RaisonAuthentification));
    if (!echec)
        client.PointsBlackListageConnexionARecuperer = false;
    // The answer leaves in the clear; the channel is enciphered from the next frame on.
    CommunicationTcpServeur()->EnvoyerReponseAuthentification(ident, reponse.Octets.constData(),
                                                              quint32(reponse.Octets.size()));
    if (!echec)
        client.InfosFluxDonnees.PasserEnChiffre(cleSession);
    // Until this write, the enciphered mode, the cleared flag and what RepondreAuthentification
    // changed exist only in the local copy. The record is stored after a failure too, and the last
    // argument then passes false.
    CommunicationTcpServeur()->ModifierClient(cle, client, !echec);
    return true;
}

// Gathers what DeciderLoginServeur needs as callbacks, so the decision can search users and store
// the client without knowing the transport or the table. The callbacks hold this and the table
// key, so the context is meant for the current order and must not be kept.
TContexteDecisionLoginServeur
TOvServeur::ContexteDecisionLogin(quint32 aCle,
                                  const std::shared_ptr<IGestionNetBaseUtilisateurs> &aBase)
{
    TContexteDecisionLoginServeur c;
    // The shared pointer is captured by value, which keeps the base alive as long as the callback.
    // A null base gives the same result as an unknown login: nullopt.
    c.ChercherUtilisateur =
        [aBase](const TypeLoginCrypte &aLogin) -> std::optional<TypeUtilisateur> {
        TypeUtilisateur u;
        if (aBase && aBase->ChercherUtilisateurParLogin(aLogin, u))
            return u;
        return std::nullopt;
    };
    c.GroupePourProfil = [aBase](const TypeUtilisateur &aUtilisateur,
                                 quint32 aProfil) -> std::optional<TypeGroupeUtilisateurs> {
        TypeGroupeUtilisateurs g;
        if (aBase && aBase->GroupeUtilisateurPourProfil(aUtilisateur.Ident, aProfil, g))
            return g;
        return std::nullopt;
    };
    c.TexteLogin = [](const TypeLoginCrypte &aLogin) { return TexteLogin(aLogin); };
    // Two ways of storing. Stocker goes through StockerClient, which takes account of a granted
    // status; StockerEtape writes an intermediate state and passes false whatever the status.
    c.Stocker = [this, aCle](const TypeClientIP &aClient) { StockerClient(aCle, aClient); };
    c.StockerEtape = [this, aCle](const TypeClientIP &aClient) {
        CommunicationTcpServeur()->ModifierClient(aCle, aClient, false);
    };
    // A guest login is entered as a failed identification, although no password was checked at
    // this point; only the reason text sets it apart.
    c.SignalerLoginInvite = [this](const TypeClientIP &aClient) {
        EnregistrerEvenementBlackListage(evenements_blacklistage::Identification, aClient, true,
                                         platform::Texte(ressources::TR_LoginEnTantQuInvite));
    };
    // Filled by position, so the handlers must stay in the order in which the structure declares
    // them. Swapping two whose types agree would still compile and would consult the wrong check.
    c.Evenements = {SurVerifierAccesServeur, SurVerifierAccesServeurHttp, SurVerifierAccesRelais,
                    SurVerifierAccesEtendu, SurVerifierAccesRestreint};
    return c;
}

// Last step: decides whether the connection is granted the access it asks for, or relays the
// question to the partner.
bool TOvServeur::TraiterDemanderLogin(const TypeSockAddrIn &, const TypeInfosEchange &aInfosEchange,
                                      quint32, const quint8 *aParametre, quint32)
{
    quint32 cle;
    TypeClientIP client;
    if (!ChercherClient(aInfosEchange.IdentConnexion, cle, client))
        return true;
    const TypeDemandeLogin demande = TypeDemandeLogin::Lire(aParametre);
    if (Partenaire()) {
        // The request is rebuilt, not relayed as received: the partner must judge this server's
        // profile, not the one the client named. If the client sends profile 3 and this server's
        // profile is 7, the partner receives 7 with the requested status unchanged.
        const QByteArray o = TypeDemandeLogin{IdentProfilServeur(), demande.Statut}.Octets();
        TransmettreOrdrePartenaire(client.IdentConnexion, CM_DEMANDER_LOGIN, o.constData(),
                                   quint32(o.size()));
        return true;
    }
    // No ModifierClient follows because the decision stores the record itself through the
    // callbacks of the context. The answer is sent once the decision has returned.
    const TypeReponseLogin reponse =
        DeciderLoginServeur(demande, client, ContexteDecisionLogin(cle, BaseUtilisateurs()));
    const QByteArray o = reponse.Octets();
    CommunicationTcpServeur()->EnvoyerReponseLogin(client.IdentConnexion, o.constData(),
                                                   quint32(o.size()));
    return true;
}

// Puts the connection back to its state before login while keeping it open, then does the same on
// the partner's side. No answer is sent to the client.
bool TOvServeur::TraiterAnnulerLogin(const TypeSockAddrIn &, const TypeInfosEchange &aInfosEchange,
                                     quint32, const quint8 *, quint32)
{
    quint32 cle;
    TypeClientIP client;
    if (!ChercherClient(aInfosEchange.IdentConnexion, cle, client))
        return true;
    // Zeroed logins also take the connection out of message delivery, since MemeLogin refuses an
    // empty one.
    client.Login.fill(0);
    client.MotDePasse.fill(0);
    client.LoginEtendu.fill(0);
    client.MotDePasseEtendu.fill(0);
    // With this status the connection's TCP orders are no longer run here or forwarded to the
    // partner, until a new login is granted.
    client.Statut = NonAutorise;
    client.EnService = false;
    client.ModeExclusif = false;
    client.ModeExclusifVerrouille = false;
    client.GenreBaseDemandee = GBD_Nul;
    client.StrBaseDemandee.clear();
    client.InfosFluxDonnees.Reinitialiser();
    StockerClient(cle, client);
    // Through the partner's own operation, which also clears its exclusive-mode flags. An
    // unpaired client has no login there: ident 0 would cancel the partner's own.
    auto *partenaire = dynamic_cast<TOvClient *>(Partenaire());
    // Still finds the pairing after the record has been stored, because the reset above leaves
    // IdentConnexionServeur untouched. Clearing that field as well would stop the cancellation
    // from reaching the partner.
    const qint32 identServeur = IdentConnexionPartenaire(client.IdentConnexion);
    if (partenaire && partenaire->TcpActif() && identServeur != 0)
        partenaire->AnnulerLogin(identServeur);
    return true;
}

bool TOvServeur::TraiterDemanderModeExclusif(const TypeSockAddrIn &, const TypeInfosEchange &,
                                             quint32, const quint8 *, quint32)
{
    return true;
}

bool TOvServeur::TraiterQuitterModeExclusif(const TypeSockAddrIn &, const TypeInfosEchange &,
                                            quint32, const quint8 *, quint32)
{
    return true;
}

// ---- Requests ----

void TOvServeur::SignalerDebutRequete()
{
    if (SurDebutRequete)
        SurDebutRequete();
}

void TOvServeur::SignalerFinRequete()
{
    if (SurFinRequete)
        SurFinRequete();
}

void TOvServeur::AvantTraitementOrdre(TOrdreReseau &aOrdre)
{
    // Only orders whose class derives from TRequeteReseau count as requests. The handler is told
    // before DebutRequete is called.
    if (aOrdre.Classe().HeriteDe(TRequeteReseau::ClasseStatique())) {
        SignalerDebutRequete();
        DebutRequete();
    }
}

void TOvServeur::ApresTraitementOrdre(TOrdreReseau &aOrdre)
{
    // Uses the same class test as AvantTraitementOrdre so that each start has its end; change both
    // together. The handler is told before FinRequete is called.
    if (aOrdre.Classe().HeriteDe(TRequeteReseau::ClasseStatique())) {
        SignalerFinRequete();
        FinRequete();
    }
}

// ---- Received orders ----

bool TOvServeur::TraitementOrdreReseauAutorise(qint32 aIdentConnexion, const QString &aNomOrdre,
                                               qint32 aAutorisationsSpeciales,
                                               qint32 aIdentifiantInterlocuteur)
{
    // A handler, when set, replaces the default rule entirely: neither exclusive mode nor the
    // presence of the connection is then checked here.
    if (SurTraitementOrdreReseauAutorise)
        return SurTraitementOrdreReseauAutorise(aIdentConnexion, aNomOrdre, aAutorisationsSpeciales,
                                                aIdentifiantInterlocuteur);
    const TMetaInfoClasse *classe = TSingletonMetaInfo::ChercherMetaInfo(aNomOrdre);
    // Requests are refused while TCP is in exclusive mode. Other orders, and names with no known
    // class, need only come from a connection in the table; whether it has logged in is checked in
    // DeserialiserEtGererOrdreReseauTcp.
    if (classe && classe->Classe().HeriteDe(TRequeteReseau::ClasseStatique()))
        return !TcpEnModeExclusif();
    return ClientEnPlace(aIdentConnexion) != nullptr;
}

void TOvServeur::GestionExceptionArretServeur(const std::exception &aException,
                                              const QString &aContexte)
{
    // The exception must also derive from IArretServeurNecessaire, which this cross-cast detects.
    // Others are left alone: the server keeps running and nothing is written to the journal here.
    if (!dynamic_cast<const IArretServeurNecessaire *>(&aException))
        return;
    // Both transports are brought down before the anomaly is written, so the stop does not depend
    // on the journal.
    Desactiver(MDA_ArretFonctionServeur, {UDP, TCP}, true);
    JournaliserAnomalieBase(QString::fromLatin1(SOURCE_GESTION_EXCEPTION_ARRET), aContexte);
}

bool TOvServeur::DeserialiserEtGererOrdreReseauTcp(qint32 aIdentifiantInterlocuteur,
                                                   const TypeSockAddrIn &aAdresse,
                                                   bool aInterceptionPossible,
                                                   const quint8 *aDonnees, quint32 aTaille,
                                                   const TypeInfosEchange &aInfosEchange,
                                                   const QString &aNomOrdre)
{
    // The result tells ReceptionOrdreReseauTcp what to do next: false means that the order was not
    // run here and may go to the partner, true that it is finished with, even if running it threw
    // an exception.
    const IInterlocuteurPtr interlocuteur = InterlocuteurRecu(aIdentifiantInterlocuteur);
    // Orders for the main server's interlocutor are forwarded, not run here.
    if (!interlocuteur || std::dynamic_pointer_cast<IInterlocuteurServeur>(interlocuteur))
        return false;
    quint32 cle;
    TypeClientIP client;
    // Nothing runs here for a connection that has not logged in (it could read the users
    // base otherwise); the order goes on to the partner, which decides for itself.
    if (!ChercherClient(aInfosEchange.IdentConnexion, cle, client) || !StatutAccorde(client.Statut))
        return false;

    // The sender is the connected user for the time of its order.
    const auto service = TSingletonDictionnaireExtensions::Obtenir<IGestionUtilisateurConnecte>(
        guids::IGestionUtilisateurConnecte);
    TypeStatutConnection statut = NonAutorise;
    quint8 genre = 0;
    quint32 utilisateur = 0, etendu = 0;
    if (service) {
        // The identity in place is read before it is replaced, so that it can be put back after
        // the order. Without this, code running later would act under the sender's name.
        service->LireTout(statut, genre, utilisateur, etendu);
        quint32 identUtilisateur = client.IdentUtilisateur;
        // Only these two kinds of client act under their own user. For any other kind, the order
        // runs as the built-in user of the base: a record with user 14 gets that user's ident
        // instead of 14, or 0 if there is no base or no such user.
        if (client.GenreClient != GP_Client && client.GenreClient != GP_ServiceWeb) {
            TypeUtilisateur integre;
            const auto base = BaseUtilisateurs();
            identUtilisateur = base && base->LireUtilisateurIntegre(integre) ? integre.Ident : 0;
        }
        service->Renseigner(TypeStatutConnection(client.Statut), client.GenreUtilisateur,
                            identUtilisateur, client.IdentEtendu);
    }
    // Puts the earlier identity back however the function is left, including through an exception
    // that the catch below does not take. It captures the saved values by reference, so they must
    // be declared before it.
    platform::TFinalement restauration([&] {
        if (service)
            service->Renseigner(statut, genre, utilisateur, etendu);
    });

    try {
        TOvClientServeur::DeserialiserEtGererOrdreReseauTcp(aIdentifiantInterlocuteur, aAdresse,
                                                            aInterceptionPossible, aDonnees,
                                                            aTaille, aInfosEchange, aNomOrdre);
    } catch (const std::exception &e) {
        // The exception stops here, and the order still counts as handled. Returning false instead
        // would send the partner an order that may already have been partly carried out.
        GestionExceptionArretServeur(e, QString::fromLatin1(CONTEXTE_DESERIALISER_TCP));
    }
    return true;
}

void TOvServeur::RepondreException(qint32 aProto, const TypeInfosEchange &aDestination,
                                   const QString &aMessage)
{
    // The text travels as a serialized exception, the same form as the refusal built in
    // BrancherCommunicationTcp. If the protocol has no transport, nothing is sent.
    const TReponseOrdre reponse = SerialiserException(Exception(aMessage), nullptr);
    if (TCommunicationIp *c = Communication(aProto))
        c->RepondreOrdreReseau(aDestination, reponse.NomClasse, reponse.Octets.constData(),
                               quint32(reponse.Octets.size()));
}

void TOvServeur::ReceptionOrdreReseauTcp(QObject *, const TypeSockAddrIn &aAdresse,
                                         const TypeInfosEchange &aInfosEchange,
                                         const QString &aNomOrdre, qint32 aAutorisationsSpeciales,
                                         qint32 aIdentifiantInterlocuteur, const quint8 *aDonnees,
                                         quint32 aTaille)
{
    // Only orders addressed to a single destination are accepted over TCP; others are dropped
    // without an answer.
    if (aInfosEchange.Genre != GE_Unique)
        return;
    // Local execution is tried first, and only for a class registered here. An unregistered class
    // goes straight to forwarding, because the partner may know it.
    if (TSingletonMetaInfo::EstRecense(aNomOrdre) &&
        DeserialiserEtGererOrdreReseauTcp(aIdentifiantInterlocuteur, aAdresse, true, aDonnees,
                                          aTaille, aInfosEchange, aNomOrdre))
        return;
    // A connection that has not logged in speaks to this server only.
    const qint32 identPartenaire = ClientLogue(aInfosEchange.IdentConnexion)
                                       ? IdentConnexionPartenaire(aInfosEchange.IdentConnexion)
                                       : 0;
    TCommunicationTcp *tcp = TcpPartenaireActif();
    // The order goes on with its name, authorisations, interlocutor and data unchanged; only the
    // destination is translated. For a client whose IdentConnexionServeur is 4, it leaves for
    // ident 4 on the partner's connection. With no active partner, or with 0, the sender receives
    // the exception below.
    if (tcp && identPartenaire != 0) {
        tcp->EnvoyerOrdreReseau({identPartenaire, GE_Unique}, aNomOrdre, aAutorisationsSpeciales,
                                aIdentifiantInterlocuteur, aDonnees, aTaille);
        return;
    }
    RepondreException(TCP, {aInfosEchange.IdentConnexion, GE_Unique},
                      platform::Texte(ressources::TR_RetransmissionOrdreImpossible));
}

void TOvServeur::ReceptionOrdreReseauUdp(QObject *, const TypeSockAddrIn &aAdresse,
                                         const TypeInfosEchange &aInfosEchange,
                                         const QString &aNomOrdre, qint32,
                                         qint32 aIdentifiantInterlocuteur, const quint8 *aDonnees,
                                         quint32 aTaille)
{
    // Broadcast orders are accepted here, unlike on the TCP side.
    if (aInfosEchange.Genre != GE_Unique && aInfosEchange.Genre != GE_Diffusion)
        return;
    if (TSingletonMetaInfo::EstRecense(aNomOrdre) &&
        DeserialiserEtGererOrdreReseauUdp(aIdentifiantInterlocuteur, aAdresse, true, aDonnees,
                                          aTaille, aInfosEchange, aNomOrdre))
        return;
    // An order received over UDP is not forwarded to the partner: if it is not run here, its
    // sender is told so. The exchange information received serves as the destination of the
    // answer.
    RepondreException(UDP, aInfosEchange,
                      platform::Texte(ressources::TR_RetransmissionOrdreImpossible));
}

// ---- Messages ----

bool TOvServeur::TraiterEnvoyerMessage(const TypeSockAddrIn &,
                                       const TypeInfosEchange &aInfosEchange, quint32,
                                       const quint8 *aParametre, quint32 aTaille)
{
    // The size must be exactly that of a message record, so that the reading below stays within
    // the received data.
    if (aTaille != quint32(TypeMessageStr::TailleOctets))
        return true;
    const qint32 emetteur = aInfosEchange.IdentConnexion;
    quint32 cle;
    TypeClientIP client;
    // Only a logged-in connection may reach other users' screens.
    if (!ChercherClient(emetteur, cle, client) || !StatutAccorde(client.Statut))
        return true;
    TLecteurOctets lecteur(aParametre, aTaille);
    const TypeMessageStr message = TypeMessageStr::Lire(lecteur);
    // This route is for messages addressed by login. One that names a connection in Destinataire
    // is ignored.
    if (message.Destinataire != 0)
        return true;
    const TXiClientConnecte *table = ClientsConnectes();
    if (!table)
        return true;
    // The recipients are collected first and served afterwards, so that sending, which may change
    // the connection table, does not disturb the walk through it.
    std::vector<qint32> destinataires;
    for (quint32 numero : table->Numeros()) {
        const TypeClientIP *c = table->Article(numero);
        // Connections behind the sender are skipped: if the message comes from 5, a connection
        // whose parent is 5 is left out even when its login matches. A user logged in on several
        // other connections receives the message on each of them.
        if (c && c->IdentConnexionParent != emetteur &&
            MemeLogin(c->Login, message.UtilisateurDest))
            destinataires.push_back(c->IdentConnexion);
    }
    for (qint32 ident : destinataires)
        EnvoyerMessageStr({ident, GE_Unique}, message);
    return true;
}

void TOvServeur::EnvoyerMessage(qint32 aDestinataire, TypeGenreMessage aGenre,
                                const QString &aTexte, quint32 aPrmCard1)
{
    TypeMessageStr message;
    message.Genre = aGenre;
    message.Destinataire = aDestinataire;
    message.Heure = platform::Maintenant();
    // Longer texts are cut, not refused: 300 characters become the first 255.
    message.Msg.DefinirTexte(aTexte.left(255));
    message.PrmCard1 = aPrmCard1;
    EnvoyerMessageStr({aDestinataire, GE_Unique}, message);
}

void TOvServeur::EnvoyerMessageLibre(qint32 aDestinataire, const QString &aTexte)
{
    EnvoyerMessage(aDestinataire, GM_Libre, aTexte, 0);
}

void TOvServeur::EnvoyerMessageUtilisateur(const TypeOctetsLoginCrypte &aUtilisateurDest,
                                           const QString &aTexte)
{
    const TXiClientConnecte *table = ClientsConnectes();
    if (!table)
        return;
    TypeMessageStr message;
    message.Genre = GM_Libre;
    message.UtilisateurDest = aUtilisateurDest;
    message.Heure = platform::Maintenant();
    message.Msg.DefinirTexte(aTexte);
    std::vector<qint32> destinataires;
    for (quint32 numero : table->Numeros()) {
        const TypeClientIP *c = table->Article(numero);
        // Nobody is left out here, unlike in TraiterEnvoyerMessage, because the message comes from
        // the server itself and has no sending connection.
        if (c && MemeLogin(c->Login, aUtilisateurDest))
            destinataires.push_back(c->IdentConnexion);
    }
    for (qint32 ident : destinataires)
        EnvoyerMessageStr({ident, GE_Unique}, message);
}

// ---- Users-base changes ----

void TOvServeur::DiffuserModificationBase(const TOrdreReseauPtr &aOrdre, qint32 aOption)
{
    // Has to be set before sending: the receiver uses the interlocutor to find what the order
    // applies to, here its users base.
    aOrdre->SetInterlocuteur(InterlocuteurBaseUtilisateurs());
    IResultatPtr resultat;
    // Ident 0 names no single connection here; GE_TousLogues selects the recipients, those that
    // have logged in.
    EnvoyerOrdreReseauAsynchrone(TCP, {0, GE_TousLogues}, resultat, aOption, aOrdre);
}

namespace
{
// The base when it is the reference copy and the TCP side is up; nullptr otherwise.
std::shared_ptr<IGestionNetBaseUtilisateurs> BaseReference(bool aTcpActif)
{
    // Only the reference copy broadcasts. A server whose base is in another mode gets nullptr, so
    // a change made to its copy is not sent out again.
    auto base = BaseUtilisateurs();
    return aTcpActif && base && base->Mode() == MBU_Reference ? base : nullptr;
}

// The modification order of one article of the reference copy: the article as it now
// stands, or only its Ident when it was deleted.
template <class TOrdre, class TArticle>
TOrdreReseauPtr OrdreModification(const IGestionNetBaseUtilisateurs &aBase,
                                  bool (IGestionNetBaseUtilisateurs::*aLire)(quint32, TArticle &)
                                      const,
                                  TypeGenreModif aGenreModif, quint32 aIdent)
{
    // Left as constructed for a deletion, since the article can no longer be read; the receiver
    // then has the ident to work with. The order class must accept the kind of change, the ident
    // and the article, in that order.
    TArticle article;
    if (aGenreModif != GM_Suppression)
        (aBase.*aLire)(aIdent, article);
    return std::make_shared<TOrdre>(aGenreModif, aIdent, article);
}
} // namespace

void TOvServeur::SurModificationUtilisateur(TypeGenreModif aGenreModif, quint32 aIdent)
{
    if (const auto base = BaseReference(TcpActif())) {
        DiffuserModificationBase(
            OrdreModification<TOrdreModificationUtilisateur>(
                *base, &IGestionNetBaseUtilisateurs::LireUtilisateur, aGenreModif, aIdent),
            OPTION_MODIF_BASE_UTILISATEURS);
    }
    // Called whether or not anything was broadcast, so the base part's own handling also takes
    // place on a server that does not hold the reference copy or has TCP down.
    TOvClientServeur::SurModificationUtilisateur(aGenreModif, aIdent);
}

void TOvServeur::SurModificationGroupeUtilisateurs(TypeGenreModif aGenreModif, quint32 aIdent)
{
    if (const auto base = BaseReference(TcpActif())) {
        DiffuserModificationBase(
            OrdreModification<TOrdreModificationGroupeUtilisateurs>(
                *base, &IGestionNetBaseUtilisateurs::LireGroupeUtilisateurs, aGenreModif, aIdent),
            OPTION_MODIF_BASE_UTILISATEURS);
    }
    TOvClientServeur::SurModificationGroupeUtilisateurs(aGenreModif, aIdent);
}

void TOvServeur::SurModificationProfilServeur(TypeGenreModif aGenreModif, quint32 aIdent)
{
    // Same path as for users and groups, but with an option of its own, so a server profile change
    // is distinguished when it is sent.
    if (const auto base = BaseReference(TcpActif())) {
        DiffuserModificationBase(
            OrdreModification<TOrdreModificationProfilServeur>(
                *base, &IGestionNetBaseUtilisateurs::LireProfilServeur, aGenreModif, aIdent),
            OPTION_MODIF_PROFIL_SERVEUR);
    }
    TOvClientServeur::SurModificationProfilServeur(aGenreModif, aIdent);
}

// Does not use OrdreModification: the assignment is read by its number in the table, and its order
// also needs access to the base.
void TOvServeur::SurModificationAffectationUtilisateur(TypeGenreModif aGenreModif, quint32 aIdent)
{
    if (const auto base = BaseReference(TcpActif())) {
        TypeAffectationUtilisateur a;
        if (aGenreModif != GM_Suppression) {
            const auto &table = base->Base().AffectationsUtilisateurs();
            // Reading takes two steps, from ident to number and then from number to article.
            // Number 0 means that the ident was not found, and the article then stays as
            // constructed.
            const quint32 numero = base->Base().NumeroParIdent(
                TypeTableBaseUtilisateurs::AffectationsUtilisateurs, aIdent);
            if (numero != 0)
                table.Lire(numero, a);
        }
        // The order takes the base through this second interface. If the object does not offer it,
        // nothing is broadcast, but the base part is still told of the change below.
        if (const auto replication = std::dynamic_pointer_cast<IGestionBaseUtilisateurs>(base))
            DiffuserModificationBase(std::make_shared<TOrdreModificationAffectationUtilisateur>(
                                         aGenreModif, aIdent, a, *replication),
                                     OPTION_MODIF_BASE_UTILISATEURS);
    }
    TOvClientServeur::SurModificationAffectationUtilisateur(aGenreModif, aIdent);
}
