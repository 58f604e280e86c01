#include "platform/SocketTcp.h"

#include <QTcpSocket>
#include <cerrno>
#include <netdb.h>
#include <sys/socket.h>

namespace platform
{

TypeErreurSocket GenreErreurSocket(QAbstractSocket::SocketError aErreur)
{
    switch (aErreur) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::NetworkError:
        return TypeErreurSocket::Connexion;
    case QAbstractSocket::RemoteHostClosedError:
        return TypeErreurSocket::Deconnexion;
    case QAbstractSocket::HostNotFoundError:
        return TypeErreurSocket::Recherche;
    case QAbstractSocket::DatagramTooLargeError:
        return TypeErreurSocket::Envoi;
    case QAbstractSocket::SocketResourceError:
    case QAbstractSocket::TemporaryError:
        return TypeErreurSocket::Acceptation;
    default:
        return TypeErreurSocket::Generale;
    }
}

bool ConvertirPortTcp(const QString &aPort, quint16 &aNumero)
{
    bool ok = false;
    const uint n = aPort.trimmed().toUInt(&ok);
    if (ok) {
        if (n > 0xFFFF)
            return false;
        aNumero = quint16(n);
        return true;
    }
    return PortDuService(aPort.trimmed(), "tcp", aNumero);
}

bool PortDuService(const QString &aNom, const char *aProtocole, quint16 &aPort)
{
    const QByteArray nom = aNom.toLatin1();
    if (nom.isEmpty() || nom.contains('\0'))
        return false;
    servent resultat{};
    servent *trouve = nullptr;
    char tampon[1024];
    if (getservbyname_r(nom.constData(), aProtocole, &resultat, tampon, sizeof tampon, &trouve) !=
            0 ||
        !trouve)
        return false;
    aPort = quint16(ntohs(quint16(trouve->s_port)));
    return true;
}

bool ConvertirAdresseIPv4(const QString &aTexte, QHostAddress &aAdresse)
{
    QString texte = aTexte;
    texte.remove(QLatin1Char(' '));
    QHostAddress a;
    if (!a.setAddress(texte) || a.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    aAdresse = a;
    return true;
}

namespace
{
QHostAddress &Ecoute()
{
    static QHostAddress adresse(QHostAddress::AnyIPv4);
    return adresse;
}
} // namespace

QHostAddress AdresseEcouteTcp()
{
    return Ecoute();
}
void DefinirAdresseEcouteTcp(const QHostAddress &aAdresse)
{
    Ecoute() = aAdresse;
}

qint64 EcrireSansBloquer(QTcpSocket &aSocket, const char *aDonnees, qint64 aTaille)
{
    const qint64 enAttente = aSocket.bytesToWrite();
    const qint64 place = SEUIL_ECRITURE_SOCKET - enAttente;
    if (place <= 0 || aTaille <= 0)
        return 0;
    qint64 direct = 0;
    const qintptr descripteur = aSocket.socketDescriptor();
    if (enAttente == 0 && descripteur >= 0) {
        // Nothing queued in the socket object: the bytes go straight to the system. Through the
        // object they would take a 32 KiB block that it then keeps for the connection's life,
        // even idle. Only what the system does not take now waits in the object (in order,
        // since the object's queue is empty).
        const ssize_t n =
            ::send(int(descripteur), aDonnees, size_t(aTaille), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return -1; // the read side notices the broken connection and reports it
        direct = qMax<qint64>(n, 0);
        if (direct == aTaille)
            return direct;
    }
    const qint64 ecrits = aSocket.write(aDonnees + direct, qMin(place, aTaille - direct));
    return ecrits < 0 ? (direct > 0 ? direct : -1) : direct + ecrits;
}

bool SocketConnecte(const QTcpSocket &aSocket)
{
    return aSocket.isOpen() && aSocket.state() == QAbstractSocket::ConnectedState;
}

} // namespace platform
