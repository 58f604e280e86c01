// Wire records: short strings, host records in every legacy size, the small records of the
// transport layer. Expected bytes are written here from the record layouts.
#include "TransportTest.h"
#include "core/Type_ChaineCourte.h"
#include "core/Type_SockAddrIn.h"
#include "transport/CryptographieMS.h"
#include "transport/Type_EnveloppeOrdreReseau.h"
#include "transport/Type_Host.h"
#include "transport/Type_InfosFluxDonnees.h"
#include "transport/Type_MessageStr.h"
#include "transport/Type_Transport.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{

// The writer appends to the local array it is built on, so the size of the result is the record's
// size on the wire; the tests check that size before they look at single bytes.
template <class T> QByteArray Ecrire(const T &aEnregistrement)
{
    QByteArray octets;
    TEcrivainOctets e(octets);
    aEnregistrement.Ecrire(e);
    return octets;
}

// Overwrites bytes in place and never grows the array: the caller must have sized b so that offset
// plus the piece's length fits, since memcpy checks nothing.
void Poser(QByteArray &b, int offset, const QByteArray &octets)
{
    std::memcpy(b.data() + offset, octets.constData(), size_t(octets.size()));
}

// Stores the low byte first whatever the machine, at any offset, aligned or not: 20 at offset 92
// gives 14 00 00 00 in bytes 92 to 95.
void Poser32(QByteArray &b, int offset, quint32 v)
{
    qToLittleEndian(v, b.data() + offset);
}

// As Poser32 for two bytes, with the same need for room in the array: 49500 is 0xC15C and is
// stored as 5c c1.
void Poser16(QByteArray &b, int offset, quint16 v)
{
    qToLittleEndian(v, b.data() + offset);
}

// A short ANSI string at an offset: length byte, then the text (the rest stays as it is).
void PoserAnsi(QByteArray &b, int offset, const QByteArray &texte)
{
    // The length has to fit one byte, so the text may not exceed 255 bytes. "EDT" at offset 85
    // puts 03 in byte 85 and the letters in 86 to 88.
    b[offset] = char(texte.size());
    Poser(b, offset + 1, texte);
}

// ---- Short strings ----

TEST(ShortString, AnsiIsWindows1252)
{
    // Thirteen characters, hence the length byte 0d. The euro sign and the dash have codes 80 and
    // 97 in Windows-1252, where Latin-1 has none for them; the ideogram has no code there and
    // becomes a question mark that still counts in the length.
    const auto c = TypeChaineCourte31Ansi::DepuisTexte(QStringLiteral("Élève 5 € — 日"));
    const QByteArray octets = Ecrire(c);
    ASSERT_EQ(octets.size(), 32);
    EXPECT_EQ(octets.left(13).toHex(' '), QByteArray("0d c9 6c e8 76 65 20 35 20 80 20 97 20"));
    EXPECT_EQ(octets.mid(13), QByteArray(1, '?') + QByteArray(18, '\0'));
    TLecteurOctets l(octets);
    // The replacement is lossy: reading back gives the question mark, not the ideogram.
    EXPECT_EQ(TypeChaineCourte31Ansi::Lire(l).Texte(), QStringLiteral("Élève 5 € — ?"));
}

TEST(ShortString, TooLongTextIsCutToCapacity)
{
    // Forty characters go into a capacity of 31, so the stored length must be the cut one and no
    // padding remains in the 32 bytes.
    const auto ansi = TypeChaineCourte31Ansi::DepuisTexte(QString(40, QLatin1Char('x')));
    EXPECT_EQ(ansi.FLongueur, 31);
    EXPECT_EQ(Ecrire(ansi), QByteArray(1, char(31)) + QByteArray(31, 'x'));
    // Here the length is a 16-bit count of UTF-16 units, not of bytes: 70 units are cut to 60, and
    // the record takes 2 + 60 * 2 = 122 bytes.
    const auto utf16 = TypeChaineCourte60::DepuisTexte(QString(70, QChar(0x00E9)));
    const QByteArray octets = Ecrire(utf16);
    ASSERT_EQ(octets.size(), 122);
    EXPECT_EQ(qFromLittleEndian<quint16>(octets.constData()), 60);
    EXPECT_EQ(octets.mid(2, 4).toHex(), QByteArray("e900e900"));
}

