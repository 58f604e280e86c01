#include "transport/CommunicationTcpClient.h"

#include "platform/AttenteImbriquee.h"
#include "platform/Finalement.h"
#include "transport/ChiffrementTrame.h"
#include "transport/ChiffreurClientServeur.h"
#include "transport/Const_Transport.h"
#include "transport/TraceReseau.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

namespace
{
// Gives the object's address as an unsigned 64-bit number, which suits the %x of the trace formats
// and tells instances apart.
QVariant Identite(const void *aObjet)
{
    return QVariant::fromValue(qulonglong(reinterpret_cast<quintptr>(aObjet)));
}

// Writes one trace line if a tracer exists for this level. A negative indentation applies before
// the line and a positive one after it, so an entry traced with 1 and its exit traced with -1
// stand at the same depth with the inner lines between them.
void Tracer(int aNiveau, const QString &aFormat, std::initializer_list<QVariant> aArgs = {},
            int aIndentation = 0)
{
    if (TTraceSimple *t = TraceReseau(aNiveau)) {
        if (aIndentation < 0)
            t->Desindenter();
        t->FormatterEtTracer(aFormat, aArgs, aNiveau);
        if (aIndentation > 0)
            t->Indenter();
    }
}

quint32 Aleatoire(quint32 aBorne)
{
    return QRandomGenerator::global()->bounded(aBorne);
}

// Frames gathered for one send: beyond this they leave at once, so a pass that writes much
// neither holds it back nor grows the buffer without bound.
constexpr qsizetype TailleMaxEnvoiGroupe = 64 * 1024;
} // namespace

TCommunicationTcpClient::TCommunicationTcpClient(QObject *aParent)
    : TCommunicationTcp(aParent), FBuffersCommunication{std::make_shared<TBufferDynamique>(512),
                                                        std::make_shared<TBufferDynamique>(512)}
{
    FInfosFluxDonnees.Reinitialiser();
    EnregistrerOrdre(CM_ENVOYER_IDENT_CONNEXION,
                     Traitement<&TCommunicationTcpClient::TraiterEnvoyerIdentConnexion>());
    EnregistrerOrdre(CM_DEBUT_REQUETE, Traitement<&TCommunicationTcpClient::TraiterDebutRequete>());
    EnregistrerOrdre(CM_FIN_REQUETE, Traitement<&TCommunicationTcpClient::TraiterFinRequete>());
    EnregistrerOrdre(CM_REPONDRE_ORDRE_UTIL,
                     Traitement<&TCommunicationTcpClient::TraiterRepondreOrdreUtil>());
    EnregistrerOrdre(CM_REPONDRE_TRAITEMENT_LONG,
                     Traitement<&TCommunicationTcpClient::TraiterRepondreTraitementLong>());
    EnregistrerOrdre(CM_TRAITEMENT_LONG_MODIFIE,
                     Traitement<&TCommunicationTcpClient::TraiterTraitementLongModifie>());
}

TCommunicationTcpClient::~TCommunicationTcpClient()
{
    // Virtual calls made from a destructor stop at this class, so the version of
    // DesactiverCommunication that runs is the one below, whatever a derived class overrides.
    if (Actif())
        DesactiverCommunication(MDA_Aucun);
    FAttenteTerminee = true;
}

// Gives 0 when there is no listening socket, as in mode 0 or while inactive.
quint16 TCommunicationTcpClient::PortEcoute() const
{
    return FSocketEcoute ? FSocketEcoute->serverPort() : 0;
}

// In mode 1 the data flows over the accepted socket, although FSocket has been created too. The
// result is null until a server has connected, so callers must test it.
QTcpSocket *TCommunicationTcpClient::SocketCourant() const
{
    return ModeConnexion == 1 ? FSocketAccepte : FSocket;
}

// ---- Sockets ----

void TCommunicationTcpClient::CreerSocket()
{
    TCommunicationTcp::CreerSocket();
    FSocket = new QTcpSocket(this);
    RouterSocket(FSocket);
    QTcpSocket *s = FSocket;
    connect(s, &QTcpSocket::connected, this, [this] { ConnexionSocket(); });
    // The lambda keeps the socket it was made for: a signal from a socket that FSocket no longer
    // points to is ignored instead of closing its successor.
    connect(s, &QTcpSocket::disconnected, this, [this, s] {
        if (s == FSocket)
            DeconnexionSocket();
    });
    FConnecte = false;
}

