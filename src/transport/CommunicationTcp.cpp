/*
 * Moves frames between sockets and their per-connection buffers, times keep-alives and passes on
 * changes to three state flags. Incoming bytes go from the readyRead signal wired by RouterSocket
 * through LireSocket to TraiterDonneesRecues. Outgoing frames enter at EcrireDonnees, and what the
 * socket does not take waits in the emission buffer until bytesWritten leads to EcrireSocket. Both
 * writing paths finish in NoterEcriture, which feeds the keep-alive timer. Derived classes supply
 * InfosConnexion, the link from a socket to its buffers, and FSocketCree must be true for a socket
 * error to be acted on.
 */
#include "transport/CommunicationTcp.h"

#include "core/FormatTexte.h"
#include "platform/Exception.h"
#include "platform/I_BoiteMessage.h"
#include "transport/Const_Transport.h"
#include "transport/Const_TransportTcp.h"
#include "transport/TraceReseau.h"
#include "transport/Type_EnveloppeOrdreReseau.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTcpSocket>

namespace
{
// Widens the pointer to a 64-bit integer, because the %x of the trace formats needs a number and
// QVariant has no plain conversion from an arbitrary pointer.
QVariant Identite(const void *aObjet)
{
    return QVariant::fromValue(qulonglong(reinterpret_cast<quintptr>(aObjet)));
}
} // namespace

TCommunicationTcp::TCommunicationTcp(QObject *aParent) : TCommunicationIp(aParent)
{
    DefinirProtocole(TCP);
    FTimerKeepAlive.setInterval(FIntervalleKeepAlive);
    FTimerKeepAlive.setSingleShot(false);
    connect(&FTimerKeepAlive, &QTimer::timeout, this, [this] { ExpirationKeepAlive(); });
    EnregistrerOrdresReseauSerialises();
}

TCommunicationTcp::~TCommunicationTcp() = default;

// ---- Exclusive mode, lock, long treatment ----

void TCommunicationTcp::ChangerDrapeau(TypeDrapeauTcp aDrapeau, bool aValeur,
                                       TypeGenreProcess aGenreProc, qint32 aIdentConnexion)
{
    TypeInfosEchange destination;
    // Stays false for a process kind other than GP_Serveur and GP_Client, so such a call changes,
    // raises and sends nothing.
    bool accepte = false;
    if (aGenreProc == GP_Serveur) {
        accepte = ModifierDrapeau(aDrapeau, aValeur);
        if (aDrapeau == DT_TraitementLong)
            DestinationTousLogues(0, destination);
        else
            DestinationTousLoguesBasePubliee(0, destination);
    } else if (aGenreProc == GP_Client) {
        accepte = ModifierDrapeauClient(aDrapeau, aValeur, aIdentConnexion);
        // A lock changed for every connection is told to all of them.
        if (aDrapeau == DT_VerrouModeExclusif && aIdentConnexion == 0)
            destination = TypeInfosEchange{0, GE_TousConnectes};
        else
            DestinationUnique(aIdentConnexion, destination);
    }
    // A refused or unchanged flag stops here, so setting a state it already has neither raises an
    // event nor sends traffic.
    if (!accepte)
        return;
    // A long treatment names the connection asked for, the others their destination.
    NotifierDrapeau(aDrapeau, aValeur, aGenreProc,
                    aDrapeau == DT_TraitementLong ? aIdentConnexion : destination.IdentConnexion);
    // Sent after the event, so local handlers have already run when the peers are told.
    EnvoyerDrapeau(aDrapeau, destination, aValeur, aGenreProc);
}

