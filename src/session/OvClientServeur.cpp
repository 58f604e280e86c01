/*
 * Joins one UDP and one TCP transport into a session component that sends orders, waits for
 * answers and executes the orders it receives. Setting a transport wires its events to overridable
 * methods, whose base versions mostly pass them on to the events assigned by the application. A
 * synchronous send records the order, sends its bytes and runs a nested loop until a receiving
 * method stores the answer and raises FFinAttente, or until the TCP side goes down or the delay
 * runs out. FOrdresEnAttente, FReponse and FFinAttente are the state shared between sending and
 * receiving. The transports must be set before they are activated, and orders sent through an
 * absent transport are dropped.
 */
#include "session/OvClientServeur.h"

#include "orders/Comportements.h"
#include "orders/GestionnaireInterlocuteurs.h"
#include "orders/Interlocuteur.h"
#include "orders/TraitementOrdres.h"
#include "platform/AttenteImbriquee.h"
#include "platform/BoucleEvenements.h"
#include "platform/Finalement.h"
#include "platform/Horloge.h"
#include "platform/I_BoiteMessage.h"
#include "serialization/BinaryFormatter.h"
#include "serialization/Const_Serialisation.h"
#include "serialization/FormesSerialisation.h"
#include "serialization/Resultat.h"
#include "session/Const_Serveur.h"
#include "session/Const_Session.h"
#include "session/I_OrdreEmetteur.h"
#include "session/JournalSession.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "transport/CommunicationTcpClient.h"
#include "transport/Const_Transport.h"
#include "users/NotificateursBaseUtilisateurs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>

TOvClientServeur::TOvClientServeur(QObject *aOwner) : QObject(aOwner)
{
    // Only wakes the nested loop of a synchronous wait; nothing is connected to it.
    FTimerAttente.setSingleShot(false);
    // Balanced by the call with false in the destructor, since the four lists outlive this object
    // and hold method pointers to it.
    EnregistrerNotificationsBaseUtilisateurs(true);
}

// Takes the object down in a fixed order: events detached, transports closed by force, transports
// freed, notifications withdrawn. Closing before detaching would run handlers on an object that is
// already half destroyed.
TOvClientServeur::~TOvClientServeur()
{
    // The subclass part is gone: the transports' events must no longer reach this object
    // while they close and free their connections.
    for (TCommunicationIp *c : {static_cast<TCommunicationIp *>(FCommunicationUdp.get()),
                                static_cast<TCommunicationIp *>(FCommunicationTcp.get())}) {
        if (!c)
            continue;
        c->SurRequeteActivation = nullptr;
        c->SurRequeteDesactivation = nullptr;
        c->SurActivation = nullptr;
        c->SurDesactivation = nullptr;
        c->SurSuppressionInfosDistant = nullptr;
        c->SurReceptionOrdreReseau = nullptr;
        c->SurReceptionReponseOrdreReseau = nullptr;
    }
    // These events exist only on the TCP type, so the loop over the common base type cannot reach
    // them. An event added to BrancherCommunicationTcp that captures this object has to be cleared
    // here as well.
    if (TCommunicationTcp *tcp = FCommunicationTcp.get()) {
        tcp->SurConnexion = nullptr;
        tcp->SurDeconnexion = nullptr;
        tcp->SurCommunicationPrete = nullptr;
        tcp->OnDeconnexionApplicatif = nullptr;
        tcp->SurChangementModeExclusif = nullptr;
        tcp->SurChangementVerrouModeExclusif = nullptr;
    }
    if (FCommunicationUdp)
        FCommunicationUdp->Desactiver(MDA_Aucun, true);
    if (FCommunicationTcp)
        FCommunicationTcp->Desactiver(MDA_Aucun, true);
    FCommunicationUdp.reset();
    FCommunicationTcp.reset();
    // After this the users-base lists no longer hold this object, so a later change to the users
    // base cannot call into freed memory.
    EnregistrerNotificationsBaseUtilisateurs(false);
    FOrdresEnAttente.clear();
}

// ---- Users-base notifications ----

void TOvClientServeur::EnregistrerNotificationsBaseUtilisateurs(bool aEnregistrer)
{
    // Makes the call idempotent. Registering twice would put each method in its list twice and
    // announce every change twice, while a single removal pass could leave one entry behind.
    if (FNotificationsEnregistrees == aEnregistrer)
        return;
    FNotificationsEnregistrees = aEnregistrer;
    using TMethodeBase = ::TOnModificationBaseUtilisateurs;
    // One table serves both directions. Remove receives method values built anew, so it depends on
    // their being equal in object and method to the ones added; a pair changed for one direction
    // only would leave a dangling entry.
    const std::pair<TListeNotificateursBaseUtilisateurs *, TMethodeBase> notifications[] = {
        {&TNotificateursBaseUtilisateurs::Utilisateurs(),
         TMethodeBase(this, &TOvClientServeur::SurModificationUtilisateur)},
        {&TNotificateursBaseUtilisateurs::GroupesUtilisateurs(),
         TMethodeBase(this, &TOvClientServeur::SurModificationGroupeUtilisateurs)},
        {&TNotificateursBaseUtilisateurs::ProfilsServeurs(),
         TMethodeBase(this, &TOvClientServeur::SurModificationProfilServeur)},
        {&TNotificateursBaseUtilisateurs::AffectationsUtilisateurs(),
         TMethodeBase(this, &TOvClientServeur::SurModificationAffectationUtilisateur)},
    };
    for (const auto &[liste, methode] : notifications) {
        if (aEnregistrer)
            liste->Add(methode);
        else
            liste->Remove(methode);
    }
}

// ---- Properties ----

