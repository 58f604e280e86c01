#pragma once
// The automatic update as the version check of the main server asks for it (published in
// the extension dictionary under guids::IMiseAJourAutomatique by the update part). While
// none is published, no update is started.
#include "platform/Interface.h"
#include "shell/Type_Version.h"

#include <QUuid>

namespace guids
{
inline const QUuid IMiseAJourAutomatique{"{4E16106B-BE82-40E9-B524-BCDC500FBF3E}"};
} // namespace guids

class IMiseAJourAutomatique : public virtual IInterface
{
public:
    // Starts the update towards aVersion (aAutorisation: the user allowed it; aLancement:
    // run the installer once downloaded). True when the update started and takes over.
    virtual bool MAJAuto(bool aAutorisation, bool aLancement, const TypeVersion &aVersion) = 0;
};
