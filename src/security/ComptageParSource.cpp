/*
 * Finds or creates the source's counter for the current second, then compares it with the share
 * before raising it.
 */
#include "security/ComptageParSource.h"

bool TComptageParSource::Compter(quint32 aSource, qint64 aSeconde, quint32 aPart)
{
    if (aSeconde != FSeconde) {
        FComptes.clear();
        FSeconde = aSeconde;
    }
    auto trouve = FComptes.find(aSource);
    if (trouve == FComptes.end()) {
        // Only an unknown source meets this test, so those already in a full table are still
        // counted and limited.
        if (FComptes.size() >= NombreMaximumSources)
            return true;
        // Starting at zero lets the share test below also cover a first datagram: a share of 0
        // refuses it.
        trouve = FComptes.emplace(aSource, 0u).first;
    }
    if (trouve->second >= aPart)
        return false;
    ++trouve->second;
    return true;
}
