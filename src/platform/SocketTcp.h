#pragma once
// TCP socket layer of the transports, on Qt Network: every notification (accept, connect,
// read, write, close, error) arrives on the main thread through the sockets' signals. This
// file adds what the transports need around QTcpServer/QTcpSocket: port and address
// conversion, the kinds of socket error, the listening address and the non-blocking write.
#include <QAbstractSocket>
#include <QHostAddress>
#include <QString>

class QTcpSocket;

namespace platform
{

// Kind of a socket error, in the order the transports name them.
enum class TypeErreurSocket {
    Generale,
    Envoi,
    Reception,
    Connexion,
    Deconnexion,
    Acceptation,
    Recherche
};

TypeErreurSocket GenreErreurSocket(QAbstractSocket::SocketError aErreur);

// A port given as a decimal number, else as a TCP service name of the services database.
// False when it is neither.
bool ConvertirPortTcp(const QString &aPort, quint16 &aNumero);
// The port of the service named aNom in the services database for the protocol aProtocole
// ("tcp", "udp", or the protocol's number); false when the database has no such service.
bool PortDuService(const QString &aNom, const char *aProtocole, quint16 &aPort);

// The address text with every space removed, when it parses as an IPv4 address.
bool ConvertirAdresseIPv4(const QString &aTexte, QHostAddress &aAdresse);

// Address on which server sockets listen: every local address unless set otherwise (tests
// listen on loopback).
QHostAddress AdresseEcouteTcp();
void DefinirAdresseEcouteTcp(const QHostAddress &aAdresse);

// Bytes the socket layer may hold for one socket before a write counts as short: beyond it the
// caller keeps the rest in its own emission buffer until the next write notification.
inline constexpr qint64 SEUIL_ECRITURE_SOCKET = 256 * 1024;

// Writes as much of aDonnees as the socket takes without growing its pending bytes beyond the
// threshold; returns the count taken, -1 on failure. When the socket has nothing pending, the
// bytes are handed to the system at once (what it does not take waits in the socket's buffer,
// behind nothing, so the order holds).
qint64 EcrireSansBloquer(QTcpSocket &aSocket, const char *aDonnees, qint64 aTaille);

// Whether the socket is open and connected.
bool SocketConnecte(const QTcpSocket &aSocket);

} // namespace platform
