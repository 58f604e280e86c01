// The cipher: AES-128-CBC and MD5 against published vectors, the envelope, the key texts.
#include "transport/ChiffreurAES128.h"
#include "transport/ChiffreurClientServeur.h"
#include "transport/CleSession.h"
#include "transport/CryptographieMS.h"
#include "transport/ExceptionChiffrement.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QtEndian>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <set>

namespace
{

// fromHex skips characters that are not hexadecimal digits, so a typing slip in a vector gives a
// shorter or different array, not an error.
QByteArray Hex(const char *aHex)
{
    return QByteArray::fromHex(aHex);
}

// Copies the 16 digest bytes, so the result stays valid after a temporary digest is gone.
QByteArray Octets(const TypeCondensatMD5 &aCondensat)
{
    return QByteArray(reinterpret_cast<const char *>(aCondensat.data()), 16);
}

QByteArray QCryptographicHashMd5Hex(const QByteArray &aOctets)
{
    return QCryptographicHash::hash(aOctets, QCryptographicHash::Md5).toHex();
}

// Copies as many bytes as the target array holds, without looking at the source length: aOctets
// must have at least a.size() bytes.
template <class A> A Tableau(const QByteArray &aOctets)
{
    A a{};
    std::copy_n(aOctets.constData(), a.size(), reinterpret_cast<char *>(a.data()));
    return a;
}

// NIST SP 800-38A, F.2.1 / F.2.2 (CBC-AES128).
const QByteArray kCleNist = Hex("2b7e151628aed2a6abf7158809cf4f3c");
const QByteArray kVecteurNist = Hex("000102030405060708090a0b0c0d0e0f");
// Four blocks of 16 bytes, so the methods without padding can take it as it stands.
const QByteArray kClairNist = Hex("6bc1bee22e409f96e93d7e117393172a"
                                  "ae2d8a571e03ac9c9eb76fac45af8e51"
                                  "30c81c46a35ce411e5fbc1191a0a52ef"
                                  "f69f2445df4f9b17ad2b417be66c3710");
const QByteArray kChiffreNist = Hex("7649abac8119b246cee98e9b12e9197d"
                                    "5086cb9b507219ee95db113a917678b2"
                                    "73bed6b8e3c1743b7116e69e22229516"
                                    "3ff1caa1681fac09120eca307586e1a7");

TEST(ChiffreurAES128, EncryptsNistVectorF21)
{
    TChiffreurAES128 aes(Tableau<TypeCleAES128>(kCleNist), MC_CBC);
    aes.DefinirVecteurInitialisation(Tableau<TypeVecteurInitialisation>(kVecteurNist));
    // The encryption works in place. The non-const data() detaches this copy first, which leaves
    // the shared constant intact for the other tests.
    QByteArray donnees = kClairNist;
    aes.ChiffrerPaddingMaison(donnees.data(), quint64(donnees.size()));
    EXPECT_EQ(donnees.toHex(), kChiffreNist.toHex());
}

TEST(ChiffreurAES128, DecryptsNistVectorF22)
{
    TChiffreurAES128 aes(Tableau<TypeCleAES128>(kCleNist), MC_CBC);
    aes.DefinirVecteurInitialisation(Tableau<TypeVecteurInitialisation>(kVecteurNist));
    QByteArray donnees = kChiffreNist;
    aes.DechiffrerPaddingMaison(donnees.data(), quint64(donnees.size()));
    EXPECT_EQ(donnees.toHex(), kClairNist.toHex());
}

TEST(ChiffreurAES128, Pkcs7PaddingAddsAWholeBlockToNistBlocks)
{
    TChiffreurAES128 aes(Tableau<TypeCleAES128>(kCleNist), MC_CBC);
    aes.DefinirVecteurInitialisation(Tableau<TypeVecteurInitialisation>(kVecteurNist));
    // PKCS#7 always adds between 1 and 16 bytes, so an input that is already a multiple of 16
    // grows by a full block. The first 64 bytes do not depend on the padding and must equal the
    // published ciphertext.
    const QByteArray chiffre = aes.Chiffrer(kClairNist);
    ASSERT_EQ(chiffre.size(), 80); // 64 bytes: a whole block of padding is added
    EXPECT_EQ(chiffre.left(64).toHex(), kChiffreNist.toHex());
    // The padding block is sixteen 0x10 bytes chained on the last ciphertext block.
    QByteArray dernier = chiffre.mid(64);
    TChiffreurAES128 inverse(Tableau<TypeCleAES128>(kCleNist), MC_CBC);
    // In CBC each block is combined with the ciphertext block before it. The fifth block can thus
    // be decrypted alone if the fourth one is given as the vector.
    inverse.DefinirVecteurInitialisation(
        Tableau<TypeVecteurInitialisation>(kChiffreNist.right(16)));
    inverse.DechiffrerPaddingMaison(dernier.data(), 16);
    EXPECT_EQ(dernier, QByteArray(16, '\x10'));
    // The vector is not set again between Chiffrer and Dechiffrer, so this also requires that
    // encrypting leaves the object's own vector unchanged.
    EXPECT_EQ(aes.Dechiffrer(chiffre), kClairNist);
}

// Two rounds are needed to see both transitions: the first goes from no padding to padding, and
// the start of the second goes from a padded decryption back to no padding. A padding setting left
// over from the previous call would change the size or the bytes.
TEST(ChiffreurAES128, OneObjectAlternatesWithAndWithoutPadding)
{
    TChiffreurAES128 aes(Tableau<TypeCleAES128>(kCleNist), MC_CBC);
    const auto vecteur = Tableau<TypeVecteurInitialisation>(kVecteurNist);
    for (int tour = 0; tour < 2; ++tour) {
        aes.DefinirVecteurInitialisation(vecteur);
        QByteArray sansPadding = kClairNist;
        aes.ChiffrerPaddingMaison(sansPadding.data(), quint64(sansPadding.size()));
        EXPECT_EQ(sansPadding, kChiffreNist);
        aes.DefinirVecteurInitialisation(vecteur);
        const QByteArray avecPadding = aes.Chiffrer(kClairNist);
        ASSERT_EQ(avecPadding.size(), 80);
        EXPECT_EQ(avecPadding.left(64), kChiffreNist);
        aes.DefinirVecteurInitialisation(vecteur);
        EXPECT_EQ(aes.Dechiffrer(avecPadding), kClairNist);
    }
}

TEST(ChiffreurAES128, RefusesAWrongOutputOrInputSize)
{
    TChiffreurAES128 aes(Tableau<TypeCleAES128>(kCleNist), MC_CBC);
    char sortie[64];
    // Three bytes pad to 16, and 32 are announced: an output size that is too large is refused as
    // well, since it must be the exact padded size.
    EXPECT_THROW(aes.Chiffrer("abc", 3, sortie, 32), EExceptionChiffrement);
    // Starts at a value that is not zero, so the check below proves that the refused call wrote
    // the size itself. An input of 15 bytes is not a whole number of blocks; the Try form answers
    // false where the encryption methods throw.
    quint64 n = 99;
    EXPECT_FALSE(aes.TryDechiffrer(kChiffreNist.constData(), sortie, 15, n));
    EXPECT_EQ(n, 0u);
    char donnees[20] = {};
    // Without padding the caller must bring whole blocks; 20 bytes are one block and 4 bytes over.
    EXPECT_THROW(aes.ChiffrerPaddingMaison(donnees, 20), EExceptionChiffrement);
    // The two size rules differ on exact multiples. With PKCS#7 a block is always added, so 0
    // gives 16 and 16 gives 32; the other rule rounds up to the next multiple, so 0 stays 0 and 17
    // gives 32.
    EXPECT_EQ(TChiffreurAES128::TailleAvecPadding(0), 16u);
    EXPECT_EQ(TChiffreurAES128::TailleAvecPadding(16), 32u);
    EXPECT_EQ(TChiffreurAES128::TailleAvecPaddingMaison(0), 0u);
    EXPECT_EQ(TChiffreurAES128::TailleAvecPaddingMaison(17), 32u);
}

// The letter is two bytes in UTF-8, C3 A9, and one in Latin-1. The expected digest therefore pins
// the encoding, which a plain ASCII text could not do.
TEST(ChiffreurAES128, KeyOfATextIsTheMd5OfItsUtf8Bytes)
{
    TChiffreurAES128 aes(QStringLiteral("é"), MC_CBC);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(aes.Cle().data()), 16).toHex(),
              QByteArray("66ddcd97cfdeabb2f6fb8a999b4bc76f"));
}