void TOvClientServeur::SetGenreApplication(TypeGenreProcess aGenre)
{
    // The value is kept here as well as passed on, because a transport set later takes it from the
    // field when it is wired.
    FGenreApplication = aGenre;
    if (FCommunicationUdp)
        FCommunicationUdp->DefinirGenreApplication(aGenre);
    if (FCommunicationTcp)
        FCommunicationTcp->DefinirGenreApplication(aGenre);
}

void TOvClientServeur::SetNomApplication(const QString &aNom)
{
    // The name is cut before it is stored, so the field and both transports hold the same
    // shortened text. A transport set later gets the cut name too.
    FNomApplication = aNom.left(LONGUEUR_NOM_APPLICATION);
    if (FCommunicationUdp)
        FCommunicationUdp->DefinirNomApplication(FNomApplication);
    if (FCommunicationTcp)
        FCommunicationTcp->DefinirNomApplication(FNomApplication);
}

// Reads the transport's own flag, as no copy is kept here. Without a TCP transport the answer is
// false, and the setter then discards its value, so the transport has to be set first.
bool TOvClientServeur::KeepSocketTcpAlive() const
{
    return FCommunicationTcp && FCommunicationTcp->KeepSocketTcpAlive;
}

void TOvClientServeur::SetKeepSocketTcpAlive(bool aValeur)
{
    if (FCommunicationTcp)
        FCommunicationTcp->KeepSocketTcpAlive = aValeur;
}

TOvClientServeur::TSocketErrorEvent TOvClientServeur::SurErreurSocketTcp() const
{
    return FCommunicationTcp ? FCommunicationTcp->SurErreurSocket : TSocketErrorEvent();
}

// The handler lives in the TCP transport only. It is lost if none is set yet, and it does not
// carry over to a transport set afterwards; the long-processing event below follows the same rule.
void TOvClientServeur::SetSurErreurSocketTcp(TSocketErrorEvent aEvenement)
{
    if (FCommunicationTcp)
        FCommunicationTcp->SurErreurSocket = std::move(aEvenement);
}

TOvClientServeur::TOnChangementTraitementLongEnCours
TOvClientServeur::SurChangementTraitementLongEnCours() const
{
    return FCommunicationTcp ? FCommunicationTcp->SurChangementTraitementLongEnCours
                             : TOnChangementTraitementLongEnCours();
}

void TOvClientServeur::SetSurChangementTraitementLongEnCours(
    TOnChangementTraitementLongEnCours aEvenement)
{
    if (FCommunicationTcp)
        FCommunicationTcp->SurChangementTraitementLongEnCours = std::move(aEvenement);
}

void TOvClientServeur::NoterPortUdpParDefaut(const QString &aValeur)
{
    // The first non-empty value wins: after "5000" then "6000" the default stays "5000". An empty
    // value stores nothing useful and leaves the place open for the next call.
    if (FPortUdpParDefaut.isEmpty())
        FPortUdpParDefaut = aValeur;
}

void TOvClientServeur::NoterPortTcpParDefaut(const QString &aValeur)
{
    if (FPortTcpParDefaut.isEmpty())
        FPortTcpParDefaut = aValeur;
}

void TOvClientServeur::SetIdentProfilServeur(quint32 aIdent)
{
    FIdentProfilServeur = aIdent;
    // Called after the field is stored, so an override reads the new ident. It also runs when the
    // ident has not changed.
    ChangementIdentProfilServeur();
}

// ---- Transports ----

void TOvClientServeur::SetCommunicationUdp(std::unique_ptr<TCommunicationUdp> aCommunication)
{
    // Ownership passes to this component. The field is filled before the wiring because
    // BrancherCommunicationUdp works on the field and takes no parameter; passing null just
    // removes the transport and wires nothing.
    FCommunicationUdp = std::move(aCommunication);
    if (FCommunicationUdp)
        BrancherCommunicationUdp();
}

void TOvClientServeur::SetCommunicationTcp(std::unique_ptr<TCommunicationTcp> aCommunication)
{
    FCommunicationTcp = std::move(aCommunication);
    if (FCommunicationTcp)
        BrancherCommunicationTcp();
}

// Returns a borrowed pointer, or nullptr when the protocol is neither UDP nor TCP or its transport
// has not been set. Callers have to test it.
TCommunicationIp *TOvClientServeur::Communication(qint32 aProto) const
{
    if (aProto == UDP)
        return FCommunicationUdp.get();
    if (aProto == TCP)
        return FCommunicationTcp.get();
    return nullptr;
}

// Needs a transport in FCommunicationUdp, which SetCommunicationUdp checks beforehand. An override
// that adds its own wiring should call this version too, or the transport's orders will not reach
// this component.
void TOvClientServeur::BrancherCommunicationUdp()
{
    TCommunicationUdp *udp = FCommunicationUdp.get();
    udp->DefinirGenreApplication(FGenreApplication);
    udp->DefinirNomApplication(FNomApplication);
    // The lambda reads SurRequeteActivationUdp when it runs, so the application may assign or
    // replace that event after the wiring. With no event assigned the request is granted.
    udp->SurRequeteActivation = [this](TCommunicationIp *aSender) {
        return !SurRequeteActivationUdp || SurRequeteActivationUdp(aSender);
    };
    udp->SurRequeteDesactivation = [this](TCommunicationIp *aSender) {
        return !SurRequeteDesactivationUdp || SurRequeteDesactivationUdp(aSender);
    };
    udp->SurActivation = [this](TCommunicationIp *aSender) {
        if (SurActivationUdp)
            SurActivationUdp(aSender);
    };
    udp->SurDesactivation = [this](TCommunicationIp *aSender) {
        if (SurDesactivationUdp)
            SurDesactivationUdp(aSender);
    };
    // Goes through the overridable reception method instead of executing the order directly, so
    // that a client and a server can each decide what to do with it.
    udp->SurReceptionOrdreReseau = [this](TCommunicationIp *aSender, const TypeSockAddrIn &aAdresse,
                                          const TypeInfosEchange &aInfosEchange,
                                          const QString &aNomOrdre, qint32 aAutorisationsSpeciales,
                                          qint32 aIdentifiantInterlocuteur, const quint8 *aDonnees,
                                          quint32 aTaille) {
        ReceptionOrdreReseauUdp(aSender, aAdresse, aInfosEchange, aNomOrdre,
                                aAutorisationsSpeciales, aIdentifiantInterlocuteur, aDonnees,
                                aTaille);
    };
    udp->SurReceptionReponseOrdreReseau = [this](const TypeInfosEchange &aInfosEchange,
                                                 const QString &aNomOrdre, const quint8 *aDonnees,
                                                 quint32 aTaille) {
        ReceptionReponseOrdreReseauUdp(aInfosEchange, aNomOrdre, aDonnees, aTaille);
    };
}