TEST(ShortString, Utf16BytesAndReadBack)
{
    const auto c = TypeChaineCourte60::DepuisTexte(QStringLiteral("Clé"));
    const QByteArray octets = Ecrire(c);
    // The record keeps its full size for a short text: 2 length bytes and 3 units of 2 bytes use
    // the first 8, and the other 114 are zero.
    ASSERT_EQ(octets.size(), 122);
    EXPECT_EQ(octets.left(8).toHex(), QByteArray("030043006c00e900"));
    EXPECT_EQ(octets.mid(8), QByteArray(114, '\0'));
    TLecteurOctets l(octets);
    EXPECT_EQ(TypeChaineCourte60::Lire(l).Texte(), QStringLiteral("Clé"));
}

TEST(ShortString, LengthBeyondCapacityRaises)
{
    QByteArray ansi(32, '\0');
    // One more than the 31 characters that the record can hold. Reading must raise rather than cut
    // as DepuisTexte does, and the message gives the declared length.
    ansi[0] = char(32);
    TLecteurOctets la(ansi);
    try {
        TypeChaineCourte31Ansi::Lire(la);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Une chaîne courte ANSI de taille 32 ne peut être "
                                              "traitée en tant que TypeChaineCourte31Ansi"));
    }
    QByteArray utf16(122, '\0');
    // The same limit for the UTF-16 form, one unit over its capacity of 60; the length alone is
    // wrong, the 122 bytes being all there.
    Poser16(utf16, 0, 61);
    TLecteurOctets lu(utf16);
    try {
        TypeChaineCourte60::Lire(lu);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Une chaîne courte de taille 61 ne peut être "
                                              "traitée en tant que TypeChaineCourte60"));
    }
}

// ---- Host records ----

// The expected 402-byte record, written from its table.
QByteArray HostServeur402(const QByteArray &nomFichier, const QByteArray &host, quint16 port,
                          const QByteArray &nomApplication, quint32 v1, quint32 v2, quint32 v3,
                          quint32 v4, quint32 profil, const QByteArray &identifiantBase)
{
    // The fields follow each other without padding: file name in 0 to 50, host in 51 to 82, port
    // at 83, application name in 85 to 340, four version numbers from 341, profile at 357, and the
    // base identifier from 361 to the end.
    QByteArray b(402, '\0');
    PoserAnsi(b, 0, nomFichier);
    PoserAnsi(b, 51, host);
    Poser16(b, 83, port);
    PoserAnsi(b, 85, nomApplication);
    Poser32(b, 85 + 256, v1);
    Poser32(b, 85 + 260, v2);
    Poser32(b, 85 + 264, v3);
    Poser32(b, 85 + 268, v4);
    Poser32(b, 357, profil);
    PoserAnsi(b, 361, identifiantBase);
    return b;
}

