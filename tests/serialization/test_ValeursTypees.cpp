/*
 * Checks how TBinaryFormatter writes and reads single values through EcrireValeur and LireValeur.
 * The value is passed as a bare address, and the TInfoType beside it gives its kind, range and
 * element type, so the descriptor must match the variable's real storage. Most round trips write
 * with one formatter and read its bytes with a second. Where the wording of an error matters,
 * MessageDe turns the exception into text that can be compared.
 */
#include "OctetsTest.h"
#include "serialization/BinaryFormatter.h"
#include "serialization/ExceptionsSerialisation.h"
#include "serialization/Resultat.h"

#include <gtest/gtest.h>
#include <vector>

using namespace octets;

namespace
{
// Stored in one byte, while the stream uses four; the tests rely on this difference.
enum TypeCouleur : quint8 { Rouge = 0, Vert = 1, Bleu = 2 };

// The range runs from Rouge to Bleu, so ordinals 0 to 2 are valid. The descriptor is a static
// local, built on the first call, and the reference stays valid afterwards.
const TInfoType &InfoCouleur()
{
    static const TInfoType info = InfoTypeEnumeration(QStringLiteral("TypeCouleur"), Rouge, Bleu);
    return info;
}

// A set of the ordinal range [3, 17]: bytes 0 to 2 of the full image.
const TInfoType &InfoEnsemble()
{
    static const TInfoType info = InfoTypeEnsemble(QStringLiteral("TypeEnsemble"), 3, 17);
    return info;
}

// Catches Exception and classes derived from it; other exceptions pass through to the test
// framework.
QString MessageDe(const std::function<void()> &aAction)
{
    try {
        aAction();
    } catch (const Exception &e) {
        return e.Message();
    }
    // A text that no test expects, so an action that wrongly succeeds fails the comparison.
    return QStringLiteral("(no exception)");
}
} // namespace

TEST(TypedValues, IntegersTakeTheirStorageWidth)
{
    TBinaryFormatter f;
    const qint8 petit = -1;
    const quint16 mot = 0x0102;
    const qint32 entier = 5;
    const quint32 cardinal = 6;
    const qint64 grand = 7;
    f.EcrireValeur(InfoTypeShortInt(), &petit);
    f.EcrireValeur(InfoTypeWord(), &mot);
    f.EcrireValeur(InfoTypeInteger(), &entier);
    f.EcrireValeur(InfoTypeCardinal(), &cardinal);
    f.EcrireValeur(InfoTypeInt64(), &grand);
    // Widths are 1, 2, 4, 4 and 8 bytes, low byte first: -1 gives ff and 0x0102 gives 02 01.
    EXPECT_EQ(f.Octets(), Hex("ff 0201 05000000 06000000 0700000000000000"));
}

TEST(TypedValues, FloatsTakeTheWidthOfTheirKind)
{
    TBinaryFormatter f;
    const float simple = 0.5f;
    const double double_ = 0.5;
    const long double etendu = 0.5L;
    f.EcrireValeur(InfoTypeSingle(), &simple);
    f.EcrireValeur(InfoTypeDouble(), &double_);
    f.EcrireValeur(InfoTypeExtended(), &etendu);
    // The extended value takes 10 bytes: the 64-bit mantissa 8000000000000000, then the exponent
    // word 3ffe, both low byte first.
    EXPECT_EQ(f.Octets(), Hex("0000003f 000000000000e03f 0000000000000080fe3f"));
}

TEST(TypedValues, EnumerationIsACardinalWhateverItsStorage)
{
    TBinaryFormatter f;
    const TypeCouleur couleur = Bleu;
    f.EcrireValeur(InfoCouleur(), &couleur);
    EXPECT_EQ(f.Octets(), Hex("02000000"));

    TBinaryFormatter lecture(f.Octets());
    // One byte wide, so the reader must narrow the four-byte ordinal before storing it; writing
    // four bytes at this address would overrun the variable.
    TypeCouleur lue = Rouge;
    lecture.LireValeur(InfoCouleur(), &lue);
    EXPECT_EQ(lue, Bleu);
}

TEST(TypedValues, EnumerationOutsideItsRangeFailsBothWays)
{
    // One past Bleu, yet it fits the one-byte storage, so only the range check can catch it.
    const auto horsBornes = static_cast<TypeCouleur>(3);
    TBinaryFormatter ecriture;
    EXPECT_EQ(MessageDe([&] { ecriture.EcrireValeur(InfoCouleur(), &horsBornes); }),
              QStringLiteral("Erreur d'écriture dans le flux"));

    TBinaryFormatter lecture(Hex("03000000"));
    // Starts at Vert, a valid value other than the default 0, to show that a failed read leaves
    // the target alone.
    TypeCouleur lue = Vert;
    EXPECT_EQ(MessageDe([&] { lecture.LireValeur(InfoCouleur(), &lue); }),
              QStringLiteral("Erreur de lecture du flux"));
    EXPECT_EQ(lue, Vert);

    TBinaryFormatter sansException(Hex("03000000"));
    sansException.SetLeverExceptions(false);
    // With raising switched off the same failure is reported as -1.
    EXPECT_EQ(sansException.LireValeur(InfoCouleur(), &lue), -1);
}

