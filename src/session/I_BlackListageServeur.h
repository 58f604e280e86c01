#pragma once
// The server component's black-listing, as the administrator lifts it.
#include "platform/Interface.h"

class IBlackListageServeur : public virtual IInterface
{
public:
    // Lifts every suspension.
    virtual void EffacerBlackListe() = 0;
};
