/*
 * Keeps a table of the peers that send datagrams to this server and answers their presence and
 * host requests. For each accepted datagram the base class calls InfosPair, which finds or creates
 * the sender's record before any frame is decoded; the handlers then find that record again by
 * address. Replies name the peer by ident, which AdressePair turns back into an address. The table
 * is replaced at activation and at deactivation, and SignalerChangement reports new, removed or
 * updated clients but not a mere refresh of their activity time.
 */
#include "transport/CommunicationUdpServeur.h"

#include "platform/Horloge.h"
#include "transport/CommunicationUdpTrace.h"
#include "transport/Const_Transport.h"
#include "transport/Type_ServeurIP.h"

#include <algorithm>

TCommunicationUdpServeur::TCommunicationUdpServeur(QObject *aParent)
    : TCommunicationUdp(aParent), FClientsPresents(std::make_unique<TXiClientPresent>())
{
    // EnvoyerDemandePresence puts this kind in the request that the server itself broadcasts at
    // activation.
    DefinirGenreApplication(GP_Serveur);
    EnregistrerOrdre(CM_DEMANDER_PRESENCE,
                     Traitement<&TCommunicationUdpServeur::TraiterDemanderPresence>());
}

TCommunicationUdpServeur::~TCommunicationUdpServeur()
{
    // Must happen in this destructor: once the base destructor runs, the client table is gone and
    // this class's overrides are no longer reached. Callbacks still assigned can run here.
    if (Actif())
        DesactiverCommunication(MDA_Aucun);
}

// Called once the table already holds its new state, so a listener may read it directly.
void TCommunicationUdpServeur::SignalerChangement()
{
    if (SurChangementClientsPresents)
        SurChangementClientsPresents(this);
}

// ---- Life cycle ----

bool TCommunicationUdpServeur::ActiverCommunication()
{
    udp::Tracer(QStringLiteral("TCommunicationUdpServeur(%x).ActiverCommunication (port serveur "
                               "= \"%s\", adresse serveur = \"%s\") --->"),
                {udp::Identite(this), PortLocal(), AdresseLocale()});
    // Replaced before the socket opens, so no client of an earlier run remains, even if activation
    // then fails.
    FClientsPresents = std::make_unique<TXiClientPresent>();
    SignalerChangement();
    const bool resultat = TCommunicationUdp::ActiverCommunication();
    // Without a listener for the answers the request would serve no purpose, so it is not sent.
    if (resultat && SurDetectionServeurPresent) {
        // Another server of this application on this port will answer the request.
        DefinirPortServeur(PortLocal());
        // A failed broadcast goes to SurErreurReseau and does not change the activation result.
        // The server's own copy of the request is dropped by EstPropreDatagramme.
        EnvoyerEnSignalant([this] { EnvoyerDemandePresence(); });
    }
    udp::Tracer(QStringLiteral("TCommunicationUdpServeur(%x).ActiverCommunication () <---"),
                {udp::Identite(this)});
    return resultat;
}

bool TCommunicationUdpServeur::DesactiverCommunication(TypeModeDeconnexionApplicatif aCause)
{
    udp::Tracer(QStringLiteral("TCommunicationUdpServeur(%x).DesactiverCommunication () --->"),
                {udp::Identite(this)});
    // Runs while the records still exist, because sends to peers take their addresses from this
    // table.
    const bool resultat = TCommunicationUdp::DesactiverCommunication(aCause);
    // Removed one by one so that SurSuppressionInfosDistant runs for each client, with the change
    // signal held back: three clients give three removal calls and a single change signal below.
    for (quint32 n : FClientsPresents->Numeros())
        SupprimerPair(n, false);
    FClientsPresents = std::make_unique<TXiClientPresent>();
    SignalerChangement();
    udp::Tracer(QStringLiteral("TCommunicationUdpServeur(%x).DesactiverCommunication () <---"),
                {udp::Identite(this)});
    return resultat;
}

// ---- Peer records ----

