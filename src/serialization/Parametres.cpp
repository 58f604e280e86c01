/*
 * Writes and reads parameters in two layers: TCustomParametre handles the fields common to all,
 * then calls the virtual method of the concrete class for the value. No type is written with the
 * value, so both sides must hold the same parameter class at the same position. Simple values
 * ignore the mode, while nested objects and interfaces pass it on.
 */
#include "serialization/Parametres.h"

#include "serialization/I_Formatter.h"

void TCustomParametre::Ecrire(IFormatter &aFormatter, const TFormeSerialisation &aMode) const
{
    // This Boolean must stay, because Lire consumes one before it reaches the name.
    aFormatter.EcrireBoolean(false);
    aFormatter.EcrireString(FNom);
    aFormatter.EcrireByte(FInfoOctet);
    aFormatter.EcrireInteger(FInfoEntier);
    // The value comes last, after fields whose layout does not depend on the concrete class.
    EcrireValeur(aFormatter, aMode);
}

void TCustomParametre::Lire(IFormatter &aFormatter, const TFormeSerialisation &aMode)
{
    bool ignore = false;
    aFormatter.LireBoolean(ignore);
    aFormatter.LireString(FNom);
    aFormatter.LireByte(FInfoOctet);
    aFormatter.LireInteger(FInfoEntier);
    LireValeur(aFormatter, aMode);
}

void TParametreCardinal::EcrireValeur(IFormatter &f, const TFormeSerialisation &) const
{
    f.EcrireCardinal(FValeur);
}
void TParametreCardinal::LireValeur(IFormatter &f, const TFormeSerialisation &)
{
    f.LireCardinal(FValeur);
}

void TParametreInteger::EcrireValeur(IFormatter &f, const TFormeSerialisation &) const
{
    f.EcrireInteger(FValeur);
}
void TParametreInteger::LireValeur(IFormatter &f, const TFormeSerialisation &)
{
    f.LireInteger(FValeur);
}

void TParametreInt64::EcrireValeur(IFormatter &f, const TFormeSerialisation &) const
{
    f.EcrireInt64(FValeur);
}
void TParametreInt64::LireValeur(IFormatter &f, const TFormeSerialisation &)
{
    f.LireInt64(FValeur);
}

void TParametreBooleen::EcrireValeur(IFormatter &f, const TFormeSerialisation &) const
{
    f.EcrireBoolean(FValeur);
}
void TParametreBooleen::LireValeur(IFormatter &f, const TFormeSerialisation &)
{
    f.LireBoolean(FValeur);
}

void TParametreSingle::EcrireValeur(IFormatter &f, const TFormeSerialisation &) const
{
    // Widening a float to a double is exact, so narrowing it again in LireValeur gives back the
    // same number: 0.5 is sent as the double 0.5 and returns as 0.5.
    f.EcrireDouble(static_cast<double>(FValeur));
}
void TParametreSingle::LireValeur(IFormatter &f, const TFormeSerialisation &)
{
    double valeur = 0;
    f.LireDouble(valeur);
    FValeur = static_cast<float>(valeur);
}

void TParametreReal::EcrireValeur(IFormatter &f, const TFormeSerialisation &) const
{
    // Real, duration and date parameters all store a double but use different formatter
    // operations, so one class cannot stand in for another when reading.
    f.EcrireReal(FValeur);
}
void TParametreReal::LireValeur(IFormatter &f, const TFormeSerialisation &)
{
    f.LireReal(FValeur);
}

void TParametreDuree::EcrireValeur(IFormatter &f, const TFormeSerialisation &) const
{
    f.EcrireDouble(FValeur);
}
void TParametreDuree::LireValeur(IFormatter &f, const TFormeSerialisation &)
{
    f.LireDouble(FValeur);
}

void TParametreString::EcrireValeur(IFormatter &f, const TFormeSerialisation &) const
{
    f.EcrireString(FValeur);
}
void TParametreString::LireValeur(IFormatter &f, const TFormeSerialisation &)
{
    f.LireString(FValeur);
}

void TParametreDateTime::EcrireValeur(IFormatter &f, const TFormeSerialisation &) const
{
    f.EcrireDateTime(FValeur);
}
void TParametreDateTime::LireValeur(IFormatter &f, const TFormeSerialisation &)
{
    f.LireDateTime(FValeur);
}

void TParametreObject::EcrireValeur(IFormatter &f, const TFormeSerialisation &aMode) const
{
    // A raw pointer is lent for the writing and the parameter keeps its share of ownership. On
    // reading, LireObjet is handed the shared pointer itself.
    f.EcrireObjet(FValeur.get(), aMode);
}
void TParametreObject::LireValeur(IFormatter &f, const TFormeSerialisation &aMode)
{
    f.LireObjet(FValeur, aMode);
}

void TParametreInterface::EcrireValeur(IFormatter &f, const TFormeSerialisation &aMode) const
{
    f.EcrireInterface(FValeur, aMode);
}
void TParametreInterface::LireValeur(IFormatter &f, const TFormeSerialisation &aMode)
{
    f.LireInterface(FValeur, aMode);
}

void TParametreDomaine::EcrireValeur(IFormatter &f, const TFormeSerialisation &) const
{
    // The cast keeps all 64 bits. A set with bit 63 alone is sent as the lowest negative Int64,
    // and the opposite cast in LireValeur restores that bit.
    f.EcrireInt64(static_cast<qint64>(FValeur));
}
void TParametreDomaine::LireValeur(IFormatter &f, const TFormeSerialisation &)
{
    qint64 valeur = 0;
    f.LireInt64(valeur);
    FValeur = static_cast<quint64>(valeur);
}
