/*
 * Builds the relay's server component, connects its callbacks to private handlers and passes most
 * of them on as events of the component's publisher through Notifier. Construction runs
 * DataModuleCreate, which makes the component first and then the security parameters that point
 * into it; destruction undoes this in the reverse order. Configurer is called afterwards to
 * replace the generic name and ports. The base name and identifier arrive separately through
 * SurInfosServeurDonneeChange, are kept in the module and are read back when the component asks
 * for its host description.
 */
#include "relay/ModuleServeurRelais.h"

#include "core/FormatTexte.h"
#include "platform/I_BoiteMessage.h"
#include "platform/JournalOperationnel.h"
#include "relay/AdminRelaisPublication.h"
#include "relay/Const_Relais.h"
#include "relay/OvServeurRelais.h"
#include "security/BlackListageClientServeur.h"
#include "security/ParametreSecuriteClientServeur.h"
#include "security/TexteParametresSecurite.h"
#include "session/PublisherServeur.h"
#include "session/VersionServeurClient.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "transport/CommunicationTcp.h"
#include "transport/CommunicationUdpServeur.h"
#include "transport/Const_Transport.h"
#include "transport/Const_TransportTcp.h"
#include "transport/Type_Host.h"

#include <QTcpSocket>

// FPersistance is filled in the initialiser list because DataModuleCreate already needs it:
// CreerParametresSecurite hands it to the security parameters.
TModuleServeurRelais::TModuleServeurRelais(
    std::shared_ptr<IPersistanceParametresApplicatif> aPersistance, QObject *aOwner)
    : QObject(aOwner), FPersistance(std::move(aPersistance))
{
    DataModuleCreate();
}

TModuleServeurRelais::~TModuleServeurRelais()
{
    // Must run while FServeur still exists, since it saves the connection parameters from the
    // component and detaches the security object from it.
    DataModuleDestroy();
    // Whatever the component still reports while it closes its connections finds FServeur
    // null and publishes nothing.
    FServeur.reset();
}

// aArgument points at a local variable of the calling handler, so a subscriber may read or write
// it during the call but must not keep the pointer.
void TModuleServeurRelais::Notifier(TypeEvenementServeur aEvenement, void *aArgument)
{
    if (FServeur)
        FServeur->PublisherServeur()->Notifier(aEvenement, aArgument);
}

void TModuleServeurRelais::DataModuleCreate()
{
    FServeur = std::make_unique<TOvServeurRelais>();
    TOvServeurRelais &s = *FServeur;
    s.setObjectName(QLatin1String(relais::NOM_COMPOSANT_SERVEUR));
    // The local ports only: the edition's ports, set by Configurer, are the defaults that
    // InitialiserPorts goes back to, not these generic ones.
    s.DefinirPortLocalUdp(QLatin1String(relais::PORT_UDP_SERVEUR_GENERIQUE));
    s.DefinirPortLocalTcp(QLatin1String(relais::PORT_TCP_SERVEUR_GENERIQUE));
    s.SetGenreApplication(GP_Relais);
    s.SetNomApplication(QLatin1String(relais::NOM_APPLICATION_GENERIQUE));
    s.SetKeepSocketTcpAlive(false);

    // The callbacks capture this without owning it. That holds because the module owns the
    // component and destroys it before its own members go.
    s.SurRequeteDesactivationTcp = [this](QObject *aSender) {
        return ServeurDesactivationQuery(aSender);
    };
    s.SurActivationTcp = [this](QObject *aSender) { ServeurSurChangementActivationTcp(aSender); };
    // Copies the handler assigned just above, so the two lines cannot be swapped. The shared
    // handler tells a start from a stop by asking the component whether it is active.
    s.SurDesactivationTcp = s.SurActivationTcp;
    s.SurChangementModeExclusif = [this](QObject *, bool, TypeGenreProcess, qint32, bool,
                                         TypeActionExclusive,
                                         qint32) { FServeurSurChangementModeExclusif(); };
    s.SurChangementVerrouModeExclusif = [this](QObject *, bool, TypeGenreProcess, qint32) {
        FServeurSurChangementVerrouModeExclusif();
    };
    s.SetSurErreurSocketTcp(
        [this](TCommunicationTcp *aSender, QTcpSocket *aSocket, platform::TypeErreurSocket aGenre,
               int &aCode) { FServeurSurErreurSocketTcp(aSender, aSocket, aGenre, aCode); });
    s.SurChangementClientsPresents = [this](QObject *aSender) {
        ServeurSurChangementClientsPresents(aSender);
    };
    s.SurChangementClientsConnectes =
        [this](quint32 aProfil, TypeGenreChangementClientsConnectes aChangement, quint32 aIdent) {
            ServeurSurChangementClientsConnectes(aProfil, aChangement, aIdent);
        };
    s.SetSurChangementClientsAContacter([this] { FServeurSurChangementClientsAContacter(); });
    s.RemplirHost = [this](QObject *aSender, qint32 aIdent, TypeEnvoiHostServeur &aHost) {
        ServeurRemplirHost(aSender, aIdent, aHost);
    };
    s.SetSurDemandeCreationClientPresent([this](const TypeSockAddrIn &aAdresse) {
        return ServeurSurDemandeCreationClientPresent(aAdresse);
    });

    s.SetNomApplication(QLatin1String(relais::NOM_APPLICATION_GENERIQUE));

    // Comes after the component is created, because the parameters are attached to its
    // black-listing and presence limiter. The dictionary then receives the same shared object,
    // which lets other code reach it without going through this module.
    CreerParametresSecurite();
    TSingletonDictionnaireExtensions::AjouterExtension(guids::IAdminParametresSecuriteClientServeur,
                                                       FParametresSecurite);
}