void TOvClientServeur::BrancherCommunicationTcp()
{
    TCommunicationTcp *tcp = FCommunicationTcp.get();
    tcp->DefinirGenreApplication(FGenreApplication);
    tcp->DefinirNomApplication(FNomApplication);
    tcp->SurRequeteActivation = [this](TCommunicationIp *aSender) {
        return !SurRequeteActivationTcp || SurRequeteActivationTcp(aSender);
    };
    tcp->SurRequeteDesactivation = [this](TCommunicationIp *aSender) {
        return !SurRequeteDesactivationTcp || SurRequeteDesactivationTcp(aSender);
    };
    tcp->SurActivation = [this](TCommunicationIp *aSender) {
        if (SurActivationTcp)
            SurActivationTcp(aSender);
    };
    // Unlike its UDP counterpart this does not call the application's event directly:
    // TraiterDesactivationTcp must first release a synchronous wait that would otherwise last
    // until its delay.
    tcp->SurDesactivation = [this](TCommunicationIp *aSender) { TraiterDesactivationTcp(aSender); };
    tcp->SurConnexion = [this](TCommunicationTcp *aSender, qint32 aIdentConnexion,
                               qint32 aIdentConnexionServeur) {
        ConnexionServeur(aSender, aIdentConnexion, aIdentConnexionServeur);
    };
    tcp->SurDeconnexion = [this](TCommunicationTcp *aSender, qint32 aIdentConnexion,
                                 qint32 aIdentConnexionServeur) {
        DeconnexionServeur(aSender, aIdentConnexion, aIdentConnexionServeur);
    };
    tcp->SurCommunicationPrete = [this](TCommunicationTcp *aSender, qint32 aIdentDistant,
                                        qint32 aIdentConnexion) {
        CommunicationPrete(aSender, aIdentDistant, aIdentConnexion);
    };
    tcp->SurChangementModeExclusif = [this](TCommunicationTcp *aSender, bool aModeExclusif,
                                            TypeGenreProcess aGenreProc, qint32 aIdentConnexion,
                                            bool aValider, TypeActionExclusive aAction,
                                            qint32 aIdentDemandeur) {
        ChangementModeExclusif(aSender, aModeExclusif, aGenreProc, aIdentConnexion, aValider,
                               aAction, aIdentDemandeur);
    };
    tcp->SurChangementVerrouModeExclusif = [this](TCommunicationTcp *aSender, bool aVerrou,
                                                  TypeGenreProcess aGenreProc,
                                                  qint32 aIdentConnexion) {
        if (SurChangementVerrouModeExclusif)
            SurChangementVerrouModeExclusif(aSender, aVerrou, aGenreProc, aIdentConnexion);
    };
    tcp->OnDeconnexionApplicatif = [this](TCommunicationTcp *aSender, qint32 aIdentConnexion,
                                          TypeModeDeconnexionApplicatif aCause, double aParam) {
        DeconnexionApplicative(aSender, aIdentConnexion, aCause, aParam);
    };
    // The transport gives no sender here, only the two idents. The second one, the ident on the
    // server side, is what SuppressionClientConnecte needs to reach the partner.
    tcp->SurSuppressionInfosDistant = [this](qint32 aIdentConnexion,
                                             qint32 aIdentConnexionServeur) {
        SuppressionClientConnecte(aIdentConnexion, aIdentConnexionServeur);
    };
    tcp->SurReceptionOrdreReseau = [this](TCommunicationIp *aSender, const TypeSockAddrIn &aAdresse,
                                          const TypeInfosEchange &aInfosEchange,
                                          const QString &aNomOrdre, qint32 aAutorisationsSpeciales,
                                          qint32 aIdentifiantInterlocuteur, const quint8 *aDonnees,
                                          quint32 aTaille) {
        ReceptionOrdreReseauTcp(aSender, aAdresse, aInfosEchange, aNomOrdre,
                                aAutorisationsSpeciales, aIdentifiantInterlocuteur, aDonnees,
                                aTaille);
    };
    tcp->SurReceptionReponseOrdreReseau = [this](const TypeInfosEchange &aInfosEchange,
                                                 const QString &aNomOrdre, const quint8 *aDonnees,
                                                 quint32 aTaille) {
        ReceptionReponseOrdreReseauTcp(aInfosEchange, aNomOrdre, aDonnees, aTaille);
    };
    // Text messages are the one order registered at this level. The lambda calls the overridable
    // TraiterEnvoyerMessage, so a subclass changes the treatment by overriding it, without
    // registering again.
    tcp->EnregistrerOrdre(CM_ENVOYER_MESSAGE, QStringLiteral("CM_ENVOYER_MESSAGE"),
                          TypeMessageStr::TailleOctets, TypeMessageStr::TailleOctets,
                          [this](const TypeSockAddrIn &a, const TypeInfosEchange &i, quint32 o,
                                 const quint8 *p,
                                 quint32 t) { return TraiterEnvoyerMessage(a, i, o, p, t); });
}

