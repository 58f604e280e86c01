/*
 * Pins down the bytes that the binary formatters write and read. Expected bytes are spelled by
 * hand or with the octets helpers, so that a mistake shared by writer and reader cannot cancel
 * itself out. A formatter works either on its own buffer, which Octets() returns, or on a device
 * given to it. Failures raise EReadError or EWriteError, or return -1 once
 * SetLeverExceptions(false) has been called. The variant with size adds length prefixes to raw
 * blocks and supports nested sections.
 */
#include "OctetsTest.h"
#include "serialization/BinaryFormatter.h"
#include "serialization/ExceptionsSerialisation.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace octets;

namespace
{

struct CasTypeSimple {
    const char *Type;
    std::function<void(TBinaryFormatter &)> Ecrire;
    // Each reader starts its variable from a value other than the expected one (1 for the zero
    // Extended, "x" for the empty string), so a read that stores nothing is caught.
    std::function<bool(TBinaryFormatter &)> LireEtVerifier;
    QByteArray Attendu;
};

// One value of each simple type, in slot order, with its bytes from the encoding table.
std::vector<CasTypeSimple> CasTypesSimples()
{
    return {
        {"Boolean", [](auto &f) { f.EcrireBoolean(true); },
         [](auto &f) {
             bool v = false;
             f.LireBoolean(v);
             return v;
         },
         Hex("01")},
        {"Char", [](auto &f) { f.EcrireChar(u'é'); },
         [](auto &f) {
             char16_t v = 0;
             f.LireChar(v);
             return v == u'é';
         },
         Hex("e900")},
        {"ShortInt", [](auto &f) { f.EcrireShortInt(-2); },
         [](auto &f) {
             qint8 v = 0;
             f.LireShortInt(v);
             return v == -2;
         },
         Hex("fe")},
        {"SmallInt", [](auto &f) { f.EcrireSmallInt(-2); },
         [](auto &f) {
             qint16 v = 0;
             f.LireSmallInt(v);
             return v == -2;
         },
         Hex("feff")},
        {"LongInt", [](auto &f) { f.EcrireLongInt(0x01020304); },
         [](auto &f) {
             qint32 v = 0;
             f.LireLongInt(v);
             return v == 0x01020304;
         },
         Hex("04030201")},
        {"Int64", [](auto &f) { f.EcrireInt64(-0x0102030405060708LL); },
         [](auto &f) {
             // Two's complement of 0x0102030405060708 is 0xFEFDFCFBFAF9F8F8; written low byte
             // first it begins with f8 f8 and ends with fe.
             qint64 v = 0;
             f.LireInt64(v);
             return v == -0x0102030405060708LL;
         },
         Hex("f8f8f9fafbfcfdfe")},
        {"Integer", [](auto &f) { f.EcrireInteger(-1); },
         [](auto &f) {
             qint32 v = 0;
             f.LireInteger(v);
             return v == -1;
         },
         Hex("ffffffff")},
        {"Byte", [](auto &f) { f.EcrireByte(0xAB); },
         [](auto &f) {
             quint8 v = 0;
             f.LireByte(v);
             return v == 0xAB;
         },
         Hex("ab")},
        {"Word", [](auto &f) { f.EcrireWord(0x1234); },
         [](auto &f) {
             quint16 v = 0;
             f.LireWord(v);
             return v == 0x1234;
         },
         Hex("3412")},
        {"LongWord", [](auto &f) { f.EcrireLongWord(0x89ABCDEF); },
         [](auto &f) {
             quint32 v = 0;
             f.LireLongWord(v);
             return v == 0x89ABCDEF;
         },
         Hex("efcdab89")},
        {"Cardinal", [](auto &f) { f.EcrireCardinal(0xDEADBEEF); },
         [](auto &f) {
             quint32 v = 0;
             f.LireCardinal(v);
             return v == 0xDEADBEEF;
         },
         Hex("efbeadde")},
        {"Single", [](auto &f) { f.EcrireSingle(1.0f); },
         [](auto &f) {
             float v = 0;
             f.LireSingle(v);
             return v == 1.0f;
         },
         Hex("0000803f")},
        {"Double", [](auto &f) { f.EcrireDouble(1.0); },
         [](auto &f) {
             double v = 0;
             f.LireDouble(v);
             return v == 1.0;
         },
         Hex("000000000000f03f")},
        {"Extended 1", [](auto &f) { f.EcrireExtended(1.0L); },
         [](auto &f) {
             // Ten bytes: a 64-bit mantissa whose top bit is the explicit leading 1, then 16 bits
             // of sign and exponent with bias 16383. 1.0 therefore gives mantissa
             // 0x8000000000000000 and exponent 0x3FFF, low bytes first.
             long double v = 0;
             f.LireExtended(v);
             return v == 1.0L;
         },
         Hex("0000000000000080ff3f")},
        {"Extended -2.5", [](auto &f) { f.EcrireExtended(-2.5L); },
         [](auto &f) {
             // -2.5 is -1.25 x 2: the mantissa starts with 0xA0, and exponent 16384 (0x4000) with
             // the sign bit set gives 0xC000.
             long double v = 0;
             f.LireExtended(v);
             return v == -2.5L;
         },
         Hex("00000000000000a000c0")},
        {"Extended 0", [](auto &f) { f.EcrireExtended(0.0L); },
         [](auto &f) {
             // Zero has no leading 1 to store, so all ten bytes are zero.
             long double v = 1;
             f.LireExtended(v);
             return v == 0.0L;
         },
         Hex("00000000000000000000")},
        {"Real", [](auto &f) { f.EcrireReal(-2.0); },
         [](auto &f) {
             // Real takes eight bytes in the same layout as Double: -2.0 is 0xC000000000000000, so
             // only the last byte is not zero.
             double v = 0;
             f.LireReal(v);
             return v == -2.0;
         },
         Hex("00000000000000c0")},
        {"TDateTime", [](auto &f) { f.EcrireDateTime(2.0); },
         [](auto &f) {
             double v = 0;
             f.LireDateTime(v);
             return v == 2.0;
         },
         Hex("0000000000000040")},
        {"string ASCII", [](auto &f) { f.EcrireString(QStringLiteral("NIL")); },
         [](auto &f) {
             QString v;
             f.LireString(v);
             return v == QStringLiteral("NIL");
         },
         Hex("03000000 4e494c")},
        {"string empty", [](auto &f) { f.EcrireString(QString()); },
         [](auto &f) {
             QString v = QStringLiteral("x");
             f.LireString(v);
             return v.isEmpty();
         },
         Hex("00000000")},
        // Three UTF-16 units, five UTF-8 bytes: the count is the byte count.
        {"string non-ASCII", [](auto &f) { f.EcrireString(QStringLiteral("été")); },
         [](auto &f) {
             QString v;
             f.LireString(v);
             return v == QStringLiteral("été");
         },
         Hex("05000000 c3a974c3a9")},
        // One character outside the BMP: two UTF-16 units, four UTF-8 bytes.
        {"string surrogate pair",
         [](auto &f) { f.EcrireString(QString::fromUtf8("\xF0\x9F\x98\x80")); },
         [](auto &f) {
             // The size check proves that the four bytes came back as a pair of surrogates and not
             // as one replacement character.
             QString v;
             f.LireString(v);
             return v.size() == 2 && v.toUtf8() == "\xF0\x9F\x98\x80";
         },
         Hex("04000000 f09f9880")},
        {"GUID", [](auto &f) { f.EcrireGUID(QUuid("{00112233-4455-6677-8899-AABBCCDDEEFF}")); },
         [](auto &f) {
             // The first three fields are little-endian numbers (00112233 becomes 33221100, 4455
             // becomes 5544), while the last eight bytes keep their printed order.
             QUuid v;
             f.LireGUID(v);
             return v == QUuid("{00112233-4455-6677-8899-AABBCCDDEEFF}");
         },
         Hex("33221100 5544 7766 8899aabbccddeeff")},
    };
}

} // namespace

