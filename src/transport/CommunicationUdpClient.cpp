/*
 * Discovers servers by broadcasting and keeps one record per server address. A server's first
 * datagram creates its record through InfosPair, its presence signal makes the client ask for its
 * host description, and the reply fills the record and makes it visible. Later datagrams only
 * renew the activity time, until a disconnection order, the expiry sweep or deactivation removes
 * the record. Records are named by a table number, where 0 means none, and by a connection ident
 * used for sending.
 */
#include "transport/CommunicationUdpClient.h"

#include "platform/Horloge.h"
#include "transport/CommunicationUdpTrace.h"

// The periodic request runs from a timer, with no caller to catch a socket error, hence the
// wrapper around it.
TCommunicationUdpClient::TCommunicationUdpClient(QObject *aParent)
    : TCommunicationUdp(aParent), FServeursPresents(std::make_unique<TXiServeurPresent>())
{
    FTimerPresence.setInterval(DELAI_PRESENCE_MS);
    connect(&FTimerPresence, &QTimer::timeout, this,
            [this] { EnvoyerEnSignalant([this] { EnvoyerDemandePresence(); }); });
}

// Deactivation has to happen here, while the table and this class's overrides still exist.
// SurChangementServeursPresents can therefore still be called during destruction.
TCommunicationUdpClient::~TCommunicationUdpClient()
{
    if (Actif())
        DesactiverCommunication(MDA_Aucun);
}

void TCommunicationUdpClient::SignalerChangement()
{
    if (SurChangementServeursPresents)
        SurChangementServeursPresents(this);
}

// ---- Life cycle ----

bool TCommunicationUdpClient::ActiverCommunication()
{
    udp::Tracer(QStringLiteral("TCommunicationUdpClient(%x).ActiverCommunication (port serveur = "
                               "\"%s\", adresse serveur = \"%s\") --->"),
                {udp::Identite(this), PortServeur(), AdresseServeur()});
    // Each activation starts from an empty table, even if opening the socket then fails. A
    // reference obtained earlier from ServeursPresents() is no longer valid after this.
    FServeursPresents = std::make_unique<TXiServeurPresent>();
    SignalerChangement();
    const bool resultat = TCommunicationUdp::ActiverCommunication();
    if (resultat) {
        FTimerPresence.start();
        // Sent at once so that servers can show up without waiting for the first 5 s tick. A
        // socket error here is reported, not thrown, and the activation still succeeds.
        EnvoyerEnSignalant([this] { EnvoyerDemandePresence(); });
    }
    udp::Tracer(QStringLiteral("TCommunicationUdpClient(%x).ActiverCommunication () <---"),
                {udp::Identite(this)});
    return resultat;
}

bool TCommunicationUdpClient::DesactiverCommunication(TypeModeDeconnexionApplicatif aCause)
{
    udp::Tracer(QStringLiteral("TCommunicationUdpClient(%x).DesactiverCommunication () --->"),
                {udp::Identite(this)});
    // Stopped first so that no presence request goes out while the communication is closing.
    FTimerPresence.stop();
    // The base must run before the records are removed: its farewell datagrams need the addresses
    // held in the table.
    const bool resultat = TCommunicationUdp::DesactiverCommunication(aCause);
    // Removed one by one so that SurSuppressionInfosDistant is raised for each server, but without
    // notification: the table change is signalled once, after the loop.
    for (quint32 n : FServeursPresents->Numeros())
        SupprimerPair(n, false);
    FServeursPresents = std::make_unique<TXiServeurPresent>();
    SignalerChangement();
    udp::Tracer(QStringLiteral("TCommunicationUdpClient(%x).DesactiverCommunication () <---"),
                {udp::Identite(this)});
    return resultat;
}

// ---- Peer records ----

quint32 TCommunicationUdpClient::CreerServeur(const TypeSockAddrIn &aAdresse)
{
    // A refusal comes before anything is allocated and before an ident is used up.
    if (!AutoriserCreationInfosDistant(aAdresse))
        return 0;
    TypeServeurIP serveur;
    serveur.Adresse = aAdresse;
    serveur.BuffersCommunication = {std::make_shared<TBufferDynamique>(),
                                    std::make_shared<TBufferDynamique>()};
    // Counts as activity, otherwise the next sweep could remove the new record.
    serveur.DerniereActivite = platform::Maintenant();
    serveur.IdentConnexion = PrendreIdentConnexion();
    // If the table refuses the record, 0 goes back to the caller and the ident just taken is not
    // reused.
    const quint32 numero = FServeursPresents->Ajouter(serveur);
    if (numero != 0)
        SignalerChangement();
    return numero;
}

bool TCommunicationUdpClient::InfosPair(const TypeSockAddrIn &aAdresse, int,
                                        TypeFormatFluxDonnees &aFormat,
                                        std::shared_ptr<TBufferDynamique> &aBuffer)
{
    quint32 numero = FServeursPresents->ChercherParAdresse(aAdresse);
    if (numero != 0) {
        // Article gives read-only access, so a change is made on a copy and handed back through
        // Modifier. The same pattern is used for the host record.
        TypeServeurIP serveur = *FServeursPresents->Article(numero);
        serveur.DerniereActivite = platform::Maintenant();
        FServeursPresents->Modifier(numero, serveur);
    } else if ((numero = CreerServeur(aAdresse)) == 0) {
        return false;
    }
    // Index 1 is the reception buffer. It belongs to this server alone, while the format comes
    // from the settings shared by the whole communication.
    aBuffer = FServeursPresents->Article(numero)->BuffersCommunication[1];
    aFormat = InfosFluxDonnees().Reception();
    return true;
}

