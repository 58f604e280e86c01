#pragma once
// The network trace, when it lets lines of that level through; nullptr otherwise, so that a
// trace that is off formats nothing:
//   if (TTraceSimple *t = TraceReseau(9)) t->FormatterEtTracer(...);
#include "journal/TraceSimple.h"
#include "journal/TracesReseau.h"

inline TTraceSimple *TraceReseau(qint32 aNiveau)
{
    TTraceSimple *trace = TTraceSimple::Trouver(journal::NomTraceReseau);
    return trace && trace->Actif(aNiveau) ? trace : nullptr;
}
