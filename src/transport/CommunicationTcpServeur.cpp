/*
 * Accepts, tracks and serves the connections of a TCP server. A connection enters the table of
 * connected clients in one of three ways: a socket accepted by the listener, a socket this end
 * opened to a client it was asked to contact, or a sub-connection requested over the link of an
 * intermediary, which has no socket of its own. NouveauClient builds the record in all three
 * cases, EnvoyerDonnees climbs from a record to the link that carries it, and
 * ClientNumeroDeconnecte takes it out again. The table is created on activation and dropped on
 * deactivation, hence the null tests in front of its uses. Event handlers and socket calls can
 * remove records, so the code works on copies or looks a key up again after them.
 */
#include "transport/CommunicationTcpServeur.h"

#include "core/FormatTexte.h"
#include "journal/Const_JournalEvenements.h"
#include "journal/I_JournauxEvenements.h"
#include "platform/Exception.h"
#include "platform/JournalOperationnel.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "transport/ChiffrementTrame.h"
#include "transport/CleSession.h"
#include "transport/Const_Transport.h"
#include "transport/Const_TransportTcp.h"
#include "transport/ExceptionsReseau.h"
#include "transport/NomCauseDeconnexion.h"
#include "transport/TraceReseau.h"
#include "transport/Type_EnveloppeOrdreReseau.h"

#include <QHostInfo>
#include <QTcpServer>
#include <QTcpSocket>

namespace
{
// Turns the address of an object into an integer, so that the %x of a trace format can print it
// and tell several transports apart in one trace.
QVariant Identite(const void *aObjet)
{
    return QVariant::fromValue(qulonglong(reinterpret_cast<quintptr>(aObjet)));
}

// TraceReseau gives null for a level that has no trace, and the text is then not formatted. The
// arguments themselves are still built by the caller, so keep them cheap on busy paths.
void Tracer(int aNiveau, const QString &aFormat, std::initializer_list<QVariant> aArgs = {})
{
    if (TTraceSimple *t = TraceReseau(aNiveau))
        t->FormatterEtTracer(aFormat, aArgs, aNiveau);
}

// A positive direction indents, zero or a negative one goes back. Each opening call needs its
// closing call at the same level on every way out, early returns and exceptions included, or the
// rest of the trace stays shifted.
void Indenter(int aNiveau, int aSens)
{
    if (TTraceSimple *t = TraceReseau(aNiveau))
        aSens > 0 ? t->Indenter() : t->Desindenter();
}

// Splits the address from its high byte down, in the order people read it: 0xC0A8010A gives 192,
// 168, 1, 10.
QVariantList Octets(const TypeSockAddrIn &a)
{
    return {int(a.Adresse >> 24), int((a.Adresse >> 16) & 0xFF), int((a.Adresse >> 8) & 0xFF),
            int(a.Adresse & 0xFF)};
}

// Event name under which the black list records a new connection, shared by accepted and contacted
// sockets so that both count as the same kind of event.
const QString EVT_CONNEXION = QStringLiteral("Connexion");

// Refusals at accept are journaled at most once per interval, whatever their number.
constexpr TDateTime INTERVALLE_JOURNAL_REFUS = 60 * platform::UneSeconde;
// Pending connections the kernel keeps for the listening socket (capped by
// net.core.somaxconn, 4096 on current kernels).
constexpr int LONGUEUR_FILE_ECOUTE = 4096;

// The machine's own address: a program or proxy there speaks for many clients, so it is not
// held to the per-address cap.
bool EstMachineLocale(quint32 aAdresse)
{
    return aAdresse == 0x7F000001u;
}
} // namespace

// The timers are set up but not started here: ActiverCommunication starts them once the table they
// sweep exists. The order handlers are registered once, for the whole life of the object.
TCommunicationTcpServeur::TCommunicationTcpServeur(QObject *aParent)
    : TCommunicationTcp(aParent), FClientsAContacter(std::make_unique<TXiClientAContacter>())
{
    DefinirGenreApplication(GP_Serveur);
    FTimerContact.setInterval(10000);
    connect(&FTimerContact, &QTimer::timeout, this, [this] { ContacterClients(); });
    FTimerBalayage.setInterval(1000);
    // One tick per second serves both sweeps. Each of them looks the table up again, so a
    // connection closed by the first is simply not found by the second.
    connect(&FTimerBalayage, &QTimer::timeout, this, [this] {
        BalayerClientsMorts();
        BalayerAttentesLogin();
    });
    EnregistrerOrdre(CM_DEMANDER_IDENT_CONNEXION,
                     Traitement<&TCommunicationTcpServeur::TraiterDemandeIdentConnexion>());
    EnregistrerOrdre(CM_ENVOYER_TRAITEMENT_LONG,
                     Traitement<&TCommunicationTcpServeur::TraiterEnvoyerTraitementLong>());
}

// Stops the timers first, so that no sweep starts during the teardown, then deactivates if still
// active, which empties the table of connections. The sockets of the clients to contact outlive a
// deactivation and are released here.
TCommunicationTcpServeur::~TCommunicationTcpServeur()
{
    FTimerContact.stop();
    FTimerBalayage.stop();
    if (Actif())
        DesactiverCommunication(MDA_Aucun);
    for (quint32 n : FClientsAContacter->Numeros())
        if (const TypeClientAContacter *c = FClientsAContacter->Article(n); c && c->Socket) {
            // Unhooked before its release: the socket's closure would otherwise call back into a
            // transport that is being destroyed.
            c->Socket->disconnect(this);
            c->Socket->deleteLater();
        }
    FClientsAContacter->Vider();
}

// Gives the port really taken, which matters when port 0 was configured and the system chose one.
// It is 0 while nothing listens.
quint16 TCommunicationTcpServeur::PortEcoute() const
{
    return FServeur ? FServeur->serverPort() : 0;
}

void TCommunicationTcpServeur::DefinirBlackListageConnexions(
    std::shared_ptr<IBlackListageConnexions> aBlackListage)
{
    // The same object is kept twice: here for the tests on addresses, in the base class for
    // recording events. The copy must come before the move, which leaves the argument empty.
    FBlackListageConnexions = aBlackListage;
    DefinirBlackListage(std::move(aBlackListage));
}

// ---- Lookups ----

bool TCommunicationTcpServeur::ChercherClient(qint32 aIdentConnexion, quint32 &aCle,
                                              TypeClientIP &aClient) const
{
    // Key 0 stands for "not found", here and in the two lookups below. The record comes back as a
    // copy: a change made to it reaches the table only through Modifier.
    aCle = FClientsConnectes ? FClientsConnectes->ChercherParIdent(aIdentConnexion) : 0;
    return aCle != 0 && FClientsConnectes->Lire(aCle, aClient);
}

bool TCommunicationTcpServeur::ChercherClientParSocket(const QTcpSocket *aSocket, quint32 &aCle,
                                                       TypeClientIP &aClient) const
{
    aCle = FClientsConnectes ? FClientsConnectes->ChercherParSocket(aSocket) : 0;
    return aCle != 0 && FClientsConnectes->Lire(aCle, aClient);
}

bool TCommunicationTcpServeur::ChercherClientParAdresse(const TypeSockAddrIn &aAdresse,
                                                        quint32 &aCle, TypeClientIP &aClient) const
{
    aCle = FClientsConnectes ? FClientsConnectes->ChercherParAdresse(aAdresse) : 0;
    return aCle != 0 && FClientsConnectes->Lire(aCle, aClient);
}

// Climbs from parent to parent until a direct connection, the one that owns a socket. If
// connection 12 was opened through connection 5 and 5 is direct, the first turn reads 12 and moves
// to 5, the second returns the record of 5. An unknown ident or a missing parent gives null and
// leaves aCle as it was. The pointer leads into the table, so take what you need from it before
// anything that can change the table.
const TypeClientIP *TCommunicationTcpServeur::ConnexionRacine(qint32 aIdentConnexion,
                                                              quint32 *aCle) const
{
    if (!FClientsConnectes)
        return nullptr;
    qint32 ident = aIdentConnexion;
    // Bounded: a parent chain never loops, but a corrupted table must not hang the server.
    for (int i = 0; i < 64; ++i) {
        const quint32 cle = FClientsConnectes->ChercherParIdent(ident);
        const TypeClientIP *client = FClientsConnectes->Article(cle);
        if (!client)
            return nullptr;
        if (client->EstDirecte()) {
            if (aCle)
                *aCle = cle;
            return client;
        }
        ident = client->IdentConnexionParent;
    }
    return nullptr;
}

// Copying form of ConnexionRacine, for callers that go on to do things that may alter the table.
bool TCommunicationTcpServeur::ChercherConnexionRacine(qint32 aIdentConnexion, quint32 &aCle,
                                                       TypeClientIP &aClient) const
{
    const TypeClientIP *racine = ConnexionRacine(aIdentConnexion, &aCle);
    if (!racine)
        return false;
    aClient = *racine;
    return true;
}