void TModuleServeurRelais::CreerParametresSecurite()
{
    FParametresSecurite = std::make_shared<TParametreSecuriteClientServeur>(FPersistance);
    TParametreSecuriteClientServeur &p = *FParametresSecurite;
    // Until thresholds are applied the black-listing suspends every address at its first
    // event: Brancher applies the current level at once.
    p.Brancher(&FServeur->BlackListage(), &FServeur->LimitationDemandeDePresence());
    try {
        p.ChargerEtAppliquer();
    } catch (const EConversionEntier &) {
        // A stored text that cannot be read must not stop the relay, nor leave it with the
        // part read before the faulty value: it starts again from the default settings.
        p.AppliquerParametres(TexteParametresSecuriteParDefaut());
    }
    // Folder and name are given before ActualiserJournalisation so that the refreshed logging
    // works with them.
    p.SetDossierJournal(QLatin1String(relais::DOSSIER_JOURNAL_CONNEXIONS));
    p.SetNomJournal(QLatin1String(relais::NOM_JOURNAL_CONNEXIONS));
    p.ActualiserJournalisation();
}

void TModuleServeurRelais::DataModuleDestroy()
{
    // Without a component there is nothing to save or detach, as both steps below work on its
    // objects.
    if (!FServeur)
        return;
    EnregistrerParametresConnexionServeur(*FServeur);
    if (FParametresSecurite) {
        // Only our own object is withdrawn: another module may have replaced it.
        const IInterfacePtr publie = TSingletonDictionnaireExtensions::GetExtension(
            guids::IAdminParametresSecuriteClientServeur);
        // The comparison is by object identity: an empty entry, or one holding another module's
        // parameters, is left in the dictionary.
        if (publie && Supports<TParametreSecuriteClientServeur>(publie) == FParametresSecurite)
            TSingletonDictionnaireExtensions::SupprimerExtension(
                guids::IAdminParametresSecuriteClientServeur);
        // A window may still hold the object: it must not reach the component's objects.
        FParametresSecurite->Brancher(nullptr, nullptr);
        // Drops only this module's share. A holder elsewhere keeps the object alive, by now
        // detached from the component.
        FParametresSecurite.reset();
    }
}

void TModuleServeurRelais::Configurer(const QString &aNomApplication, const QString &aPortUdp,
                                      bool aCharger, const QString &aPortTcp)
{
    FServeur->SetNomApplication(aNomApplication);
    // The first ports written through these properties are the component's default ports.
    FServeur->SetPortUdpServeur(aPortUdp);
    FServeur->SetPortTcpServeur(aPortTcp);
    // Loading comes last so that stored values win over the ports just set. In the other order the
    // edition's ports would overwrite the operator's saved ones.
    if (aCharger)
        ChargerParametresConnexionServeur(*FServeur);
}

void TModuleServeurRelais::SurInfosServeurDonneeChange(IInfosServeurDonnee *aInfosServeurDonnee,
                                                       TypeEventInfosServeurDonnee aTypeEvent)
{
    // The identifier is refreshed only together with a name change; other events, or a null
    // source, leave both earlier values in place.
    if (aTypeEvent != ISD_NomBaseChange || !aInfosServeurDonnee)
        return;
    FNomBase = aInfosServeurDonnee->NomBase();
    FIdentifiantBase = aInfosServeurDonnee->IdentifiantBase();
}

// ---- Component events ----

bool TModuleServeurRelais::ServeurDesactivationQuery(QObject *)
{
    // Starts as true, so deactivation is allowed when no subscriber objects, and also during
    // destruction, when Notifier does nothing. A subscriber refuses by writing false through the
    // pointer.
    bool autorise = true;
    Notifier(ES_QueryDesactivation, &autorise);
    return autorise;
}

