/*
 * Tries up to two lookups, the second when the first finds nothing; if both fail the result is
 * nullopt, not port 0.
 */
#include "ui/ProtocolePort.h"

#include "platform/SocketTcp.h"

std::optional<quint16> PortDuServiceProtocole(const QString &aNom, TypeProtocolePort aProtocole)
{
    const bool udp = aProtocole == TypeProtocolePort::Udp;
    quint16 port = 0;
    if (platform::PortDuService(aNom, udp ? "udp" : "tcp", port) ||
        platform::PortDuService(aNom, udp ? "17" : "6", port))
        return port;
    return std::nullopt;
}