// ---- Activation ----

void TOvClientServeur::Activer(TypeEnsembleProtocoles aGenres)
{
    // A protocol counts only when it is both asked for and has a transport, so a request for an
    // absent transport is quietly ignored.
    const bool udp = aGenres.Contient(UDP) && FCommunicationUdp;
    const bool tcp = aGenres.Contient(TCP) && FCommunicationTcp;
    try {
        // Both events are asked before anything is opened. If UDP is granted and TCP refused, the
        // method returns with neither transport touched.
        if (udp && SurRequeteActivationUdp && !SurRequeteActivationUdp(FCommunicationUdp.get()))
            return;
        if (tcp && SurRequeteActivationTcp && !SurRequeteActivationTcp(FCommunicationTcp.get()))
            return;
        if (udp)
            FCommunicationUdp->Activer(true);
        // TCP follows UDP: when both are wanted and UDP did not become active, TCP is not tried.
        // When UDP came up but TCP did not, UDP is closed again, so the pair is either up together
        // or down together. With TCP alone, udp is false and the first test passes at once.
        if ((!udp || FCommunicationUdp->Actif()) && tcp) {
            FCommunicationTcp->Activer(true);
            if (!FCommunicationTcp->Actif() && udp)
                FCommunicationUdp->Desactiver(MDA_Aucun, true);
        }
    } catch (...) {
        // An empty set stands for both protocols in Desactiver, and true skips the request events,
        // so a failure half way is undone without the application being able to refuse. The
        // exception then goes on to the caller.
        Desactiver(MDA_Aucun, {}, true);
        throw;
    }
}

void TOvClientServeur::Desactiver(TypeModeDeconnexionApplicatif aCause,
                                  TypeEnsembleProtocoles aGenres, bool aForcer)
{
    // An empty set means everything: {} becomes {UDP, TCP}, whereas {TCP} leaves UDP alone.
    if (aGenres.Vide())
        aGenres = {UDP, TCP};
    const bool udp = aGenres.Contient(UDP) && FCommunicationUdp;
    const bool tcp = aGenres.Contient(TCP) && FCommunicationTcp;
    // Without aForcer one refusal is enough to keep both transports as they are, since both events
    // are asked before the first is closed.
    if (!aForcer) {
        if (udp && SurRequeteDesactivationUdp &&
            !SurRequeteDesactivationUdp(FCommunicationUdp.get()))
            return;
        if (tcp && SurRequeteDesactivationTcp &&
            !SurRequeteDesactivationTcp(FCommunicationTcp.get()))
            return;
    }
    if (udp)
        FCommunicationUdp->Desactiver(aCause, true);
    // When both are to be closed, TCP goes down only once UDP is really inactive. If UDP stayed
    // active, TCP is left open too.
    if (tcp && (!udp || !FCommunicationUdp->Actif()))
        FCommunicationTcp->Desactiver(aCause, true);
}

bool TOvClientServeur::UdpActif() const
{
    return FCommunicationUdp && FCommunicationUdp->Actif();
}

bool TOvClientServeur::TcpActif() const
{
    return FCommunicationTcp && FCommunicationTcp->Actif();
}

bool TOvClientServeur::TcpEnModeExclusif() const
{
    return FCommunicationTcp && FCommunicationTcp->ModeExclusif();
}

// ---- Sending orders ----

void TOvClientServeur::EnvoyerOctetsOrdre(qint32 aProto, const TypeInfosEchange &aDestination,
                                          const QString &aNomOrdre,
                                          qint32 aIdentifiantInterlocuteur, qint32 aOption,
                                          const QByteArray &aOctets)
{
    // Without a transport for aProto the bytes are dropped with no error. Mind the argument order:
    // the transport takes the option before the interlocutor's ident, the reverse of this method,
    // and both are qint32, so a swap would compile.
    if (TCommunicationIp *c = Communication(aProto))
        c->EnvoyerOrdreReseau(aDestination, aNomOrdre, aOption, aIdentifiantInterlocuteur,
                              aOctets.constData(), quint32(aOctets.size()));
}