TEST(BinaryFormatter, EachSimpleTypeHasTheBytesOfTheEncodingTableAndReadsBack)
{
    for (const CasTypeSimple &cas : CasTypesSimples()) {
        SCOPED_TRACE(cas.Type);
        TBinaryFormatter ecriture;
        cas.Ecrire(ecriture);
        EXPECT_EQ(ecriture.Octets().toHex(' '), cas.Attendu.toHex(' '));

        // Reading starts from the expected bytes, not from what was just written, so writer and
        // reader are judged separately.
        TBinaryFormatter lecture(cas.Attendu);
        EXPECT_TRUE(cas.LireEtVerifier(lecture));
        // Nothing may remain: a reader that takes too few bytes would shift every value after it
        // in a real stream.
        EXPECT_EQ(lecture.OctetsRestants(), 0);
    }
}

TEST(BinaryFormatter, ExtendedKeepsDoubleValuesAndSpecialValues)
{
    // The values cover the range of double: 5e-324 is about its smallest subnormal and 1e308 is
    // close to its largest value. 0.1 has no exact binary form, so it shows any lost mantissa
    // bits.
    for (long double valeur : {0.1L, -1e300L, 5e-324L, 1e308L, 3.0L}) {
        TBinaryFormatter f;
        f.EcrireExtended(valeur);
        ASSERT_EQ(f.Octets().size(), 10);
        TBinaryFormatter lecture(f.Octets());
        long double lue = 0;
        lecture.LireExtended(lue);
        EXPECT_EQ(lue, valeur);
    }
    TBinaryFormatter f;
    f.EcrireExtended(std::numeric_limits<long double>::infinity());
    // Infinity has all exponent bits set (0x7FFF) and only the leading mantissa bit. This check
    // has to come before the NaN is appended to the same buffer.
    EXPECT_EQ(f.Octets(), Hex("0000000000000080ff7f"));
    f.EcrireExtended(std::numeric_limits<long double>::quiet_NaN());
    TBinaryFormatter lecture(f.Octets());
    // The buffer now holds twenty bytes, read back in the order written. NaN differs even from
    // itself, hence isnan instead of a comparison.
    long double infini = 0, nan = 0;
    lecture.LireExtended(infini);
    lecture.LireExtended(nan);
    EXPECT_TRUE(std::isinf(infini));
    EXPECT_TRUE(std::isnan(nan));
}

