#pragma once
// What must react to a change of language: asked before a module is attached, then told
// once it is.
#include "translation/Type_Traduction.h"

class INotifiableChangementDeLangue
{
public:
    virtual ~INotifiableChangementDeLangue() = default;
    // False refuses the module: it is not attached and the current texts stay.
    virtual bool Accepter(THandleModule aModule) = 0;
    virtual void Appliquer(THandleModule aModule) = 0;
};