// An unknown number is ignored, so removing twice is harmless.
void TCommunicationUdpClient::SupprimerPair(quint32 aNumero, bool aNotifier)
{
    const TypeServeurIP *serveur = FServeursPresents->Article(aNumero);
    if (!serveur)
        return;
    // Raised while the record still exists, since the ident is read from it; the serveur pointer
    // must not be used after Supprimer.
    if (SurSuppressionInfosDistant)
        SurSuppressionInfosDistant(serveur->IdentConnexion, 0);
    // The buffers go with the record (a reader still decoding keeps its own reference).
    FServeursPresents->Supprimer(aNumero);
    if (aNotifier)
        SignalerChangement();
}

void TCommunicationUdpClient::SupprimerPairsExpires(double aLimite)
{
    // Each number is looked up again because a callback raised by an earlier removal may have
    // changed the table. The change is signalled once per server removed.
    for (quint32 n : FServeursPresents->Numeros())
        if (const TypeServeurIP *s = FServeursPresents->Article(n);
            s && s->DerniereActivite <= aLimite)
            SupprimerPair(n, true);
}

std::vector<TypeSockAddrIn> TCommunicationUdpClient::AdressesPairs() const
{
    std::vector<TypeSockAddrIn> adresses;
    for (const auto &a : *FServeursPresents->IndexCreation())
        adresses.push_back(a.Enregistrement.Adresse);
    return adresses;
}

bool TCommunicationUdpClient::AdressePair(qint32 aIdentConnexion, TypeSockAddrIn &aAdresse) const
{
    // For an unknown ident, aAdresse is left untouched and the caller must rely on the result.
    const quint32 n = FServeursPresents->ChercherParIdent(aIdentConnexion);
    if (n == 0)
        return false;
    aAdresse = FServeursPresents->Article(n)->Adresse;
    return true;
}

// ---- Handlers ----

bool TCommunicationUdpClient::TraiterSignalerPresence(const TypeSockAddrIn &aAdresse,
                                                      const TypeInfosEchange &, quint32,
                                                      const quint8 *, quint32)
{
    // The record normally exists already, as InfosPair created it when the datagram arrived;
    // creation here covers the case where it does not.
    quint32 numero = FServeursPresents->ChercherParAdresse(aAdresse);
    if (numero == 0 && (numero = CreerServeur(aAdresse)) == 0)
        return true;
    // Asked at every presence signal, not just the first, so a server's description is refreshed
    // at the pace of the requests, about every 5 s.
    DemanderHost(DestinationUnique(FServeursPresents->Article(numero)->IdentConnexion));
    return true;
}

bool TCommunicationUdpClient::TraiterEnvoyerHost(const TypeSockAddrIn &aAdresse,
                                                 const TypeInfosEchange &, quint32,
                                                 const quint8 *aParametre, quint32 aTaille)
{
    // A description never creates a record; from an unknown address it is ignored.
    const quint32 numero = FServeursPresents->ChercherParAdresse(aAdresse);
    if (numero == 0)
        return true;
    TypeEnvoiHostServeur host;
    // A record of another size (a client's, say) is no server description.
    if (!ConvertirHostServeur(aParametre, aTaille, host))
        return true;
    TypeServeurIP serveur = *FServeursPresents->Article(numero);
    serveur.PortTCPEcoute = host.PortTCP;
    serveur.Host = TypeChaineCourte30Ansi::DepuisTexte(host.Host.Texte());
    serveur.Fichier = host.NomFichier;
    serveur.VersionBase = host.VersionBase;
    // ConvertirHostServeur also accepts a record without this field's full size; in that case the
    // identifier already stored is kept.
    if (aTaille == TypeEnvoiHostServeur::TailleOctets)
        serveur.IdentifiantBase = host.IdentifiantBase;
    // Set only here, so a server that has answered but not yet described itself is not marked
    // visible by this class.
    serveur.Visible = true;
    // Stored before the callback, which can then read the updated record from the table.
    FServeursPresents->Modifier(numero, serveur);
    // Without a callback the result is true; with one, its answer becomes the handler's result.
    const bool resultat =
        !SurReceptionHostServeur || SurReceptionHostServeur(this, serveur.IdentConnexion, host);
    SignalerChangement();
    return resultat;
}

bool TCommunicationUdpClient::TraiterDemanderHost(const TypeSockAddrIn &aAdresse,
                                                  const TypeInfosEchange &, quint32, const quint8 *,
                                                  quint32)
{
    // Only a server with a record gets an answer, because the reply is addressed by ident.
    const quint32 numero = FServeursPresents->ChercherParAdresse(aAdresse);
    if (numero != 0)
        EnvoyerHostClient(DestinationUnique(FServeursPresents->Article(numero)->IdentConnexion));
    return true;
}

bool TCommunicationUdpClient::TraiterDeconnexion(const TypeSockAddrIn &aAdresse,
                                                 const TypeInfosEchange &, quint32, const quint8 *,
                                                 quint32)
{
    // Removed at once instead of waiting for the 20 s expiry.
    if (const quint32 numero = FServeursPresents->ChercherParAdresse(aAdresse); numero != 0)
        SupprimerPair(numero, true);
    return false;
}