TEST(BinaryFormatter, ShortReadRaisesWithTheFlagAndReturnsMinusOneWithoutIt)
{
    // Three bytes where a Cardinal needs four. Raising is the default, so no flag is set here.
    TBinaryFormatter avecException(Hex("010203"));
    quint32 valeur = 0;
    try {
        avecException.LireCardinal(valeur);
        FAIL() << "a short read must raise";
    } catch (const EReadError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Erreur de lecture du flux"));
    }

    TBinaryFormatter sansException(Hex("010203"));
    sansException.SetLeverExceptions(false);
    EXPECT_EQ(sansException.LireCardinal(valeur), -1);
    // Neither failed read has touched the variable: it still holds its initial 0, with no partial
    // value from the three bytes present.
    EXPECT_EQ(valeur, 0u);
}

TEST(BinaryFormatter, StringCountBeyondTheStreamIsRefusedBeforeAllocating)
{
    // Claims 2 GiB - 1 bytes, holds 3.
    TBinaryFormatter f(Hex("ffffff7f 414243"));
    f.SetLeverExceptions(false);
    // A recognisable content shows that a refused read leaves the caller's string as it was.
    QString valeur = QStringLiteral("avant");
    EXPECT_EQ(f.LireString(valeur), -1);
    EXPECT_EQ(valeur, QStringLiteral("avant"));

    // The count 0xFFFFFFFF is -1 as a signed 32-bit number and nearly 4 GiB as an unsigned one; it
    // has to be refused under either reading.
    TBinaryFormatter negatif(Hex("ffffffff"));
    EXPECT_THROW(negatif.LireString(valeur), EReadError);
}

TEST(BinaryFormatter, WriteToAStreamThatRefusesRaisesTheWriteError)
{
    QBuffer fermeLecture;
    // A QBuffer opened for reading only rejects every write, which provokes the failure without a
    // special device class.
    fermeLecture.open(QIODevice::ReadOnly);
    TBinaryFormatter f(&fermeLecture);
    try {
        f.EcrireInteger(1);
        FAIL() << "writing to a read-only stream must raise";
    } catch (const EWriteError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Erreur d'écriture dans le flux"));
    }
    // The same formatter goes on after the exception, and the flag alone turns the same failure
    // into -1.
    f.SetLeverExceptions(false);
    EXPECT_EQ(f.EcrireInteger(1), -1);
}

