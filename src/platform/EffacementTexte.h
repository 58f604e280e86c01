#pragma once

#include <QString>

namespace platform
{
// Overwrites a secret's characters before its memory goes back to the allocator, then
// empties it.
void EffacerTexte(QString &aTexte);
} // namespace platform
