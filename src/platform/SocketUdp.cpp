/*
 * Wraps one QUdpSocket, and a null FSocket is the closed state that the other methods test.
 * Opening resolves the port and the address, binds, then connects the Qt signals, so that an
 * arriving datagram goes from the event loop to SurDonneesRecues and is then taken with Recevoir.
 * Failures become error numbers through CodeErreur and stay in FDerniereErreur: a later successful
 * send does not clear it, only a new opening or EffacerErreur does.
 */
#include "platform/SocketUdp.h"

#include "platform/JournalOperationnel.h"
#include "platform/SocketTcp.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

namespace platform
{

namespace
{

// An error without a case of its own is told as ERREUR_SOCKET_INVALIDE, so a failure never comes
// out as ERREUR_SOCKET_AUCUNE. A port already held by another program, for instance, comes in as
// AddressInUseError and leaves as 10048.
qint32 CodeErreur(QAbstractSocket::SocketError aErreur)
{
    switch (aErreur) {
    case QAbstractSocket::AddressInUseError:
        return ERREUR_SOCKET_ADRESSE_UTILISEE;
    case QAbstractSocket::HostNotFoundError:
        return ERREUR_SOCKET_NOM_INCONNU;
    case QAbstractSocket::TemporaryError:
        return ERREUR_SOCKET_BLOQUANTE;
    case QAbstractSocket::SocketAccessError:
        return ERREUR_SOCKET_ACCES;
    case QAbstractSocket::DatagramTooLargeError:
        return ERREUR_SOCKET_MESSAGE_TROP_LONG;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return ERREUR_SOCKET_OPERATION_NON_SUPPORTEE;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return ERREUR_SOCKET_ADRESSE_INDISPONIBLE;
    case QAbstractSocket::NetworkError:
        return ERREUR_SOCKET_RESEAU;
    case QAbstractSocket::SocketResourceError:
        return ERREUR_SOCKET_RESSOURCES;
    default:
        return ERREUR_SOCKET_INVALIDE;
    }
}

} // namespace

TSocketUdp::TSocketUdp(QObject *aParent) : QObject(aParent) {}

TSocketUdp::~TSocketUdp()
{
    // No notification of this socket can be running while its owner is destroyed.
    if (FSocket)
        FSocket->disconnect(this);
}

bool TSocketUdp::Ouvrir(const QString &aAdresse, const QString &aPort)
{
    // The previous socket is closed before the arguments are checked: a refused port or address
    // leaves the object closed, not on its old binding.
    Fermer();
    FDerniereErreur = ERREUR_SOCKET_AUCUNE;
    quint16 port = 0;
    if (!ResoudrePort(aPort, port)) {
        FDerniereErreur = ERREUR_SOCKET_NOM_INCONNU;
        ConsignerErreur(QStringLiteral("cannot open UDP port \"%1\": not a port").arg(aPort));
        return false;
    }
    // Only a numeric address is accepted, with no name lookup: "localhost" is refused, while an
    // empty or blank text keeps this preset.
    QHostAddress adresse(QHostAddress::AnyIPv4);
    const QString texte = aAdresse.trimmed();
    if (!texte.isEmpty() && !adresse.setAddress(texte)) {
        FDerniereErreur = ERREUR_SOCKET_NOM_INCONNU;
        ConsignerErreur(QStringLiteral("cannot open UDP port %1 on \"%2\": not an address")
                            .arg(aPort, aAdresse));
        return false;
    }
    FSocket = std::make_unique<QUdpSocket>();
    // No address sharing: a second program on the same port must fail as "address in use".
    if (!FSocket->bind(adresse, port, QAbstractSocket::DontShareAddress)) {
        // Read before the reset below destroys the socket that holds the error. No signal is
        // connected yet, so a failed bind is told by the result and not through SurErreur.
        FDerniereErreur = CodeErreur(FSocket->error());
        ConsignerErreur(
            QStringLiteral("cannot bind UDP port %1 on %2: %3")
                .arg(QString::number(port), adresse.toString(), FSocket->errorString()));
        FSocket.reset();
        return false;
    }
    const int un = 1;
    ::setsockopt(int(FSocket->socketDescriptor()), SOL_SOCKET, SO_BROADCAST, &un, sizeof un);
    // The callback is looked up at each notification, so it may be set or replaced after the
    // opening.
    connect(FSocket.get(), &QUdpSocket::readyRead, this, [this] {
        if (SurDonneesRecues)
            SurDonneesRecues();
    });
    connect(FSocket.get(), &QUdpSocket::errorOccurred, this, [this] { ErreurQt(); });
    return true;
}

void TSocketUdp::ErreurQt()
{
    if (!FSocket)
        return;
    // Stored before the callback runs, so that the handler reads the same number from
    // DerniereErreur().
    FDerniereErreur = CodeErreur(FSocket->error());
    if (SurErreur)
        SurErreur(FDerniereErreur);
}

void TSocketUdp::Fermer()
{
    if (!FSocket)
        return;
    // The signals are cut first: the old socket lives on until the loop deletes it, and must not
    // report to an object that may already hold a new one.
    FSocket->disconnect(this);
    FSocket->close();
    // Closing may happen inside the socket's own read notification: it is deleted once
    // control is back in the loop.
    FSocket.release()->deleteLater();
}

bool TSocketUdp::Ouvert() const
{
    return FSocket != nullptr;
}

quint16 TSocketUdp::PortLocal() const
{
    return FSocket ? FSocket->localPort() : 0;
}

quint32 TSocketUdp::AdresseLocale() const
{
    return FSocket ? FSocket->localAddress().toIPv4Address() : 0;
}

QString TSocketUdp::TexteAdresse() const
{
    if (!FSocket)
        return QString();
    return QHostAddress(AdresseLocale()).toString() + QLatin1Char(':') +
           QString::number(PortLocal());
}

bool TSocketUdp::DatagrammeEnAttente() const
{
    return FSocket && FSocket->hasPendingDatagrams();
}

// False does not mean that the queue is empty, since a dropped datagram also gives it: a loop that
// drains the queue has to test DatagrammeEnAttente() instead.
bool TSocketUdp::Recevoir(TypeDatagramme &aDatagramme, qint64 aTailleMax)
{
    if (!FSocket || !FSocket->hasPendingDatagrams())
        return false;
    const qint64 taille = FSocket->pendingDatagramSize();
    // With aTailleMax at 1000, a datagram of 1000 bytes passes and one of 1001 is dropped. Left in
    // the queue, it would stay ahead of the following ones.
    if (taille < 0 || taille > aTailleMax) {
        // Consumed without keeping it.
        FSocket->readDatagram(nullptr, 0);
        return false;
    }
    aDatagramme.Donnees.resize(taille);
    QHostAddress source;
    quint16 port = 0;
    const qint64 lus = FSocket->readDatagram(aDatagramme.Donnees.data(), taille, &source, &port);
    if (lus < 0)
        return false;
    aDatagramme.Donnees.truncate(lus);
    bool ipv4 = false;
    // A sender without an IPv4 form makes the result false, although the datagram is consumed and
    // aDatagramme already overwritten.
    aDatagramme.Adresse = source.toIPv4Address(&ipv4);
    aDatagramme.Port = port;
    return ipv4;
}

bool TSocketUdp::Envoyer(const QByteArray &aDonnees, quint32 aAdresse, quint16 aPort)
{
    if (!FSocket) {
        FDerniereErreur = ERREUR_SOCKET_INVALIDE;
        return false;
    }
    if (FSocket->writeDatagram(aDonnees, QHostAddress(aAdresse), aPort) == aDonnees.size())
        return true;
    FDerniereErreur = CodeErreur(FSocket->error());
    return false;
}

bool TSocketUdp::ResoudrePort(const QString &aPort, quint16 &aResultat)
{
    const QString texte = aPort.trimmed();
    bool nombre = false;
    const uint valeur = texte.toUInt(&nombre, 10);
    if (nombre) {
        // A number out of range is refused without trying it as a service name: "70000" stops
        // here. Text that toUInt cannot hold or parse goes to the services database, and aResultat
        // is unchanged on failure.
        if (valeur > 0xFFFF)
            return false;
        aResultat = quint16(valeur);
        return true;
    }
    return PortDuService(texte, "udp", aResultat);
}

std::vector<quint32> TSocketUdp::AdressesLocales()
{
    std::vector<quint32> resultat;
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        bool ipv4 = false;
        const quint32 v = a.toIPv4Address(&ipv4);
        if (ipv4)
            resultat.push_back(v);
    }
    return resultat;
}

} // namespace platform
