#pragma once
// What the UDP server asks of the presence-flood policy before handling a datagram.
#include <QtGlobal>

class ILimitationDemandeDePresence
{
public:
    virtual ~ILimitationDemandeDePresence() = default;
    // False when the datagram from that source address must be dropped unanswered.
    virtual bool AutoriserSignalerPresence(quint32 aAdresseSource) = 0;
};
