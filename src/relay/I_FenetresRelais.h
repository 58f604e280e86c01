#pragma once
// The windows the connection sequence shows and hides (main window, client window,
// password dialog), reached through this small interface so that the sequence runs the
// same with real windows and headless.
#include "platform/Interface.h"

class IFenetreRelais : public virtual IInterface
{
public:
    virtual void Afficher() = 0;
    virtual void Masquer() = 0;
    // Enabled windows take user input; a disabled one is only shown.
    virtual void Activer(bool aActive) = 0;
    virtual bool Visible() const = 0;
};