void TCommunicationTcpServeur::ModifierClient(quint32 aCle, const TypeClientIP &aClient,
                                              bool aNotifier)
{
    // Stores the record, then announces the change. aNotifier does not govern that announcement:
    // it decides whether the client is also told that exclusive mode is on, which is sent only
    // while the mode is active.
    if (!FClientsConnectes || !FClientsConnectes->Modifier(aCle, aClient))
        return;
    NotifierClientsConnectes(aClient.IdentProfilServeur, GCCC_Modification,
                             quint32(aClient.IdentConnexion));
    if (aNotifier && FModeExclusif)
        EnvoyerDrapeau(DT_ModeExclusif, TypeInfosEchange{aClient.IdentConnexion, GE_Unique},
                       FModeExclusif, GP_Serveur);
}

// ---- Activation ----

bool TCommunicationTcpServeur::ActiverCommunication()
{
    Tracer(1,
           QStringLiteral("TCommunicationTcpServeur(%x).ActiverCommunication (port serveur = "
                          "\"%s\", adresse serveur = \"%s\") --->"),
           {Identite(this), PortLocal(), AdresseLocale()});
    Indenter(1, 1);
    bool resultat = false;
    // The order of the steps matters: the listening object must exist before its backlog and port
    // can be set, and the table must exist before listen, because an accepted socket gets its
    // record there.
    try {
        CreerSocket();
        // A table left from an earlier activation is closed with its own notifications first, so
        // that listeners hear its end before the new beginning.
        ViderClientsConnectes();
        FClientsConnectes = std::make_unique<TXiClientConnecte>();
        NotifierClientsConnectes(0, GCCC_Initialisation, 0);
        FTimerContact.start();
        FTimerBalayage.start();
        quint16 port = 0;
        // A port text that does not convert is logged, then thrown; the catch below undoes the
        // steps already taken.
        if (!platform::ConvertirPortTcp(PortLocal(), port)) {
            platform::ConsignerErreur(
                QStringLiteral("cannot open TCP port \"%1\": not a port").arg(PortLocal()));
            throw EConversionPortImpossible(PortLocal());
        }
        // A burst of connections (a whole school at the bell) waits in the kernel's queue
        // instead of being refused while the loop is busy.
        FServeur->setListenBacklogSize(LONGUEUR_FILE_ECOUTE);
        if (!FServeur->listen(platform::AdresseEcouteTcp(), port)) {
            platform::ConsignerErreur(QStringLiteral("cannot listen on TCP port %1: %2")
                                          .arg(QString::number(port), FServeur->errorString()));
            throw EActivationImpossible(PortLocal());
        }
        resultat = ActiverCommunicationTcp();
    } catch (...) {
        // If the failure came before the transport was marked active, the new table is useless and
        // goes. The timers are stopped and the trace indentation restored before the exception
        // continues to the caller.
        if (!Actif())
            ViderClientsConnectes();
        FTimerContact.stop();
        FTimerBalayage.stop();
        Indenter(1, -1);
        throw;
    }
    if (!resultat)
        ViderClientsConnectes();
    Indenter(1, -1);
    Tracer(1, QStringLiteral("TCommunicationTcpServeur(%x).ActiverCommunication () <---"),
           {Identite(this)});
    return resultat;
}

// Undoes the activation. The base class goes first, with the cause, while the records and their
// sockets are still there to carry an order. The timers stop before the table goes, and the
// listener is closed last; the listening object itself is released by LibererSocket.
bool TCommunicationTcpServeur::DesactiverCommunication(TypeModeDeconnexionApplicatif aCause)
{
    Tracer(1, QStringLiteral("TCommunicationTcpServeur(%x).DesactiverCommunication () --->"),
           {Identite(this)});
    Indenter(1, 1);
    DesactiverCommunicationTcp(aCause);
    DefinirSocketCree(false);
    FTimerContact.stop();
    FTimerBalayage.stop();
    // The refusals not journaled yet are not lost with the sweep.
    if (FRefus.Nombre > 0)
        JournaliserRefus(platform::Maintenant());
    ViderClientsConnectes();
    if (FServeur)
        FServeur->close();
    Indenter(1, -1);
    Tracer(1, QStringLiteral("TCommunicationTcpServeur(%x).DesactiverCommunication () <---"),
           {Identite(this)});
    return true;
}

void TCommunicationTcpServeur::CreerSocket()
{
    TCommunicationTcp::CreerSocket();
    FServeur = new QTcpServer(this);
    connect(FServeur, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can stand for several pending sockets, so the queue is emptied
        // until it returns null.
        while (QTcpSocket *s = FServeur->nextPendingConnection())
            ConnexionSocket(s);
    });
}

void TCommunicationTcpServeur::LibererSocket()
{
    if (FServeur) {
        // Closed at once so that the port is freed, but deleted later, as this may run inside one
        // of its own signals. With the pointer cleared, PortEcoute answers 0.
        FServeur->close();
        FServeur->deleteLater();
        FServeur = nullptr;
    }
    TCommunicationTcp::LibererSocket();
}

// Closes all the connections and drops the table. The keys are taken as a list beforehand, and
// each record is looked up again in its turn, since removing a parent also removes its
// sub-connections.
void TCommunicationTcpServeur::ViderClientsConnectes()
{
    if (!FClientsConnectes)
        return;
    // Sockets are closed without waiting for their notifications: the table goes now. Each
    // connection is still removed as its closure would have removed it, so that whoever keeps
    // something per connection hears of it (a relay tells its main server to drop the
    // matching sub-connection).
    for (quint32 n : FClientsConnectes->Numeros()) {
        const TypeClientIP *c = FClientsConnectes->Article(n);
        if (!c)
            continue; // removed with its parent, or by a contacted socket's closure
        if (c->SocketClient) {
            QTcpSocket *s = c->SocketClient;
            // What was just written (the disconnection order with its cause) goes to the
            // system before the close; abort would drop it.
            s->flush();
            // An accepted socket is unhooked, closed and deleted. A contacted one belongs to its
            // entry in the list of clients to contact and will serve for the next attempt, so it
            // is closed but kept.
            if (FClientsAContacter->ChercherParSocket(s) == 0) {
                s->disconnect(this);
                s->abort();
                s->deleteLater();
            } else {
                // Still hooked to this transport: its closure removes the record.
                s->abort();
                // Marks the entry as free again, so that a later round of ContacterClients can
                // call that client once more.
                ReinitialiserClientAContacter(s);
            }
        }
        // Finds nothing to do if the closure above has already removed the record. No table
        // notification is asked for per record: the final one below covers the whole table.
        ClientNumeroDeconnecte(n, false);
    }
    // The table goes before the notification, so a handler that asks about a client finds none and
    // the long-treatment state is computed as false.
    FClientsConnectes.reset();
    NotifierClientsConnectes(0, GCCC_Finalisation, 0);
}

void TCommunicationTcpServeur::NotifierClientsConnectes(
    quint32 aIdentProfilServeur, TypeGenreChangementClientsConnectes aChangement,
    quint32 aIdentConnexion)
{
    // The long-treatment state is brought up to date before the event, so that a handler reading
    // it sees the value that matches the new table.
    RecalculerTraitementLong();
    if (SurChangementClientsConnectes)
        SurChangementClientsConnectes(aIdentProfilServeur, aChangement, aIdentConnexion);
}

void TCommunicationTcpServeur::RecalculerTraitementLong()
{
    // The table keeps the count as its records change: no scan for each connection event.
    const bool enCours = FClientsConnectes && FClientsConnectes->NombreTraitementsLongs() > 0;
    // Set on behalf of the server, with ident 0 as it belongs to no single connection. Without a
    // table the state falls back to false.
    ChangerDrapeau(DT_TraitementLong, enCours, GP_Serveur, 0);
}

// ---- Connections ----

TypeClientIP TCommunicationTcpServeur::NouveauClient(const TypeSockAddrIn &aAdresse,
                                                     QTcpSocket *aSocket, qint32 aIdentParent) const
{
    // Uses the next ident without consuming it: the caller increments the counter once the record
    // is in the table, so a failed insertion wastes no number. Parent 0 makes the record its own
    // parent. With 7 as next ident, an accepted socket gets ident 7 and parent 7, while a
    // sub-connection asked for by connection 3 gets ident 7 and parent 3.
    TypeClientIP c;
    c.Adresse = aAdresse;
    c.SocketClient = aSocket;
    c.ConnexionPrete = true;
    c.IdentConnexion = FProchainIdentConnexion;
    c.IdentConnexionParent = aIdentParent ? aIdentParent : FProchainIdentConnexion;
    // Two buffers, one per direction: EnvoyerDonnees takes index 0 for writing. They are shared
    // pointers so that a buffer in use survives the removal of its record.
    c.BuffersCommunication = {std::make_shared<TBufferDynamique>(512),
                              std::make_shared<TBufferDynamique>(512)};
    // Activity starts at the connection time; left at zero, it would make BalayerClientsMorts take
    // the newcomer for a dead client at its next tick.
    c.HeureConnexion = platform::Maintenant();
    c.DerniereActivite = c.HeureConnexion;
    c.Proto = TCP;
    // Until the status is granted, BudgetReception holds the connection to the smaller frame size
    // allowed before login.
    c.Statut = NonAutorise;
    c.InfosFluxDonnees.Reinitialiser();
    return c;
}

