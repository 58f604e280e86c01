#pragma once
// The port entry of the client window (a TCP port of the address list, the UDP port of the
// presence search): spaces are removed; a decimal number is taken as it is, other text is
// looked up as a service name of the protocol ("udp" or "tcp", then the protocol's number
// as text). An unknown name is accepted after a warning, 0 and numbers above 65535 are
// refused, the reserved range is accepted after a warning.
#include "ui/ProtocolePort.h"

#include <QString>

struct TResultatSaisiePort {
    bool Accepte = false;
    // The text kept (spaces removed): a number or a service name.
    QString Texte;
    // The message to show (empty: none); an error when refused, a warning otherwise.
    QString Message;
};

inline constexpr int LONGUEUR_MAX_SAISIE_PORT = 30;

TResultatSaisiePort VerifierSaisiePort(const QString &aSaisie, TypeProtocolePort aProtocole);

// Checks the entry and shows its message (an error box when refused, a warning otherwise).
TResultatSaisiePort SaisirPort(const QString &aSaisie, TypeProtocolePort aProtocole);