void TCommunicationTcpClient::LibererSocket()
{
    ViderEnvoiGroupe();
    FConnecte = false;
    if (FSocket) {
        FSocket->disconnect(this);
        FSocket->abort();
        FSocket->deleteLater();
        FSocket = nullptr;
    }
    TCommunicationTcp::LibererSocket();
}

// A true result means that connecting or listening has begun, not that the link is up:
// connectToHost returns at once and ConnexionSocket follows from the event loop. A bad port, a
// failed listen, an exception or a mode other than 0 and 1 gives false, and what was created is
// released.
bool TCommunicationTcpClient::ActiverCommunication()
{
    Tracer(1,
           QStringLiteral("TCommunicationTcpClient(%x).ActiverCommunication (port serveur = "
                          "\"%s\", adresse serveur = \"%s\") --->"),
           {Identite(this), PortServeur(), AdresseServeur()}, 1);
    bool resultat = false;
    try {
        CreerSocket();
        // An ident belongs to one connection, so a new activation starts without one and waits for
        // the server to give it.
        FIdentConnexion = 0;
        bool pret = false;
        if (ModeConnexion == 0) {
            quint16 port = 0;
            if (platform::ConvertirPortTcp(PortServeur(), port)) {
                QHostAddress adresse;
                // An address already in IPv4 form is used as it is; any other text goes to the
                // socket as a host name to resolve.
                if (platform::ConvertirAdresseIPv4(AdresseServeur(), adresse))
                    FSocket->connectToHost(adresse, port);
                else
                    FSocket->connectToHost(AdresseServeur(), port);
                pret = true;
            }
        } else if (ModeConnexion == 1) {
            quint16 port = 0;
            if (platform::ConvertirPortTcp(PortLocal(), port)) {
                FSocketEcoute = new QTcpServer(this);
                connect(FSocketEcoute, &QTcpServer::newConnection, this,
                        [this] { ConnexionAcceptee(); });
                pret = FSocketEcoute->listen(platform::AdresseEcouteTcp(), port);
            }
        }
        if (pret)
            resultat = ActiverCommunicationTcp();
    } catch (const std::exception &) {
        // Turning the exception into a plain failure lets control reach the closing trace and the
        // release of the sockets below.
        resultat = false;
    }
    Tracer(1, QStringLiteral("TCommunicationTcpClient(%x).ActiverCommunication () <---"),
           {Identite(this)}, -1);
    if (!resultat) {
        if (FSocketEcoute) {
            FSocketEcoute->close();
            FSocketEcoute->deleteLater();
            FSocketEcoute = nullptr;
        }
        LibererSocket();
    }
    return resultat;
}

bool TCommunicationTcpClient::DesactiverCommunication(TypeModeDeconnexionApplicatif aCause)
{
    Tracer(1, QStringLiteral("TCommunicationTcpClient(%x).DesactiverCommunication () --->"),
           {Identite(this)}, 1);
    DesactiverCommunicationTcp(aCause);
    ViderEnvoiGroupe();
    if (FSocket) {
        // Graceful: the disconnection order just written still leaves before the close.
        QTcpSocket *s = FSocket;
        FSocket = nullptr;
        s->disconnect(this);
        if (s->state() != QAbstractSocket::UnconnectedState)
            s->disconnectFromHost();
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        if (s->state() == QAbstractSocket::UnconnectedState)
            s->deleteLater();
    }
    DefinirSocketCree(false);
    FConnecte = false;
    ChangerDrapeau(DT_VerrouModeExclusif, false, GP_Client, 0);
    ChangerDrapeau(DT_ModeExclusif, false, GP_Client, 0);
    if (FSocketEcoute) {
        FSocketEcoute->close();
        FSocketEcoute->deleteLater();
        FSocketEcoute = nullptr;
    }
    if (FSocketAccepte) {
        FSocketAccepte->disconnect(this);
        FSocketAccepte->disconnectFromHost();
        FSocketAccepte->deleteLater();
        FSocketAccepte = nullptr;
    }
    FInfosFluxDonnees.Reinitialiser();
    TerminerAttente(false);
    FModeExclusifServeur = false;
    FVerrouServeur = false;
    Tracer(1, QStringLiteral("TCommunicationTcpClient(%x).DesactiverCommunication () <---"),
           {Identite(this)}, -1);
    return true;
}

