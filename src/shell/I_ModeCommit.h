#pragma once
// How the program's data files commit their changes. The relay has no data file of its
// own; it publishes the mode so that shared components find one.
#include "platform/Interface.h"

class IModeCommit : public virtual IInterface
{
public:
    // True: every change is written at once.
    virtual bool CommitImmediat() const = 0;
};

class TModeCommit : public IModeCommit
{
public:
    bool CommitImmediat() const override { return true; }
};
