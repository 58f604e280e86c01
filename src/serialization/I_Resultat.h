#pragma once
// The outcome of an operation or of an executed order: a tree of results, any node of
// which may be a failure carrying its message. A nil result means success without detail.
#include "platform/Interface.h"

#include <QString>
#include <memory>

class IResultat;
using IResultatPtr = std::shared_ptr<IResultat>;

class IResultat : public virtual IInterface
{
public:
    // True for a failure, or for a tree holding one.
    virtual bool EstErreur() const = 0;
    // The failure's message; for a tree, the messages of its failures, one per line.
    virtual QString Message() const = 0;
    virtual qint32 NombreResultats() const = 0;
    virtual IResultatPtr Resultat(qint32 aIndex) const = 0;
    virtual void AjouterResultat(const IResultatPtr &aResultat) = 0;
};

inline bool EstEchec(const IResultatPtr &aResultat)
{
    return aResultat && aResultat->EstErreur();
}