TEST(ServerHostRecord, EveryInheritedSizeGivesThe402ByteForm)
{
    struct Cas {
        int Taille;
        QByteArray Source;
        QByteArray Attendu;
    };
    std::vector<Cas> cas;
    // Marks the bytes that the older layouts leave unused. If a conversion copied one of them,
    // 0xEE would show up in the 402-byte result.
    const QByteArray junk(1, char(0xEE));

    // The aligned layout without application name: byte 83 is padding, so the port sits at 84, and
    // the version numbers start at 92. It has no profile either, so the result has an empty name
    // and profile 0.
    QByteArray s108(108, '\0');
    PoserAnsi(s108, 0, "EDT2024.zeb");
    PoserAnsi(s108, 51, "SERVEUR");
    s108[83] = junk[0];
    Poser16(s108, 84, 49500);
    for (int i = 86; i <= 91; ++i)
        s108[i] = junk[0];
    Poser32(s108, 92, 20);
    Poser32(s108, 96, 0);
    Poser32(s108, 100, 1);
    Poser32(s108, 104, 11);
    cas.push_back(
        {108, s108, HostServeur402("EDT2024.zeb", "SERVEUR", 49500, "", 20, 0, 1, 11, 0, "")});

    // The packed layout: the port comes straight after the host at 83, four unused bytes precede
    // the version numbers at 89, and the profile closes the record at 105. Its size differs by
    // just one byte from the previous form, so the size alone selects the offsets.
    QByteArray s109(109, '\0');
    PoserAnsi(s109, 0, "EDT2024.zeb");
    PoserAnsi(s109, 51, "SERVEUR");
    Poser16(s109, 83, 49501);
    for (int i = 85; i <= 88; ++i)
        s109[i] = junk[0];
    Poser32(s109, 89, 19);
    Poser32(s109, 93, 2);
    Poser32(s109, 97, 3);
    Poser32(s109, 101, 4);
    Poser32(s109, 105, 77);
    cas.push_back(
        {109, s109, HostServeur402("EDT2024.zeb", "SERVEUR", 49501, "", 19, 2, 3, 4, 77, "")});

    // Aligned again, now with an application name: the port is at 84 and the name at 88, three
    // bytes further than in the 402-byte form. The version numbers end at byte 359, leaving no
    // room for a profile.
    QByteArray s360(360, '\0');
    PoserAnsi(s360, 0, "f");
    PoserAnsi(s360, 51, "H");
    s360[83] = junk[0];
    Poser16(s360, 84, 1234);
    s360[86] = junk[0];
    PoserAnsi(s360, 88, "EDT");
    Poser32(s360, 88 + 256, 5);
    Poser32(s360, 88 + 260, 6);
    Poser32(s360, 88 + 264, 7);
    Poser32(s360, 88 + 268, 8);
    cas.push_back({360, s360, HostServeur402("f", "H", 1234, "EDT", 5, 6, 7, 8, 0, "")});

    // These are the first 361 bytes of the 402-byte layout, so every offset matches and just the
    // base identifier is absent, to be given as empty.
    QByteArray s361(361, '\0');
    PoserAnsi(s361, 0, "f");
    PoserAnsi(s361, 51, "H");
    Poser16(s361, 83, 4321);
    PoserAnsi(s361, 85, "EDT");
    Poser32(s361, 85 + 256, 9);
    Poser32(s361, 85 + 260, 10);
    Poser32(s361, 85 + 264, 11);
    Poser32(s361, 85 + 268, 12);
    Poser32(s361, 357, 99);
    cas.push_back({361, s361, HostServeur402("f", "H", 4321, "EDT", 9, 10, 11, 12, 99, "")});

    // The current form must come through unchanged, which is why source and expected bytes are the
    // same array.
    const QByteArray s402 = HostServeur402("f", "H", 80, "EDT", 1, 2, 3, 4, 5, "BASE-IDENT");
    cas.push_back({402, s402, s402});

    for (const Cas &c : cas) {
        TypeEnvoiHostServeur host;
        ASSERT_TRUE(ConvertirHostServeur(reinterpret_cast<const quint8 *>(c.Source.constData()),
                                         quint32(c.Taille), host))
            << c.Taille;
        EXPECT_EQ(host.Octets().toHex(), c.Attendu.toHex()) << c.Taille;
    }
}

TEST(ServerHostRecord, AnyOtherSizeLeavesEverythingZero)
{
    // Longer than or equal to every size tried below, so the array covers each announced length,
    // and filled with nonzero bytes so that a partial copy would be seen.
    const QByteArray source(403, 'x');
    // Mostly the direct neighbours of the accepted sizes: an exact match is required, so 401 or
    // 403 must not be taken for 402.
    for (quint32 taille : {0u, 33u, 107u, 110u, 359u, 362u, 401u, 403u}) {
        TypeEnvoiHostServeur host;
        // Set beforehand to show that a refused conversion clears the destination instead of
        // leaving the old port in it.
        host.PortTCP = 7;
        EXPECT_FALSE(ConvertirHostServeur(reinterpret_cast<const quint8 *>(source.constData()),
                                          taille, host));
        EXPECT_EQ(host.Octets(), QByteArray(402, '\0')) << taille;
    }
}

