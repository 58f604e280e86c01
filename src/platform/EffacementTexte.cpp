/*
 * Zeroes a string's characters in place, then empties it; an empty string returns untouched.
 */
#include "platform/EffacementTexte.h"

#include <algorithm>

namespace platform
{
void EffacerTexte(QString &aTexte)
{
    if (aTexte.isEmpty())
        return;
    QChar *debut = aTexte.data();
    std::fill(debut, debut + aTexte.size(), QChar());
    aTexte.clear();
}
} // namespace platform