// Sends the order and blocks the caller in a nested event loop until its answer has been read back
// into the same order object. aResultat starts out null and receives the order's result, or a
// TErreur when another synchronous send is under way. A delay that runs out, a lost connection or
// an unreadable answer comes out as an exception.
void TOvClientServeur::EnvoyerOrdreReseauSynchrone(qint32 aProto,
                                                   const TypeInfosEchange &aDestination,
                                                   IResultatPtr &aResultat, qint32 aOption,
                                                   const TOrdreReseauPtr &aOrdre)
{
    aResultat.reset();
    if (!aOrdre)
        return;
    const IInterlocuteurPtr interlocuteur = aOrdre->Interlocuteur();
    const IInterfacePtr contexte = aOrdre->Contexte();
    const qint32 identInterlocuteur = interlocuteur ? interlocuteur->Ident() : 0;
    if (!aOrdre->ReponseAttendue())
        return;
    // Two tests are needed: the flag covers components that keep no record of their orders, and
    // the loop covers a synchronous record still in the queue. Asynchronous records do not count,
    // so a synchronous send may follow them while their answers are pending.
    bool synchroneEnAttente = FEnvoiSynchroneEnCours;
    for (const TInfosOrdreEnAttente &infos : FOrdresEnAttente)
        synchroneEnAttente = synchroneEnAttente || infos.Mode == MEO_Synchrone;
    if (synchroneEnAttente) {
        // Re-entrance is reported through the result and not by an exception. The return comes
        // before the cleanup below is set up, so the send already in progress keeps its flag, its
        // record and its answer.
        aResultat =
            std::make_shared<TErreur>(platform::Texte(ressources::TR_ReentranceEnvoiSynchrone));
        return;
    }

    FEnvoiSynchroneEnCours = true;
    // Recorded before the bytes leave, so the queue follows the sending order and the record is
    // already there when the answer arrives.
    if (MemoriserOrdresEnAttente())
        FOrdresEnAttente.push_back({MEO_Synchrone, aOrdre});
    // Runs on every way out from here, exceptions included. The record may already be gone,
    // consumed by its answer or cleared by a disconnection, and the search then simply finds
    // nothing.
    platform::TFinalement fin([this, &aOrdre] {
        FEnvoiSynchroneEnCours = false;
        // A record that no answer consumed (the wait ended with the application) would
        // refuse every later synchronous send as re-entrant.
        for (auto it = FOrdresEnAttente.begin(); it != FOrdresEnAttente.end(); ++it)
            if (it->Mode == MEO_Synchrone && it->Ordre == aOrdre) {
                FOrdresEnAttente.erase(it);
                break;
            }
        FReponse.clear();
        ApresEnvoiOrdreSynchrone();
    });

    // An answer left from earlier would be taken for this one. Clearing it also lets an empty
    // FReponse after the wait mean that no order bytes came.
    FReponse.clear();
    AvantEnvoiOrdreSynchrone();
    FResultatBrut = 0;
    const QByteArray octets = SerialiserOrdre(*aOrdre, TFSModeRequete::Mode());
    EnvoyerOctetsOrdre(aProto, aDestination, aOrdre->NomClasse(), identInterlocuteur, aOption,
                       octets);
    // Nothing leaves an inactive transport, and no deactivation would ever end the wait.
    const TCommunicationIp *communication = Communication(aProto);
    if (communication && communication->Actif())
        AttendreReponse();

    if (FDelaiDepasse) {
        // Runs before the throw, so an override can act on the connection before the caller sees
        // the exception.
        ReponseNonRecue(aOrdre->NomClasse());
        throw EDelaiReponseDepasse(TexteDelaiReponseDepasse(aOrdre->NomClasse()));
    }
    // FReponse is still empty when the TCP side went down during the wait, because
    // TraiterDesactivationTcp ends it without storing anything. An answer made of its leading byte
    // alone ends here as well.
    if (FReponse.isEmpty())
        throw Exception(platform::Texte(ressources::TR_ErreurReseauPerteConnexion));
    const QByteArray reponse = FReponse;
    const QString nomRecu = LireNomClasse(reponse);
    // An answer normally carries the class name of the order sent, compared without regard to
    // case. Another class is rebuilt as an order of its own and executed here, which is how a
    // failure on the remote side reaches the caller. If it cannot be rebuilt, the exception names
    // both the class received and the one expected.
    if (nomRecu.compare(aOrdre->NomClasse(), Qt::CaseInsensitive) != 0) {
        TOrdreReseauPtr recu;
        try {
            recu = DeserialiserOrdre(reponse, TFSModeReponse::Mode(), contexte);
        } catch (const Exception &) {
            throw Exception(TexteFormate(ressources::TR_ReponseInattendueServeur,
                                         {nomRecu, aOrdre->NomClasse()}));
        }
        recu->SetInterlocuteur(interlocuteur);
        // A transported exception raises the remote failure here.
        TComportementLocal().Executer(recu);
        // Reached when the execution raised nothing; aResultat is then still null, so callers must
        // not take a normal return as proof of a result.
        return;
    }
    TBinaryFormatter f(reponse);
    f.SetEncodage(QStringConverter::Utf8);
    f.SetLeverExceptions(true);
    f.SetContexte(contexte);
    // The answer is read into the order that was sent, not into a new one, so the caller finds the
    // returned values in its own object. The result can be taken from it only after this.
    f.LireObjetDans(*aOrdre, TFSModeReponse::Mode());
    aResultat = aOrdre->ResultatTraiter();
}

// Keeps events running until FFinAttente is raised by an answer, by TerminerAttenteSynchrone or by
// the TCP side going down. FEnvoiSynchroneEnCours must already be true, as
// ReceptionReponseSynchrone ignores answers otherwise. The outcome is left in FDelaiDepasse and
// FReponse for the caller to judge.
void TOvClientServeur::AttendreReponse()
{
    // FFinAttente stays true after a wait has ended; without this reset the next wait would finish
    // at once.
    FFinAttente = false;
    FDelaiDepasse = false;
    const bool progressionVoulue = AfficherProgressionAttente();
    const TDateTime debut = platform::Maintenant();
    // With no network traffic nothing else might wake the loop, and the progress check, which runs
    // after each pass, would come late.
    if (progressionVoulue)
        FTimerAttente.start(DELAI_PROGRESSION_ATTENTE_MS);
    IProgressionPtr progression;
    bool progressionDemandee = false;
    // Stops the timer and closes the progress display even when an exception leaves the nested
    // loop.
    platform::TFinalement fin([this, &progression] {
        FTimerAttente.stop();
        if (progression) {
            progression->Arreter();
            progression.reset();
        }
    });
    platform::TypeOptionsAttente options;
    options.DelaiMs = FDelaiMaxReponse;
    // User input stays out of the nested loop, as the other windows are disabled meanwhile.
    options.SansSaisieUtilisateur = true;
    options.ApresPassage = [&] {
        // The comparison is strict and the timer repeats: were the delay 500 ms, a tick measured
        // at exactly 500 would do nothing and the following one would ask for the display. The
        // absolute value keeps the check working if the clock is set back during the wait.
        if (progressionVoulue && !progressionDemandee &&
            qAbs(qRound64((platform::Maintenant() - debut) / platform::UneMilliseconde)) >
                DELAI_PROGRESSION_ATTENTE_MS) {
            FTimerAttente.stop();
            // Set before the request, so the display is asked for once per wait even when none is
            // supplied or when the request itself lets events through.
            progressionDemandee = true;
            DemanderProgressionAttente(progression);
            if (progression)
                progression->Demarrer();
        }
    };
    // Any other ending leaves FDelaiDepasse false, and the caller then decides from the content of
    // FReponse.
    const platform::TypeFinAttente issue =
        platform::AttendreImbrique([this] { return FFinAttente; }, options);
    // A wait refused for its depth ends like one that timed out: no answer will come.
    FDelaiDepasse = issue == platform::TypeFinAttente::DelaiDepasse ||
                    issue == platform::TypeFinAttente::TropImbriquee;
}

