#pragma once
// What the program says of itself: product, names, version.
#include "platform/Interface.h"
#include "shell/Type_Version.h"

class IInformationApplication : public virtual IInterface
{
public:
    virtual QString CodeProduit() const = 0;
    virtual QString NomApplication() const = 0;
    virtual QString NomCourt() const = 0;
    virtual TypeVersion Version() const = 0;
    // The version as shown in titles: prefix (or the product's own), year, and the
    // numbers from the second to the aNombre-th when aNombre is above 1.
    virtual QString VersionFormatee(const QString &aPrefixe, int aNombre) const = 0;
    // The copyright line of the About box (none unless the edition gives one).
    virtual QString Copyright() const { return QString(); }
};

// The edition's own view of the same object.
class IInformationApplicationZEB : public virtual IInformationApplication
{
};