TEST(ServerHostRecord, Inherited109ByteForm)
{
    TypeEnvoiHostServeur host;
    host.NomFichier.DefinirTexte(QStringLiteral("EDT2024.zeb"));
    host.Host.DefinirTexte(QStringLiteral("SERVEUR"));
    host.PortTCP = 49501;
    host.VersionBase.NoVersion = 19;
    host.VersionBase.NoSousVersion = 2;
    host.VersionBase.NoRelease = 3;
    host.VersionBase.NoSousRelease = 4;
    host.IdentProfilServeur = 77;
    // Bytes 85 to 88, which the reading test fills with junk, must be written as zeros here.
    QByteArray attendu(109, '\0');
    PoserAnsi(attendu, 0, "EDT2024.zeb");
    PoserAnsi(attendu, 51, "SERVEUR");
    Poser16(attendu, 83, 49501);
    Poser32(attendu, 89, 19);
    Poser32(attendu, 93, 2);
    Poser32(attendu, 97, 3);
    Poser32(attendu, 101, 4);
    Poser32(attendu, 105, 77);
    EXPECT_EQ(host.OctetsHerites109().toHex(), attendu.toHex());
}

TEST(ClientHostRecord, Forms305And53Bytes)
{
    // The kind takes byte 0, the host 1 to 32, the application name 33 to 288, and the four
    // version numbers the last 16 bytes. With no unused byte, writing the record again must give
    // exactly the source.
    QByteArray s305(305, '\0');
    s305[0] = char(GP_Relais);
    PoserAnsi(s305, 1, "RELAIS-1");
    PoserAnsi(s305, 33, "ZebRelais");
    Poser32(s305, 33 + 256, 20);
    Poser32(s305, 33 + 260, 0);
    Poser32(s305, 33 + 264, 1);
    Poser32(s305, 33 + 268, 11);
    TypeEnvoiHostClient h;
    ASSERT_TRUE(ConvertirHostClient(reinterpret_cast<const quint8 *>(s305.constData()), 305, h));
    EXPECT_EQ(h.Genre, GP_Relais);
    EXPECT_EQ(h.Host.Texte(), QStringLiteral("RELAIS-1"));
    EXPECT_EQ(h.Version.NomApplication.Texte(), QStringLiteral("ZebRelais"));
    EXPECT_EQ(h.Version.NoSousRelease, 11u);
    EXPECT_EQ(h.Octets(), s305);

    // The short form has no application name: bytes 33 to 36 are unused and the version numbers
    // start at 37. Since h still holds the previous record, the expected zeros also prove that
    // "ZebRelais" does not survive the conversion.
    QByteArray s53(53, '\0');
    s53[0] = char(GP_Client);
    PoserAnsi(s53, 1, "POSTE");
    for (int i = 33; i <= 36; ++i)
        s53[i] = char(0xEE);
    Poser32(s53, 37, 18);
    Poser32(s53, 41, 1);
    Poser32(s53, 45, 2);
    Poser32(s53, 49, 3);
    ASSERT_TRUE(ConvertirHostClient(reinterpret_cast<const quint8 *>(s53.constData()), 53, h));
    QByteArray attendu(305, '\0');
    attendu[0] = char(GP_Client);
    PoserAnsi(attendu, 1, "POSTE");
    Poser32(attendu, 33 + 256, 18);
    Poser32(attendu, 33 + 260, 1);
    Poser32(attendu, 33 + 264, 2);
    Poser32(attendu, 33 + 268, 3);
    EXPECT_EQ(h.Octets().toHex(), attendu.toHex());

    // One byte short of a valid form: the conversion fails and wipes the client record that h
    // held.
    EXPECT_FALSE(ConvertirHostClient(reinterpret_cast<const quint8 *>(s305.constData()), 304, h));
    EXPECT_EQ(h.Octets(), QByteArray(305, '\0'));
}

// ---- Small records ----

