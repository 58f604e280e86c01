#pragma once
// A page embedded in the main window that can redraw what it shows on request.
#include "platform/Interface.h"

class IAffichageTemporaire : public virtual IInterface
{
public:
    virtual void RafraichirAffichage() = 0;
};