// RFC 1321, appendix A.5.
TEST(MD5, Rfc1321TestSuite)
{
    const std::pair<const char *, const char *> cas[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // Both overloads go through the same table. The texts are ASCII, so the QString form gives the
    // same bytes in UTF-8 and Latin-1 and must reach the same digest.
    auto &crypto = TSingletonCryptographieMS::Instance();
    for (const auto &[texte, attendu] : cas) {
        EXPECT_EQ(Octets(crypto.MD5(QByteArray(texte))).toHex(), QByteArray(attendu)) << texte;
        EXPECT_EQ(Octets(crypto.MD5(QString::fromLatin1(texte))).toHex(), QByteArray(attendu));
    }
}

TEST(MD5, StreamIsReadFromTheStartAndItsPositionRestored)
{
    // Longer than one 16 KiB block of reading.
    QByteArray contenu;
    for (int i = 0; i < 5000; ++i)
        contenu += "message digest";
    // The content is 5000 x 14 = 70000 bytes: four blocks of 16384 and a last one of 4464, so the
    // digest has to be carried from block to block and end on a partial one.
    QBuffer flux(&contenu);
    ASSERT_TRUE(flux.open(QIODevice::ReadOnly));
    // Any position other than 0 would do: hashing from here would miss 123 bytes and give another
    // digest, and the caller must find the stream where it left it.
    flux.seek(123);
    auto &crypto = TSingletonCryptographieMS::Instance();
    EXPECT_EQ(crypto.MD5(flux), crypto.MD5(contenu));
    EXPECT_EQ(flux.pos(), 123);
}

// Equal draws are possible in theory, but with 32 and 16 random bytes the chance is far too small
// to make the test unstable.
TEST(RandomBytes, TwoDrawsDiffer)
{
    auto &crypto = TSingletonCryptographieMS::Instance();
    EXPECT_NE(crypto.OctetsAleatoires(32), crypto.OctetsAleatoires(32));
    EXPECT_NE(TChiffreurAES128::GenererVecteurInitialisation(),
              TChiffreurAES128::GenererVecteurInitialisation());
}

// ---- Envelope ----

TEST(ChiffreurClientServeur, SizeAfterEncryption)
{
    // The envelope is 40 bytes of header plus the padded text. 15 bytes pad to 16, giving 56; 16
    // bytes pad to 32, giving 72; 122 bytes pad to 128, giving 168.
    const std::pair<quint64, quint64> cas[] = {{0, 56}, {15, 56}, {16, 72}, {122, 168}};
    for (const auto &[p, e] : cas)
        EXPECT_EQ(TChiffreurClientServeur::TailleApresChiffrement(p), e) << p;
}

// The envelope checked with the provider directly: header fields, digest, ciphertext.
TEST(ChiffreurClientServeur, EnvelopeMatchesTheFormat)
{
    const QString texteCle = QStringLiteral("clé de session");
    TChiffreurClientServeur chiffreur(texteCle);
    // These 37 bytes pad to 48, which with the 40 of the header gives the 88 expected below.
    const QByteArray clair = "Le contenu d'une trame de trente-sept";
    const QByteArray enveloppe = chiffreur.Chiffrer(clair);
    ASSERT_EQ(enveloppe.size(), 88);
    // Layout read here: vector in bytes 0 to 15, digest in 16 to 31, total size in 32 to 35, plain
    // size in 36 to 39, ciphertext from 40. Both sizes are little-endian.
    const auto *o = reinterpret_cast<const quint8 *>(enveloppe.constData());
    EXPECT_EQ(qFromLittleEndian<quint32>(o + 32), 88u);
    EXPECT_EQ(qFromLittleEndian<quint32>(o + 36), quint32(clair.size()));
    // The digest covers the plain text, not the ciphertext, so it can be verified only after
    // decryption.
    EXPECT_EQ(enveloppe.mid(16, 16).toHex(), QCryptographicHashMd5Hex(clair));

    // AES-128-CBC of the plain text under MD5(UTF-8 of the key text), IV from the header.
    const QByteArray cle = QByteArray::fromHex(QCryptographicHashMd5Hex(texteCle.toUtf8()));
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    ASSERT_EQ(EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr,
                                 reinterpret_cast<const unsigned char *>(cle.constData()), o),
              1);
    // The provider pads by default, so the update step holds back the last block and yields 32
    // bytes. The final step checks the padding and yields the other 5, hence the truncation to n1
    // + n2 = 37.
    QByteArray dechiffre(48, '\0');
    int n1 = 0, n2 = 0;
    ASSERT_EQ(EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(dechiffre.data()), &n1,
                                o + 40, 48),
              1);
    ASSERT_EQ(
        EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(dechiffre.data()) + n1, &n2), 1);
    EVP_CIPHER_CTX_free(ctx);
    dechiffre.truncate(n1 + n2);
    EXPECT_EQ(dechiffre, clair);
}

