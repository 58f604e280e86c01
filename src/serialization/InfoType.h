#pragma once
// Run-time type information for the typed-value operations of a formatter (record fields,
// array elements). A descriptor tells the kind of a value and how it is stored in memory:
//   tkInteger      an integer of the width and signedness of Ordinal
//   tkEnumeration  an unsigned integer of the width of Ordinal, declared range [Min, Max]
//   tkFloat        float (ftSingle), double (ftDouble) or long double (ftExtended)
//   tkInt64        qint64
//   tkUString      QString
//   tkClass        std::shared_ptr<TObjetSerialisable>
//   tkSet          the raw bytes of a set of the ordinal range [Min, Max], bit (n mod 8) of
//                  byte (n div 8 - Min div 8) standing for member n
//   tkDynArray     a container reached through the three accessors below
// Any other kind is known by name only and cannot be written or read.
#include <QString>
#include <QtGlobal>
#include <cstddef>

enum class TypeGenreDonnee {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString,
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkVariant,
    tkArray,
    tkRecord,
    tkInterface,
    tkInt64,
    tkDynArray,
    tkUString,
    tkClassRef,
    tkPointer,
    tkProcedure,
};

enum class TypeOrdinal { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum class TypeFlottant { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

QString NomGenreDonnee(TypeGenreDonnee genre);

struct TInfoType {
    QString Nom;
    TypeGenreDonnee Genre = TypeGenreDonnee::tkUnknown;
    TypeOrdinal Ordinal = TypeOrdinal::otSLong;
    TypeFlottant Flottant = TypeFlottant::ftDouble;
    qint64 Min = 0; // enumerations and sets
    qint64 Max = 0;
    const TInfoType *TypeElement = nullptr; // dynamic arrays; nullptr: no type information
    qint64 (*Longueur)(const void *tableau) = nullptr;
    void (*Redimensionner)(void *tableau, qint64 longueur) = nullptr;
    void *(*Element)(void *tableau, qint64 index) = nullptr;

    // Bytes of a set's raw image.
    qint64 TailleEnsemble() const { return Max / 8 - Min / 8 + 1; }
};

// Descriptors of the common types.
const TInfoType &InfoTypeShortInt();
const TInfoType &InfoTypeByte();
const TInfoType &InfoTypeWord();
const TInfoType &InfoTypeInteger();
const TInfoType &InfoTypeCardinal();
const TInfoType &InfoTypeInt64();
const TInfoType &InfoTypeSingle();
const TInfoType &InfoTypeDouble();
const TInfoType &InfoTypeExtended();
const TInfoType &InfoTypeObjet();

TInfoType InfoTypeEnumeration(const QString &nom, qint64 min, qint64 max,
                              TypeOrdinal stockage = TypeOrdinal::otUByte);
TInfoType InfoTypeEnsemble(const QString &nom, qint64 min, qint64 max);

// A dynamic array held in a container C (std::vector, QList, QByteArray...) whose elements
// are stored as the element descriptor says.
template <class C>
TInfoType InfoTypeTableauDynamique(const QString &nom, const TInfoType *typeElement)
{
    TInfoType info;
    info.Nom = nom;
    info.Genre = TypeGenreDonnee::tkDynArray;
    info.TypeElement = typeElement;
    info.Longueur = [](const void *t) -> qint64 { return static_cast<const C *>(t)->size(); };
    info.Redimensionner = [](void *t, qint64 n) { static_cast<C *>(t)->resize(n); };
    info.Element = [](void *t, qint64 i) -> void * { return static_cast<C *>(t)->data() + i; };
    return info;
}
