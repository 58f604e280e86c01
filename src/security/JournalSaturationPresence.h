#pragma once
// The presence limiter's lines in the event journal: an address refused past its share, and
// the start of a limitation of the whole port. At most one line of each kind per interval,
// however many datagrams are refused, so that a flood cannot flood the journal too.
#include "platform/Horloge.h"

#include <QtGlobal>

class TJournalSaturationPresence
{
public:
    static constexpr qint64 IntervalleSecondes = 60;

    // aSource (host value: 127.0.0.1 is 0x7F000001) sent more than aPart datagrams within
    // one second.
    void SignalerSourceSaturee(quint32 aSource, quint32 aPart, TDateTime aMaintenant);
    // A limitation of aDelai seconds started past aMaximum datagrams within one second.
    void SignalerLimitation(quint32 aMaximum, quint32 aDelai, TDateTime aMaintenant);

private:
    // Whether a line may be written now; if so, the next one waits for a whole interval.
    class TIntervalle
    {
    public:
        bool Ouvrir(TDateTime aMaintenant);

    private:
        bool FEcrit = false;
        TDateTime FDerniereLigne = 0;
    };

    TIntervalle FSource;
    TIntervalle FLimitation;
};
