#pragma once
// Opening a document with the desktop's default program ("open" verb).
#include <QString>
#include <functional>

namespace platform
{

// Returns false when nothing could open it (no desktop, for instance).
bool OuvrirDocument(const QString &chemin);
// Replaces the opener (tests, headless runs). An empty function restores the desktop's.
void DefinirOuvreurDocument(std::function<bool(const QString &)> ouvreur);

} // namespace platform
