#pragma once
// What the TCP server needs of the black-listing object besides the anomaly reports: may an
// address (and machine) go on, and is an address allowed for a kind of program.
#include "platform/Horloge.h"
#include "transport/I_SignalementAnomalie.h"
#include "transport/Type_Transport.h"

class IBlackListageConnexions : public ISignalementAnomalie
{
public:
    // aFinExclusion receives the end of the exclusion when the answer is false.
    virtual bool AutoriserEvenement(const QString &aIp, const QString &aIdentifiantMachine,
                                    TDateTime &aFinExclusion) = 0;
    // May a program of that kind connect from that address; an unknown kind never may.
    virtual bool EstUneIPAutorisee(const QString &aIp, quint8 aGenre) = 0; // TypeGenreProcess
};