// Handles one accepted socket: cap on waiting logins, signal hooks, record, black list, then the
// events. The record must be in place before the black list is asked, because refusing with a
// cause means sending an order, and that needs a record to find the socket.
void TCommunicationTcpServeur::ConnexionSocket(QTcpSocket *aSocket)
{
    Tracer(2, QStringLiteral("TCommunicationTcpServeur.ConnexionSocket () --->"));
    Indenter(2, 1);
    DefinirCodeErreur(0);
    const TypeSockAddrIn adresse = AdresseDistante(*aSocket);
    // Before anything is spent on it: no record, no black-listing event, no pairing.
    if (!PlacePourAttenteLogin(adresse)) {
        RefuserConnexion(aSocket, adresse);
        // This early way out has to undo the indentation itself.
        Indenter(2, -1);
        return;
    }
    // Qt makes an accepted socket a child of the listening server. It is taken over here, or
    // releasing the server would destroy connections still in use.
    aSocket->setParent(this);
    RouterSocket(aSocket);
    connect(aSocket, &QTcpSocket::disconnected, this,
            [this, aSocket] { DeconnexionSocket(aSocket); });
    const QString ip = adresse.AdresseTexte();
    // A lambda called on the spot: its returns leave the sequence early but still reach the
    // closing trace below.
    [&] {
        // Without a record, InfosConnexion answers false for this socket.
        if (!AutoriserCreationInfosDistant(adresse) || !FClientsConnectes)
            return;
        TypeClientIP client = NouveauClient(adresse, aSocket, 0);
        const quint32 cle = FClientsConnectes->Ajouter(client);
        // Read back after the insertion, so that the copy completed and stored again below starts
        // from what the table holds.
        if (cle == 0 || !FClientsConnectes->Lire(cle, client)) {
            if (BlackListage())
                BlackListage()->EnregistrerResultatEvenement(
                    EVT_CONNEXION, ip, QString(), true, QStringLiteral("Connexion Client (?)"));
            return;
        }
        const QVariantList o = Octets(adresse);
        Tracer(2, QStringLiteral("Connexion tcp acceptée (cnx #%d, adresse:%d.%d.%d.%d)"),
               {client.IdentConnexion, o[0], o[1], o[2], o[3]});
        // Consumed as soon as the record is stored, before any event or refusal: a client refused
        // just below still uses up its number, and a connection created meanwhile cannot take the
        // same one.
        ++FProchainIdentConnexion;
        TDateTime fin = 0;
        if (FBlackListageConnexions &&
            !FBlackListageConnexions->AutoriserEvenement(ip, QString(), fin)) {
            platform::ConsignerNotice(QStringLiteral("Refused client from %1").arg(ip));
            // The disconnection order tells the client why, then the socket closes gracefully; the
            // record goes with the closure. None of the connection events below is raised for it.
            DeconnecterClient(cle, MDA_AdresseIpInterdite, 0);
            return;
        }
        platform::ConsignerNotice(
            QStringLiteral("Client #%1 connected from %2").arg(client.IdentConnexion).arg(ip));
        if (BlackListage())
            BlackListage()->EnregistrerResultatEvenement(EVT_CONNEXION, ip, QString(), true,
                                                         QStringLiteral("Connexion Client"));
        // Stored before the events, so that a handler which reads the record finds the mark
        // already set.
        client.PointsBlackListageConnexionARecuperer = true;
        FClientsConnectes->Modifier(cle, client);
        const qint32 ident = client.IdentConnexion;
        // The events come in a fixed order: connection, readiness to communicate, then the change
        // of the table. The last one uses the profile of the local copy, not one a handler may
        // have written to the table.
        if (SurConnexion)
            SurConnexion(this, ident, 0);
        if (SurCommunicationPrete)
            SurCommunicationPrete(this, 0, ident);
        NotifierClientsConnectes(client.IdentProfilServeur, GCCC_Creation, quint32(ident));
    }();
    Indenter(2, -1);
    Tracer(2, QStringLiteral("TCommunicationTcpServeur.ConnexionSocket () <---"));
}

// Runs when a socket reports its closure. The copy of the record serves for the event after the
// removal, when the table no longer knows the connection.
void TCommunicationTcpServeur::DeconnexionSocket(QTcpSocket *aSocket)
{
    Tracer(2, QStringLiteral("TCommunicationTcpServeur.DeconnexionSocket() --->"));
    quint32 cle;
    TypeClientIP client;
    if (ChercherClientParSocket(aSocket, cle, client)) {
        if (client.ConnexionPrete) {
            ClientNumeroDeconnecte(cle, true);
        } else {
            // A connection not marked ready keeps its record but loses its socket; the pointer
            // must be cleared because the socket may be deleted below.
            client.SocketClient = nullptr;
            ModifierClient(cle, client, false);
        }
        if (SurDeconnexion)
            SurDeconnexion(this, client.IdentConnexion, client.IdentConnexionServeur);
    }
    ReinitialiserClientAContacter(aSocket);
    // A contacted socket stays with its entry for the next attempt. Others are deleted later
    // rather than now, since this code runs inside a signal of that very socket.
    if (FClientsAContacter->ChercherParSocket(aSocket) == 0)
        aSocket->deleteLater();
    Tracer(2, QStringLiteral("TCommunicationTcpServeur.DeconnexionSocket() <---"));
}

// Ends a connection in two steps: an order that gives the cause, skipped for MDA_Aucun, then the
// closing of the socket. A sub-connection gets the order alone, because the link it travels on
// also serves others. An unknown key does nothing.
void TCommunicationTcpServeur::DeconnecterClient(quint32 aCle, TypeModeDeconnexionApplicatif aCause,
                                                 double aParam)
{
    TypeClientIP client;
    if (!FClientsConnectes || !FClientsConnectes->Lire(aCle, client))
        return;
    if (aCause != MDA_Aucun) {
        platform::ConsignerInfo(
            QStringLiteral("Disconnecting client #%1 from %2: %3")
                .arg(client.IdentConnexion)
                .arg(client.Adresse.AdresseTexte(), NomCauseDeconnexion(aCause)));
        EnvoyerDeconnexion(TypeInfosEchange{client.IdentConnexion, GE_Unique}, aCause, aParam);
    }
    if (client.EstDirecte() && client.SocketClient) {
        // Graceful close: what is pending (the disconnection order) is written first; the
        // record goes when the socket reports its closure.
        client.SocketClient->disconnectFromHost();
        // Works on the copied pointer, as the closure may already have removed the record. The
        // entry of a contacted client is freed here without waiting for that closure.
        ReinitialiserClientAContacter(client.SocketClient);
    }
}

void TCommunicationTcpServeur::DeconnecterClientParIdent(qint32 aIdentConnexion,
                                                         TypeModeDeconnexionApplicatif aCause,
                                                         double aParam)
{
    // An ident that is not in the table gives key 0, for which DeconnecterClient finds no record
    // and returns.
    if (FClientsConnectes)
        DeconnecterClient(FClientsConnectes->ChercherParIdent(aIdentConnexion), aCause, aParam);
}

void TCommunicationTcpServeur::DeconnecterSocket(QTcpSocket *aSocket,
                                                 TypeModeDeconnexionApplicatif aCause)
{
    quint32 cle;
    TypeClientIP client;
    // A socket without a record has no ident to address an order to, so it is cut off at once and
    // the cause is lost.
    if (ChercherClientParSocket(aSocket, cle, client))
        DeconnecterClient(cle, aCause, 0);
    else if (aSocket)
        aSocket->abort();
}