// The link is marked connected before the event, so a handler that asks Connecte() gets true. The
// ident passed is still 0 here, since the server sends it only afterwards.
void TCommunicationTcpClient::ConnexionSocket()
{
    Tracer(2, QStringLiteral("TCommunicationTcpClient.ConnexionSocket() --->"), {}, 1);
    DefinirCodeErreur(0);
    FConnecte = true;
    if (SurConnexion)
        SurConnexion(this, FIdentConnexion, 0);
    if (KeepSocketTcpAlive)
        DemarrerKeepAlive();
    Tracer(2, QStringLiteral("TCommunicationTcpClient.ConnexionSocket() <---"), {}, -1);
}

void TCommunicationTcpClient::ConnexionAcceptee()
{
    // One newConnection signal can stand for several pending connections, hence the loop until
    // none is left.
    while (QTcpSocket *s = FSocketEcoute->nextPendingConnection()) {
        DefinirCodeErreur(0);
        if (FSocketAccepte) {
            // Later connections are accepted by the socket layer but never used.
            s->setParent(this);
            continue;
        }
        // The listening socket is the parent Qt gives to a pending connection. Taking it over
        // keeps the accepted socket alive when the listening socket is deleted.
        s->setParent(this);
        FSocketAccepte = s;
        connect(s, &QTcpSocket::readyRead, this, [this, s] { LireSocket(s); });
        FConnecte = true;
        if (SurConnexion)
            SurConnexion(this, FIdentConnexion, 0);
        if (KeepSocketTcpAlive)
            DemarrerKeepAlive();
    }
}

void TCommunicationTcpClient::DeconnexionSocket()
{
    Tracer(2, QStringLiteral("TCommunicationTcpClient.DeconnexionSocket() --->"), {}, 1);
    // The connection is gone: what it had still to send goes nowhere.
    FEnvoiGroupe.clear();
    FConnecte = false;
    const qint32 ident = FIdentConnexion;
    if (Actif())
        Desactiver(MDA_Aucun, true);
    if (SurDeconnexion)
        SurDeconnexion(this, ident, 0);
    Tracer(2, QStringLiteral("TCommunicationTcpClient.DeconnexionSocket() <---"), {}, -1);
}

void TCommunicationTcpClient::DeconnecterSocket(QTcpSocket *aSocket,
                                                TypeModeDeconnexionApplicatif aCause)
{
    // Closing a connected socket loses the connection: the owner must hear of it as when the
    // peer closes, and releasing the socket first would swallow its disconnected signal.
    if (aCause == MDA_Aucun && FConnecte && aSocket && aSocket == SocketCourant()) {
        DeconnexionSocket();
        return;
    }
    // Reached with a stated cause, a link already down or a socket that is not the current one:
    // the transport is deactivated without SurDeconnexion being raised from here.
    Desactiver(aCause, false);
}

bool TCommunicationTcpClient::InfosConnexion(QTcpSocket *, int aSens, qint32 &aIdentConnexion,
                                             TypeFormatFluxDonnees &aFormat,
                                             std::shared_ptr<TBufferDynamique> &aBuffer,
                                             QString &aHost)
{
    // With a single link the socket argument is not needed. The & 1 keeps the direction within the
    // two entries: 0 and 2 give entry 0, 1 and 3 give entry 1.
    aIdentConnexion = 0;
    aFormat = FInfosFluxDonnees.Format[aSens & 1];
    aBuffer = FBuffersCommunication[aSens & 1];
    aHost.clear();
    return true;
}

void TCommunicationTcpClient::EnvoyerDonnees(const TypeInfosEchange &aInfosEchange,
                                             const QByteArray &aTrame)
{
    if (aInfosEchange.Genre != GE_Unique)
        return;
    if (SocketCourant())
        GrouperEnvoi(ChiffrerTrame(aTrame, FInfosFluxDonnees.Emission()));
}

