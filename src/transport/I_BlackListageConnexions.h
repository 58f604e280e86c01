#pragma once
// What the TCP server needs of the black-listing object besides the anomaly reports: may an
// address (and machine) go on, and is an address allowed for a kind of program.
#include "platform/Horloge.h"
#include "transport/I_SignalementAnomalie.h"

class IBlackListageConnexions : public ISignalementAnomalie
{
public:
    // aFinExclusion receives the end of the exclusion when the answer is false.
    virtual bool AutoriserEvenement(const QString &aIp, const QString &aIdentifiantMachine,
                                    TDateTime &aFinExclusion) = 0;
    virtual bool EstUneIPServeurAutorise(const QString &aIp) = 0;
    virtual bool EstUneIPClientAutorise(const QString &aIp) = 0;
    virtual bool EstUneIPServeurHttpAutorise(const QString &aIp) = 0;
    virtual bool EstUneIPRelaisAutorise(const QString &aIp) = 0;
    virtual bool EstUneIPServiceWebAutorise(const QString &aIp) = 0;
};
