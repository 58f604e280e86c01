#pragma once
// The automatic update as published in the extension dictionary for the version check
// (guids::IMiseAJourAutomatique): an update towards the main server's exact version.
#include "relay/I_MiseAJourAutomatique.h"

class TMiseAJourAutomatique : public IMiseAJourAutomatique
{
public:
    bool MAJAuto(bool aAutorisation, bool aLancement, const TypeVersion &aVersion) override;
};
