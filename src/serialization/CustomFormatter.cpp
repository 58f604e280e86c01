/*
 * Writes and reads typed values, class references and whole objects on top of simple operations
 * such as EcrireString and LireCardinal, which it does not define itself. An object travels as its
 * registered name followed by its content, and NIL stands for a null one. Proteger wraps the
 * object and typed value operations: it counts their nesting in FProfondeur, measures the bytes
 * moved and decides whether a stream failure leaves as an exception or as -1. No type tag is added
 * to a typed value, so a reader must ask for the same types in the same order as the writer.
 */
#include "serialization/CustomFormatter.h"

#include "serialization/ExceptionsSerialisation.h"
#include "serialization/MetaInfo.h"
#include "serialization/ObjetSerialisable.h"

#include <cstring>
#include <limits>

namespace
{
const QString Nil = QStringLiteral("NIL");

int LargeurOrdinal(TypeOrdinal aOrdinal)
{
    switch (aOrdinal) {
    case TypeOrdinal::otSByte:
    case TypeOrdinal::otUByte:
        return 1;
    case TypeOrdinal::otSWord:
    case TypeOrdinal::otUWord:
        return 2;
    case TypeOrdinal::otSLong:
    case TypeOrdinal::otULong:
        return 4;
    }
    return 4;
}

bool OrdinalSigne(TypeOrdinal aOrdinal)
{
    return aOrdinal == TypeOrdinal::otSByte || aOrdinal == TypeOrdinal::otSWord ||
           aOrdinal == TypeOrdinal::otSLong;
}

// Widens to qint64 so that negative values and the full quint32 range can both be compared with
// Min and Max without wrapping.
qint64 LireStockageOrdinal(TypeOrdinal aOrdinal, const void *aValeur)
{
    switch (aOrdinal) {
    case TypeOrdinal::otSByte:
        return *static_cast<const qint8 *>(aValeur);
    case TypeOrdinal::otUByte:
        return *static_cast<const quint8 *>(aValeur);
    case TypeOrdinal::otSWord:
        return *static_cast<const qint16 *>(aValeur);
    case TypeOrdinal::otUWord:
        return *static_cast<const quint16 *>(aValeur);
    case TypeOrdinal::otSLong:
        return *static_cast<const qint32 *>(aValeur);
    case TypeOrdinal::otULong:
        return *static_cast<const quint32 *>(aValeur);
    }
    return 0;
}

// Only the width matters when storing, because the cast keeps the low bits: -1 in one byte becomes
// 0xFF, which LireStockageOrdinal reads back as -1 for otSByte.
void EcrireStockageOrdinal(TypeOrdinal aOrdinal, void *aValeur, qint64 aNombre)
{
    switch (LargeurOrdinal(aOrdinal)) {
    case 1:
        *static_cast<quint8 *>(aValeur) = static_cast<quint8>(aNombre);
        break;
    case 2:
        *static_cast<quint16 *>(aValeur) = static_cast<quint16>(aNombre);
        break;
    default:
        *static_cast<quint32 *>(aValeur) = static_cast<quint32>(aNombre);
        break;
    }
}

// Bits of a set's image that stand for no member of its range.
quint8 MasqueHorsBornes(const TInfoType &aType, qint64 aIndex)
{
    // With Min 3 and Max 12 over two bytes, the first byte gives (1 << 3) - 1 = 0x07 and the last
    // gives the complement of (2 << 4) - 1 = 0x1F, that is 0xE0. A set held in one byte gets both
    // masks. When Max % 8 is 7 the upper mask is 0, as the whole byte is in use.
    const qint64 dernier = aType.TailleEnsemble() - 1;
    quint8 masque = 0;
    if (aIndex == 0)
        masque |= static_cast<quint8>((1u << (aType.Min % 8)) - 1);
    if (aIndex == dernier)
        masque |= static_cast<quint8>(~((2u << (aType.Max % 8)) - 1));
    return masque;
}
} // namespace