TEST(ChiffreurClientServeur, RoundTripForSizesAtBlockEdges)
{
    TChiffreurClientServeur chiffreur(QStringLiteral("K"));
    // Sizes on each side of a block edge, plus the empty text, whose envelope holds a single block
    // of padding, and one long text.
    for (int taille : {0, 1, 15, 16, 17, 122, 1000}) {
        QByteArray clair(taille, Qt::Uninitialized);
        for (int i = 0; i < taille; ++i)
            clair[i] = char(i * 7);
        const QByteArray enveloppe = chiffreur.Chiffrer(clair);
        // The output has exactly the plain size, because TryDechiffrer compares the size it is
        // given with the one in the envelope.
        QByteArray relu(taille, '\0');
        ASSERT_TRUE(chiffreur.TryDechiffrer(enveloppe.constData(), quint64(enveloppe.size()),
                                            relu.data(), quint64(taille)))
            << taille;
        EXPECT_EQ(relu, clair);
    }
}

TEST(ChiffreurClientServeur, AnyChangedByteOfCipherOrDigestIsRefused)
{
    TChiffreurClientServeur chiffreur(QStringLiteral("clé"));
    const QByteArray clair = "Quarante octets de texte en clair, ou pas";
    const QByteArray enveloppe = chiffreur.Chiffrer(clair);
    // Vector (0..15), digest (16..31) and ciphertext (40..): every byte counts.
    for (int i = 0; i < enveloppe.size(); ++i) {
        if (i >= 32 && i < 40)
            continue; // sizes: checked by the next test
        QByteArray altere = enveloppe;
        // One bit is enough. A change in the vector flips the same bit of the first plain block, a
        // change in the ciphertext garbles a block, and a change in the digest leaves the text
        // right but the comparison wrong. In each case the message must be refused.
        altere[i] = char(altere[i] ^ 0x01);
        // Filled with a known letter so that the check below can see a partial write: the plain
        // text may reach the caller's buffer only once it has been verified.
        QByteArray sortie(clair.size(), 'Z');
        EXPECT_FALSE(chiffreur.TryDechiffrer(altere.constData(), quint64(altere.size()),
                                             sortie.data(), quint64(sortie.size())))
            << "octet " << i;
        EXPECT_EQ(sortie, QByteArray(clair.size(), 'Z')) << "rien n'est copié";
    }
}

