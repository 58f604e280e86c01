#pragma once
// A progress display shown while a synchronous order waits for its answer (a patience
// window in the window program). Started once it is obtained, stopped when the wait ends.
#include "platform/Interface.h"

#include <memory>

class IProgression : public virtual IInterface
{
public:
    virtual void Demarrer() = 0;
    virtual void Arreter() = 0;
};
using IProgressionPtr = std::shared_ptr<IProgression>;
