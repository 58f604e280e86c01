/*
 * Checks how logins and passwords are scrambled into fixed-size records and read back. The text is
 * upper-cased, and trimmed for a login, then cut to the room of the record and mixed with a
 * keystream started from a seed. With a seed given, the tests compare exact bytes; without one the
 * seed is random, so they compare the texts read back or use the Comparer functions.
 * MotDePasseBrut and direct calls to BrouillerTexte skip the upper-casing, to make records that
 * the normal path would not produce.
 */
#include "users/ChiffrementLogin.h"

#include <gtest/gtest.h>

namespace
{

template <std::size_t N> QByteArray Octets(const std::array<quint8, N> &aValeur)
{
    return QByteArray(reinterpret_cast<const char *>(aValeur.data()), N);
}

// A stored password as another program may have written it: the text as it stands, not
// upper-cased.
TypeMotDePasseCrypte MotDePasseBrut(const QString &aTexte, quint32 aGraine)
{
    TypeMotDePasseCrypte motDePasse;
    BrouillerTexte(motDePasse.FValeurCryptee.data(), TypeMotDePasseCrypte::Taille, aGraine, aTexte);
    return motDePasse;
}

} // namespace

// The worked example of the protocol notes: keystream s := s * 0x08088405 + 1, key s >> 16.
TEST(ChiffrementLogin, WorkedExampleGivesTheDocumentedBytes)
{
    // The record starts with the seed, low byte first: 0x12345678 gives 78 56 34 12. Then come 64
    // bytes, that is 32 units of two bytes; the 13 letters of the login take 26 of them and the
    // rest is scrambled too.
    const QByteArray attendu = QByteArray::fromHex("78563412"
                                                   "16cbbe79f6d908f240e6c1e23e9d03ca255a23de"
                                                   "e4b280181d9e786363f53e2a7f0b6041f17aef4d"
                                                   "385c1fbe0d912078264458c4d595162c0d731820"
                                                   "781776ca");
    const TypeLoginCrypte login = LoginDepuisTexte(QStringLiteral("  martin.dupont "), 0x12345678);
    EXPECT_EQ(Octets(login.FValeurCryptee), attendu);
    EXPECT_EQ(TexteLogin(login), QStringLiteral("MARTIN.DUPONT"));

    const TypeMotDePasseCrypte motDePasse =
        MotDePasseDepuisTexte(QStringLiteral("secret"), 0xCAFEBABE);
    // Same layout with less room: 4 bytes of seed and 24 bytes for 12 units.
    EXPECT_EQ(Octets(motDePasse.FValeurCryptee),
              QByteArray::fromHex("bebafeca601549ada9ef68daf96213a3a41680d7fd1bcc3332f3cbe1"));
    EXPECT_EQ(TexteMotDePasse(motDePasse), QStringLiteral("SECRET"));
}

TEST(ChiffrementLogin, EmptyPasswordMarkerReadsAsEmpty)
{
    // An empty password has two stored forms, this marker and a record of zero units. Both must
    // read as empty and compare equal, though their bytes differ.
    const TypeMotDePasseCrypte marqueur = MotDePasseVide(1);
    EXPECT_EQ(Octets(marqueur.FValeurCryptee),
              QByteArray::fromHex("01000000340851dcb133ba4581abbb511d29225f9c6c9b14b2792e12"));
    EXPECT_EQ(TexteMotDePasse(marqueur), QString());
    EXPECT_EQ(ComparerMotsDePasse(marqueur, MotDePasseDepuisTexte(QString())), 0);
    // Typed by a user, the same letters are upper-cased and stay a real password.
    EXPECT_EQ(TexteMotDePasse(MotDePasseDepuisTexte(QStringLiteral("<<mdp.vide>>"))),
              QStringLiteral("<<MDP.VIDE>>"));
    // An empty password scrambles to zero units: it reads back empty too.
    EXPECT_EQ(Octets(MotDePasseDepuisTexte(QString(), 0).FValeurCryptee),
              QByteArray::fromHex("0000000000000808"
                                  "6ddcdc33de45f1ab95516b294b5ff86cfe148c79"));
}

TEST(ChiffrementLogin, LoginsThatDifferOnlyBySpacesAndCaseAreStoredAlike)
{
    const TypeLoginCrypte avecEspaces = LoginDepuisTexte(QStringLiteral(" abc "));
    const TypeLoginCrypte majuscules = LoginDepuisTexte(QStringLiteral("ABC"));
    // Equal logins have unequal bytes, so comparing records directly cannot tell whether two
    // logins are the same; ComparerLogins can.
    EXPECT_NE(avecEspaces.FValeurCryptee, majuscules.FValeurCryptee) << "random seeds";
    EXPECT_EQ(TexteLogin(avecEspaces), QStringLiteral("ABC"));
    EXPECT_EQ(TexteLogin(majuscules), QStringLiteral("ABC"));
    EXPECT_EQ(ComparerLogins(avecEspaces, majuscules), 0);
}

