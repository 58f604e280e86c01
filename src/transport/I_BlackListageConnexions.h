#pragma once
// What the TCP server needs of the black-listing object besides the anomaly reports: may an
// address (and machine) go on, and is an address allowed for a kind of program.
#include "core/Type_SockAddrIn.h"
#include "platform/Horloge.h"
#include "transport/I_SignalementAnomalie.h"
#include "transport/Type_Transport.h"

class IBlackListageConnexions : public ISignalementAnomalie
{
public:
    // aFinExclusion receives the end of the exclusion when the answer is false.
    virtual bool AutoriserEvenement(const QString &aIp, const QString &aIdentifiantMachine,
                                    TDateTime &aFinExclusion) = 0;
    // The same for an address in its numeric form (127.0.0.1 is 0x7F000001). The server asks
    // it for every read, where formatting the address as text would cost more than the check.
    virtual bool AutoriserEvenementAdresse(quint32 aAdresse, const QString &aIdentifiantMachine,
                                           TDateTime &aFinExclusion)
    {
        return AutoriserEvenement(TypeSockAddrIn::Depuis(aAdresse, 0).AdresseTexte(),
                                  aIdentifiantMachine, aFinExclusion);
    }
    // May a program of that kind connect from that address; an unknown kind never may.
    virtual bool EstUneIPAutorisee(const QString &aIp, quint8 aGenre) = 0; // TypeGenreProcess
};
