#pragma once
// The traces of the network layer, created once when the transport layer initialises:
//   "Reseau"                  <program>.Reseau.traces, time-stamped, 9 levels, activation
//                             changes traced; its level is the machine-scope 32-bit value
//                             "Reseau" under "Software\Orvane\Traces" (0, off, when missing);
//   "TraceTempsTransfertFlux" <program>.TempsTransfertFlux.traces, 2 levels, left off.
// Both live until the program ends.
#include <QString>

namespace journal
{

inline const QString NomTraceReseau = QStringLiteral("Reseau");
inline const QString NomTraceTempsTransfertFlux = QStringLiteral("TraceTempsTransfertFlux");

// Creates the two traces unless they exist. The files go to aDossier (tests), by default
// the executable's folder.
void InitialiserTracesReseau(const QString &aDossier = QString());

} // namespace journal