void TCommunicationTcp::NotifierDrapeau(TypeDrapeauTcp aDrapeau, bool aValeur,
                                        TypeGenreProcess aGenreProc, qint32 aIdentConnexion)
{
    // The exclusive-mode context is read from the public fields at this moment, so a caller has to
    // set ValidationModeExclusif, ActionModeExclusif and IdentDemandeurModeExclusif before calling
    // ChangerDrapeau.
    switch (aDrapeau) {
    case DT_ModeExclusif:
        if (SurChangementModeExclusif)
            SurChangementModeExclusif(this, aValeur, aGenreProc, aIdentConnexion,
                                      ValidationModeExclusif, ActionModeExclusif,
                                      IdentDemandeurModeExclusif);
        break;
    case DT_VerrouModeExclusif:
        if (SurChangementVerrouModeExclusif)
            SurChangementVerrouModeExclusif(this, aValeur, aGenreProc, aIdentConnexion);
        break;
    case DT_TraitementLong:
        if (SurChangementTraitementLongEnCours)
            SurChangementTraitementLongEnCours(this, aValeur, aGenreProc, aIdentConnexion);
        break;
    }
}

// Returns a reference to the member itself, so a caller can test and assign a flag without its own
// switch. An assignment made this way raises no event and sends nothing; ChangerDrapeau does that.
bool &TCommunicationTcp::DrapeauPropre(TypeDrapeauTcp aDrapeau)
{
    switch (aDrapeau) {
    case DT_ModeExclusif:
        return FModeExclusif;
    case DT_VerrouModeExclusif:
        return FModeExclusifVerrouille;
    case DT_TraitementLong:
        // Leaves the switch for the final return, which gives the function a result on every path.
        break;
    }
    return FTraitementLongEnCours;
}

// ---- Base behaviour of the virtual operations ----

bool TCommunicationTcp::InfosConnexion(QTcpSocket *, int, qint32 &, TypeFormatFluxDonnees &,
                                       std::shared_ptr<TBufferDynamique> &, QString &)
{
    // With this answer LireSocket leaves before touching the socket, and EcrireSocket has no
    // buffer to drain.
    return false;
}

bool TCommunicationTcp::TraitementOrdreReseauAutorise(qint32, const QString &, qint32, qint32)
{
    return false;
}

bool TCommunicationTcp::AutoriserLecture(const TypeSockAddrIn &, const QString &, qint32)
{
    // Reading is refused by default: a derived class has to grant it before LireSocket takes bytes
    // from a socket.
    return false;
}

void TCommunicationTcp::GestionExceptionErreurCommunication(QTcpSocket *aSocket, const Exception &)
{
    DeconnecterSocket(aSocket, MDA_Aucun);
}

void TCommunicationTcp::DeconnecterSocket(QTcpSocket *, TypeModeDeconnexionApplicatif) {}

void TCommunicationTcp::TopKeepAlive() {}

void TCommunicationTcp::DemarrerKeepAlive()
{
    // The reference time is set along with the timer, otherwise the first expiry would be measured
    // against an older write.
    FDerniereEcriture = std::chrono::steady_clock::now();
    FTimerKeepAlive.start(FIntervalleKeepAlive);
}

void TCommunicationTcp::DefinirIntervalleKeepAlive(int aMillisecondes)
{
    // The value is kept beside the timer's own interval because ExpirationKeepAlive restarts the
    // timer with shorter delays, which overwrite that interval.
    FIntervalleKeepAlive = aMillisecondes;
    FTimerKeepAlive.setInterval(aMillisecondes);
}

void TCommunicationTcp::NoterEcriture()
{
    // Without keep-alive a write stops the timer, as it always did.
    if (!KeepSocketTcpAlive) {
        FTimerKeepAlive.stop();
        return;
    }
    FDerniereEcriture = std::chrono::steady_clock::now();
    // A running timer is left alone; the new write time is enough, since the next expiry works out
    // what remains.
    if (!FTimerKeepAlive.isActive())
        FTimerKeepAlive.start(FIntervalleKeepAlive);
}

void TCommunicationTcp::ExpirationKeepAlive()
{
    using namespace std::chrono;
    // Example with 60000 ms: the timer starts at 0 s and a write happens at 45 s. The expiry at 60
    // s finds 15000 ms elapsed and restarts for 45000 ms, so the keep-alive comes at 105 s, a full
    // interval after the write.
    const qint64 ecoule =
        duration_cast<milliseconds>(steady_clock::now() - FDerniereEcriture).count();
    if (ecoule >= 0 && ecoule < FIntervalleKeepAlive) {
        FTimerKeepAlive.start(int(FIntervalleKeepAlive - ecoule));
        return;
    }
    // Restores the full interval after a possible shortened one. It comes before TopKeepAlive so
    // that whatever that call does to the timer, such as stopping it, is not undone here.
    FTimerKeepAlive.start(FIntervalleKeepAlive);
    TopKeepAlive();
}