// Removes a record and all that hangs from it, children first. If connection 5 carries 12 and 13,
// both go with their own removal events, then 5 goes; when aNotifier is true, a single table
// notification follows, for 5.
void TCommunicationTcpServeur::ClientNumeroDeconnecte(quint32 aCle, bool aNotifier)
{
    Tracer(2, QStringLiteral("TCommunicationTcpServeur.ClientNumeroDeconnecte() --->"));
    TypeClientIP client;
    if (FClientsConnectes && FClientsConnectes->Lire(aCle, client)) {
        for (quint32 enfant : FClientsConnectes->Enfants(client.IdentConnexion))
            ClientNumeroDeconnecte(enfant, false);
        Tracer(2, QStringLiteral("Suppression du client #%d --->"), {client.IdentConnexion});
        // Removed before the events are raised: a handler that looks the ident up finds nothing,
        // and a second call for the same key stops at the read above. The local copy still
        // supplies the idents.
        FClientsConnectes->Supprimer(aCle);
        // The operational log follows links, not the sub-connections they carry.
        if (client.EstDirecte())
            platform::ConsignerNotice(QStringLiteral("Client #%1 from %2 disconnected")
                                          .arg(client.IdentConnexion)
                                          .arg(client.Adresse.AdresseTexte()));
        if (client.GenreClient == GP_Serveur && SurDepartServeur)
            SurDepartServeur(client.IdentProfilServeur);
        if (SurSuppressionInfosDistant)
            SurSuppressionInfosDistant(client.IdentConnexion, client.IdentConnexionServeur);
        ReinitialiserClientAContacter(client.SocketClient);
        if (aNotifier)
            NotifierClientsConnectes(client.IdentProfilServeur, GCCC_Suppression,
                                     quint32(client.IdentConnexion));
    }
    Tracer(2, QStringLiteral("TCommunicationTcpServeur.ClientNumeroDeconnecte() <---"));
}

// ---- Sub-connections ----

bool TCommunicationTcpServeur::TraiterDemandeIdentConnexion(const TypeSockAddrIn &,
                                                            const TypeInfosEchange &aInfosEchange,
                                                            quint32, const quint8 *aParametre,
                                                            quint32 aTaille)
{
    // Two sizes are known: 4 bytes for the intermediary's own number alone, or 20 when the 16
    // bytes of the end client's address follow. Another size is ignored, and the link goes on.
    if ((aTaille != 4 && aTaille != 20) || !FClientsConnectes)
        return true;
    Tracer(2, QStringLiteral("TCommunicationTcpServeur.TraiterDemandeIdentConnexion () --->"));
    Indenter(2, 1);
    TLecteurOctets l(aParametre, aTaille);
    const qint32 identDistant = l.LireI32();
    // Stays all zero when the intermediary gave no address, and the trace then shows 0.0.0.0.
    TypeSockAddrIn adresse = TypeSockAddrIn::Depuis(0, 0);
    if (aTaille == 20)
        adresse = TypeSockAddrIn::Lire(l);
    // The sender becomes the parent and there is no socket, so frames for this record leave
    // through the link that ConnexionRacine finds.
    TypeClientIP client = NouveauClient(adresse, nullptr, aInfosEchange.IdentConnexion);
    if (const quint32 cle = FClientsConnectes->Ajouter(client); cle != 0) {
        const QVariantList o = Octets(adresse);
        Tracer(
            2,
            QStringLiteral("Client #%d connecté à travers un intermédiaire (adresse:%d.%d.%d.%d)"),
            {client.IdentConnexion, o[0], o[1], o[2], o[3]});
        quint32 cleParent;
        TypeClientIP parent;
        quint32 profil = 0;
        // The sub-connection takes over the server profile of its parent. The record is stored
        // again only when there is a profile to add.
        const bool parentConnu = ChercherClient(aInfosEchange.IdentConnexion, cleParent, parent);
        if (parentConnu) {
            profil = parent.IdentProfilServeur;
            if (profil != 0) {
                client.IdentProfilServeur = profil;
                FClientsConnectes->Modifier(cle, client);
            }
        }
        const qint32 ident = client.IdentConnexion;
        // Passes both numbers on: the one the intermediary chose and the one given here.
        // EnvoyerIdentConnexion takes the same pair to send it back, which lets the intermediary
        // match the answer with its request.
        if (SurCommunicationPrete)
            SurCommunicationPrete(this, identDistant, ident);
        ++FProchainIdentConnexion;
        // With an unknown parent, the notification carries ident 0 instead of the new one.
        NotifierClientsConnectes(profil, GCCC_Creation, parentConnu ? quint32(ident) : 0);
    }
    Indenter(2, -1);
    Tracer(2, QStringLiteral("TCommunicationTcpServeur.TraiterDemandeIdentConnexion () <---"));
    return true;
}

// ---- Reading ----

bool TCommunicationTcpServeur::InfosConnexion(QTcpSocket *aSocket, int aSens,
                                              qint32 &aIdentConnexion,
                                              TypeFormatFluxDonnees &aFormat,
                                              std::shared_ptr<TBufferDynamique> &aBuffer,
                                              QString &aHost)
{
    // False means that the socket has no record. Sub-connections are not found this way, since
    // they have no socket: what is read or written on a link uses the format and buffer of its
    // direct connection.
    if (!FClientsConnectes)
        return false;
    const quint32 cle = FClientsConnectes->ChercherParSocket(aSocket);
    if (cle == 0)
        return false;
    // Read in place: this runs for every read and every write of every connection.
    const TypeClientIP *client = FClientsConnectes->Article(cle);
    aIdentConnexion = client->IdentConnexion;
    // The mask keeps the index within the two directions, 0 or 1.
    aFormat = client->InfosFluxDonnees.Format[aSens & 1];
    aBuffer = client->BuffersCommunication[aSens & 1];
    aHost = client->Host;
    // The activity time is no index key, so it is updated in place rather than through a
    // table change (which would re-sort every index).
    if (aSens == 1)
        const_cast<TypeClientIP *>(client)->DerniereActivite = platform::Maintenant();
    return true;
}

bool TCommunicationTcpServeur::AutoriserLecture(const TypeSockAddrIn &aAdresse,
                                                const QString &aIdentifiantMachine,
                                                qint32 aIdentConnexion)
{
    // Asks whether the address, together with the machine identifier, is banned. If so, the
    // connection is closed, and the end of the ban goes along as the parameter of the order.
    // Without a black list, reading is allowed.
    TDateTime fin = 0;
    if (FBlackListageConnexions && !FBlackListageConnexions->AutoriserEvenementAdresse(
                                       aAdresse.Adresse, aIdentifiantMachine, fin)) {
        DeconnecterClientParIdent(aIdentConnexion, MDA_AdresseIpBlacklistee, fin);
        return false;
    }
    return true;
}

void TCommunicationTcpServeur::GestionExceptionErreurCommunication(QTcpSocket *aSocket,
                                                                   const Exception &aException)
{
    // The usual treatment of the base class comes first; the journal entry is added to it, not put
    // in its place.
    TCommunicationTcp::GestionExceptionErreurCommunication(aSocket, aException);
    EcrireJournal(
        QStringLiteral("Base"), platform::Texte(ressources::TR_Anomalie),
        QStringLiteral("GestionExceptionErreurCommunication"),
        FormaterTexte(QStringLiteral("Exception %s : %s"),
                      {QString::fromLatin1(typeid(aException).name()), aException.Message()}));
}

bool TCommunicationTcpServeur::TraitementOrdreReseauAutorise(qint32 aIdentConnexion,
                                                             const QString &aNomOrdre,
                                                             qint32 aAutorisationsSpeciales,
                                                             qint32 aIdentifiantInterlocuteur)
{
    // An order for a connection that has left the table is refused outright. For a known one the
    // handler decides, and without a handler the order is accepted.
    if (!FClientsConnectes || FClientsConnectes->ChercherParIdent(aIdentConnexion) == 0)
        return false;
    return !SurTraitementOrdreReseauAutorise ||
           SurTraitementOrdreReseauAutorise(aIdentConnexion, aNomOrdre, aAutorisationsSpeciales,
                                            aIdentifiantInterlocuteur);
}

// Splits an incoming network order into header and data, then either passes it on or answers for
// it. Both ways return true: a refused order does not end the link.
bool TCommunicationTcpServeur::TraiterEnvoyerOrdreReseau(const TypeSockAddrIn &aAdresse,
                                                         const TypeInfosEchange &aInfosEchange,
                                                         quint32, const quint8 *aParametre,
                                                         quint32 aTaille)
{
    const auto entete = TypeEnteteEnvoyerOrdreReseau::Lire(aParametre, aTaille);
    const QString nom = entete.NomOrdre.Texte();
    if (TraitementOrdreReseauAutorise(aInfosEchange.IdentConnexion, nom,
                                      entete.AutorisationsSpeciales,
                                      entete.IdentifiantInterlocuteur)) {
        RecevoirOrdreReseau(aAdresse, aInfosEchange, entete, nom, aParametre);
        return true;
    }
    // Gives the sender of a refused order an answer it can process. The data starts right after
    // the header, hence the offset. Without a builder, or when it returns nothing, the refusal
    // stays silent.
    if (ConstruireReponseRefusee) {
        const std::optional<QByteArray> reponse =
            ConstruireReponseRefusee(nom, aParametre + TypeEnteteEnvoyerOrdreReseau::TailleOctets,
                                     entete.Taille, platform::Texte(ressources::TR_ReponseForcee));
        if (reponse)
            RepondreOrdreReseau(TypeInfosEchange{aInfosEchange.IdentConnexion, GE_Unique}, nom,
                                reponse->constData(), quint32(reponse->size()));
    }
    return true;
}