TEST(BinaryFormatter, GivenStreamIsUsedInPlaceAndNotOwned)
{
    QBuffer flux;
    flux.open(QIODevice::ReadWrite);
    {
        // The inner block destroys the formatter before the stream is examined; the stream must
        // survive that, still open and with its data.
        TBinaryFormatter f(&flux);
        f.EcrireWord(0x0102);
        // With a given device the bytes go there only, so Octets() has nothing to return.
        EXPECT_TRUE(f.Octets().isEmpty());
    }
    EXPECT_TRUE(flux.isOpen());
    EXPECT_EQ(flux.data(), Hex("0201"));
}

TEST(BinaryFormatter, RawBytesAreWrittenAsTheyAre)
{
    // The plain formatter adds no length, so the reader has to know the size of a raw block
    // beforehand.
    TBinaryFormatter f;
    f.Ecrire("\x01\x02\x03", 3);
    EXPECT_EQ(f.Octets(), Hex("010203"));
}

TEST(BinaryFormatterWithSize, RawBlocksCarryTheirLengthAndSimpleTypesDoNot)
{
    TBinaryFormatterWithSize f;
    f.Ecrire("\xAA\xBB", 2);
    f.EcrireWord(0x0102);
    f.EcrireBloc(QByteArray("xyz"));
    // Each raw block gets a 4-byte little-endian count (2, then 3), while the Word between them
    // stays bare as 0201.
    EXPECT_EQ(f.Octets(), Hex("02000000 aabb 0201 03000000 78797a"));

    TBinaryFormatterWithSize lecture(f.Octets());
    char deux[2];
    // The result counts the prefix too: 4 bytes of length and 2 of data make 6.
    EXPECT_EQ(lecture.Lire(deux, 2), 6);
    quint16 mot = 0;
    lecture.LireWord(mot);
    QByteArray bloc;
    lecture.LireBloc(bloc);
    EXPECT_EQ(QByteArray(deux, 2), Hex("aabb"));
    EXPECT_EQ(mot, 0x0102);
    EXPECT_EQ(bloc, QByteArray("xyz"));
}

TEST(BinaryFormatterWithSize, ReadingARawBlockOfAnotherLengthFails)
{
    // The stream holds enough bytes for the request; it is the stored length 3 against the 2 asked
    // for that makes the read fail. Taking only two would leave cc to be read as the start of the
    // next value.
    TBinaryFormatterWithSize f(Hex("03000000 aabbcc"));
    char deux[2];
    EXPECT_THROW(f.Lire(deux, 2), EReadError);
}

TEST(BinaryFormatterWithSize, NestedSectionsAreSizePrefixedAndSkippable)
{
    TBinaryFormatterWithSize f;
    f.DebuterSection();
    f.EcrireByte(1);
    f.DebuterSection();
    f.EcrireWord(0x0302);
    f.TerminerSection();
    f.TerminerSection();
    f.EcrireByte(9);
    // The outer size 7 is 1 byte of its own, 4 for the inner size and 2 for the inner Word.
    // Neither size counts its own prefix, and the 09 lies outside both sections.
    EXPECT_EQ(f.Octets(), Hex("07000000 01 02000000 0203 09"));

    // A reader that leaves the inner section unread still lands on what follows.
    TBinaryFormatterWithSize lecture(f.Octets());
    lecture.LireDebutSection();
    quint8 premier = 0;
    lecture.LireByte(premier);
    lecture.LireDebutSection();
    // Closing the inner section jumps over its two unread bytes. That is also the end of the outer
    // one, so the next close has nothing to skip and the following byte is 09.
    lecture.LireFinSection();
    lecture.LireFinSection();
    quint8 suivant = 0;
    lecture.LireByte(suivant);
    EXPECT_EQ(premier, 1);
    EXPECT_EQ(suivant, 9);
}

TEST(BinaryFormatterWithSize, ReadingPastASectionEndFails)
{
    TBinaryFormatterWithSize f(Hex("01000000 aa bbccddee"));
    f.LireDebutSection();
    quint32 trop = 0;
    // The section holds one byte but the stream holds five, so this read of four succeeds and runs
    // three bytes past the section. The overrun comes to light only when the section is closed.
    f.LireCardinal(trop);
    EXPECT_THROW(f.LireFinSection(), EReadError);
}
