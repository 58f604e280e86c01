#pragma once
// An error reported as a value (a service's work, an executed order).
#include "platform/Interface.h"

#include <QString>

class IErreur : public virtual IInterface
{
public:
    virtual QString Message() const = 0;
};
using IErreurPtr = std::shared_ptr<IErreur>;