TEST(TypedValues, SetIsItsRawBytesFromLowestToHighestMemberByte)
{
    // Members 3 and 17: bit 3 of byte 0, bit 1 of byte 2.
    const quint8 ensemble[3] = {0x08, 0x00, 0x02};
    TBinaryFormatter f;
    f.EcrireValeur(InfoEnsemble(), ensemble);
    EXPECT_EQ(f.Octets(), Hex("080002"));

    TBinaryFormatter lecture(f.Octets());
    quint8 lu[3] = {};
    lecture.LireValeur(InfoEnsemble(), lu);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(lu), 3), Hex("080002"));
}

TEST(TypedValues, SetMembersOutsideTheRangeFailBothWays)
{
    // Both strays share a byte with valid members: 04 in byte 0 is bit 2, beside member 3, and 04
    // in byte 2 is 16 + 2 = 18, beside member 17. Checking whole bytes would miss them; the unused
    // bits of the end bytes must be tested.
    for (const QByteArray &image : {Hex("040000"), Hex("000004")}) { // member 2, member 18
        SCOPED_TRACE(image.toHex().constData());
        TBinaryFormatter ecriture;
        EXPECT_EQ(MessageDe([&] { ecriture.EcrireValeur(InfoEnsemble(), image.constData()); }),
                  QStringLiteral("Erreur d'écriture dans le flux"));
        TBinaryFormatter lecture(image);
        quint8 lu[3] = {};
        EXPECT_EQ(MessageDe([&] { lecture.LireValeur(InfoEnsemble(), lu); }),
                  QStringLiteral("Erreur de lecture du flux"));
    }
}

TEST(TypedValues, DynamicArrayIsItsCountThenEachElement)
{
    static const TInfoType info = InfoTypeTableauDynamique<std::vector<quint16>>(
        QStringLiteral("TArray<Word>"), &InfoTypeWord());
    const std::vector<quint16> tableau{1, 0x0302};
    TBinaryFormatter f;
    f.EcrireValeur(info, &tableau);
    EXPECT_EQ(f.Octets(), Hex("02000000 0100 0203"));

    TBinaryFormatter lecture(f.Octets());
    // Longer than the two elements in the stream, so the read must replace the old contents and
    // not just overwrite the front.
    std::vector<quint16> lu{9, 9, 9};
    lecture.LireValeur(info, &lu);
    EXPECT_EQ(lu, tableau);
}

TEST(TypedValues, DynamicArrayCountBeyondTheStreamIsRefused)
{
    static const TInfoType info =
        InfoTypeTableauDynamique<QByteArray>(QStringLiteral("TArray<Byte>"), &InfoTypeByte());
    // Announces 2,147,483,647 elements with a single byte behind the count.
    TBinaryFormatter f(Hex("ffffff7f 01"));
    QByteArray lu;
    EXPECT_THROW(f.LireValeur(info, &lu), EReadError);
    // Read as a signed number this count is -2.
    TBinaryFormatter negatif(Hex("feffffff"));
    EXPECT_THROW(negatif.LireValeur(info, &lu), EReadError);
}

TEST(TypedValues, DynamicArrayWithoutElementTypeInformationIsRefused)
{
    // Without an element descriptor the formatter cannot tell how to write the items, so even a
    // filled array is refused, with the array type named in the message.
    static const TInfoType info =
        InfoTypeTableauDynamique<std::vector<int>>(QStringLiteral("TArray<TPoint>"), nullptr);
    const std::vector<int> tableau{1};
    TBinaryFormatter f;
    EXPECT_EQ(MessageDe([&] { f.EcrireValeur(info, &tableau); }),
              QStringLiteral("Les éléments d'un tableau de type TArray<TPoint> n'ont pas "
                             "d'informations de type à l'exécution"));
}

TEST(TypedValues, OtherKindsAreRefusedWithTheFormatterAndKindNames)
{
    TInfoType enregistrement;
    enregistrement.Nom = QStringLiteral("TypeQuelconque");
    enregistrement.Genre = TypeGenreDonnee::tkRecord;
    // Only supplies an address: the refusal is decided by the kind. The message names tkRecord and
    // not the type's own name.
    const int valeur = 0;
    TBinaryFormatter f;
    EXPECT_EQ(MessageDe([&] { f.EcrireValeur(enregistrement, &valeur); }),
              QStringLiteral("TBinaryFormatter.Write () ne sait pas écrire une donnée de type "
                             "tkRecord"));
}

TEST(TypedValues, ObjectValueIsItsClassNameOnly)
{
    TObjetSerialisablePtr erreur = std::make_shared<TErreur>(QStringLiteral("contenu non écrit"));
    TObjetSerialisablePtr nul;
    TBinaryFormatter f;
    f.EcrireValeur(InfoTypeObjet(), &erreur);
    f.EcrireValeur(InfoTypeObjet(), &nul);
    EXPECT_EQ(f.Octets(), Chaine("TERREUR") + Nil);

    TBinaryFormatter lecture(f.Octets());
    // luNul starts non-null so that reading Nil has to clear it.
    TObjetSerialisablePtr lu, luNul = erreur;
    lecture.LireValeur(InfoTypeObjet(), &lu);
    lecture.LireValeur(InfoTypeObjet(), &luNul);
    ASSERT_TRUE(lu);
    // The stream holds the name in capitals, but the object created from it reports its own
    // spelling.
    EXPECT_EQ(lu->NomClasse(), QStringLiteral("TErreur"));
    EXPECT_FALSE(luNul);
}
