// The server-version check of the client session, and the layout of the two login answers
// that it reads.
#include "session/VersionServeurClient.h"
#include "shell/I_InformationApplication.h"
#include "test_OvClientEssai.h"

namespace
{
// Stands in for the application service so that each case can choose the program's own version;
// the other answers are constants.
class TInformationEssai : public IInformationApplication
{
public:
    explicit TInformationEssai(TypeVersion aVersion) : FVersion(std::move(aVersion)) {}
    QString CodeProduit() const override { return QStringLiteral("ZEB"); }
    QString NomApplication() const override { return QStringLiteral("ZebRelais"); }
    QString NomCourt() const override { return QStringLiteral("Relais"); }
    TypeVersion Version() const override { return FVersion; }
    QString VersionFormatee(const QString &, int) const override { return FVersion.Texte(); }

private:
    TypeVersion FVersion;
};

TypeVersion Version(std::initializer_list<quint8> aNombres)
{
    return TypeVersion{QList<quint8>(aNombres), QString()};
}

struct CasVersion {
    TypeVersion Propre;
    TypeVersion Serveur;
    bool Compatible;
};
} // namespace

class OvClientVersion : public ::testing::TestWithParam<CasVersion>
{
protected:
    // The dictionary is shared by the whole process. Without this removal the
    // OvClientVersionWithoutService tests could still find a version left by an earlier case.
    void TearDown() override
    {
        TSingletonDictionnaireExtensions::SupprimerExtension(guids::IInformationApplication);
    }
};

TEST_P(OvClientVersion, TheFirstThreeNumbersDecide)
{
    const CasVersion &cas = GetParam();
    // The service is in place before the client is built and asked, so its version is the one
    // compared.
    TSingletonDictionnaireExtensions::AjouterExtension(
        guids::IInformationApplication, std::make_shared<TInformationEssai>(cas.Propre));
    TOvClient client;
    EXPECT_EQ(client.VerifierVersionServeur(cas.Serveur), cas.Compatible)
        << cas.Propre.Texte().toStdString() << " / " << cas.Serveur.Texte().toStdString();
    // The server's version is kept whatever the verdict, so it can still be read after a refusal.
    EXPECT_EQ(client.VersionServeur(), cas.Serveur);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, OvClientVersion,
    ::testing::Values(CasVersion{Version({5, 2, 1, 8}), Version({5, 2, 1, 7}), true},
                      CasVersion{Version({5, 2, 1, 8}), Version({5, 2, 1, 9}), true},
                      CasVersion{Version({5, 2, 1, 8}), Version({5, 2, 1}), false},
                      CasVersion{Version({5, 2, 1, 8}), Version({5, 3, 1}), false},
                      CasVersion{Version({5, 2, 1, 8}), Version({5, 3, 1, 8}), false},
                      CasVersion{Version({5, 2, 1, 8}), Version({6, 2, 1, 8}), false},
                      CasVersion{Version({20, 0, 1, 11}), Version({20, 0, 1, 2}), true},
                      CasVersion{Version({20, 0, 1, 11}), Version({20, 0, 2, 11}), false},
                      CasVersion{Version({20, 0, 1, 11}), Version({}), false}));

TEST(OvClientVersionWithoutService, WithoutOwnVersionTheServerIsRefused)
{
    TOvClient client;
    EXPECT_FALSE(client.VerifierVersionServeur(Version({20, 0, 1, 11})));
}

// No application service is registered here and 1.2 has just two numbers, so the acceptance comes
// from the event alone. The event receives the server's version unchanged.
TEST(OvClientVersionWithoutService, TheEventReplacesTheCheck)
{
    TOvClient client;
    TypeVersion recue;
    client.OnVerifierVersionServeur = [&recue](const TypeVersion &aVersion) {
        recue = aVersion;
        return true;
    };
    EXPECT_TRUE(client.VerifierVersionServeur(Version({1, 2})));
    EXPECT_EQ(recue, Version({1, 2}));
}

// ---- The two answers, byte by byte ----

TEST(TypeLoginClient, IdentificationAnswerAtTheProtocolPositions)
{
    // The fixed part takes 82 bytes: user number at 4, login at 8 to 75, extended number at 76,
    // result at 80. What follows is the envelope, here two bytes.
    QByteArray o(82, '\0');
    o[0] = char(GU_Invite);
    o[1] = char(0xEE); // unused bytes are not read
    // Numbers are little-endian: 0x0C + 0x01 * 256 gives 0x10C.
    o[4] = 0x0C;       // IdentUtilisateur 0x0000010C
    o[5] = 0x01;
    for (int i = 0; i < 68; ++i)
        o[8 + i] = char(i + 1);
    o[76] = 0x05; // IdentEtendu 5
    o[80] = char(LoginInconnu);
    o.append("\xAA\xBB", 2);
    const auto r = TypeReponseIdentification::Lire(reinterpret_cast<const quint8 *>(o.constData()),
                                                   quint32(o.size()));
    EXPECT_EQ(r.GenreUtilisateur, GU_Invite);
    EXPECT_EQ(r.IdentUtilisateur, 0x10Cu);
    EXPECT_EQ(r.Login[0], 1);
    // The last login byte is o[75], filled with 67 + 1 = 68; the next field starts right after it.
    EXPECT_EQ(r.Login[67], 68);
    EXPECT_EQ(r.IdentEtendu, 5u);
    EXPECT_EQ(r.Resultat, LoginInconnu);
    EXPECT_EQ(r.Enveloppe, QByteArray("\xAA\xBB", 2));
    // Writing puts zero in the unused bytes, so the 0xEE set above has to go before the round trip
    // can be compared.
    o[1] = 0;
    EXPECT_EQ(r.Octets(), o);
}