// ---- Recipients and writing ----

void TCommunicationTcpServeur::EnvoyerDonnees(const TypeInfosEchange &aInfosEchange,
                                              const QByteArray &aTrame)
{
    // Writes a frame to one connection or to a group. A frame for a sub-connection is encrypted
    // with the format of the link that carries it, because that is where it is decoded first.
    if (!FClientsConnectes)
        return;
    const auto genre = aInfosEchange.Genre;
    if (genre == GE_Unique) {
        // Every forwarded order comes this way: the root record already holds what the write
        // needs (it is the one record of its socket), so there is no second lookup.
        const TypeClientIP *racine = ConnexionRacine(aInfosEchange.IdentConnexion);
        if (!racine || !racine->SocketClient)
            return;
        // Socket and buffer are copied out of the record before the write, which can end in a
        // closure that removes the record.
        QTcpSocket *socket = racine->SocketClient;
        const std::shared_ptr<TBufferDynamique> buffer = racine->BuffersCommunication[0];
        const QByteArray trame = ChiffrerTrame(aTrame, racine->InfosFluxDonnees.Format[0]);
        EcrireDonnees(socket, trame, buffer);
        return;
    }
    // Recipients are gathered first and written to afterwards: a failed write can remove a
    // connection, and the table must not change while it is being walked. A kind not listed below
    // leaves the list empty, and nothing is sent.
    std::vector<QTcpSocket *> destinataires;
    if (genre == GE_TousConnectes || genre == GE_TousConnectesSauf || genre == GE_TousLogues ||
        genre == GE_TousLoguesSauf || genre == GE_TousLoguesAvecBasePublieeDemandee) {
        const bool logues = genre != GE_TousConnectes && genre != GE_TousConnectesSauf;
        for (quint32 n : FClientsConnectes->Numeros()) {
            // For all five group kinds the record bearing the given ident is left out.
            // Sub-connections are passed over too, so an intermediary gets one copy on its link,
            // whatever the number of clients behind it.
            const TypeClientIP *c = FClientsConnectes->Article(n);
            if (!c || !c->EstDirecte() || !c->SocketClient ||
                c->IdentConnexion == aInfosEchange.IdentConnexion)
                continue;
            if (logues && !StatutAccorde(c->Statut))
                continue;
            if (genre == GE_TousLoguesAvecBasePublieeDemandee &&
                c->GenreBaseDemandee != GENRE_BASE_PUBLIEE)
                continue;
            destinataires.push_back(c->SocketClient);
        }
    }
    // Each recipient has its own format, so the clear frame is encrypted anew for each one rather
    // than once for all.
    for (QTcpSocket *s : destinataires) {
        qint32 ident;
        TypeFormatFluxDonnees format;
        std::shared_ptr<TBufferDynamique> buffer;
        QString host;
        if (!InfosConnexion(s, 0, ident, format, buffer, host))
            continue; // removed by an earlier write
        EcrireDonnees(s, ChiffrerTrame(aTrame, format), buffer);
    }
}

void TCommunicationTcpServeur::LireInfosFluxDonnees(qint32 aIdentConnexion,
                                                    TypeInfosFluxDonnees &aInfos)
{
    // An unknown ident leaves aInfos as the caller set it. The lookup does not climb to the
    // parent: a sub-connection answers with its own values.
    quint32 cle;
    TypeClientIP client;
    if (ChercherClient(aIdentConnexion, cle, client))
        aInfos = client.InfosFluxDonnees;
}

void TCommunicationTcpServeur::EcrireInfosFluxDonnees(qint32 aIdentConnexion,
                                                      const TypeInfosFluxDonnees &aInfos)
{
    quint32 cle;
    TypeClientIP client;
    if (!ChercherClient(aIdentConnexion, cle, client))
        return;
    // Stored directly, not through ModifierClient, so a change of stream settings raises no table
    // notification.
    client.InfosFluxDonnees = aInfos;
    FClientsConnectes->Modifier(cle, client);
}

// ---- Dead clients ----

void TCommunicationTcpServeur::BalayerClientsMorts()
{
    // Closes the links on which nothing has been read for DelaiInactivite. It works in two passes,
    // because closing one changes the table being walked.
    if (!DeconnecterClientsMorts || !FClientsConnectes)
        return;
    const TDateTime maintenant = platform::Maintenant();
    std::vector<quint32> morts;
    // Records without a socket are skipped: silence is judged on the link, not on the
    // sub-connections it carries.
    for (quint32 n : FClientsConnectes->Numeros())
        if (const TypeClientIP *c = FClientsConnectes->Article(n);
            c && c->SocketClient && maintenant - c->DerniereActivite >= DelaiInactivite)
            morts.push_back(n);
    for (quint32 n : morts) {
        // Read again, since closing an earlier one may have removed this record, or a handler may
        // have dropped the table.
        TypeClientIP client;
        if (!FClientsConnectes || !FClientsConnectes->Lire(n, client))
            continue;
        if (TTraceSimple *t = TTraceSimple::Trouver(QStringLiteral("DebugDeconnexionClientsMorts")))
            t->FormatterEtTracer(platform::Texte(ressources::TR_ClientNonActif),
                                 {client.IdentConnexion}, 1);
        // Counted from now on: the closure itself takes a few notifications.
        client.DerniereActivite = maintenant;
        FClientsConnectes->Modifier(n, client);
        // With MDA_Aucun no disconnection order is written; the socket is simply closed.
        DeconnecterClient(n, MDA_Aucun, 0);
    }
}

// ---- Connections that have not logged in ----

TypeBudgetReception TCommunicationTcpServeur::BudgetReception(qint32 aIdentSource) const
{
    // Read in place: this runs for every frame.
    const quint32 cle = FClientsConnectes ? FClientsConnectes->ChercherParIdent(aIdentSource) : 0;
    // A connection whose status is granted gets the default budget. One that is unknown or not
    // logged in yet is limited to TAILLE_MAX_AVANT_LOGIN.
    const TypeClientIP *client = cle != 0 ? FClientsConnectes->Article(cle) : nullptr;
    if (client && StatutAccorde(client->Statut))
        return {};
    return {TAILLE_MAX_AVANT_LOGIN, true};
}

void TCommunicationTcpServeur::ApresAnomaliesEchange(qint32 aIdentSource,
                                                     const TypeSockAddrIn &aAdresse,
                                                     const QString &aIdentifiantMachine)
{
    // Called for its effect, not its answer: if the anomalies just counted led to a ban,
    // AutoriserLecture closes the connection now instead of at its next read. Ident 0 names no
    // connection to close.
    if (aIdentSource != 0)
        AutoriserLecture(aAdresse, aIdentifiantMachine, aIdentSource);
}

// Tells whether one more connection may wait for its login. Two caps apply, one for the whole
// server and one per address, and a value of 0 or less turns a cap off. With 20 per address, a
// newcomer is taken while 19 wait and refused when 20 do. The local machine escapes the second cap
// but not the first.
bool TCommunicationTcpServeur::PlacePourAttenteLogin(const TypeSockAddrIn &aAdresse) const
{
    if (!FClientsConnectes)
        return true;
    const TAttentesLogin &attentes = FClientsConnectes->AttentesLogin();
    if (MaxAttentesLogin > 0 && attentes.Nombre() >= MaxAttentesLogin)
        return false;
    return MaxAttentesLoginParAdresse <= 0 || EstMachineLocale(aAdresse.Adresse) ||
           attentes.NombreDepuis(aAdresse.Adresse) < MaxAttentesLoginParAdresse;
}

void TCommunicationTcpServeur::RefuserConnexion(QTcpSocket *aSocket, const TypeSockAddrIn &aAdresse)
{
    const QVariantList o = Octets(aAdresse);
    Tracer(2,
           QStringLiteral("Connexion tcp refusée : trop de connexions non loguées "
                          "(adresse:%d.%d.%d.%d)"),
           {o[0], o[1], o[2], o[3]});
    // Cut off without an order or a cause: the socket has no record, so there is nothing to send
    // through.
    aSocket->abort();
    aSocket->deleteLater();
    // Refusals are counted and journaled together. If the last entry dates from second 0 and
    // refusals come at seconds 10, 25 and 40, none of them is written at once;
    // BalayerAttentesLogin writes one entry for the three at about second 60.
    ++FRefus.Nombre;
    FRefus.DerniereAdresse = aAdresse.AdresseTexte();
    const TDateTime maintenant = platform::Maintenant();
    if (maintenant - FRefus.DernierJournal >= INTERVALLE_JOURNAL_REFUS)
        JournaliserRefus(maintenant);
}