void TCommunicationTcp::CreerSocket()
{
    // Releases first because LibererSocket clears the flag set on the next line; the reverse order
    // would leave FSocketCree false.
    LibererSocket();
    FSocketCree = true;
}

void TCommunicationTcp::LibererSocket()
{
    FSocketCree = false;
}

void TCommunicationTcp::LireInfosFluxDonnees(qint32, TypeInfosFluxDonnees &) {}

void TCommunicationTcp::EcrireInfosFluxDonnees(qint32, const TypeInfosFluxDonnees &) {}

// ---- Activation ----

bool TCommunicationTcp::ActiverCommunicationTcp()
{
    if (TTraceSimple *t = TraceReseau(1)) {
        t->FormatterEtTracer(QStringLiteral("TCommunicationTcp(%x).ActiverCommunication (port "
                                            "local = \"%s\", adresse locale = \"%s\") --->"),
                             {Identite(this), PortLocal(), AdresseLocale()}, 1);
        t->Indenter();
    }
    const bool resultat = TCommunicationIp::ActiverCommunication();
    // The trace is asked for again, not kept from the start, as activation runs in between.
    // Desindenter precedes the closing line so that it aligns with the opening one.
    if (TTraceSimple *t = TraceReseau(1)) {
        t->Desindenter();
        t->FormatterEtTracer(QStringLiteral("TCommunicationTcp(%x).ActiverCommunication () <---"),
                             {Identite(this)}, 1);
    }
    return resultat;
}

void TCommunicationTcp::DesactiverCommunicationTcp(TypeModeDeconnexionApplicatif aCause)
{
    if (TTraceSimple *t = TraceReseau(1)) {
        t->FormatterEtTracer(
            QStringLiteral("TCommunicationTcp(%x).DesactiverCommunication (mode = %d) --->"),
            {Identite(this), int(aCause)}, 1);
        t->Indenter();
    }
    TCommunicationIp::DesactiverCommunication(aCause);
    FTimerKeepAlive.stop();
    // Both changes go through ChangerDrapeau, so handlers and peers hear of them if they are
    // accepted.
    ChangerDrapeau(DT_VerrouModeExclusif, false, GP_Serveur, 0);
    ChangerDrapeau(DT_ModeExclusif, false, GP_Serveur, 0);
    // Cleared directly, unlike the two flags above: no event is raised and no peer is told.
    FTraitementLongEnCours = false;
    if (TTraceSimple *t = TraceReseau(1)) {
        t->Desindenter();
        t->FormatterEtTracer(
            QStringLiteral("TCommunicationTcp(%x).DesactiverCommunication () <---"),
            {Identite(this)}, 1);
    }
}

// ---- Orders ----

void TCommunicationTcp::SignalerDeconnexionApplicative(const TypeInfosEchange &aInfosEchange,
                                                       const quint8 *aParametre, quint32 aTaille)
{
    // The size must match exactly before the bytes are decoded. A shorter or longer parameter is
    // ignored without an error.
    if (aTaille != TypeParametreDeconnexion::TailleOctets || !OnDeconnexionApplicatif)
        return;
    TLecteurOctets l(aParametre, aTaille);
    const TypeParametreDeconnexion p = TypeParametreDeconnexion::Lire(l);
    OnDeconnexionApplicatif(this, aInfosEchange.IdentConnexion,
                            TypeModeDeconnexionApplicatif(p.Cause), p.Param);
}

bool TCommunicationTcp::TraiterEnvoyerOrdreReseau(const TypeSockAddrIn &aAdresse,
                                                  const TypeInfosEchange &aInfosEchange,
                                                  quint32 aOrdreID, const quint8 *aParametre,
                                                  quint32 aTaille)
{
    // Adds nothing to the inherited handling; it gives the TCP ends a common level to call from
    // their own overrides.
    return TCommunicationIp::TraiterEnvoyerOrdreReseau(aAdresse, aInfosEchange, aOrdreID,
                                                       aParametre, aTaille);
}