TEST(ChiffreurClientServeur, InconsistentSizeRaisesWithoutCode)
{
    TChiffreurClientServeur chiffreur(QStringLiteral("clé"));
    const QByteArray clair(20, 'x');
    QByteArray enveloppe = chiffreur.Chiffrer(clair);
    // The 20 bytes give an envelope of 32 + 40 = 72, and the size field now says 88. Sizes that
    // contradict each other raise an exception, whereas altered content merely returns false.
    qToLittleEndian<quint32>(quint32(enveloppe.size() + 16),
                             reinterpret_cast<uchar *>(enveloppe.data()) + 32);
    QByteArray sortie(20, '\0');
    try {
        chiffreur.TryDechiffrer(enveloppe.constData(), quint64(enveloppe.size()), sortie.data(),
                                20);
        FAIL() << "no exception";
    } catch (const EExceptionChiffrement &e) {
        // The failure is found by comparing sizes, before the provider reports anything, so there
        // is no provider code to pass on.
        EXPECT_EQ(e.Code(), 0u);
        EXPECT_EQ(e.Message(), QStringLiteral("Échec de l'opération de chiffrement"));
    }
    // A plain size that does not match the envelope, a truncated envelope.
    const QByteArray bonne = chiffreur.Chiffrer(clair);
    // 19 and 20 bytes both pad to 32, so the total size agrees with either. Only the comparison
    // with the stored plain size can refuse this call.
    EXPECT_THROW(
        chiffreur.TryDechiffrer(bonne.constData(), quint64(bonne.size()), sortie.data(), 19),
        EExceptionChiffrement);
    // 39 is one byte less than the header, so the size fields must not be relied on for a buffer
    // this short.
    EXPECT_THROW(TChiffreurClientServeur::TailleApresDechiffrement(bonne.constData(), 39),
                 EExceptionChiffrement);
    EXPECT_EQ(
        TChiffreurClientServeur::TailleApresDechiffrement(bonne.constData(), quint64(bonne.size())),
        20u);
}

