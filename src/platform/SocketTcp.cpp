#include "platform/SocketTcp.h"

#include <QTcpSocket>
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
    if (aTaille <= 0)
        return 0;
    qint64 envoye = 0;
    // Nothing waiting in the socket's own buffer: the bytes go to the system now, in one call.
    // Through the buffer, each write would cost a write notification turned on and off and
    // one more loop pass before it leaves.
    const qintptr descripteur = aSocket.socketDescriptor();
    if (aSocket.bytesToWrite() == 0 && descripteur >= 0) {
        const ssize_t n =
            ::send(int(descripteur), aDonnees, size_t(aTaille), MSG_NOSIGNAL | MSG_DONTWAIT);
        // A failure other than a full system buffer is left to the socket's own write, which
        // reports it as it always does.
        if (n > 0)
            envoye = qint64(n);
        if (envoye == aTaille)
            return envoye;
    }
    const qint64 place = SEUIL_ECRITURE_SOCKET - aSocket.bytesToWrite();
    if (place <= 0)
        return envoye;
    const qint64 ecrit = aSocket.write(aDonnees + envoye, qMin(place, aTaille - envoye));
    if (ecrit < 0)
        return envoye > 0 ? envoye : -1;
    return envoye + ecrit;
}

bool SocketConnecte(const QTcpSocket &aSocket)
{
    return aSocket.isOpen() && aSocket.state() == QAbstractSocket::ConnectedState;
}

} // namespace platform