std::shared_ptr<TObjetSerialisable> IFormatter::LireObjet(const TFormeSerialisation &aMode)
{
    std::shared_ptr<TObjetSerialisable> objet;
    // A failure becomes an exception even when the formatter reports errors as -1, so a null
    // result can only mean that NIL was read.
    if (LireObjet(objet, aMode) < 0)
        throw EReadError();
    return objet;
}

TCustomFormatter::TCustomFormatter() : FFluxPropre(std::make_unique<QBuffer>())
{
    FFluxPropre->open(QIODevice::ReadWrite);
    FFlux = FFluxPropre.get();
}

TCustomFormatter::TCustomFormatter(const QByteArray &aOctets)
    : FFluxPropre(std::make_unique<QBuffer>())
{
    // The bytes must be set before opening, because QBuffer ignores setData on an open buffer.
    FFluxPropre->setData(aOctets);
    FFluxPropre->open(QIODevice::ReadWrite);
    FFlux = FFluxPropre.get();
}

// FFluxPropre stays empty here, so FluxPropre() returns null and destruction leaves the device
// alone. The device is not opened here and must outlive its use by the formatter.
TCustomFormatter::TCustomFormatter(QIODevice *aFlux) : FFlux(aFlux) {}

TCustomFormatter::~TCustomFormatter() = default;

qint64 TCustomFormatter::EchecLecture()
{
    // Inside Proteger a failure has to raise even with the flag off: the nested steps ignore
    // returned counts, and a plain -1 would let them carry on with a value that was never read.
    if (FLeverExceptions || FProfondeur > 0)
        throw EReadError();
    return -1;
}

qint64 TCustomFormatter::EchecEcriture()
{
    if (FLeverExceptions || FProfondeur > 0)
        throw EWriteError();
    return -1;
}

qint64 TCustomFormatter::OctetsRestants() const
{
    return FFlux ? FFlux->bytesAvailable() : 0;
}

template <class F> qint64 TCustomFormatter::Proteger(bool aEcriture, F &&aTravail)
{
    // The counter is never reset, so each nested call reports its own share as a difference, while
    // the outer call's total includes it.
    const qint64 avant = FOctetsTransferes;
    ++FProfondeur;
    try {
        // Checked inside the try so that the handlers below undo the increment. Level 64 is
        // accepted and level 65 raises.
        if (FProfondeur > ProfondeurMaximale) {
            if (aEcriture)
                throw EWriteError();
            throw EReadError();
        }
        aTravail();
    } catch (const EReadError &) {
        // Only the outermost call turns the failure into -1. Inner levels rethrow, so that one bad
        // field abandons the whole object and not just itself.
        if (--FProfondeur == 0 && !FLeverExceptions)
            return -1;
        throw;
    } catch (const EWriteError &) {
        if (--FProfondeur == 0 && !FLeverExceptions)
            return -1;
        throw;
    } catch (...) {
        // Other exceptions, such as EMetaInfoManquante, pass through whatever the flag says, but
        // the depth must still come back down or later calls would start too deep.
        --FProfondeur;
        throw;
    }
    --FProfondeur;
    return FOctetsTransferes - avant;
}

qint64 TCustomFormatter::EcrireClasse(const TInfoClasse *aClasse)
{
    return EcrireString(aClasse ? TSingletonMetaInfo::NomMetaInfo(*aClasse) : Nil);
}

qint64 TCustomFormatter::LireClasse(const TInfoClasse *&aClasse)
{
    QString nom;
    const qint64 lus = LireString(nom);
    if (lus < 0)
        return lus;
    // The caller's pointer is set only once the name has been read; after a failed read it keeps
    // its former value.
    aClasse = nom == Nil ? nullptr : &TSingletonMetaInfo::MetaInfoParNom(nom).Classe();
    return lus;
}

