#pragma once
// A journal file that statistics tools may collect: the file of the previous day and the
// journal's name.
#include "platform/Interface.h"

#include <QString>

class IFournisseurLogStatistiques : public virtual IInterface
{
public:
    // Full path of the previous day's file (it may not exist).
    virtual QString NomFichierLogStatistiques() = 0;
    virtual QString NomLogStatistiques() = 0;
};