// The base only logs. The exception is thrown by the sending method whatever an override does
// here.
void TOvClientServeur::ReponseNonRecue(const QString &aNomOrdre)
{
    JournaliserAnomalieBase(QString(), TexteDelaiReponseDepasse(aNomOrdre));
}

QString TOvClientServeur::TexteDelaiReponseDepasse(const QString &aNomOrdre) const
{
    // The delay is held in milliseconds and shown in seconds in French notation. Dividing by
    // 1000.0 keeps the fraction: 2500 gives "2,5", where an integer division would give 2.
    return TexteFormate(ressources::TR_DelaiReponseDepasse,
                        {aNomOrdre, QLocale(QLocale::French).toString(FDelaiMaxReponse / 1000.0)});
}

// For subclasses that have matched the answer themselves. aReponse must begin with the serialised
// order, without the leading result byte that ReceptionReponseSynchrone strips, because the sender
// reads the class name from its start.
void TOvClientServeur::TerminerAttenteSynchrone(const QByteArray &aReponse)
{
    FReponse = aReponse;
    FFinAttente = true;
}

void TOvClientServeur::EnvoyerOrdreReseauAsynchrone(qint32 aProto,
                                                    const TypeInfosEchange &aDestination,
                                                    IResultatPtr &aResultat, qint32 aOption,
                                                    const TOrdreReseauPtr &aOrdre)
{
    aResultat.reset();
    if (!aOrdre)
        return;
    const IInterlocuteurPtr interlocuteur = aOrdre->Interlocuteur();
    const qint32 identInterlocuteur = interlocuteur ? interlocuteur->Ident() : 0;
    // Queued before sending, as for a synchronous order, so that answers can be matched in sending
    // order. An order that expects no answer must stay out: its record would never be consumed and
    // would shift the matching of those behind it.
    if (MemoriserOrdresEnAttente() && aOrdre->ReponseAttendue())
        FOrdresEnAttente.push_back({MEO_Asynchrone, aOrdre});
    const QByteArray octets = SerialiserOrdre(*aOrdre, TFSModeRequete::Mode());
    EnvoyerOctetsOrdre(aProto, aDestination, aOrdre->NomClasse(), identInterlocuteur, aOption,
                       octets);
}

void TOvClientServeur::EnvoyerMessageStr(const TypeInfosEchange &aDestination,
                                         const TypeMessageStr &aMessage)
{
    if (FCommunicationTcp)
        FCommunicationTcp->EnvoyerMessage(aDestination, aMessage);
}

void TOvClientServeur::EnvoyerDeconnexionApplicative(const TypeInfosEchange &aDestination,
                                                     TypeModeDeconnexionApplicatif aCause)
{
    if (FCommunicationTcp)
        FCommunicationTcp->EnvoyerDeconnexion(aDestination, aCause, 0);
}

// ---- Received orders ----

bool TOvClientServeur::DeserialiserEtGererOrdreReseau(
    qint32 aProto, qint32 aIdentifiantInterlocuteur, const TypeSockAddrIn &aAdresse,
    bool aInterceptionPossible, const quint8 *aDonnees, quint32 aTaille,
    const TypeInfosEchange &aInfosEchange, const QString &aNomOrdre)
{
    // Interception comes first and sees the raw bytes, before any lookup or deserialisation. A
    // true result means the order has been dealt with, so it is neither executed nor answered
    // here.
    if (aInterceptionPossible &&
        IntercepterOrdreReseau(aIdentifiantInterlocuteur, aAdresse, aDonnees, aTaille,
                               aInfosEchange, aNomOrdre))
        return true;
    const IInterlocuteurPtr interlocuteur = InterlocuteurRecu(aIdentifiantInterlocuteur);
    // An order for an interlocutor that is not published is dropped without an answer, yet it is
    // reported as handled.
    if (!interlocuteur)
        return true;

    // Copies the bytes, so the execution does not depend on the transport's receive buffer
    // remaining unchanged.
    const QByteArray octets(reinterpret_cast<const char *>(aDonnees), qsizetype(aTaille));
    const TResultatExecutionOrdre execution = ExecuterOrdreRecu(
        octets, interlocuteur, aInfosEchange.IdentConnexion, !MemoriserOrdresEnAttente(),
        [this, &aAdresse](TOrdreReseau &aOrdre) {
            // Only orders that implement IOrdreEmetteur learn who sent them. This is done before
            // AvantTraitementOrdre, so an override of that method can already rely on the sender.
            if (auto *emetteur = dynamic_cast<IOrdreEmetteur *>(&aOrdre))
                emetteur->DefinirEmetteur(this, aAdresse);
            AvantTraitementOrdre(aOrdre);
        },
        [this](TOrdreReseau &aOrdre) { ApresTraitementOrdre(aOrdre); });
    // The answer goes out over the protocol the order came in on, and to that one connection only,
    // under the class name chosen by the execution.
    if (execution.RepondreOrdre) {
        if (TCommunicationIp *c = Communication(aProto))
            c->RepondreOrdreReseau(
                {aInfosEchange.IdentConnexion, GE_Unique}, execution.Reponse.NomClasse,
                execution.Reponse.Octets.constData(), quint32(execution.Reponse.Octets.size()));
    }
    // Rethrown last, so the sender has been given its answer before the exception leaves this
    // method.
    if (execution.ExceptionArretServeur)
        std::rethrow_exception(execution.ExceptionArretServeur);
    return true;
}