qint64 TCustomFormatter::EcrireObjet(const TObjetSerialisable *aObjet,
                                     const TFormeSerialisation &aMode)
{
    return Proteger(true, [&] {
        if (!aObjet) {
            EcrireString(Nil);
            return;
        }
        // The name comes before the content because LireObjet needs it to create the instance that
        // will then read the rest.
        EcrireString(TSingletonMetaInfo::NomMetaInfo(aObjet->Classe()));
        aObjet->Ecrire(*this, aMode);
    });
}

qint64 TCustomFormatter::LireObjet(std::shared_ptr<TObjetSerialisable> &aObjet,
                                   const TFormeSerialisation &aMode)
{
    std::shared_ptr<TObjetSerialisable> lu;
    const qint64 resultat = Proteger(false, [&] {
        QString nom;
        LireString(nom);
        if (nom == Nil)
            return;
        lu = TSingletonMetaInfo::MetaInfoParNom(nom).Instancier();
        if (!lu)
            throw EMetaInfoManquante(nom);
        lu->Lire(*this, aMode);
    });
    // The caller's pointer is replaced only after a complete read, so a half-read object is
    // dropped with lu. Reading NIL counts as success and sets the pointer to null.
    if (resultat >= 0)
        aObjet = std::move(lu);
    return resultat;
}

qint64 TCustomFormatter::EcrireInterface(const IInterfacePtr &aInterface,
                                         const TFormeSerialisation &aMode)
{
    return Proteger(true, [&] {
        if (!aInterface) {
            EcrireString(Nil);
            return;
        }
        // The interface itself has no content to write, so the object behind it must be a
        // TObjetSerialisable. EcrireObjet then writes the same form as for any object, which is
        // why LireInterface can simply call LireObjet. Writing through an interface uses two
        // nesting levels, reading one.
        const auto *objet = dynamic_cast<const TObjetSerialisable *>(aInterface.get());
        if (!objet)
            throw EWriteError();
        EcrireObjet(objet, aMode);
    });
}

qint64 TCustomFormatter::LireInterface(IInterfacePtr &aInterface, const TFormeSerialisation &aMode)
{
    std::shared_ptr<TObjetSerialisable> objet;
    const qint64 resultat = LireObjet(objet, aMode);
    if (resultat >= 0)
        aInterface = std::move(objet);
    return resultat;
}

qint64 TCustomFormatter::LireObjetDans(TObjetSerialisable &aObjet, const TFormeSerialisation &aMode)
{
    return Proteger(false, [&] {
        QString nom;
        LireString(nom);
        // The stream must name exactly the class of the object supplied, as the content is read
        // into it in place. A failure after this check can leave that object partly updated.
        if (nom.toUpper() != TSingletonMetaInfo::NomMetaInfo(aObjet.Classe()))
            throw EReadError();
        aObjet.Lire(*this, aMode);
    });
}

qint64 TCustomFormatter::EcrireValeur(const TInfoType &aType, const void *aValeur)
{
    return Proteger(true, [&] { EcrireValeurProtegee(aType, aValeur); });
}

qint64 TCustomFormatter::LireValeur(const TInfoType &aType, void *aValeur)
{
    return Proteger(false, [&] { LireValeurProtegee(aType, aValeur); });
}