void TCommunicationTcpClient::GrouperEnvoi(const QByteArray &aTrame)
{
    FEnvoiGroupe.append(aTrame);
    if (FEnvoiGroupe.size() >= TailleMaxEnvoiGroupe) {
        ViderEnvoiGroupe();
    } else if (!FVidagePrevu) {
        // Posted events are delivered once the pass has handled every ready socket, whatever
        // form of the event loop runs (nested waits, windows' loops, tests' loops).
        FVidagePrevu = true;
        QMetaObject::invokeMethod(
            this, [this] { ViderEnvoiGroupe(); }, Qt::QueuedConnection);
    }
}

void TCommunicationTcpClient::ViderEnvoiGroupe()
{
    FVidagePrevu = false;
    if (FEnvoiGroupe.isEmpty())
        return;
    if (QTcpSocket *s = SocketCourant())
        EcrireDonnees(s, FEnvoiGroupe);
    // The room stays for the next passes, unless one of them made it large.
    if (FEnvoiGroupe.capacity() > TailleMaxEnvoiGroupe * 2)
        FEnvoiGroupe.clear();
    else
        FEnvoiGroupe.resize(0);
}

// The keep-alive is order 0 without a payload, sent to this connection's own ident.
void TCommunicationTcpClient::TopKeepAlive()
{
    EnvoyerOrdre(TypeInfosEchange{FIdentConnexion, GE_Unique}, 0);
}

// ---- Exclusive mode ----

namespace
{
// Stores the value and tells whether the change counts. Setting true over true gives false for the
// exclusive flags but true for DT_TraitementLong.
bool Basculer(bool &aDrapeau, bool aValeur, TypeDrapeauTcp aGenre)
{
    if (aDrapeau == aValeur && aGenre != DT_TraitementLong)
        return false;
    aDrapeau = aValeur;
    return true;
}
} // namespace

bool TCommunicationTcpClient::ModifierDrapeau(TypeDrapeauTcp aDrapeau, bool aValeur)
{
    // A reference is needed, since Basculer writes through it. Any flag other than the two
    // exclusive ones falls to FTraitementLongServeur.
    bool &drapeau = aDrapeau == DT_ModeExclusif         ? FModeExclusifServeur
                    : aDrapeau == DT_VerrouModeExclusif ? FVerrouServeur
                                                        : FTraitementLongServeur;
    return Basculer(drapeau, aValeur, aDrapeau);
}

bool TCommunicationTcpClient::ModifierDrapeauClient(TypeDrapeauTcp aDrapeau, bool aValeur, qint32)
{
    return Basculer(DrapeauPropre(aDrapeau), aValeur, aDrapeau);
}

// ---- Orders received ----

bool TCommunicationTcpClient::TraiterEnvoyerHost(const TypeSockAddrIn &,
                                                 const TypeInfosEchange &aInfosEchange, quint32,
                                                 const quint8 *aParametre, quint32 aTaille)
{
    TypeEnvoiHostServeur host;
    ConvertirHostServeur(aParametre, aTaille, host);
    // The handler's answer becomes the result of the order; without a handler it is true.
    return !SurReceptionHostServeur ||
           SurReceptionHostServeur(this, aInfosEchange.IdentConnexion, host);
}

bool TCommunicationTcpClient::TraiterDemanderHost(const TypeSockAddrIn &, const TypeInfosEchange &,
                                                  quint32, const quint8 *, quint32)
{
    EnvoyerHostClient(TypeInfosEchange{FIdentConnexion, GE_Unique});
    return true;
}

bool TCommunicationTcpClient::TraiterDeconnexion(const TypeSockAddrIn &,
                                                 const TypeInfosEchange &aInfosEchange, quint32,
                                                 const quint8 *aParametre, quint32 aTaille)
{
    // Decided before the event, whose handler may close the link. Before its ident is known,
    // every disconnection is the link's own; after, one naming another ident is for a
    // connection that this link carries, and the frames read behind it still count.
    const qint32 ident = aInfosEchange.IdentConnexion;
    // With FIdentConnexion at 7, an order naming 7 or 0 ends the link and gives false; one naming
    // 9 gives true and reading goes on.
    const bool finDeLiaison = ident == 0 || FIdentConnexion == 0 || ident == FIdentConnexion;
    SignalerDeconnexionApplicative(aInfosEchange, aParametre, aTaille);
    return !finDeLiaison;
}