TEST(WireRecords, ExchangeInfoDisconnectionAndAddress)
{
    // Five bytes without padding: -2 in two's complement, low byte first, then the kind in a
    // single byte.
    EXPECT_EQ(Ecrire(TypeInfosEchange{-2, GE_TousLoguesSauf}).toHex(), QByteArray("feffffff04"));

    TypeParametreDeconnexion d;
    d.Cause = MDA_AdresseIpBlacklistee;
    d.Param = 2.5;
    // The cause takes one byte and seven zeros follow, which brings the double to offset 8; 2.5 is
    // 0x4004000000000000, stored low byte first.
    EXPECT_EQ(Ecrire(d).toHex(), QByteArray("0800000000000000"
                                            "0000000000000440"));
    QByteArray avecBourrage = Ecrire(d);
    avecBourrage[3] = char(0x55); // padding is not read
    TLecteurOctets l(avecBourrage);
    const auto relu = TypeParametreDeconnexion::Lire(l);
    EXPECT_EQ(relu.Cause, MDA_AdresseIpBlacklistee);
    EXPECT_EQ(relu.Param, 2.5);

    // Byte orders are mixed: the family 2 is little-endian (02 00), while the port and address are
    // in network order. 49600 is 0xC1C0 and appears as c1 c0; eight zeros complete the 16 bytes.
    const auto a = TypeSockAddrIn::Depuis(0xC0A8010A, 49600);
    EXPECT_EQ(Ecrire(a).toHex(), QByteArray("0200c1c0c0a8010a0000000000000000"));
    EXPECT_EQ(a.AdresseTexte(), QStringLiteral("192.168.1.10"));
    const QByteArray octetsAdresse = Ecrire(a);
    TLecteurOctets la(octetsAdresse);
    EXPECT_EQ(TypeSockAddrIn::Lire(la), a);
}

