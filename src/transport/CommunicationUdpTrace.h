#pragma once
// Level-1 trace lines of the UDP transports.
#include "transport/TraceReseau.h"

#include <QVariant>

namespace udp
{

// Identity of a transport in the trace lines.
inline QVariant Identite(const void *aObjet)
{
    return QVariant::fromValue(qulonglong(reinterpret_cast<quintptr>(aObjet)));
}

inline void Tracer(const QString &aFormat, std::initializer_list<QVariant> aArguments)
{
    if (TTraceSimple *t = TraceReseau(1))
        t->FormatterEtTracer(aFormat, aArguments, 1);
}

} // namespace udp
