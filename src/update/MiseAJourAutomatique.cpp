/*
 * Forwards the version check's request to TMajLogicielSW with MajOR_VersionExacte, so an equal
 * version needs no update.
 */
#include "update/MiseAJourAutomatique.h"

#include "update/MajLogicielSW.h"

bool TMiseAJourAutomatique::MAJAuto(bool aAutorisation, bool aLancement,
                                    const TypeVersion &aVersion)
{
    return TMajLogicielSW::MAJAuto(aAutorisation, aLancement, aVersion, MajOR_VersionExacte);
}
