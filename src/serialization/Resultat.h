#pragma once
// TResultat: a tree of results, written as the number of children (Integer) then each child
// as an object. TErreur: a failed result, written as a TResultat followed by its message.
#include "serialization/I_Resultat.h"
#include "serialization/ObjetSerialisable.h"
#include "shell/I_Erreur.h"

#include <vector>

class TResultat : public TObjetSerialisable, public virtual IResultat
{
    ZEB_CLASSE_SERIALISABLE()

public:
    bool EstErreur() const override;
    QString Message() const override;
    qint32 NombreResultats() const override { return static_cast<qint32>(FResultats.size()); }
    IResultatPtr Resultat(qint32 aIndex) const override;
    void AjouterResultat(const IResultatPtr &aResultat) override;

protected:
    void EcrireContenu(IFormatter &aFormatter, const TFormeSerialisation &aMode) const override;
    void LireContenu(IFormatter &aFormatter, const TFormeSerialisation &aMode) override;

private:
    std::vector<IResultatPtr> FResultats;
};

class TErreur : public TResultat, public virtual IErreur
{
    ZEB_CLASSE_SERIALISABLE()

public:
    TErreur() = default;
    explicit TErreur(const QString &aMessage) : FMessage(aMessage) {}

    bool EstErreur() const override { return true; }
    QString Message() const override { return FMessage; }

protected:
    void EcrireContenu(IFormatter &aFormatter, const TFormeSerialisation &aMode) const override;
    void LireContenu(IFormatter &aFormatter, const TFormeSerialisation &aMode) override;

private:
    QString FMessage;
};

// A failed result carrying aMessage.
inline IResultatPtr CreerErreur(const QString &aMessage)
{
    return std::make_shared<TErreur>(aMessage);
}