void TCommunicationTcpServeur::JournaliserRefus(TDateTime aMaintenant)
{
    // Writes the number of refusals since the last entry, both caps and the latest address, then
    // starts a new count and a new interval. Callers make sure the count is above zero.
    EcrireJournal(categories_journal::Securite, platform::Texte(ressources::TR_Informations),
                  platform::Texte(ressources::TR_TitreConnexionsRefusees),
                  FormaterTexte(platform::Texte(ressources::TR_ConnexionsRefusees),
                                {FRefus.Nombre, MaxAttentesLoginParAdresse, MaxAttentesLogin,
                                 FRefus.DerniereAdresse}));
    FRefus.Nombre = 0;
    FRefus.DernierJournal = aMaintenant;
}

void TCommunicationTcpServeur::BalayerAttentesLogin()
{
    const TDateTime maintenant = platform::Maintenant();
    // Placed before the test on the login delay, so that pending refusals are journaled even when
    // that delay is turned off.
    if (FRefus.Nombre > 0 && maintenant - FRefus.DernierJournal >= INTERVALLE_JOURNAL_REFUS)
        JournaliserRefus(maintenant);
    if (DelaiLogin <= 0 || !FClientsConnectes)
        return;
    // Times are days in a double: a wait of exactly the delay must not read as a hair short.
    const std::vector<quint32> tardives = FClientsConnectes->AttentesLogin().AttentesDepuis(
        maintenant - DelaiLogin + platform::UneMilliseconde / 2);
    int fermees = 0;
    TypeClientIP derniere;
    for (quint32 n : tardives) {
        // Closing one may remove others (a closure reported at once): each is looked up anew.
        if (!FClientsConnectes || !FClientsConnectes->Lire(n, derniere))
            continue;
        // Given up before the close, which may take a while: otherwise the next tick would pick
        // the same connection again.
        FClientsConnectes->AttentesLogin().Abandonner(n);
        ++fermees;
        // Unlike for a dead client, a cause is passed here, so an order is sent before the socket
        // closes.
        DeconnecterClient(n, MDA_Silencieux, 0);
    }
    // One entry for the whole pass, however many were closed; it gives their number and names the
    // last one read. The delay is held in days and rounded to whole seconds, since 30 s could
    // otherwise come out as 29.
    if (fermees > 0)
        EcrireJournal(categories_journal::Securite, platform::Texte(ressources::TR_Informations),
                      platform::Texte(ressources::TR_TitreLoginNonEffectue),
                      FormaterTexte(platform::Texte(ressources::TR_LoginNonEffectue),
                                    {fermees, qRound(DelaiLogin / platform::UneSeconde),
                                     derniere.IdentConnexion, derniere.Adresse.AdresseTexte()}));
}

// ---- Clients to contact ----

void TCommunicationTcpServeur::AjouterClientAContacter(const TypeClientAContacter &aClient)
{
    // Registers a client to be called. Whatever state the given copy holds is reset, and a socket
    // is made that serves for all the attempts. Nothing is dialled here: the next round of the
    // contact timer does it.
    TypeClientAContacter c = aClient;
    auto *s = new QTcpSocket(this);
    c.Socket = s;
    c.CnxEnCours = false;
    c.IdentConnexion = 0;
    RouterSocket(s, false);
    connect(s, &QTcpSocket::connected, this, [this, s] { ClientContacte(s); });
    connect(s, &QTcpSocket::disconnected, this, [this, s] { DeconnexionSocket(s); });
    // Once connected, the socket's errors are those of any connection. Before, a failed
    // attempt only means the client is not there yet: the next round tries again, and no
    // network error box is shown for it every ten seconds.
    connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError e) {
        // A record for this socket means that the connection had been established; without one,
        // the error belongs to a failed attempt.
        if (FClientsConnectes && FClientsConnectes->ChercherParSocket(s) != 0) {
            TraiterErreurSocket(s, e);
            return;
        }
        DefinirCodeErreur(0);
        // Clears the mark of an attempt under way, without which ContacterClients would skip this
        // client from then on.
        ReinitialiserClientAContacter(s);
        if (SurChangementClientsAContacter)
            SurChangementClientsAContacter();
    });
    FClientsAContacter->Ajouter(c);
    if (SurChangementClientsAContacter)
        SurChangementClientsAContacter();
}

void TCommunicationTcpServeur::ContacterClients()
{
    // Runs every ten seconds and dials the clients that are neither being called nor connected.
    // The outcome arrives later, through the signals hooked in AjouterClientAContacter.
    bool lance = false;
    for (quint32 n : FClientsAContacter->Numeros()) {
        TypeClientAContacter c;
        if (!FClientsAContacter->Lire(n, c) || c.CnxEnCours || c.IdentConnexion != 0)
            continue;
        quint16 port = 0;
        // An entry whose port does not convert is skipped and stays in the list, to be tested
        // again in the next round.
        if (!platform::ConvertirPortTcp(c.Port, port))
            continue;
        QHostAddress adresse;
        // The socket is reused from one attempt to the next, and connectToHost needs it to be
        // unconnected.
        c.Socket->abort();
        // Spaces are removed for a host name as for an address ("srv .ecole.fr").
        QString nom = c.Adresse;
        nom.remove(QLatin1Char(' '));
        // An address in figures is dialled as it is; anything else is left to Qt, which resolves
        // the name first.
        if (platform::ConvertirAdresseIPv4(nom, adresse))
            c.Socket->connectToHost(adresse, port);
        else
            c.Socket->connectToHost(nom, port);
        c.CnxEnCours = true;
        FClientsAContacter->Modifier(n, c);
        lance = true;
    }
    // Raised once per round, and not at all if no call was started.
    if (lance && SurChangementClientsAContacter)
        SurChangementClientsAContacter();
}

// Counterpart of ConnexionSocket for a call that succeeded: the same record, black list check and
// events, plus the upkeep of the entry in the list of clients to contact. The cap on waiting
// logins is not applied, as this end asked for the connection.
void TCommunicationTcpServeur::ClientContacte(QTcpSocket *aSocket)
{
    Tracer(2, QStringLiteral("TCommunicationTcpServeur.ClientContacte () --->"));
    const quint32 n = FClientsAContacter->ChercherParSocket(aSocket);
    TypeClientAContacter entree;
    const TypeSockAddrIn adresse = AdresseDistante(*aSocket);
    // As for an accepted connection: an address that may not have a record gets none, and
    // nothing it sends is read.
    if (n != 0 && FClientsAContacter->Lire(n, entree) && FClientsConnectes &&
        AutoriserCreationInfosDistant(adresse)) {
        const QString ip = adresse.AdresseTexte();
        TypeClientIP client = NouveauClient(adresse, aSocket, 0);
        const quint32 cle = FClientsConnectes->Ajouter(client);
        if (cle == 0) {
            if (BlackListage())
                BlackListage()->EnregistrerResultatEvenement(EVT_CONNEXION, ip, QString(), true,
                                                             QStringLiteral("Connexion (?)"));
        } else {
            const QVariantList o = Octets(adresse);
            Tracer(2, QStringLiteral("Client contacté (adresse:%d.%d.%d.%d)"),
                   {o[0], o[1], o[2], o[3]});
            // Links the entry to the connection. As long as this is not 0, ContacterClients leaves
            // the client alone.
            entree.IdentConnexion = quint32(client.IdentConnexion);
            ++FProchainIdentConnexion;
            TDateTime fin = 0;
            if (FBlackListageConnexions &&
                !FBlackListageConnexions->AutoriserEvenement(ip, QString(), fin)) {
                DeconnecterClient(cle, MDA_AdresseIpInterdite, 0);
            } else {
                if (BlackListage())
                    BlackListage()->EnregistrerResultatEvenement(EVT_CONNEXION, ip, QString(), true,
                                                                 EVT_CONNEXION);
                client.PointsBlackListageConnexionARecuperer = true;
                FClientsConnectes->Modifier(cle, client);
                if (SurConnexion)
                    SurConnexion(this, client.IdentConnexion, 0);
                if (SurCommunicationPrete)
                    SurCommunicationPrete(this, 0, client.IdentConnexion);
            }
        }
        // The attempt is over whether or not a record could be made. If none was, the ident stays
        // 0 and the client is called again in a later round.
        entree.CnxEnCours = false;
        FClientsAContacter->Modifier(n, entree);
        if (SurChangementClientsAContacter)
            SurChangementClientsAContacter();
    }
    Tracer(2, QStringLiteral("TCommunicationTcpServeur.ClientContacte () <---"));
}

void TCommunicationTcpServeur::ReinitialiserClientAContacter(const QTcpSocket *aSocket)
{
    // Returns an entry to the state ContacterClients looks for: no attempt under way and no
    // connection. Callers need not know where a socket comes from, because an accepted one is not
    // in this list and nothing happens.
    const quint32 n = FClientsAContacter->ChercherParSocket(aSocket);
    TypeClientAContacter c;
    if (n == 0 || !FClientsAContacter->Lire(n, c))
        return;
    c.CnxEnCours = false;
    c.IdentConnexion = 0;
    FClientsAContacter->Modifier(n, c);
}