IInterlocuteurPtr TOvClientServeur::InterlocuteurRecu(qint32 aIdentifiantInterlocuteur) const
{
    return TGestionnaireInterlocuteurs::InterlocuteurPublie(aIdentifiantInterlocuteur);
}

IInterlocuteurPtr TOvClientServeur::InterlocuteurBaseUtilisateurs()
{
    // A published interlocutor is preferred. Otherwise a new one is made for this call with the
    // same ident and bound to this component; it is not published, so the next call makes another.
    if (auto publie =
            TGestionnaireInterlocuteurs::InterlocuteurPublie(IDENT_INTERLOCUTEUR_BASE_UTILISATEURS))
        return publie;
    return std::make_shared<TInterlocuteur>(IDENT_INTERLOCUTEUR_BASE_UTILISATEURS, this);
}

bool TOvClientServeur::DeserialiserEtGererOrdreReseauTcp(qint32 aIdentifiantInterlocuteur,
                                                         const TypeSockAddrIn &aAdresse,
                                                         bool aInterceptionPossible,
                                                         const quint8 *aDonnees, quint32 aTaille,
                                                         const TypeInfosEchange &aInfosEchange,
                                                         const QString &aNomOrdre)
{
    // Fixes the protocol, which also decides the transport that carries the answer. The UDP
    // variant below differs in this alone.
    return DeserialiserEtGererOrdreReseau(TCP, aIdentifiantInterlocuteur, aAdresse,
                                          aInterceptionPossible, aDonnees, aTaille, aInfosEchange,
                                          aNomOrdre);
}

bool TOvClientServeur::DeserialiserEtGererOrdreReseauUdp(qint32 aIdentifiantInterlocuteur,
                                                         const TypeSockAddrIn &aAdresse,
                                                         bool aInterceptionPossible,
                                                         const quint8 *aDonnees, quint32 aTaille,
                                                         const TypeInfosEchange &aInfosEchange,
                                                         const QString &aNomOrdre)
{
    return DeserialiserEtGererOrdreReseau(UDP, aIdentifiantInterlocuteur, aAdresse,
                                          aInterceptionPossible, aDonnees, aTaille, aInfosEchange,
                                          aNomOrdre);
}

bool TOvClientServeur::IntercepterOrdreReseau(qint32, const TypeSockAddrIn &, const quint8 *,
                                              quint32, const TypeInfosEchange &, const QString &)
{
    // Nothing is intercepted at this level. An override that returns true takes over the whole
    // treatment, including any answer.
    return false;
}

// ---- Base behaviour of the overridable operations ----

void TOvClientServeur::TraiterDesactivationTcp(QObject *aSender)
{
    // Comes before the application's event, so the wait is already released even if that handler
    // throws. An override has to call this version or raise the flag itself, or a synchronous send
    // would sit out its full delay.
    FFinAttente = true;
    if (SurDesactivationTcp)
        SurDesactivationTcp(aSender);
}

bool TOvClientServeur::MemoriserOrdresEnAttente()
{
    // By default no order is recorded, in either sending mode. A subclass that returns true also
    // has to take the records out of FOrdresEnAttente as the answers arrive.
    return false;
}

bool TOvClientServeur::AfficherProgressionAttente()
{
    // With false, AttendreReponse neither starts its timer nor calls DemanderProgressionAttente,
    // so a subclass that wants a display has to override both methods.
    return false;
}

void TOvClientServeur::DemanderProgressionAttente(IProgressionPtr &aProgression)
{
    aProgression.reset();
}

void TOvClientServeur::ReceptionReponseSynchrone(const quint8 *aDonnees, quint32 aTaille)
{
    // An answer that arrives after its send has ended must not touch the state that the next send
    // will use.
    if (!FEnvoiSynchroneEnCours)
        return;
    if (aTaille > 0 && aDonnees) {
        // The first byte is the raw result and the rest is the serialised order: of 5 bytes, 1
        // goes to FResultatBrut and 4 to FReponse. Empty data gives 0 and an empty answer, and
        // still ends the wait.
        FResultatBrut = aDonnees[0];
        FReponse = QByteArray(reinterpret_cast<const char *>(aDonnees) + 1, qsizetype(aTaille - 1));
    } else {
        FResultatBrut = 0;
        FReponse.clear();
    }
    FFinAttente = true;
}

void TOvClientServeur::SurModificationProfilServeur(TypeGenreModif aGenreModif, quint32 aIdent)
{
    if (SurChangementProfilsServeurs)
        SurChangementProfilsServeurs(aGenreModif, aIdent);
}

bool TOvClientServeur::ReponseDemandeSynchroneA(qint32, qint32)
{
    return true;
}

void TOvClientServeur::SurModificationUtilisateur(TypeGenreModif aGenreModif, quint32 aIdent)
{
    if (SurChangementUtilisateurs)
        SurChangementUtilisateurs(aGenreModif, aIdent);
}

bool TOvClientServeur::ReponseDemandeSynchroneB(qint32, qint32)
{
    return true;
}

