#pragma once
// Any object that can write its content to a formatter and read it back. Objects are
// written by the formatter's object operations: the registered name of the class, then
// the content in the mode asked for.
#include "platform/Interface.h"
#include "serialization/FormesSerialisation.h"
#include "serialization/InfoClasse.h"

#include <QString>

class IFormatter;

class TObjetSerialisable : public virtual IInterface
{
public:
    static const TInfoClasse &ClasseStatique();
    virtual const TInfoClasse &Classe() const { return ClasseStatique(); }
    QString NomClasse() const { return QString::fromLatin1(Classe().Nom); }

    // The form of the mode when the object has one, its whole content otherwise.
    void Ecrire(IFormatter &aFormatter, const TFormeSerialisation &aMode) const;
    void Lire(IFormatter &aFormatter, const TFormeSerialisation &aMode);

protected:
    // Whether the object has a form of its own for this mode.
    virtual bool AForme(const TFormeSerialisation &) const { return false; }
    virtual void EcrireForme(IFormatter &, const TFormeSerialisation &) const {}
    virtual void LireForme(IFormatter &, const TFormeSerialisation &) {}
    // The whole content.
    virtual void EcrireContenu(IFormatter &, const TFormeSerialisation &) const {}
    virtual void LireContenu(IFormatter &, const TFormeSerialisation &) {}
};

using TObjetSerialisablePtr = std::shared_ptr<TObjetSerialisable>;
