#pragma once
// A serialisable object made of named parameters, created from its class's parameter
// declaration (the parent's parameters first). Its whole content is every parameter in
// declaration order.
#include "serialization/ObjetSerialisable.h"
#include "serialization/Parametres.h"

#include <memory>
#include <vector>

class TSerializable : public TObjetSerialisable
{
    ZEB_CLASSE_SERIALISABLE()

public:
    qint32 NombreParametres() const;
    TCustomParametre &Parametre(qint32 aIndex) const;
    // The first parameter of that name, nullptr if none.
    TCustomParametre *ParametreParNom(const QString &aNom) const;
    // The parameter at aIndex as its declared class.
    template <class P> P &ParametreDe(qint32 aIndex) const
    {
        return dynamic_cast<P &>(Parametre(aIndex));
    }

protected:
    void EcrireContenu(IFormatter &aFormatter, const TFormeSerialisation &aMode) const override;
    void LireContenu(IFormatter &aFormatter, const TFormeSerialisation &aMode) override;

private:
    // Created on first use: the most derived class is only known once construction is over.
    const std::vector<std::unique_ptr<TCustomParametre>> &Liste() const;
    mutable std::vector<std::unique_ptr<TCustomParametre>> FParametres;
    mutable bool FParametresCrees = false;
};
