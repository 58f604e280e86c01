#pragma once
// Base of the objects that dump themselves: a paragraph "classe" named after the class,
// then, one indentation step deeper, the attributes and the sub-objects that the derived
// class traces.
#include "journal/I_Tracable.h"

class TCustomTracable : public ITracable
{
public:
    bool Tracable() const override { return FTracable; }
    void SetTracable(bool aTracable) override { FTracable = aTracable; }
    QString Tracer(qint32 aNiveau, TCustomTraceur *aTraceur = nullptr) override;

protected:
    // The class name shown in the dump; by default the C++ class name.
    virtual QString NomClasse() const;
    virtual QString TracerAttributs(TCustomTraceur &) { return QString(); }
    virtual QString TracerSousObjets(qint32, TCustomTraceur &) { return QString(); }

private:
    bool FTracable = true;
};
