#pragma once
// Objects that can describe themselves into a trace writer.
#include "journal/CustomTraceur.h"
#include "platform/Interface.h"

#include <QString>

class ITracable : public virtual IInterface
{
public:
    virtual bool Tracable() const = 0;
    virtual void SetTracable(bool aTracable) = 0;
    // Dumps the object at a level into the writer (the process-wide one when none is
    // given); returns everything written.
    virtual QString Tracer(qint32 aNiveau, TCustomTraceur *aTraceur = nullptr) = 0;
};