void TCustomFormatter::EcrireValeurProtegee(const TInfoType &aType, const void *aValeur)
{
    switch (aType.Genre) {
    case TypeGenreDonnee::tkInteger: {
        const qint64 valeur = LireStockageOrdinal(aType.Ordinal, aValeur);
        switch (aType.Ordinal) {
        case TypeOrdinal::otSByte:
            EcrireShortInt(static_cast<qint8>(valeur));
            break;
        case TypeOrdinal::otUByte:
            EcrireByte(static_cast<quint8>(valeur));
            break;
        case TypeOrdinal::otSWord:
            EcrireSmallInt(static_cast<qint16>(valeur));
            break;
        case TypeOrdinal::otUWord:
            EcrireWord(static_cast<quint16>(valeur));
            break;
        case TypeOrdinal::otSLong:
            EcrireInteger(static_cast<qint32>(valeur));
            break;
        case TypeOrdinal::otULong:
            EcrireCardinal(static_cast<quint32>(valeur));
            break;
        }
        return;
    }
    case TypeGenreDonnee::tkEnumeration: {
        const qint64 valeur = LireStockageOrdinal(aType.Ordinal, aValeur);
        // The range is checked before the cast to 32 bits, which would hide a negative value: an
        // allowed -1 is written as 4294967295 and LireValeurProtegee restores its sign.
        if (valeur < aType.Min || valeur > aType.Max)
            throw EWriteError();
        EcrireCardinal(static_cast<quint32>(valeur));
        return;
    }
    case TypeGenreDonnee::tkFloat:
        switch (aType.Flottant) {
        case TypeFlottant::ftSingle:
            EcrireSingle(*static_cast<const float *>(aValeur));
            return;
        case TypeFlottant::ftDouble:
            EcrireDouble(*static_cast<const double *>(aValeur));
            return;
        case TypeFlottant::ftExtended:
            EcrireExtended(*static_cast<const long double *>(aValeur));
            return;
        default:
            break;
        }
        break;
    case TypeGenreDonnee::tkInt64:
        EcrireInt64(*static_cast<const qint64 *>(aValeur));
        return;
    case TypeGenreDonnee::tkString:
    case TypeGenreDonnee::tkLString:
    case TypeGenreDonnee::tkWString:
    case TypeGenreDonnee::tkUString:
        EcrireString(*static_cast<const QString *>(aValeur));
        return;
    case TypeGenreDonnee::tkClass: {
        const auto &objet = *static_cast<const std::shared_ptr<TObjetSerialisable> *>(aValeur);
        // Only the class name is written, not the object's content; reading it back yields a fresh
        // instance of that class. EcrireObjet is the call that keeps the content.
        EcrireClasse(objet ? &objet->Classe() : nullptr);
        return;
    }
    case TypeGenreDonnee::tkSet: {
        const auto *octets = static_cast<const quint8 *>(aValeur);
        const qint64 taille = aType.TailleEnsemble();
        // All bytes are checked before the first one is written, so a set with stray bits leaves
        // nothing of itself in the stream.
        for (qint64 i = 0; i < taille; ++i)
            if (octets[i] & MasqueHorsBornes(aType, i))
                throw EWriteError();
        for (qint64 i = 0; i < taille; ++i)
            EcrireByte(octets[i]);
        return;
    }
    case TypeGenreDonnee::tkDynArray: {
        if (!aType.TypeElement)
            throw Exception(TexteFormate(ressources::TableauSansInfoType, {aType.Nom}));
        void *tableau = const_cast<void *>(aValeur);
        const qint64 longueur = aType.Longueur(aValeur);
        // The count travels as a signed 32-bit integer, so a longer array is refused rather than
        // truncated.
        if (longueur > std::numeric_limits<qint32>::max())
            throw EWriteError();
        EcrireInteger(static_cast<qint32>(longueur));
        // Each element passes through EcrireValeur and so takes one more nesting level; arrays of
        // arrays count towards ProfondeurMaximale.
        for (qint64 i = 0; i < longueur; ++i)
            EcrireValeur(*aType.TypeElement, aType.Element(tableau, i));
        return;
    }
    default:
        break;
    }
    // Kinds without a case and float formats without a case both end here. This is a plain
    // Exception, so Proteger does not turn it into -1.
    throw Exception(
        TexteFormate(ressources::TypeDonneeNonGere, {NomClasse(), NomGenreDonnee(aType.Genre)}));
}