bool TCommunicationTcpClient::TraiterEnvoyerIdentConnexion(const TypeSockAddrIn &,
                                                           const TypeInfosEchange &aInfosEchange,
                                                           quint32, const quint8 *aParametre,
                                                           quint32 aTaille)
{
    // The payload is exactly two 32-bit integers. Another size is ignored without dropping the
    // link.
    if (aTaille != 8)
        return true;
    TLecteurOctets l(aParametre, aTaille);
    const qint32 identDistant = l.LireI32();
    const qint32 ident = l.LireI32();
    // A remote ident of 0 marks the answer about this connection itself; any other value concerns
    // a connection that the link carries and leaves FIdentConnexion alone.
    if (identDistant == 0) {
        // A repeat of the ident already held stops here, so the events are not raised and the host
        // is not sent a second time.
        if (ident == FIdentConnexion)
            return true;
        FIdentConnexion = aInfosEchange.IdentConnexion;
    }
    if (SurAttributionIdent)
        SurAttributionIdent(identDistant, ident);
    if (SurCommunicationPrete)
        SurCommunicationPrete(this, identDistant, ident);
    // The host goes out after the ident is set, because the destination is built from it.
    if (identDistant == 0)
        EnvoyerHostClient(TypeInfosEchange{FIdentConnexion, GE_Unique});
    return true;
}

bool TCommunicationTcpClient::TraiterDebutRequete(const TypeSockAddrIn &,
                                                  const TypeInfosEchange &aInfosEchange, quint32,
                                                  const quint8 *, quint32)
{
    // Only passes the start of a request on, with the ident found in the order; nothing is stored.
    if (SurDebutRequete)
        SurDebutRequete(this, aInfosEchange.IdentConnexion);
    return true;
}

bool TCommunicationTcpClient::TraiterFinRequete(const TypeSockAddrIn &,
                                                const TypeInfosEchange &aInfosEchange, quint32,
                                                const quint8 *, quint32)
{
    if (SurFinRequete)
        SurFinRequete(this, aInfosEchange.IdentConnexion);
    return true;
}

bool TCommunicationTcpClient::TraiterRepondreOrdreUtil(const TypeSockAddrIn &,
                                                       const TypeInfosEchange &aInfosEchange,
                                                       quint32, const quint8 *aParametre,
                                                       quint32 aTaille)
{
    // One byte and one 32-bit integer make 5 bytes. Another size is ignored, and a pending wait
    // goes on.
    if (aTaille != 5)
        return true;
    // The wait ends before the event is raised, so a handler that starts its own synchronous send
    // does not first wait for the one being answered. The waiting code resumes only after this
    // handler returns, when both values are in place.
    TerminerAttente(true);
    TLecteurOctets l(aParametre, aTaille);
    FReponseOrdreUtilValeur = l.Lire8();
    FReponseOrdreUtilParam = l.LireI32();
    if (SurReponseOrdreUtil)
        SurReponseOrdreUtil(aInfosEchange.IdentConnexion, FReponseOrdreUtilValeur,
                            FReponseOrdreUtilParam);
    return true;
}

bool TCommunicationTcpClient::TraiterRepondreTraitementLong(const TypeSockAddrIn &,
                                                            const TypeInfosEchange &, quint32,
                                                            const quint8 *aParametre,
                                                            quint32 aTaille)
{
    if (aTaille == 1) {
        FReponseTraitementLong = aParametre[0];
        TerminerAttente(true);
    } else {
        // An answer of the wrong size still ends the wait, but as a failure, and the last stored
        // byte is kept.
        TerminerAttente(false);
    }
    return true;
}

bool TCommunicationTcpClient::TraiterTraitementLongModifie(const TypeSockAddrIn &,
                                                           const TypeInfosEchange &, quint32,
                                                           const quint8 *aParametre,
                                                           quint32 aTaille)
{
    // The size must be exactly 403, yet only the first byte is used: non-zero means that the
    // server's long treatment is on.
    if (aTaille == 403)
        ChangerDrapeau(DT_TraitementLong, aParametre[0] != 0, GP_Serveur, 0);
    return true;
}

// ---- Synchronous wait ----