TEST(WireRecords, TDateTime)
{
    // Days are counted from 30 December 1899, and the fraction is the time of day: 1 January 1900
    // at 18:00 is 2 + 0.75.
    EXPECT_EQ(VersTDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_EQ(VersTDateTime(QDateTime(QDate(1900, 1, 1), QTime(18, 0))), 2.75);
    // Before day zero the fraction still counts forward from midnight: day -1 at 06:00 is written
    // -1.25, not -0.75. Plain arithmetic on the number would give the wrong time, in either
    // direction.
    EXPECT_EQ(VersTDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(DepuisTDateTime(45000.5), QDateTime(QDate(2023, 3, 15), QTime(12, 0)));
    EXPECT_EQ(DepuisTDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
}

TEST(WireRecords, MessageStrAtTheTableOffsets)
{
    TypeMessageStr m;
    m.Genre = GM_RetablissementCnxControleur;
    m.Emetteur = 3;
    m.Destinataire = -4;
    m.UtilisateurEmet.fill(0xA1);
    m.UtilisateurDest.fill(0xB2);
    m.Heure = 1.5;
    m.Msg.DefinirTexte(QStringLiteral("Bonjour"));
    m.PrmCard1 = 0x01020304;
    // The zeros at 148 to 151 put the double at 152, a multiple of 8, and those at 420 to 423
    // round the record up to 424 bytes.
    QByteArray attendu(424, '\0');
    attendu[0] = char(2);
    Poser32(attendu, 4, 3);
    Poser32(attendu, 8, quint32(-4));
    Poser(attendu, 12, QByteArray(68, char(0xA1)));
    Poser(attendu, 80, QByteArray(68, char(0xB2)));
    Poser(attendu, 152, QByteArray::fromHex("000000000000f83f"));
    PoserAnsi(attendu, 160, "Bonjour");
    Poser32(attendu, 416, 0x01020304);
    EXPECT_EQ(m.Octets().toHex(), attendu.toHex());
    TLecteurOctets l(attendu);
    EXPECT_EQ(TypeMessageStr::Lire(l), m);
}

TEST(WireRecords, SerialisedOrderEnvelopes)
{
    TypeEnteteEnvoyerOrdreReseau e;
    e.Destination = {12, GE_Unique};
    e.NomOrdre.DefinirTexte(QStringLiteral("TOrdre"));
    e.AutorisationsSpeciales = -1;
    e.IdentifiantInterlocuteur = 0x33;
    e.Taille = 3;
    // The name's length is at 7 and its 128 UTF-16 units fill 9 to 264, so the three last fields
    // start at 265, 269 and 273. The first two bytes stay zero.
    QByteArray attendu(277, '\0');
    Poser32(attendu, 2, 12);
    attendu[6] = char(GE_Unique);
    Poser16(attendu, 7, 6);
    // The explicit length is needed: without it the array would end at the first zero byte, after
    // the T.
    Poser(attendu, 9, QByteArray("T\0O\0r\0d\0r\0e\0", 12));
    Poser32(attendu, 265, 0xFFFFFFFF);
    Poser32(attendu, 269, 0x33);
    Poser32(attendu, 273, 3);
    EXPECT_EQ(e.Octets().toHex(), attendu.toHex());

    // Three bytes follow the 277 of the header, just what Taille declares. Announcing 279 in all
    // leaves two, so the same header must then raise.
    const QByteArray complet = attendu + "abc";
    const auto relu = TypeEnteteEnvoyerOrdreReseau::Lire(
        reinterpret_cast<const quint8 *>(complet.constData()), quint32(complet.size()));
    EXPECT_EQ(relu.NomOrdre.Texte(), QStringLiteral("TOrdre"));
    EXPECT_EQ(relu.Destination, (TypeInfosEchange{12, GE_Unique}));
    // A declared size beyond the bytes that follow is refused.
    EXPECT_THROW(TypeEnteteEnvoyerOrdreReseau::Lire(
                     reinterpret_cast<const quint8 *>(complet.constData()), 279),
                 Exception);

    TypeEnteteRepondreOrdreReseau r;
    r.NomOrdre.DefinirTexte(QStringLiteral("R"));
    r.Taille = 9;
    // The reply has no destination: the name starts at 0 and takes 2 + 256 bytes, which puts the
    // size at 258.
    QByteArray attenduR(262, '\0');
    Poser16(attenduR, 0, 1);
    Poser16(attenduR, 2, 'R');
    Poser32(attenduR, 258, 9);
    EXPECT_EQ(r.Octets().toHex(), attenduR.toHex());
}

TEST(ChannelState, TwoHalvesOf128BytesAndReset)
{
    TypeInfosFluxDonnees infos;
    // A single call sets both directions, so emission and reception share the mode and the key.
    infos.PasserEnChiffre(TypeCleSession::DepuisTexte(QStringLiteral("AbC")));
    EXPECT_EQ(infos.Emission().Mode, MODE_FLUX_CHIFFRE);
    EXPECT_EQ(infos.Reception().Cle().Texte(), QStringLiteral("AbC"));
    // The AES key is the MD5 digest of the key text's bytes, one per character here, not of its
    // UTF-16 form.
    const auto cle = TSingletonCryptographieMS::Instance().MD5(QByteArray("AbC"));
    EXPECT_EQ(infos.Reception().CleAES(), cle);

    const QByteArray octets = Ecrire(infos);
    ASSERT_EQ(octets.size(), 256);
    // A half holds the mode in byte 0 and the key text from byte 2; the rest is zero. The derived
    // AES key is therefore not written, and reading has to compute it again from the text.
    QByteArray moitie(128, '\0');
    moitie[0] = char(2);
    Poser(moitie, 2, QByteArray::fromHex("0300410062004300"));
    EXPECT_EQ(octets.left(128).toHex(), moitie.toHex());
    EXPECT_EQ(octets.mid(128), moitie);
    TLecteurOctets l(octets);
    const auto relu = TypeInfosFluxDonnees::Lire(l);
    EXPECT_EQ(relu, infos);
    EXPECT_EQ(relu.Emission().CleAES(), cle);

    // The reset must also derive the AES key anew: keeping the digest of "AbC" beside a cleared
    // text would fail the checks below.
    infos.Reinitialiser();
    EXPECT_EQ(infos, TypeInfosFluxDonnees());
    for (const auto &f : infos.Format) {
        EXPECT_EQ(f.Mode, MODE_FLUX_CLAIR);
        EXPECT_EQ(f.Cle().FLongueur, 0);
        EXPECT_EQ(f.CleAES(), TSingletonCryptographieMS::Instance().MD5(QByteArray()));
    }
}

} // namespace