void TCustomFormatter::LireValeurProtegee(const TInfoType &aType, void *aValeur)
{
    switch (aType.Genre) {
    case TypeGenreDonnee::tkInteger:
        switch (aType.Ordinal) {
        case TypeOrdinal::otSByte:
            LireShortInt(*static_cast<qint8 *>(aValeur));
            break;
        case TypeOrdinal::otUByte:
            LireByte(*static_cast<quint8 *>(aValeur));
            break;
        case TypeOrdinal::otSWord:
            LireSmallInt(*static_cast<qint16 *>(aValeur));
            break;
        case TypeOrdinal::otUWord:
            LireWord(*static_cast<quint16 *>(aValeur));
            break;
        case TypeOrdinal::otSLong:
            LireInteger(*static_cast<qint32 *>(aValeur));
            break;
        case TypeOrdinal::otULong:
            LireCardinal(*static_cast<quint32 *>(aValeur));
            break;
        }
        return;
    case TypeGenreDonnee::tkEnumeration: {
        quint32 brut = 0;
        LireCardinal(brut);
        // The 32 bits read are reinterpreted according to the storage type: 4294967295 becomes -1
        // for a signed ordinal and stays as it is for an unsigned one. The range test needs this
        // true value.
        const qint64 valeur =
            OrdinalSigne(aType.Ordinal) ? static_cast<qint32>(brut) : static_cast<qint64>(brut);
        if (valeur < aType.Min || valeur > aType.Max)
            throw EReadError();
        EcrireStockageOrdinal(aType.Ordinal, aValeur, valeur);
        return;
    }
    case TypeGenreDonnee::tkFloat:
        switch (aType.Flottant) {
        case TypeFlottant::ftSingle:
            LireSingle(*static_cast<float *>(aValeur));
            return;
        case TypeFlottant::ftDouble:
            LireDouble(*static_cast<double *>(aValeur));
            return;
        case TypeFlottant::ftExtended:
            LireExtended(*static_cast<long double *>(aValeur));
            return;
        default:
            break;
        }
        break;
    case TypeGenreDonnee::tkInt64:
        LireInt64(*static_cast<qint64 *>(aValeur));
        return;
    case TypeGenreDonnee::tkString:
    case TypeGenreDonnee::tkLString:
    case TypeGenreDonnee::tkWString:
    case TypeGenreDonnee::tkUString:
        LireString(*static_cast<QString *>(aValeur));
        return;
    case TypeGenreDonnee::tkClass: {
        const TInfoClasse *classe = nullptr;
        LireClasse(classe);
        *static_cast<std::shared_ptr<TObjetSerialisable> *>(aValeur) =
            classe ? TSingletonMetaInfo::MetaInfo(*classe).Instancier() : nullptr;
        return;
    }
    case TypeGenreDonnee::tkSet: {
        const qint64 taille = aType.TailleEnsemble();
        // The bytes are gathered aside and copied only when all have passed the mask, so a failed
        // read leaves the caller's set unchanged.
        QByteArray lus(taille, '\0');
        for (qint64 i = 0; i < taille; ++i) {
            quint8 octet = 0;
            LireByte(octet);
            if (octet & MasqueHorsBornes(aType, i))
                throw EReadError();
            lus[i] = static_cast<char>(octet);
        }
        std::memcpy(aValeur, lus.constData(), static_cast<std::size_t>(taille));
        return;
    }
    case TypeGenreDonnee::tkDynArray: {
        if (!aType.TypeElement)
            throw Exception(TexteFormate(ressources::TableauSansInfoType, {aType.Nom}));
        qint32 longueur = 0;
        LireInteger(longueur);
        // Every element takes at least one byte: a longer count cannot be honest.
        if (longueur < 0 || longueur > OctetsRestants())
            throw EReadError();
        // The resize must come before Element is asked for a slot, and after the count check, so
        // that a count of 1000 with 20 bytes left allocates nothing. If an element then fails, the
        // array keeps its new length and is only partly filled.
        aType.Redimensionner(aValeur, longueur);
        for (qint32 i = 0; i < longueur; ++i)
            LireValeur(*aType.TypeElement, aType.Element(aValeur, i));
        return;
    }
    default:
        break;
    }
    throw Exception(
        TexteFormate(ressources::TypeDonneeNonGere, {NomClasse(), NomGenreDonnee(aType.Genre)}));
}