void TCommunicationTcp::EnvoyerMessage(const TypeInfosEchange &aInfosEchange,
                                       const TypeMessageStr &aMessage)
{
    // Held in a local variable so that the pointer passed below stays valid for the whole call.
    const QByteArray octets = aMessage.Octets();
    EnvoyerOrdre(aInfosEchange, CM_ENVOYER_MESSAGE, octets.constData(), quint32(octets.size()));
}

void TCommunicationTcp::RepondreOrdreUtil(qint32 aIdentConnexion, quint8 aValeur, qint32 aParam)
{
    QByteArray octets;
    // The writer fills octets through a reference. The order of the two writes is the layout on
    // the wire, value first and parameter second, and the receiver has to read them in that order.
    TEcrivainOctets e(octets);
    e.Ecrire8(aValeur);
    e.EcrireI32(aParam);
    EnvoyerOrdre(TypeInfosEchange{aIdentConnexion, GE_Unique}, CM_REPONDRE_ORDRE_UTIL,
                 octets.constData(), quint32(octets.size()));
}

// ---- Reading and writing ----

TypeSockAddrIn TCommunicationTcp::AdresseDistante(const QTcpSocket &aSocket)
{
    bool ok = false;
    // An address that cannot be expressed as IPv4, such as a native IPv6 one, clears ok and is
    // reported as 0; the port is still filled in.
    const quint32 ip = aSocket.peerAddress().toIPv4Address(&ok);
    return TypeSockAddrIn::Depuis(ok ? ip : 0, aSocket.peerPort());
}