bool TCommunicationUdpServeur::AccepterDatagramme(const TypeSockAddrIn &aSource)
{
    // Counted per address, whatever the port: a sender gains nothing by changing ports.
    return !FLimitationDemandeDePresence ||
           FLimitationDemandeDePresence->AutoriserSignalerPresence(aSource.Adresse);
}

// Runs before the datagram is decoded, so any accepted datagram, whatever its content, refreshes
// or creates the sender's record. A refusal returns false and the datagram is dropped.
bool TCommunicationUdpServeur::InfosPair(const TypeSockAddrIn &aAdresse, int,
                                         TypeFormatFluxDonnees &aFormat,
                                         std::shared_ptr<TBufferDynamique> &aBuffer)
{
    quint32 numero = FClientsPresents->ChercherParAdresse(aAdresse);
    bool nouveau = false;
    if (numero != 0) {
        TypeClientIP client = *FClientsPresents->Article(numero);
        client.DerniereActivite = platform::Maintenant();
        FClientsPresents->Modifier(numero, client);
    } else {
        // Asked before an ident is taken, so a refused address uses up no number.
        if (!AutoriserCreationInfosDistant(aAdresse))
            return false;
        TypeClientIP client;
        client.Adresse = aAdresse;
        // The ident names the peer in sends and callbacks; it is distinct from numero, the
        // record's key in the table.
        client.IdentConnexion = PrendreIdentConnexion();
        client.IdentConnexionParent = client.IdentConnexion;
        client.BuffersCommunication = {std::make_shared<TBufferDynamique>(512),
                                       std::make_shared<TBufferDynamique>(512)};
        client.Proto = UDP;
        client.Statut = NonAutorise;
        client.HeureConnexion = platform::Maintenant();
        // Starts equal to the connection time, so a client that never sends again expires 20 s
        // after its creation.
        client.DerniereActivite = client.HeureConnexion;
        client.InfosFluxDonnees.Reinitialiser();
        numero = FClientsPresents->Ajouter(client);
        // Zero means the table did not take the record; the ident already drawn is then skipped.
        if (numero == 0)
            return false;
        nouveau = true;
        SignalerChangement();
    }
    const TypeClientIP *client = FClientsPresents->Article(numero);
    aBuffer = client->BuffersCommunication[1];
    // Peers share the transport's reception half, just as EnvoyerDonnees encodes for all of them
    // with the shared emission half.
    aFormat = InfosFluxDonnees().Reception();
    // Sent only once the record is in the table, since the send looks the address up by ident. The
    // answer comes back through TraiterEnvoyerHost.
    if (nouveau)
        DemanderHost(DestinationUnique(client->IdentConnexion));
    return true;
}

void TCommunicationUdpServeur::SupprimerPair(quint32 aNumero, bool aNotifier)
{
    const TypeClientIP *client = FClientsPresents->Article(aNumero);
    if (!client)
        return;
    // Called before the removal, so the listener can still look the client up by its ident.
    if (SurSuppressionInfosDistant)
        SurSuppressionInfosDistant(client->IdentConnexion, 0);
    FClientsPresents->Supprimer(aNumero);
    if (aNotifier)
        SignalerChangement();
}

void TCommunicationUdpServeur::SupprimerPairsExpires(double aLimite)
{
    // Each record is looked up again because a callback run by an earlier removal may have deleted
    // it. A record exactly at the limit is removed too, and each removal sends its own change
    // signal.
    for (quint32 n : FClientsPresents->Numeros())
        if (const TypeClientIP *c = FClientsPresents->Article(n);
            c && c->DerniereActivite <= aLimite)
            SupprimerPair(n, true);
}

std::vector<TypeSockAddrIn> TCommunicationUdpServeur::AdressesPairs() const
{
    // Addresses are copied out, so the caller can go through them while the table changes.
    std::vector<TypeSockAddrIn> adresses;
    for (const auto &a : *FClientsPresents->IndexCreation())
        adresses.push_back(a.Enregistrement.Adresse);
    return adresses;
}

bool TCommunicationUdpServeur::AdressePair(qint32 aIdentConnexion, TypeSockAddrIn &aAdresse) const
{
    const quint32 n = FClientsPresents->ChercherParIdent(aIdentConnexion);
    // When the ident is unknown, aAdresse is left untouched.
    if (n == 0)
        return false;
    aAdresse = FClientsPresents->Article(n)->Adresse;
    return true;
}