void TCommunicationTcpClient::TerminerAttente(bool aResultat)
{
    // Only sets the flags; the nested loop leaves when it next tests its condition. With no wait
    // pending, this simply replaces the last result.
    FAttenteTerminee = true;
    FResultatAttente = aResultat;
}

void TCommunicationTcpClient::DebutAttente()
{
    FAttenteEnCours = true;
    if (SurDebutAttente)
        SurDebutAttente(this);
}

void TCommunicationTcpClient::Attendre(quint32 aDelai)
{
    platform::TypeOptionsAttente options;
    // No delay means the longest any wait may last, not for ever.
    options.DelaiMs = int(qMin<quint32>(aDelai, platform::DelaiMaxAttenteMs));
    // Any other end of the wait, such as the delay running out, is recorded as a failure. It also
    // marks the wait finished, or the next synchronous send would wait for it again.
    if (platform::AttendreImbrique([this] { return FAttenteTerminee; }, options) !=
        platform::TypeFinAttente::Atteinte)
        TerminerAttente(false);
}

bool TCommunicationTcpClient::EnvoyerOrdreSynchrone(const TypeInfosEchange &aDestination,
                                                    quint32 aOrdreID, quint32 aDelai)
{
    return EnvoyerOrdreSynchrone(aDestination, aOrdreID, aDelai, nullptr, 0);
}

bool TCommunicationTcpClient::EnvoyerOrdreSynchrone(const TypeInfosEchange &aDestination,
                                                    quint32 aOrdreID, quint32 aDelai,
                                                    const void *aParametre, quint32 aTaille)
{
    // There is one flag and one result for all waits. Clearing the flag under a pending wait would
    // make it miss its own answer, so that wait is served first.
    if (!FAttenteTerminee)
        Attendre(0);
    // A send made from a reply handler runs inside an outer wait that has just been answered but
    // has not read its result. Saving the value and putting it back afterwards keeps the outer
    // result: if the outer answer was true and this send fails, the outer one still returns true.
    const bool precedent = FResultatAttente;
    // Lowered before sending, so an end signalled during the send itself, such as a shutdown, is
    // not wiped out.
    FAttenteTerminee = false;
    EnvoyerOrdre(aDestination, aOrdreID, aParametre, aTaille);
    Attendre(aDelai);
    const bool resultat = FResultatAttente;
    FResultatAttente = precedent;
    return resultat;
}

// ---- Senders ----

void TCommunicationTcpClient::DemanderIdentConnexion(qint32 aIdentDistant,
                                                     const TypeSockAddrIn &aAdresse)
{
    // The payload is the remote ident followed by the address in its own written form, so its
    // length is taken from the buffer.
    QByteArray o;
    TEcrivainOctets e(o);
    e.EcrireI32(aIdentDistant);
    aAdresse.Ecrire(e);
    EnvoyerOrdre(TypeInfosEchange{FIdentConnexion, GE_Unique}, CM_DEMANDER_IDENT_CONNEXION,
                 o.constData(), quint32(o.size()));
}

void TCommunicationTcpClient::EnvoyerDemandeLogin(qint32 aIdent, quint32 aValeur1, quint32 aValeur2)
{
    QByteArray o;
    TEcrivainOctets e(o);
    e.Ecrire32(aValeur1);
    e.Ecrire32(aValeur2);
    // An ident of 0 becomes this connection's own in DestinationUnique; the other senders that
    // take an ident work the same way.
    TypeInfosEchange d;
    DestinationUnique(aIdent, d);
    EnvoyerOrdre(d, CM_DEMANDER_LOGIN, o.constData(), 8);
}

void TCommunicationTcpClient::EnvoyerAnnulerLogin(qint32 aIdent)
{
    TypeInfosEchange d;
    DestinationUnique(aIdent, d);
    EnvoyerOrdre(d, CM_ANNULER_LOGIN);
    // Both exclusive flags are dropped at once, without waiting for an answer from the server.
    FModeExclusif = false;
    FModeExclusifServeur = false;
}