// ---- Host records ----

bool TCommunicationTcpServeur::TraiterEnvoyerHost(const TypeSockAddrIn &aAdresse,
                                                  const TypeInfosEchange &aInfosEchange, quint32,
                                                  const quint8 *aParametre, quint32 aTaille)
{
    // Takes in what a client says of its machine, checks that such a client may connect, stores it
    // and answers with the server's own description. An unknown connection or a payload that does
    // not convert is ignored.
    quint32 cle;
    TypeClientIP client;
    if (!ChercherClient(aInfosEchange.IdentConnexion, cle, client))
        return true;
    TypeEnvoiHostClient host;
    if (!ConvertirHostClient(aParametre, aTaille, host))
        return true;
    bool accepte = true;
    const bool directe = client.EstDirecte();
    // The check is for direct connections. The address in a sub-connection's record is the one its
    // intermediary declared, or zero, not one seen on a socket.
    if (directe) {
        const QString ip = client.Adresse.AdresseTexte();
        if (BlackListage())
            BlackListage()->EnregistrerResultatEvenement(
                QString::fromUtf8(evenements_blacklistage::IdentificationMachine), ip,
                host.Host.Texte(), true, QStringLiteral("Identification machine"));
        // With a black list, address and kind are judged together; without one, the kind alone
        // decides.
        accepte = FBlackListageConnexions
                      ? FBlackListageConnexions->EstUneIPAutorisee(ip, host.Genre)
                      : EstUnGenreConnectable(host.Genre);
    }
    if (!accepte) {
        DeconnecterClientParIdent(client.IdentConnexion, MDA_AdresseIpInterditeACeTypeDeClient, 0);
        // False, unlike the other ways out, because the connection has just been told to close.
        return false;
    }
    client.GenreClient = host.Genre;
    client.Host = host.Host.Texte();
    client.Version = host.Version;
    ModifierClient(cle, client, false);
    if (SurReceptionHostClient)
        SurReceptionHostClient(this, client.IdentConnexion, host);
    if (directe) {
        const TypeInfosEchange destination{client.IdentConnexion, GE_Unique};
        // The answer follows the layout of the request: a full-size record gets the current form,
        // and another accepted size gets the older, shorter one.
        if (aTaille == TypeEnvoiHostClient::TailleOctets) {
            EnvoyerHostServeur(destination);
        } else {
            TypeEnvoiHostServeur serveur;
            if (RemplirHostServeur)
                RemplirHostServeur(this, client.IdentConnexion, serveur);
            // Set after the handler, so the machine name sent is the real one whatever the handler
            // filled in.
            serveur.Host.DefinirTexte(QHostInfo::localHostName());
            const QByteArray octets = serveur.OctetsHerites109();
            EnvoyerOrdre(destination, CM_ENVOYER_HOST, octets.constData(), quint32(octets.size()));
        }
    }
    (void)aAdresse;
    return true;
}

bool TCommunicationTcpServeur::TraiterDemanderHost(const TypeSockAddrIn &,
                                                   const TypeInfosEchange &aInfosEchange, quint32,
                                                   const quint8 *, quint32)
{
    EnvoyerHostServeur(TypeInfosEchange{aInfosEchange.IdentConnexion, GE_Unique});
    return true;
}

bool TCommunicationTcpServeur::IdentEmetteurAdmis(qint32 aIdentSource, qint32 aIdentTrame) const
{
    // A frame names the connection it speaks for; a peer may speak for itself or for the
    // sub-connections it carries as an intermediary, never for another peer's connection.
    if (aIdentSource == 0 || aIdentTrame == 0 || aIdentTrame == aIdentSource)
        return true;
    quint32 cle;
    TypeClientIP client;
    if (!ChercherClient(aIdentTrame, cle, client))
        return true; // unknown idents are the handlers' business
    return client.IdentConnexionParent == aIdentSource;
}

bool TCommunicationTcpServeur::TraiterDeconnexion(const TypeSockAddrIn &aAdresse,
                                                  const TypeInfosEchange &aInfosEchange, quint32,
                                                  const quint8 *aParametre, quint32 aTaille)
{
    // Handles a peer's announcement that it is leaving. The result tells the reader whether to go
    // on with the link: false when the link itself ends, true when just a sub-connection does.
    const qint32 ident = aInfosEchange.IdentConnexion;
    quint32 cle;
    TypeClientIP client;
    // Decided before the event, whose handler may remove the record. Ident 0 is the peer
    // speaking for itself; an intermediary's sub-connection (or one already gone) is not the
    // link the frame came on, and the frames read behind it belong to other connections.
    const bool finDeLiaison =
        ident == 0 || (ChercherClient(ident, cle, client) && client.EstDirecte());
    // Ident 0 names no record, so the sender is looked for by address, and the event is raised
    // only if that finds one. The handler then still receives ident 0, not the ident found.
    if (ident != 0 || ChercherClientParAdresse(aAdresse, cle, client))
        SignalerDeconnexionApplicative(aInfosEchange, aParametre, aTaille);
    return !finDeLiaison;
}

// ---- Exclusive mode, lock, long treatment ----

bool TCommunicationTcpServeur::ModifierDrapeau(TypeDrapeauTcp aDrapeau, bool aValeur)
{
    // Works on a reference to the server's own flag and returns true only for a real change. While
    // exclusive mode is locked, its flag cannot be moved either way.
    bool &drapeau = DrapeauPropre(aDrapeau);
    if (drapeau == aValeur || (aDrapeau == DT_ModeExclusif && FModeExclusifVerrouille))
        return false;
    drapeau = aValeur;
    return true;
}

bool TCommunicationTcpServeur::ModifierDrapeauClient(TypeDrapeauTcp aDrapeau, bool aValeur,
                                                     qint32 aIdentConnexion)
{
    // The lock can concern many clients at once, so it has its own method; the two other flags
    // belong to a single record.
    if (aDrapeau == DT_VerrouModeExclusif)
        return ModifierVerrouClients(aValeur, aIdentConnexion);
    quint32 cle;
    TypeClientIP client;
    if ((aDrapeau == DT_ModeExclusif && FModeExclusifVerrouille) ||
        !ChercherClient(aIdentConnexion, cle, client))
        return false;
    bool &drapeau =
        aDrapeau == DT_ModeExclusif ? client.ModeExclusif : client.TraitementLongEnCours;
    if (drapeau == aValeur)
        return false;
    drapeau = aValeur;
    // Goes through Modifier, not an in-place write: the table keeps its count of long treatments
    // from such changes, and RecalculerTraitementLong relies on it.
    FClientsConnectes->Modifier(cle, client);
    return true;
}

// Sets or lifts the lock for one client, or for all that qualify when the ident is 0. The result
// tells whether at least one record changed, which is a separate matter from whether a lock
// remains.
bool TCommunicationTcpServeur::ModifierVerrouClients(bool aValeur, qint32 aIdentConnexion)
{
    if (!FClientsConnectes)
        return false;
    bool change = false;
    bool unVerrouille = false;
    for (quint32 n : FClientsConnectes->Numeros()) {
        TypeClientIP c;
        if (!FClientsConnectes->Lire(n, c))
            continue;
        // To qualify, a client must be logged in, be of one of three kinds and have asked for the
        // published base. Others keep their lock state as it is.
        const bool eligible = StatutAccorde(c.Statut) &&
                              (aIdentConnexion == 0 || c.IdentConnexion == aIdentConnexion) &&
                              (c.GenreClient == GP_Client || c.GenreClient == GP_ServeurHttp ||
                               c.GenreClient == GP_ServiceWeb) &&
                              c.GenreBaseDemandee == GENRE_BASE_PUBLIEE;
        if (eligible && c.ModeExclusifVerrouille != aValeur) {
            c.ModeExclusifVerrouille = aValeur;
            FClientsConnectes->Modifier(n, c);
            change = true;
        }
        // Looks at each record read, changed or not. With clients 8 and 9 locked, unlocking 8
        // still finds 9 locked and the server's flag stays up; unlocking 9 as well brings it down.
        unVerrouille = unVerrouille || c.ModeExclusifVerrouille;
    }
    ChangerDrapeau(DT_VerrouModeExclusif, unVerrouille, GP_Serveur, 0);
    return change;
}

