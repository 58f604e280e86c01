#pragma once
// The protocol a typed port is for, and its service-name lookup, shared by every port entry.
#include <QString>
#include <QtGlobal>
#include <optional>

enum class TypeProtocolePort { Udp, Tcp };

// The port of the service named aNom in the services database: under the protocol's name
// ("udp", "tcp"), then under its number as text ("17", "6").
std::optional<quint16> PortDuServiceProtocole(const QString &aNom, TypeProtocolePort aProtocole);