void TOvClientServeur::SurModificationGroupeUtilisateurs(TypeGenreModif aGenreModif, quint32 aIdent)
{
    if (SurChangementGroupesUtilisateurs)
        SurChangementGroupesUtilisateurs(aGenreModif, aIdent);
}

void TOvClientServeur::SurModificationAffectationUtilisateur(TypeGenreModif aGenreModif,
                                                             quint32 aIdent)
{
    if (SurChangementAffectationsUtilisateurs)
        SurChangementAffectationsUtilisateurs(aGenreModif, aIdent);
}

bool TOvClientServeur::TraiterEnvoyerMessage(const TypeSockAddrIn &, const TypeInfosEchange &,
                                             quint32, const quint8 *aParametre, quint32 aTaille)
{
    // The handler may take the message over by returning true. If it returns false, or none is
    // assigned, the text is shown to the user; either way the order counts as handled.
    TLecteurOctets lecteur(aParametre, aTaille);
    const TypeMessageStr message = TypeMessageStr::Lire(lecteur);
    if (SurReceptionMessage && SurReceptionMessage(message))
        return true;
    platform::AfficherInformation(platform::Texte(ressources::TR_MessageDuServeur),
                                  message.Msg.Texte());
    return true;
}

bool TOvClientServeur::TraitementOrdreReseauAutorise(qint32, const QString &, qint32, qint32)
{
    return true;
}

void TOvClientServeur::ChangementModeExclusif(QObject *aSender, bool aModeExclusif,
                                              TypeGenreProcess aGenreProc, qint32 aIdentConnexion,
                                              bool aValider, TypeActionExclusive aAction,
                                              qint32 aIdentDemandeur)
{
    if (SurChangementModeExclusif)
        SurChangementModeExclusif(aSender, aModeExclusif, aGenreProc, aIdentConnexion, aValider,
                                  aAction, aIdentDemandeur);
}

void TOvClientServeur::ConnexionServeur(QObject *aSender, qint32 aIdentConnexion,
                                        qint32 aIdentConnexionServeur)
{
    if (SurConnexionServeur)
        SurConnexionServeur(aSender, aIdentConnexion, aIdentConnexionServeur);
}

void TOvClientServeur::DeconnexionServeur(QObject *aSender, qint32 aIdentConnexion,
                                          qint32 aIdentConnexionServeur)
{
    // Only a client transport has a wait to end; for any other TCP transport the cast gives null
    // and this step is skipped.
    if (auto *client = dynamic_cast<TCommunicationTcpClient *>(FCommunicationTcp.get()))
        client->TerminerAttente(false);
    // Answers to these orders can no longer come. Left in the queue, their records would be
    // matched with the first answers of the next connection. A synchronous send in progress copes
    // with losing its record.
    FOrdresEnAttente.clear();
    if (SurDeconnexionServeur)
        SurDeconnexionServeur(aSender, aIdentConnexion, aIdentConnexionServeur);
}

void TOvClientServeur::DeconnexionApplicative(QObject *aSender, qint32 aIdentConnexion,
                                              TypeModeDeconnexionApplicatif aCause, double aParam)
{
    if (DeconnexionApplicatif)
        DeconnexionApplicatif(aSender, aIdentConnexion, aCause, aParam);
}

// The remote ident is not passed on; the application's event receives only the connection's own
// ident.
void TOvClientServeur::CommunicationPrete(QObject *aSender, qint32, qint32 aIdentConnexion)
{
    if (SurCommunicationPrete)
        SurCommunicationPrete(aSender, aIdentConnexion);
}

void TOvClientServeur::SuppressionClientConnecte(qint32, qint32 aIdentConnexionServeur)
{
    // Carries the removal of a client over to the linked partner, but only when FGenreComposant is
    // 0 or 2; other components stop here.
    if (FGenreComposant != 0 && FGenreComposant != 2)
        return;
    // The partner must be linked with its TCP side active, and an ident of 0 means there is no
    // connection over there to close.
    if (!FPartenaire || !FPartenaire->TcpActif() || aIdentConnexionServeur == 0)
        return;
    // Addressed by the ident on the server side, since the local one means nothing to the partner,
    // and to that single connection.
    FPartenaire->EnvoyerDeconnexionApplicative({aIdentConnexionServeur, GE_Unique}, MDA_Silencieux);
}

void TOvClientServeur::ChangementIdentProfilServeur() {}

void TOvClientServeur::AvantTraitementOrdre(TOrdreReseau &) {}

void TOvClientServeur::ApresTraitementOrdre(TOrdreReseau &) {}

qint32 TOvClientServeur::IdentConnexionPartenaire(qint32)
{
    // There is no mapping at this level, so the answer is 0, the same value that
    // SuppressionClientConnecte treats as no connection.
    return 0;
}

void TOvClientServeur::InitialiserPorts()
{
    const QString zero = QStringLiteral("0");
    // Sets the local and the server port on each transport present and skips an absent one. A
    // transport set after this call keeps its own ports, so the call belongs after both have been
    // set.
    for (TCommunicationIp *c : {static_cast<TCommunicationIp *>(FCommunicationUdp.get()),
                                static_cast<TCommunicationIp *>(FCommunicationTcp.get())}) {
        if (!c)
            continue;
        c->DefinirPortLocal(zero);
        c->DefinirPortServeur(zero);
    }
}

// Called just before a synchronous order is serialised, so an override can still affect what is
// sent. ApresEnvoiOrdreSynchrone follows in each case, even when the send throws, which makes the
// pair fit for taking and releasing something.
void TOvClientServeur::AvantEnvoiOrdreSynchrone() {}

void TOvClientServeur::ApresEnvoiOrdreSynchrone() {}
