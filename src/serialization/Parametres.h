#pragma once
// Named parameters of a TSerializable. A parameter is written in its whole form as: a
// Boolean false, its name, its one-byte and its 32-bit bookkeeping values (carried
// unchanged, 0 when created), then its value by type.
#include "platform/Interface.h"
#include "serialization/FormesSerialisation.h"
#include "serialization/ObjetSerialisable.h"

#include <QString>
#include <memory>

class IFormatter;

class TCustomParametre
{
public:
    virtual ~TCustomParametre() = default;

    const QString &Nom() const { return FNom; }
    void SetNom(const QString &aNom) { FNom = aNom; }
    quint8 InfoOctet() const { return FInfoOctet; }
    void SetInfoOctet(quint8 aValeur) { FInfoOctet = aValeur; }
    qint32 InfoEntier() const { return FInfoEntier; }
    void SetInfoEntier(qint32 aValeur) { FInfoEntier = aValeur; }

    void Ecrire(IFormatter &aFormatter, const TFormeSerialisation &aMode) const;
    // The first byte is read and ignored; name, bookkeeping values and value replace ours.
    void Lire(IFormatter &aFormatter, const TFormeSerialisation &aMode);

protected:
    virtual void EcrireValeur(IFormatter &aFormatter, const TFormeSerialisation &aMode) const = 0;
    virtual void LireValeur(IFormatter &aFormatter, const TFormeSerialisation &aMode) = 0;

private:
    QString FNom;
    quint8 FInfoOctet = 0;
    qint32 FInfoEntier = 0;
};

template <class T> class TParametreType : public TCustomParametre
{
public:
    const T &Valeur() const { return FValeur; }
    void SetValeur(const T &aValeur) { FValeur = aValeur; }

protected:
    T FValeur{};
};

#define ZEB_DECLARER_PARAMETRE(Classe, Type)                                                       \
    class Classe : public TParametreType<Type>                                                     \
    {                                                                                              \
    protected:                                                                                     \
        void EcrireValeur(IFormatter &aFormatter,                                                  \
                          const TFormeSerialisation &aMode) const override;                        \
        void LireValeur(IFormatter &aFormatter, const TFormeSerialisation &aMode) override;        \
    };

ZEB_DECLARER_PARAMETRE(TParametreCardinal, quint32)
ZEB_DECLARER_PARAMETRE(TParametreInteger, qint32)
ZEB_DECLARER_PARAMETRE(TParametreInt64, qint64)
ZEB_DECLARER_PARAMETRE(TParametreBooleen, bool)
// Written as a Double (8 bytes).
ZEB_DECLARER_PARAMETRE(TParametreSingle, float)
ZEB_DECLARER_PARAMETRE(TParametreReal, double)
// A duration in days, written as a Double.
ZEB_DECLARER_PARAMETRE(TParametreDuree, double)
ZEB_DECLARER_PARAMETRE(TParametreString, QString)
ZEB_DECLARER_PARAMETRE(TParametreDateTime, double)
// Nested objects, written in the current mode.
ZEB_DECLARER_PARAMETRE(TParametreObject, TObjetSerialisablePtr)
ZEB_DECLARER_PARAMETRE(TParametreInterface, IInterfacePtr)
// A set of weeks (bit n for week n), written as an Int64.
ZEB_DECLARER_PARAMETRE(TParametreDomaine, quint64)

#undef ZEB_DECLARER_PARAMETRE