void TCommunicationTcpServeur::NotifierDrapeau(TypeDrapeauTcp aDrapeau, bool aValeur,
                                               TypeGenreProcess aGenreProc, qint32 aIdentConnexion)
{
    // Changes to exclusive mode and to its lock are journaled before the base class passes them
    // on; long treatments are not journaled here.
    if (aDrapeau == DT_ModeExclusif)
        EcrireJournal(
            categories_journal::Securite, platform::Texte(ressources::TR_Informations),
            QStringLiteral("Changement mode exclusif"),
            FormaterTexte(QStringLiteral("GenreProcess = %s, IdentConnexion = %d, Valeur = %s, "
                                         "Validation = %s, Action = %s, IdentDemandeur = %d"),
                          {TexteGenreProcess(aGenreProc), aIdentConnexion, TexteBooleen(aValeur),
                           TexteBooleen(ValidationModeExclusif),
                           TexteActionExclusive(ActionModeExclusif), IdentDemandeurModeExclusif}));
    else if (aDrapeau == DT_VerrouModeExclusif)
        EcrireJournal(
            categories_journal::Securite, platform::Texte(ressources::TR_Informations),
            QStringLiteral("Changement de verrou mode exclusif"),
            FormaterTexte(QStringLiteral("GenreProcess = %s, IdentConnexion = %d, Valeur = %s"),
                          {TexteGenreProcess(aGenreProc), aIdentConnexion, TexteBooleen(aValeur)}));
    TCommunicationTcp::NotifierDrapeau(aDrapeau, aValeur, aGenreProc, aIdentConnexion);
    // A client's long treatment can change the state of the whole server. The recalculation acts
    // for GP_Serveur, so the notification it may cause does not come back into this branch.
    if (aDrapeau == DT_TraitementLong && aGenreProc == GP_Client)
        RecalculerTraitementLong();
}

void TCommunicationTcpServeur::EnvoyerDrapeau(TypeDrapeauTcp aDrapeau,
                                              const TypeInfosEchange &aDestination, bool aValeur,
                                              TypeGenreProcess aGenreProc)
{
    // Builds and sends the order that announces a flag. Nothing leaves while the transport is
    // inactive.
    if (!Actif())
        return;
    QByteArray o;
    TEcrivainOctets e(o);
    switch (aDrapeau) {
    // The field order is part of the protocol: kind, value, validation and action as one byte
    // each, then the 4-byte ident of the requester, 8 bytes in all.
    case DT_ModeExclusif:
        e.Ecrire8(aGenreProc);
        e.Ecrire8(aValeur);
        e.Ecrire8(ValidationModeExclusif);
        e.Ecrire8(ActionModeExclusif);
        e.EcrireI32(IdentDemandeurModeExclusif);
        EnvoyerOrdre(aDestination, CM_MODE_EXCLUSIF_MODIFIE, o.constData(), quint32(o.size()));
        break;
    case DT_VerrouModeExclusif:
        e.Ecrire8(aGenreProc);
        e.Ecrire8(aValeur);
        EnvoyerOrdre(aDestination, CM_VERROU_MODE_EXCLUSIF_MODIFIE, o.constData(),
                     quint32(o.size()));
        break;
    case DT_TraitementLong:
        // Only the server-wide state goes out: Active, and an empty InfosDemandeur.
        if (aGenreProc != GP_Serveur)
            return;
        // The order has a fixed size of 403 bytes: the state in the first, zeros in the 402
        // others.
        o = QByteArray(403, '\0');
        o[0] = char(aValeur);
        EnvoyerOrdre(aDestination, CM_TRAITEMENT_LONG_MODIFIE, o.constData(), quint32(o.size()));
        break;
    }
}

bool TCommunicationTcpServeur::TraiterEnvoyerTraitementLong(const TypeSockAddrIn &,
                                                            const TypeInfosEchange &aInfosEchange,
                                                            quint32, const quint8 *aParametre,
                                                            quint32 aTaille)
{
    quint32 cle;
    TypeClientIP client;
    // The size must be exactly 403, as in the order sent the other way. Just the first byte is
    // used here.
    if (aTaille != 403 || !ChercherClient(aInfosEchange.IdentConnexion, cle, client))
        return true;
    const bool active = aParametre[0] != 0;
    const TypeInfosEchange destination{aInfosEchange.IdentConnexion, GE_Unique};
    // The request is compared with the state of the whole server. If connection 5 asks to start
    // while 8 has a treatment running, it gets 0 and its record does not change. A start that is
    // accepted gets 1. An accepted stop also gets 0, so that value alone does not mean a refusal.
    if (active == FTraitementLongEnCours) {
        RepondreTraitementLong(destination, 0);
    } else {
        ChangerDrapeau(DT_TraitementLong, active, GP_Client, aInfosEchange.IdentConnexion);
        RepondreTraitementLong(destination, quint8(active));
    }
    return true;
}

// ---- Senders ----

void TCommunicationTcpServeur::EnvoyerUnique(qint32 aIdentConnexion, quint32 aOrdreID,
                                             const void *aDonnees, quint32 aTaille)
{
    EnvoyerOrdre(TypeInfosEchange{aIdentConnexion, GE_Unique}, aOrdreID, aDonnees, aTaille);
}

void TCommunicationTcpServeur::RepondreTraitementLong(const TypeInfosEchange &aDestination,
                                                      quint8 aValeur)
{
    EnvoyerOrdre(aDestination, CM_REPONDRE_TRAITEMENT_LONG, &aValeur, 1);
}

void TCommunicationTcpServeur::EnvoyerIdentConnexion(qint32 aIdentConnexion, qint32 aIdentDistant,
                                                     qint32 aIdentAttribue)
{
    // Eight bytes, in an order the peer depends on: first its own number for the request, then the
    // ident given by this server. The destination is a separate argument, since the answer may
    // travel to another connection than the one it names.
    QByteArray o;
    TEcrivainOctets e(o);
    e.EcrireI32(aIdentDistant);
    e.EcrireI32(aIdentAttribue);
    EnvoyerUnique(aIdentConnexion, CM_ENVOYER_IDENT_CONNEXION, o.constData(), 8);
}

void TCommunicationTcpServeur::EnvoyerReponseLogin(qint32 aIdentConnexion, const void *aDonnees,
                                                   quint32 aTaille)
{
    EnvoyerUnique(aIdentConnexion, CM_REPONDRE_LOGIN, aDonnees, aTaille);
}

void TCommunicationTcpServeur::EnvoyerReponseIdentification(qint32 aIdentConnexion,
                                                            const void *aDonnees, quint32 aTaille)
{
    quint32 cle;
    TypeClientIP client;
    if (!ChercherClient(aIdentConnexion, cle, client))
        return;
    // Worked on as a copy, so the caller's data stays intact.
    QByteArray o(static_cast<const char *>(aDonnees), qsizetype(aTaille));
    // The login field goes back only to an intermediary's sub-connection.
    if (client.EstDirecte() && o.size() >= 8 + 68)
        std::fill(o.begin() + 8, o.begin() + 8 + 68, '\0');
    EnvoyerUnique(aIdentConnexion, CM_REPONDRE_IDENTIFICATION, o.constData(), quint32(o.size()));
}

void TCommunicationTcpServeur::EnvoyerReponseAuthentification(qint32 aIdentConnexion,
                                                              const void *aDonnees, quint32 aTaille)
{
    quint32 cle;
    TypeClientIP client;
    if (!ChercherClient(aIdentConnexion, cle, client))
        return;
    QByteArray o(static_cast<const char *>(aDonnees), qsizetype(aTaille));
    // A directly connected client never sees the clear session key: a fresh one replaces it.
    if (client.EstDirecte() && o.size() >= 44 + 122) {
        QByteArray champ;
        TEcrivainOctets e(champ);
        TypeChaineCourte60::DepuisTexte(GenererTexteCleSession()).Ecrire(e);
        std::copy(champ.begin(), champ.end(), o.begin() + 44);
    }
    EnvoyerUnique(aIdentConnexion, CM_REPONDRE_AUTHENTIFICATION, o.constData(), quint32(o.size()));
}

void TCommunicationTcpServeur::EnvoyerReponseDemModeExclusif(qint32 aIdentConnexion, quint8 aValeur)
{
    EnvoyerUnique(aIdentConnexion, CM_REPONDRE_DEM_MODE_EXCLUSIF, &aValeur, 1);
}

void TCommunicationTcpServeur::EnvoyerReponseLibModeExclusif(qint32 aIdentConnexion, quint8 aValeur)
{
    EnvoyerUnique(aIdentConnexion, CM_REPONDRE_LIB_MODE_EXCLUSIF, &aValeur, 1);
}

// ---- Journal ----

void TCommunicationTcpServeur::EcrireJournal(const QString &aCategorie, const QString &aType,
                                             const QString &aTitre, const QString &aMessage)
{
    // The journal is an optional extension: when none is registered, the entry is dropped without
    // an error and the transport goes on working.
    if (auto journaux = TSingletonDictionnaireExtensions::Obtenir<IJournauxEvenements>(
            guids::IJournauxEvenements))
        journaux->Ecrire(aCategorie, aType, aTitre, aMessage, 1);
}