TEST(ChiffreurClientServeur, ClearSizeNear4GiBDoesNotLoopOnAShortEnvelope)
{
    // P = 0xFFFFFFF0 pads to 2^32; on 32 bits that would wrap to an envelope of 40 bytes.
    QByteArray enveloppe(40, '\0');
    auto *o = reinterpret_cast<uchar *>(enveloppe.data());
    qToLittleEndian<quint32>(40, o + 32);
    // This value is a multiple of 16, so padding adds a whole block and reaches 2^32 exactly. The
    // stored total of 40 matches the real length, which leaves the plain size as the field that
    // must cause the refusal.
    qToLittleEndian<quint32>(0xFFFFFFF0u, o + 36);
    EXPECT_THROW(TChiffreurClientServeur::TailleApresDechiffrement(o, 40), EExceptionChiffrement);
}

TEST(ChiffreurClientServeur, SameContentTwiceGivesDifferentBytes)
{
    TChiffreurClientServeur chiffreur(QStringLiteral("clé"));
    const QByteArray clair(100, 'a');
    const QByteArray a = chiffreur.Chiffrer(clair);
    const QByteArray b = chiffreur.Chiffrer(clair);
    // A new vector is drawn for each message, and through CBC it changes the whole ciphertext. The
    // header part compared last is 24 bytes: the digest of the same text and two sizes of 4 bytes.
    EXPECT_NE(a, b);
    EXPECT_NE(a.left(16), b.left(16));
    EXPECT_EQ(a.mid(16, 24), b.mid(16, 24)); // same digest and sizes
}

