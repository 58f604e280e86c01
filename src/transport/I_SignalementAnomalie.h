#pragma once
// What the transports need of the black-listing object: recording the outcome of an event
// for an address (and machine). The black-listing class implements it.
#include "platform/Interface.h"

#include <QString>

class ISignalementAnomalie : public virtual IInterface
{
public:
    // aNomEvenement: event name (case-insensitive); aIp: dotted IPv4 address;
    // aIdentifiantMachine: peer host name or empty; aEchec: failure (malus) or success
    // (bonus); aRaison: text used in the journals.
    virtual void EnregistrerResultatEvenement(const QString &aNomEvenement, const QString &aIp,
                                              const QString &aIdentifiantMachine, bool aEchec,
                                              const QString &aRaison) = 0;
};