void TCommunicationTcpClient::EnvoyerDemandeIdentificationMasquee(qint32 aIdent, quint8 aValeur,
                                                                  const QString &aLogin,
                                                                  const QString &aLoginEtendu)
{
    bool utilisee[32] = {};
    // Draws 16 different positions among 32. Each turn picks the k-th free one, with k below the
    // number still free, so the inner loop always finds a place. With 0 and 3 taken and k = 2,
    // positions 1 and 2 use up the count and 4 is chosen.
    for (int i = 0; i < 16; ++i) {
        quint32 k = Aleatoire(quint32(32 - i));
        int position = 0;
        for (;; ++position)
            if (!utilisee[position] && k-- == 0)
                break;
        utilisee[position] = true;
        // The low five bits hold the position and the top three are random. A draw of 0xB7 with
        // position 4 gives 0xA0 + 4 = 0xA4, and & 0x1F gives 4 back.
        FMasque[i] = quint8((Aleatoire(256) & 0xE0) + position);
    }
    // The keys come from the login texts alone here; the password enters only in the
    // authentication request.
    TChiffreurClientServeur chiffreur(aLogin, aLoginEtendu);
    const QByteArray enveloppe = chiffreur.Chiffrer(
        QByteArray(reinterpret_cast<const char *>(FMasque.data()), qsizetype(FMasque.size())));
    QByteArray o;
    o.reserve(1 + enveloppe.size());
    // The value byte travels ahead of the encrypted mask, outside the envelope.
    o.append(char(aValeur));
    o.append(enveloppe);
    TypeInfosEchange d;
    DestinationUnique(aIdent, d);
    EnvoyerOrdre(d, CM_DEMANDER_IDENTIFICATION, o.constData(), quint32(o.size()));
}

void TCommunicationTcpClient::DisperserReponse(const std::array<quint8, 16> &aValeur,
                                               std::array<quint8, 32> &aSortie) const
{
    // Random bytes go in first, since filling afterwards would overwrite the response. The 16 real
    // bytes then take the places given by the mask: with FMasque[0] at 0xA4, aValeur[0] lands in
    // aSortie[4]. The places differ, so no byte covers another, provided the mask has been drawn.
    for (quint8 &o : aSortie)
        o = quint8(Aleatoire(256));
    for (int i = 0; i < 16; ++i)
        aSortie[FMasque[i] & 0x1F] = aValeur[i];
}

void TCommunicationTcpClient::EnvoyerDemandeAuthentificationChiffree(
    qint32 aIdent, const std::array<quint8, 32> &aReponse, const QString &aLogin,
    const QString &aMotDePasse, const QString &aLoginEtendu, const QString &aMotDePasseEtendu)
{
    // A new challenge is drawn for each request and kept, so it can be read later through
    // Challenge().
    for (quint8 &o : FChallenge)
        o = quint8(Aleatoire(256));
    // The clear text is 48 bytes: the 32 of the response, then the 16 of the challenge. They are
    // encrypted together.
    QByteArray clair(reinterpret_cast<const char *>(aReponse.data()), 32);
    clair.append(reinterpret_cast<const char *>(FChallenge.data()), 16);
    TChiffreurClientServeur chiffreur(aLogin, aMotDePasse, aLoginEtendu, aMotDePasseEtendu);
    const QByteArray enveloppe = chiffreur.Chiffrer(clair);
    TypeInfosEchange d;
    DestinationUnique(aIdent, d);
    EnvoyerOrdre(d, CM_DEMANDER_AUTHENTIFICATION, enveloppe.constData(), quint32(enveloppe.size()));
}

void TCommunicationTcpClient::EnvoyerDemandeModeExclusif(const TypeInfosEchange &aDestination,
                                                         quint8 aValeur)
{
    EnvoyerOrdre(aDestination, CM_DEMANDER_MODE_EXCLUSIF, &aValeur, 1);
}

void TCommunicationTcpClient::EnvoyerQuitterModeExclusif(const TypeInfosEchange &aDestination,
                                                         quint8 aOctet1, quint8 aOctet2,
                                                         bool aSynchrone)
{
    const quint8 o[2] = {aOctet1, aOctet2};
    // The synchronous form waits without a stated delay and does not pass the outcome on to the
    // caller.
    if (aSynchrone)
        EnvoyerOrdreSynchrone(aDestination, CM_QUITTER_MODE_EXCLUSIF, 0, o, 2);
    else
        EnvoyerOrdre(aDestination, CM_QUITTER_MODE_EXCLUSIF, o, 2);
}