TEST(ChiffreurClientServeur, AnotherKeyIsRefused)
{
    TChiffreurClientServeur a(QStringLiteral("MARTIN"), QStringLiteral("SECRET"),
                              QStringLiteral("ETAB01"), QStringLiteral("CLE42"));
    // The two keys come from texts that differ in the last character of one part, which is enough
    // to give unrelated MD5 keys.
    TChiffreurClientServeur b(QStringLiteral("MARTIN"), QStringLiteral("SECRET"),
                              QStringLiteral("ETAB01"), QStringLiteral("CLE43"));
    const QByteArray enveloppe = a.Chiffrer(QByteArray(48, 'p'));
    QByteArray sortie(48, '\0');
    // A wrong key usually breaks the padding, but by chance the last byte can look valid; the
    // digest of the plain text then catches it.
    EXPECT_FALSE(
        b.TryDechiffrer(enveloppe.constData(), quint64(enveloppe.size()), sortie.data(), 48));
    // Same refusal through the other entry point, which turns the false result into an exception.
    EXPECT_THROW(b.Dechiffrer(enveloppe.constData(), quint64(enveloppe.size()), sortie.data(), 48),
                 EExceptionChiffrement);
    EXPECT_TRUE(
        a.TryDechiffrer(enveloppe.constData(), quint64(enveloppe.size()), sortie.data(), 48));
}

// ---- Key texts ----

TEST(KeyTexts, IdentifierTextsAndTheirKeys)
{
    // The separators tell the parts apart: "#" comes before the third part in the long form and
    // before the second in the short one, so the same words in other positions give another text
    // and another key.
    EXPECT_EQ(TexteCleIdentification(QStringLiteral("MARTIN"), QStringLiteral("ETAB01")),
              QStringLiteral("|MARTIN#ETAB01|"));
    EXPECT_EQ(TexteCleAuthentification(QStringLiteral("MARTIN"), QStringLiteral("SECRET"),
                                       QStringLiteral("ETAB01"), QStringLiteral("CLE42")),
              QStringLiteral("|MARTIN:SECRET#ETAB01:CLE42|"));
    // The keys written in the protocol notes.
    TChiffreurClientServeur identification(QStringLiteral("MARTIN"), QStringLiteral("ETAB01"));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(identification.Cle().data()), 16).toHex(),
              QByteArray("33d6e0b2b4cbf8c887234d46b2eaf96f"));
    TChiffreurClientServeur authentification(QStringLiteral("MARTIN"), QStringLiteral("SECRET"),
                                             QStringLiteral("ETAB01"), QStringLiteral("CLE42"));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(authentification.Cle().data()), 16).toHex(),
              QByteArray("8ea183a48d74598581120c2faa20c8bf"));
    // Accented capitals take two bytes each in UTF-8, and the second part is a null string. The
    // expected key pins how both cases are turned into bytes.
    TChiffreurClientServeur accents(QStringLiteral("ÉLÈVE"), QString());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(accents.Cle().data()), 16).toHex(),
              QByteArray("d1f9487bc7a724fd5b4166993e03ab46"));
}

TEST(KeyTexts, SessionKeyOfSixtyAlphabetCharacters)
{
    const QString alphabet = QString::fromLatin1(ALPHABET_CLE_SESSION);
    // The size agrees with the exclusions below: 62 ASCII letters and digits less these 11 leave
    // 51.
    ASSERT_EQ(alphabet.size(), 51);
    for (QChar exclu : QStringLiteral("GILOgilo016"))
        EXPECT_FALSE(alphabet.contains(exclu)) << exclu.toLatin1();
    std::set<QChar> vus;
    for (int i = 0; i < 50; ++i) {
        const QString cle = GenererTexteCleSession();
        ASSERT_EQ(cle.size(), 60);
        for (QChar c : cle) {
            ASSERT_TRUE(alphabet.contains(c)) << c.toLatin1();
            vus.insert(c);
        }
    }
    // With even draws, a given character is missing from 50 x 60 = 3000 draws with a probability
    // of (50/51)^3000, below 10^-25. A failure here points to a character that is hardly or not at
    // all drawn.
    EXPECT_EQ(vus.size(), 51u); // 3000 draws reach every character
    EXPECT_NE(GenererTexteCleSession(), GenererTexteCleSession());
}

} // namespace