TEST(TypeLoginClient, UnreadableServerValueGivesZeros)
{
    TChiffreurClientServeur bonne(QStringLiteral("|A:B#:|"));
    TChiffreurClientServeur autre(QStringLiteral("|A:C#:|"));
    TypeReponseIdentification r;
    const TypeValeurServeur valeur{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 12, 13, 14, 15, 16};
    r.ChiffrerValeurServeur(bonne, valeur);
    // The 16 bytes of the value become 72: with the 40 bytes of envelope counted in the next test
    // but one, 32 are left for the enciphered part.
    EXPECT_EQ(r.Enveloppe.size(), 72);
    EXPECT_EQ(r.ValeurServeur(bonne), valeur);
    // A wrong key is reported by a default value, not by an exception, so a caller has to be ready
    // for that value.
    EXPECT_EQ(r.ValeurServeur(autre), TypeValeurServeur{});
    // With 71 bytes even the right key gives the default value, and so does an envelope with no
    // bytes.
    r.Enveloppe.chop(1);
    EXPECT_EQ(r.ValeurServeur(bonne), TypeValeurServeur{});
    r.Enveloppe.clear();
    EXPECT_EQ(r.ValeurServeur(bonne), TypeValeurServeur{});
}

TEST(TypeLoginClient, AuthenticationAnswerAtTheProtocolPositions)
{
    TChiffreurClientServeur cle(QStringLiteral("|A:B#:|"));
    TypeReponseAuthentification r;
    r.Resultat = MotDePasseIncorrect;
    r.GenreUtilisateur = GU_ENT;
    r.IdentUtilisateur = 0x01020304;
    r.IdentEtendu = 0x0A0B0C0D;
    // The clear and the enciphered parameters hold different texts, so that a mix-up of the two
    // fields would show.
    r.ParametresClair = TypeCleSession::DepuisTexte(QStringLiteral("Kz"));
    r.ChiffrerParametres(cle, TypeCleSession::DepuisTexte(QStringLiteral("Secrete")));
    const QByteArray o = r.Octets();
    // 122 bytes of parameters enciphered: 128 + 40 bytes of envelope.
    ASSERT_EQ(o.size(), 172 + 168);
    // After the first four bytes come the two numbers, low byte first: 0x01020304 is written 04 03
    // 02 01.
    EXPECT_EQ(o.left(12), QByteArray::fromHex("0302000004030201"
                                              "0d0c0b0a"));
    // These 32 bytes belong to a field that the test leaves unset, and they must be written as
    // zeros.
    EXPECT_EQ(o.mid(12, 32), QByteArray(32, '\0'));
    // The text starts with its length in two bytes, then two bytes per character: 2, K, z. Room
    // for 60 characters makes 2 + 60 * 2 = 122 bytes, hence 44 to 165.
    EXPECT_EQ(o.mid(44, 6), QByteArray::fromHex("02004b007a00"));
    // Two zero bytes bring the next field to 168, a multiple of four. It holds the envelope
    // length, 0xA8 = 168, and the envelope itself starts at 172.
    EXPECT_EQ(o.mid(166, 6), QByteArray::fromHex("0000a8000000"));

    const auto lue = TypeReponseAuthentification::Lire(
        reinterpret_cast<const quint8 *>(o.constData()), quint32(o.size()));
    EXPECT_EQ(lue.Resultat, MotDePasseIncorrect);
    EXPECT_EQ(lue.GenreUtilisateur, GU_ENT);
    EXPECT_EQ(lue.IdentUtilisateur, 0x01020304u);
    EXPECT_EQ(lue.IdentEtendu, 0x0A0B0C0Du);
    EXPECT_EQ(lue.ParametresClair.Texte(), QStringLiteral("Kz"));
    EXPECT_EQ(lue.ParametresChiffres(cle).Texte(), QStringLiteral("Secrete"));
}

TEST(TypeLoginClient, MalformedAuthenticationAnswerGivesAnEmptyKey)
{
    TChiffreurClientServeur cle(QStringLiteral("|A:B#:|"));
    TypeReponseAuthentification r;
    r.ChiffrerParametres(cle, TypeCleSession::DepuisTexte(QStringLiteral("Secrete")));
    QByteArray o = r.Octets();
    // A clear length above 60 reads as an empty text.
    o[44] = char(61);
    // A length field beyond the answer leaves no envelope.
    QByteArray tronquee = o;
    // The low byte of the length goes from 0xA8 to 0xFF, so the field announces 255 bytes where
    // 168 follow.
    tronquee[168] = char(0xFF);
    const auto lue = TypeReponseAuthentification::Lire(
        reinterpret_cast<const quint8 *>(tronquee.constData()), quint32(tronquee.size()));
    EXPECT_TRUE(lue.ParametresClair.Texte().isEmpty());
    EXPECT_TRUE(lue.Enveloppe.isEmpty());
    EXPECT_TRUE(lue.ParametresChiffres(cle).Texte().isEmpty());
    // Under another key the envelope gives the empty text too.
    TChiffreurClientServeur autre(QStringLiteral("|A:C#:|"));
    const auto entiere = TypeReponseAuthentification::Lire(
        reinterpret_cast<const quint8 *>(o.constData()), quint32(o.size()));
    EXPECT_TRUE(entiere.ParametresChiffres(autre).Texte().isEmpty());
    // The copy read here still has the clear length of 61, yet its enciphered text is read in
    // full: a bad clear part does not spoil the envelope.
    EXPECT_EQ(entiere.ParametresChiffres(cle).Texte(), QStringLiteral("Secrete"));
}
