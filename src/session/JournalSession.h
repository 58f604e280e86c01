#pragma once
// Anomalies of the session layer and of the relay, written to the published event journal
// (category "Base", kind "Anomalie"); nothing when no journal is published.
#include <QString>

void JournaliserAnomalieBase(const QString &aTitre, const QString &aMessage);