void TModuleServeurRelais::ServeurSurChangementActivationTcp(QObject *)
{
    // FServeur is tested first because closing connections during destruction can still lead here;
    // the state then counts as inactive and the ports are not read.
    bool actif = FServeur && FServeur->Actif();
    if (actif)
        platform::ConsignerNotice(
            QStringLiteral("In service: outside clients on TCP port %1, %2")
                .arg(FServeur->PortTcpServeur(),
                     FServeur->UdpActif()
                         ? QStringLiteral("presence on UDP port %1").arg(FServeur->PortUdpServeur())
                         : QStringLiteral("presence off")));
    else
        platform::ConsignerNotice(QStringLiteral("Out of service"));
    // Sent for starts and stops alike, with the new state as argument.
    Notifier(ES_OnChangementActivationTcp, &actif);
}

void TModuleServeurRelais::ServeurSurChangementClientsPresents(QObject *)
{
    Notifier(ES_OnChangementClientsPresents);
}

void TModuleServeurRelais::ServeurSurChangementClientsConnectes(quint32,
                                                                TypeGenreChangementClientsConnectes,
                                                                quint32)
{
    // The profile, kind of change and identifier are dropped: subscribers learn only that the set
    // of connected clients changed.
    Notifier(ES_OnChangementClientsConnectes);
}

void TModuleServeurRelais::FServeurSurChangementModeExclusif()
{
    Notifier(ES_OnChangementModeExclusif);
}

void TModuleServeurRelais::FServeurSurChangementVerrouModeExclusif()
{
    // A lock change is published as the same event as a mode change, so subscribers cannot tell
    // the two apart.
    Notifier(ES_OnChangementModeExclusif);
}

void TModuleServeurRelais::FServeurSurChangementClientsAContacter()
{
    Notifier(ES_OnChangementClientsAContacter);
}

void TModuleServeurRelais::ServeurRemplirHost(QObject *, qint32, TypeEnvoiHostServeur &aHostServeur)
{
    // Both texts are empty until the first name change has been received.
    aHostServeur.NomFichier.DefinirTexte(FNomBase);
    aHostServeur.IdentifiantBase.DefinirTexte(FIdentifiantBase);
    TypeVersion version;
    // When the program's own version cannot be read, VersionBase keeps whatever the caller put
    // there; the base name and identifier are already filled.
    if (!LireVersionPropre(version))
        return;
    TypeNetVersion &v = aHostServeur.VersionBase;
    v.NomApplication.DefinirTexte(version.NomApplication);
    // value() gives 0 for a missing position, so a version holding only 3 and 2 is sent as 3, 2,
    // 0, 0.
    v.NoVersion = version.Nombres.value(0);
    v.NoSousVersion = version.Nombres.value(1);
    v.NoRelease = version.Nombres.value(2);
    v.NoSousRelease = version.Nombres.value(3);
}

bool TModuleServeurRelais::ServeurSurDemandeCreationClientPresent(const TypeSockAddrIn &)
{
    // Accepts each address, so this callback never filters presence requests.
    return true;
}

// Names the peer by host name, or by address when the name is empty, and closes the socket unless
// the error came from sending. A null socket is tolerated: nothing is closed and the message
// carries an empty host. The descriptor test skips a socket that is already closed.
void TModuleServeurRelais::FServeurSurErreurSocketTcp(TCommunicationTcp *, QTcpSocket *aSocket,
                                                      platform::TypeErreurSocket aErreurEvenement,
                                                      int &aCodeErreur)
{
    using platform::TypeErreurSocket;
    // Read before closing: a closed socket no longer knows its peer.
    const QString hote = !aSocket                        ? QString()
                         : aSocket->peerName().isEmpty() ? aSocket->peerAddress().toString()
                                                         : aSocket->peerName();
    // A send error leaves the socket open: what could not go is retried.
    if (aErreurEvenement != TypeErreurSocket::Envoi && aSocket && aSocket->socketDescriptor() != -1)
        aSocket->abort();
    // Set before the early return, so the caller gets 0 back for a disconnection as well as for a
    // reported error.
    aCodeErreur = 0;
    // A disconnection shows no box, but its socket has already been aborted above.
    if (aErreurEvenement == TypeErreurSocket::Deconnexion)
        return;
    platform::BoiteMessage().AfficherFermetureAuto(
        platform::TypeBoiteMessage::Erreur, QString(),
        FormaterTexte(platform::Texte(ressources::TR_ErreurReseau),
                      {TexteErreurSocket(aErreurEvenement), hote}) +
            QLatin1Char('\n') + platform::Texte(ressources::TR_VerifierParametresCommunication),
        relais::DELAI_BOITE_ERREUR_SOCKET_MS);
}
