#pragma once
// What the connection parameters panel does with a typed port: every space removed, then a
// decimal number, else a service name of the machine's services database for the panel's
// protocol. A reserved number (below 49152) and an unknown name are kept after a warning;
// a number outside 1 to 65535 is refused.
#include "ui/ProtocolePort.h"

#include <QString>

struct TypeVerificationPort {
    bool Accepte = false;
    // What is stored: the number in decimal, or the name as typed (spaces removed).
    QString Valeur;
    // The warning (accepted) or the refusal (not accepted) to show; empty: nothing to say.
    QString Message;
};

TypeVerificationPort VerifierPort(const QString &aSaisie, TypeProtocolePort aProtocole);