void TCommunicationTcp::RouterSocket(QTcpSocket *aSocket, bool aRouterErreurs)
{
    // Each frame is written whole: waiting to coalesce small frames only adds latency. The
    // option only takes on an open socket: one still to connect gets it each time it connects.
    aSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (aSocket->state() != QAbstractSocket::ConnectedState)
        connect(aSocket, &QTcpSocket::connected, this,
                [aSocket] { aSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    // Lambda connections are not deduplicated, so routing the same socket twice would run each
    // handler twice per signal. The captured pointer is the sender itself, and with this as
    // context the connections end with either object.
    connect(aSocket, &QTcpSocket::readyRead, this, [this, aSocket] { LireSocket(aSocket); });
    connect(aSocket, &QTcpSocket::bytesWritten, this, [this, aSocket] { EcrireSocket(aSocket); });
    if (aRouterErreurs)
        connect(
            aSocket, &QTcpSocket::errorOccurred, this,
            [this, aSocket](QAbstractSocket::SocketError e) { TraiterErreurSocket(aSocket, e); });
}

void TCommunicationTcp::LireSocket(QTcpSocket *aSocket)
{
    // Communication exceptions are caught here because this runs from a Qt signal, and Qt does not
    // support exceptions passing through its event loop.
    try {
        qint32 ident = 0;
        TypeFormatFluxDonnees format;
        std::shared_ptr<TBufferDynamique> buffer;
        QString host;
        if (!InfosConnexion(aSocket, 1, ident, format, buffer, host) || !buffer)
            return;
        const TypeSockAddrIn adresse = AdresseDistante(*aSocket);
        // A refusal comes before any byte is taken, so the data stays in the socket and
        // FReceptions does not move.
        if (!AutoriserLecture(adresse, host, ident))
            return;
        buffer->LireSocket(*aSocket);
        ++FReceptions;
        // The local shared_ptr keeps the buffer alive during processing, even if handling a frame
        // drops the connection's own reference to it.
        TraiterDonneesRecues(buffer, adresse, format, host, ident);
    } catch (const Exception &e) {
        GestionExceptionErreurCommunication(aSocket, e);
    }
}

void TCommunicationTcp::ViderBufferEmission(QTcpSocket &aSocket, TBufferDynamique &aBuffer)
{
    char morceau[16384];
    // Bytes are peeked first and consumed once written, so a short write loses nothing. With 40000
    // bytes pending, the passes offer 16384, 16384 and 7232; if the second takes only 10000, the
    // loop ends with 13616 still queued in order.
    while (!aBuffer.EstVide() && platform::SocketConnecte(aSocket)) {
        const qint64 n = std::min(aBuffer.Size(), qint64(sizeof morceau));
        aBuffer.Peek(morceau, n);
        const qint64 ecrit = platform::EcrireSansBloquer(aSocket, morceau, n);
        // Zero means the socket takes nothing now and a negative value means failure. Both leave
        // the remaining bytes in the buffer.
        if (ecrit <= 0)
            break;
        // The empty callback is deliberate: the walk serves to advance past the bytes just
        // written.
        aBuffer.Parcourir(ecrit, [](const quint8 *, qint64) {});
        // A partial write shows the socket is full, so trying again at once would gain nothing;
        // the next bytesWritten resumes the work.
        if (ecrit < n)
            break;
    }
}

void TCommunicationTcp::EcrireSocket(QTcpSocket *aSocket)
{
    qint32 ident = 0;
    TypeFormatFluxDonnees format;
    std::shared_ptr<TBufferDynamique> buffer;
    QString host;
    if (InfosConnexion(aSocket, 0, ident, format, buffer, host) && buffer)
        ViderBufferEmission(*aSocket, *buffer);
    // Bytes leaving the socket count as activity even when no buffer was found, which postpones
    // the keep-alive.
    NoterEcriture();
}

void TCommunicationTcp::EcrireDonnees(QTcpSocket *aSocket, const QByteArray &aDonnees)
{
    if (!aSocket)
        return;
    qint32 ident = 0;
    TypeFormatFluxDonnees format;
    std::shared_ptr<TBufferDynamique> buffer;
    QString host;
    // The result is not tested: if no buffer comes back, the frame is still offered to the socket
    // directly, but a part it does not take cannot be queued.
    InfosConnexion(aSocket, 0, ident, format, buffer, host);
    EcrireDonnees(aSocket, aDonnees, buffer);
}

void TCommunicationTcp::EcrireDonnees(QTcpSocket *aSocket, const QByteArray &aDonnees,
                                      const std::shared_ptr<TBufferDynamique> &aBuffer)
{
    if (!aSocket)
        return;
    qint64 envoye = 0;
    // A direct write is allowed only with nothing pending, otherwise this frame would overtake
    // older bytes and corrupt the stream.
    if (!aBuffer || aBuffer->EstVide()) {
        if (platform::SocketConnecte(*aSocket)) {
            envoye = platform::EcrireSansBloquer(*aSocket, aDonnees.constData(), aDonnees.size());
            // A failing send abandons the rest of the frame.
            if (envoye < 0)
                envoye = aDonnees.size();
        }
    } else {
        // Older bytes go first. The new frame is then queued behind them even if this empties the
        // buffer, because envoye is still 0.
        ViderBufferEmission(*aSocket, *aBuffer);
    }
    // If the socket took 400 bytes of a 1000-byte frame, the last 600 are queued. After a failed
    // send envoye equals the full size, so nothing is.
    if (envoye < aDonnees.size() && aBuffer && platform::SocketConnecte(*aSocket)) {
        aBuffer->PutChunk(envoye == 0 ? aDonnees : aDonnees.mid(envoye));
        // Checked after the append, so the frame just added counts; a buffer exactly at the limit
        // is kept. The default 0x0C800000 is 209715200 bytes, or 200 MiB.
        if (aBuffer->Size() > FTailleMaxEmission) {
            // The peer no longer reads: nothing pending will ever leave, so the close does not
            // wait for it.
            QPointer<QTcpSocket> socket(aSocket);
            aBuffer->Clear();
            DeconnecterSocket(aSocket, MDA_Aucun);
            // DeconnecterSocket may delete the socket, which turns the QPointer null. If it
            // survives and is still closing, abort discards what Qt holds for it and closes at
            // once.
            if (socket && socket->state() != QAbstractSocket::UnconnectedState)
                socket->abort();
        }
    }
    NoterEcriture();
}

// ---- Socket errors ----

QString TexteErreurSocket(platform::TypeErreurSocket aGenre)
{
    using platform::TypeErreurSocket;
    switch (aGenre) {
    case TypeErreurSocket::Generale:
        return platform::Texte(ressources::TR_ErreurGenerale);
    case TypeErreurSocket::Envoi:
        return platform::Texte(ressources::TR_ErreurEnvoi);
    case TypeErreurSocket::Reception:
        return platform::Texte(ressources::TR_ErreurLecture);
    case TypeErreurSocket::Connexion:
        return platform::Texte(ressources::TR_ConnexionImpossible);
    case TypeErreurSocket::Deconnexion:
        return platform::Texte(ressources::TR_ErreurFermetureConnexion);
    case TypeErreurSocket::Acceptation:
        return platform::Texte(ressources::TR_ProblemeAcceptation);
    default:
        return platform::Texte(ressources::TR_ErreurInconnue);
    }
}

void TCommunicationTcp::TraiterErreurSocket(QTcpSocket *aSocket,
                                            QAbstractSocket::SocketError aErreur)
{
    // Errors arriving while no socket is meant to exist, for example after LibererSocket, are
    // dropped and the stored code is reset.
    if (!FSocketCree) {
        FCodeErreur = 0;
        return;
    }
    // Qt numbers ConnectionRefusedError as 0, so the shift stores it as 1, distinct from the 0
    // written once an error has been dealt with.
    FCodeErreur = int(aErreur) + 1;
    FErreurEvenement = platform::GenreErreurSocket(aErreur);
    if (SurErreurSocket) {
        // FCodeErreur is passed by reference: the handler can change it, and what it leaves is
        // what CodeErreur() returns afterwards. Disconnecting is then also up to the handler.
        SurErreurSocket(this, aSocket, FErreurEvenement, FCodeErreur);
        return;
    }
    // The host text is built before the disconnection, which may release the socket. The address
    // stands in when the peer name is empty.
    const QString hote = aSocket ? aSocket->peerName().isEmpty() ? aSocket->peerAddress().toString()
                                                                 : aSocket->peerName()
                                 : QString();
    // Copied because disconnecting can raise another error that overwrites FErreurEvenement, while
    // the tests and message below concern this one.
    const platform::TypeErreurSocket genre = FErreurEvenement;
    FCodeErreur = 0;
    // The two tests give three outcomes: a send error is shown but keeps the link, a disconnection
    // error closes it without a message, and the other kinds do both.
    if (genre != platform::TypeErreurSocket::Envoi)
        DeconnecterSocket(aSocket, MDA_Aucun);
    if (genre != platform::TypeErreurSocket::Deconnexion)
        platform::BoiteMessage().AfficherFermetureAuto(
            platform::TypeBoiteMessage::Erreur, QCoreApplication::applicationName(),
            FormaterTexte(platform::Texte(ressources::TR_ErreurReseau),
                          {TexteErreurSocket(genre), hote}) +
                QLatin1Char('\n') + platform::Texte(ressources::TR_VerifierParametresCommunication),
            5000);
}

QString TexteGenreProcess(TypeGenreProcess aGenre)
{
    // Indexed by the enum value, so the names must follow the order of TypeGenreProcess and a new
    // kind needs its entry here. Values above GP_ServiceWeb are printed as numbers instead of
    // reading past the table.
    static const char *const noms[] = {"Inconnu",     "Controleur", "Serveur",   "Client",
                                       "ServeurHttp", "Relais",     "ServiceWeb"};
    return aGenre <= GP_ServiceWeb ? QString::fromLatin1(noms[aGenre]) : QString::number(aGenre);
}

QString TexteBooleen(bool aValeur)
{
    return aValeur ? QStringLiteral("VRAI") : QStringLiteral("FAUX");
}

QString TexteActionExclusive(TypeActionExclusive aAction)
{
    // Any value other than AE_ChangementConnexion reads as a manual change, so a new action would
    // need its own case.
    return aAction == AE_ChangementConnexion ? QStringLiteral("ChangementConnexion")
                                             : QStringLiteral("ChangementManuel");
}
