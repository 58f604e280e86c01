/*
 * Builds the descriptors that tell how a typed value is stored, and gives the kinds their names.
 * The fixed types are function-local statics returned by reference, so their addresses stay valid
 * until program exit and can serve as the TypeElement of an array descriptor. Enumerations and
 * sets depend on the caller's range and are returned by value: the caller must keep them alive
 * while a pointer to them is in use.
 */
#include "serialization/InfoType.h"

QString NomGenreDonnee(TypeGenreDonnee genre)
{
    // Indexed by the numeric value of the kind, so the entries must stay in the order of
    // TypeGenreDonnee.
    static const char *const noms[] = {
        "tkUnknown", "tkInteger",  "tkChar",    "tkEnumeration", "tkFloat",   "tkString",
        "tkSet",     "tkClass",    "tkMethod",  "tkWChar",       "tkLString", "tkWString",
        "tkVariant", "tkArray",    "tkRecord",  "tkInterface",   "tkInt64",   "tkDynArray",
        "tkUString", "tkClassRef", "tkPointer", "tkProcedure",
    };
    // A negative value becomes a huge index, so the single comparison below covers both ends;
    // outside the table the result is a null QString.
    const auto index = static_cast<std::size_t>(genre);
    return index < sizeof(noms) / sizeof(noms[0]) ? QString::fromLatin1(noms[index]) : QString();
}

namespace
{
TInfoType Ordinal(const char *nom, TypeOrdinal ordinal)
{
    TInfoType info;
    info.Nom = QString::fromLatin1(nom);
    info.Genre = TypeGenreDonnee::tkInteger;
    info.Ordinal = ordinal;
    return info;
}

TInfoType Flottant(const char *nom, TypeFlottant flottant)
{
    TInfoType info;
    info.Nom = QString::fromLatin1(nom);
    info.Genre = TypeGenreDonnee::tkFloat;
    info.Flottant = flottant;
    return info;
}

TInfoType Simple(const char *nom, TypeGenreDonnee genre)
{
    TInfoType info;
    info.Nom = QString::fromLatin1(nom);
    info.Genre = genre;
    return info;
}
} // namespace

const TInfoType &InfoTypeShortInt()
{
    static const TInfoType info = Ordinal("ShortInt", TypeOrdinal::otSByte);
    return info;
}
const TInfoType &InfoTypeByte()
{
    static const TInfoType info = Ordinal("Byte", TypeOrdinal::otUByte);
    return info;
}
const TInfoType &InfoTypeWord()
{
    static const TInfoType info = Ordinal("Word", TypeOrdinal::otUWord);
    return info;
}
const TInfoType &InfoTypeInteger()
{
    static const TInfoType info = Ordinal("Integer", TypeOrdinal::otSLong);
    return info;
}
const TInfoType &InfoTypeCardinal()
{
    static const TInfoType info = Ordinal("Cardinal", TypeOrdinal::otULong);
    return info;
}
const TInfoType &InfoTypeInt64()
{
    static const TInfoType info = Simple("Int64", TypeGenreDonnee::tkInt64);
    return info;
}
const TInfoType &InfoTypeSingle()
{
    static const TInfoType info = Flottant("Single", TypeFlottant::ftSingle);
    return info;
}
const TInfoType &InfoTypeDouble()
{
    static const TInfoType info = Flottant("Double", TypeFlottant::ftDouble);
    return info;
}
const TInfoType &InfoTypeExtended()
{
    static const TInfoType info = Flottant("Extended", TypeFlottant::ftExtended);
    return info;
}
const TInfoType &InfoTypeObjet()
{
    static const TInfoType info = Simple("TObject", TypeGenreDonnee::tkClass);
    return info;
}

// The range does not choose the width: a Max of 300 needs otUWord passed explicitly, since the
// default otUByte stops at 255.
TInfoType InfoTypeEnumeration(const QString &nom, qint64 min, qint64 max, TypeOrdinal stockage)
{
    TInfoType info;
    info.Nom = nom;
    info.Genre = TypeGenreDonnee::tkEnumeration;
    info.Ordinal = stockage;
    info.Min = min;
    info.Max = max;
    return info;
}

// The range alone fixes the size of the raw image. For [3, 17], TailleEnsemble gives 17/8 - 3/8 +
// 1 = 3 bytes, with member 17 in bit 1 of byte 2.
TInfoType InfoTypeEnsemble(const QString &nom, qint64 min, qint64 max)
{
    TInfoType info;
    info.Nom = nom;
    info.Genre = TypeGenreDonnee::tkSet;
    info.Min = min;
    info.Max = max;
    return info;
}