// ---- Handlers ----

bool TCommunicationUdpServeur::TraiterDemanderPresence(const TypeSockAddrIn &aAdresse,
                                                       const TypeInfosEchange &, quint32,
                                                       const quint8 *aParametre, quint32 aTaille)
{
    // A parameter of any other size is ignored before it is read, and the peer keeps its record.
    if (aTaille != TypeDemandePresence::TailleOctets)
        return true;
    const TypeDemandePresence demande = TypeDemandePresence::Lire(aParametre, aTaille);
    // Exact comparison: length byte and characters; the sender's kind is not checked.
    if (!(demande.NomApplication == TypeChaineCourte10Ansi::DepuisTexte(NomApplication())))
        return true;
    // The record can be missing if an earlier frame of the same datagram removed it; no answer is
    // sent then. The answer carries no parameter, which is the form TraiterSignalerPresence looks
    // for.
    if (const quint32 numero = FClientsPresents->ChercherParAdresse(aAdresse); numero != 0)
        EnvoyerOrdre(DestinationUnique(FClientsPresents->Article(numero)->IdentConnexion),
                     CM_SIGNALER_PRESENCE);
    return true;
}

bool TCommunicationUdpServeur::TraiterSignalerPresence(const TypeSockAddrIn &aAdresse,
                                                       const TypeInfosEchange &, quint32,
                                                       const quint8 *, quint32 aTaille)
{
    if (aTaille == 0 && SurDetectionServeurPresent)
        if (const quint32 numero = FClientsPresents->ChercherParAdresse(aAdresse); numero != 0) {
            // Copied so that the listener may change the table without invalidating what it was
            // given.
            const TypeClientIP serveur = *FClientsPresents->Article(numero);
            SurDetectionServeurPresent(aAdresse, serveur);
        }
    // The peer stays: what the datagram holds behind this frame is decoded now, not with the
    // peer's next datagram.
    return true;
}

bool TCommunicationUdpServeur::TraiterDemanderHost(const TypeSockAddrIn &aAdresse,
                                                   const TypeInfosEchange &, quint32,
                                                   const quint8 *, quint32)
{
    if (const quint32 numero = FClientsPresents->ChercherParAdresse(aAdresse); numero != 0)
        EnvoyerHostServeur(DestinationUnique(FClientsPresents->Article(numero)->IdentConnexion));
    return true;
}

bool TCommunicationUdpServeur::TraiterEnvoyerHost(const TypeSockAddrIn &aAdresse,
                                                  const TypeInfosEchange &, quint32,
                                                  const quint8 *aParametre, quint32 aTaille)
{
    const quint32 numero = FClientsPresents->ChercherParAdresse(aAdresse);
    if (numero == 0)
        return true;
    TypeEnvoiHostClient host;
    // A parameter that cannot be converted leaves the record as it was, and nothing is signalled.
    if (!ConvertirHostClient(aParametre, aTaille, host))
        return true;
    // Starting from the stored record keeps its ident, buffers and times; only the three host
    // fields change.
    TypeClientIP client = *FClientsPresents->Article(numero);
    client.GenreClient = host.Genre;
    client.Host = host.Host.Texte();
    client.Version = host.Version;
    FClientsPresents->Modifier(numero, client);
    // Runs after the table is updated, so a listener that looks up this ident finds the new host
    // data.
    if (SurReceptionHostClient)
        SurReceptionHostClient(this, client.IdentConnexion, host);
    SignalerChangement();
    return true;
}

bool TCommunicationUdpServeur::TraiterDeconnexion(const TypeSockAddrIn &aAdresse,
                                                  const TypeInfosEchange &, quint32, const quint8 *,
                                                  quint32)
{
    if (const quint32 numero = FClientsPresents->ChercherParAdresse(aAdresse); numero != 0)
        SupprimerPair(numero, true);
    // False tells the caller that the peer is gone, whether or not a record was found; the other
    // handlers return true because their peer stays.
    return false;
}