TEST(ChiffrementLogin, LoginTrimmingAndUpperCasing)
{
    struct Cas {
        QString Texte;
        QString Lu;
    };
    // Trimming removes codes up to 32 at both ends, control characters included, and a text made
    // of nothing else becomes empty. Upper-casing must go beyond ASCII, as the accented letters
    // show.
    const Cas cas[] = {
        {QStringLiteral("\t\r\n abc\x1f"), QStringLiteral("ABC")},
        {QStringLiteral("  a b  "), QStringLiteral("A B")}, // inner spaces stay
        {QStringLiteral("!abc!"), QStringLiteral("!ABC!")}, // 33 is kept
        {QStringLiteral("élève"), QStringLiteral("ÉLÈVE")},
        {QStringLiteral(" \t "), QString()},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(TexteLogin(LoginDepuisTexte(c.Texte)), c.Lu) << c.Texte.toStdString();
}

TEST(ChiffrementLogin, TextsAreCutToTheRoomOfTheRecord)
{
    // A login keeps its first 32 units: the 26 letters and the digits 0 to 5. A password keeps 12,
    // so the 20 characters below end after "01". The excess is dropped without an error.
    const QString quarante = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");
    ASSERT_EQ(quarante.size(), 40);
    EXPECT_EQ(TexteLogin(LoginDepuisTexte(quarante)), quarante.left(32).toUpper());

    const QString vingt = QStringLiteral("abcdefghij0123456789");
    EXPECT_EQ(TexteMotDePasse(MotDePasseDepuisTexte(vingt)), QStringLiteral("ABCDEFGHIJ01"));

    // Exactly the room: no terminating zero unit is needed.
    const QString douze = QStringLiteral("ABCDEFGHIJKL");
    EXPECT_EQ(TexteMotDePasse(MotDePasseDepuisTexte(douze)), douze);
}

TEST(ChiffrementLogin, PasswordsAreUpperCasedButNotTrimmed)
{
    EXPECT_EQ(TexteMotDePasse(MotDePasseDepuisTexte(QStringLiteral(" ab "))),
              QStringLiteral(" AB "));
}

TEST(ChiffrementLogin, PasswordsCompareWithoutRegardToCase)
{
    // Stored in lower case and read back as it stands, so the comparison itself has to ignore
    // case; it is tried in both argument orders.
    const TypeMotDePasseCrypte minuscules = MotDePasseBrut(QStringLiteral("secret"), 7);
    const TypeMotDePasseCrypte majuscules = MotDePasseDepuisTexte(QStringLiteral("SECRET"));
    EXPECT_EQ(TexteMotDePasse(minuscules), QStringLiteral("secret"));
    EXPECT_EQ(ComparerMotsDePasse(minuscules, majuscules), 0);
    EXPECT_EQ(ComparerMotsDePasse(majuscules, minuscules), 0);
    EXPECT_NE(ComparerMotsDePasse(minuscules, MotDePasseDepuisTexte(QStringLiteral("secrets"))), 0);
}

TEST(ChiffrementLogin, ComparisonGivesMinusOneZeroOrOne)
{
    struct Cas {
        const char *Gauche;
        const char *Droite;
        int Resultat;
    };
    // The results are exactly -1, 0 or 1, and a text that begins another sorts before it, the
    // empty one included.
    const Cas cas[] = {
        {"ABC", "ABD", -1}, {"ABD", "ABC", 1}, {"abc", "ABC", 0}, {"AB", "ABC", -1}, {"", "A", -1},
    };
    for (const Cas &c : cas) {
        EXPECT_EQ(ComparerLogins(LoginDepuisTexte(QString::fromUtf8(c.Gauche)),
                                 LoginDepuisTexte(QString::fromUtf8(c.Droite))),
                  c.Resultat)
            << c.Gauche << " / " << c.Droite;
        // Seeds 3 and 4 make the bytes differ even for equal texts, and the raw form keeps "abc"
        // in lower case, so the 0 for "abc" and "ABC" comes from the comparison.
        EXPECT_EQ(ComparerMotsDePasse(MotDePasseBrut(QString::fromUtf8(c.Gauche), 3),
                                      MotDePasseBrut(QString::fromUtf8(c.Droite), 4)),
                  c.Resultat)
            << c.Gauche << " / " << c.Droite;
    }
}

TEST(ChiffrementLogin, ReadingStopsAtTheFirstZeroUnit)
{
    TypeLoginCrypte login;
    // The explicit length 5 carries "CD" past the zero unit into the record; a conversion without
    // a length would stop at "AB" and prove nothing.
    BrouillerTexte(login.FValeurCryptee.data(), TypeLoginCrypte::Taille, 99,
                   QString::fromUtf16(u"AB\0CD", 5));
    EXPECT_EQ(TexteLogin(login), QStringLiteral("AB"));
}
