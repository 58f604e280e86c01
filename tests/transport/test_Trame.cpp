// Frames: hand-built frames decode to their order; the receive loop, the dispatch and every
// anomaly of decoding; the encrypted channel.
#include "TransportTest.h"
#include "transport/ChiffrementTrame.h"
#include "transport/ChiffreurClientServeur.h"
#include "transport/Const_Transport.h"

#include <gtest/gtest.h>

using ::testing::_;
using ::testing::StrictMock;

namespace
{

// The three test orders share one purpose: each makes the dispatcher see a different outcome,
// namely a handler that returns true, one that returns false and one that throws.
constexpr quint32 CM_TEST = 0x00500001;
constexpr quint32 CM_TEST_ARRET = 0x00500002;
constexpr quint32 CM_TEST_EXCEPTION = 0x00500003;

// One dispatched order as the recording handler received it; tests read these back in arrival
// order.
struct Recu {
    quint32 OrdreID;
    TypeInfosEchange InfosEchange;
    QByteArray Parametre;
    TypeSockAddrIn Adresse;
};

// Drives the receive path without a socket: bytes go into `buffer`, the transport decodes them,
// and handlers append to `recus`. Both the buffer and the channel format persist between calls to
// Recevoir, so a test can cut a frame anywhere and resume it later.
class Frames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        transport.DefinirBlackListage(blackListage);
        // Shared by several orders, so it also decides the loop's fate: it returns false for
        // CM_TEST_ARRET alone, which stops decoding after that frame. The parameter is copied into
        // a QByteArray because the pointer belongs to the caller.
        auto enregistrer = [this](const TypeSockAddrIn &a, const TypeInfosEchange &i, quint32 o,
                                  const quint8 *p, quint32 t) {
            recus.push_back({o, i, QByteArray(reinterpret_cast<const char *>(p), t), a});
            return o != CM_TEST_ARRET;
        };
        // The upper bound is the largest quint32, so size checks never reject a CM_TEST parameter;
        // CM_TEST_ARRET below is the one with a limit to cross.
        transport.EnregistrerOrdre(CM_TEST, QStringLiteral("CM_TEST"), 0, 0xFFFFFFFF, enregistrer);
        transport.EnregistrerOrdre(CM_TEST_ARRET, QStringLiteral("CM_TEST_ARRET"), 0, 100,
                                   enregistrer);
        // The explicit bool return type is needed because the body only throws, and a deduced type
        // would be void. The counter goes up before the throw, which proves the handler was really
        // entered.
        transport.EnregistrerOrdre(CM_TEST_EXCEPTION, QStringLiteral("CM_TEST_EXCEPTION"), 0, 0,
                                   [this](auto &&...) -> bool {
                                       ++exceptions;
                                       throw Exception(QStringLiteral("échec du traitement"));
                                   });
        transport.EnregistrerOrdre(CM_SIGNALER_PRESENCE, enregistrer);
        transport.Activer();
    }

    // Plays one network read: append, then decode whatever the buffer now holds. An empty array
    // adds nothing and simply runs the decoder again on bytes left from earlier.
    void Recevoir(const QByteArray &aOctets)
    {
        buffer->Put(aOctets.constData(), aOctets.size());
        transport.TraiterDonneesRecues(buffer, adresse, format, QStringLiteral("POSTE-12"));
    }

    // Expects exactly one report with this exact reason, so it must be called before the Recevoir
    // that triggers it. The address and station name have to agree with `adresse` and with the
    // name Recevoir passes.
    void AttendreAnomalie(const QString &aRaison)
    {
        EXPECT_CALL(*blackListage,
                    EnregistrerResultatEvenement(QStringLiteral("EchangeDonnées"),
                                                 QStringLiteral("192.168.1.10"),
                                                 QStringLiteral("POSTE-12"), true, aRaison));
    }

    // Being a StrictMock, it fails the test on any report that was not announced. Tests that set
    // no expectation therefore also check that the transport stayed silent.
    std::shared_ptr<StrictMock<MockSignalementAnomalie>> blackListage =
        std::make_shared<StrictMock<MockSignalementAnomalie>>();
    TCommunicationTest transport;
    std::shared_ptr<TBufferDynamique> buffer = std::make_shared<TBufferDynamique>(512);
    TypeSockAddrIn adresse = TypeSockAddrIn::Depuis(0xC0A8010A, 50000);
    // Left at its default, this is a clear channel; the encrypted tests replace it before
    // receiving.
    TypeFormatFluxDonnees format;
    std::vector<Recu> recus;
    int exceptions = 0;
};

TEST_F(Frames, HandBuiltFrameGivesItsOrder)
{
    // The raw 2 in the hand-built message is the value that must come back as GE_Unique, so this
    // pins the number on the wire and not just the enum's name.
    const QByteArray t = trame::Trame(trame::Compresser(trame::Message(CM_TEST, 7, 2, "abc")));
    Recevoir(t);
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].OrdreID, CM_TEST);
    EXPECT_EQ(recus[0].InfosEchange, (TypeInfosEchange{7, GE_Unique}));
    EXPECT_EQ(recus[0].Parametre, QByteArray("abc"));
    EXPECT_EQ(recus[0].Adresse, adresse);
    EXPECT_TRUE(buffer->EstVide());
    EXPECT_TRUE(buffer->Check());
}

TEST_F(Frames, EncoderWritesTheTableFields)
{
    // The parameter holds a zero byte in the middle, so the explicit length 5 matters: code
    // relying on string termination would send only "xyz". The negative ident checks that the sign
    // survives encoding.
    transport.EnvoyerOrdre({-5, GE_TousLogues}, CM_TEST, "xyz\0w", 5);
    ASSERT_EQ(transport.Envois.size(), 1u);
    const QByteArray t = transport.Envois[0].Trame;
    ASSERT_GT(t.size(), 6);
    EXPECT_EQ(quint8(t[0]), 1);
    EXPECT_EQ(quint8(t[1]), 1);
    // The little-endian length at offset 2 counts the body only, leaving out the six header bytes
    // (version, format, length).
    EXPECT_EQ(qFromLittleEndian<qint32>(t.constData() + 2), t.size() - 6);
    EXPECT_EQ(quint8(t[6]), 0x78); // zlib header (RFC 1950), deflate with a 32 KiB window
    EXPECT_EQ(trame::Decompresser(t.mid(6)),
              trame::Message(CM_TEST, -5, GE_TousLogues, QByteArray("xyz\0w", 5)));
    EXPECT_EQ(transport.Envois[0].InfosEchange, (TypeInfosEchange{-5, GE_TousLogues}));
}

TEST_F(Frames, ProtocolNotesExamples)
{
    // Messages this small take the fixed Huffman code, as the protocol notes give them (the
    // keep-alive in the very bytes of zlib's level 1).
    transport.EnvoyerOrdre({0, GE_TousConnectes}, 0);
    transport.DemanderHost({5, GE_Unique});
    ASSERT_EQ(transport.Envois.size(), 2u);
    // The length field 0b is 11, the number of bytes from 78 to the end; in the second frame 17 is
    // 23. Comparing bytes rather than inflated content also fixes the compressor's choices, so a
    // change of compression settings breaks this test even if peers could still read the result.
    EXPECT_EQ(transport.Envois[0].Trame.toHex(' '),
              QByteArray("01 01 0b 00 00 00 78 01 63 64 40 01 00 00 1e 00 02"));
    EXPECT_EQ(transport.Envois[1].Trame.toHex(' '),
              QByteArray("01 01 17 00 00 00 78 01 63 64 60 66 60 60 60 65 60 60 60 62 60 60 60 "
                         "00 00 00 7c 00 0c"));
    // zlib's own output for the keep-alive, as the notes give it too, reads the same.
    Recevoir(trame::Trame(QByteArray::fromHex("789c636440010000 1e0002")));
    EXPECT_TRUE(recus.empty());
    EXPECT_TRUE(buffer->EstVide());
}

TEST_F(Frames, FrameOverSeveralReadsIsDecodedOnceAtItsLastByte)
{
    // Feeding one byte at a time covers a cut at each position, including inside the six-byte
    // header, where the length is not yet known.
    const QByteArray t = trame::TrameClaire(CM_TEST, QByteArray(3000, 'p'));
    for (int i = 0; i < t.size(); ++i) {
        Recevoir(t.mid(i, 1));
        ASSERT_EQ(recus.size(), i + 1 < t.size() ? 0u : 1u) << "octet " << i;
    }
    EXPECT_EQ(recus[0].Parametre, QByteArray(3000, 'p'));
    EXPECT_TRUE(buffer->EstVide());
}

TEST_F(Frames, TwoAndAHalfFramesGiveTwoDispatchesAndKeepTheHalf)
{
    const QByteArray a = trame::TrameClaire(CM_TEST, "a");
    const QByteArray b = trame::TrameClaire(CM_TEST, "b");
    const QByteArray c = trame::TrameClaire(CM_TEST, "c");
    // The loop must go on after the first frame and stop at the incomplete one without consuming
    // it: what stays in the buffer is exactly the half of `c` that was received.
    Recevoir(a + b + c.left(c.size() / 2));
    ASSERT_EQ(recus.size(), 2u);
    EXPECT_EQ(recus[0].Parametre, "a");
    EXPECT_EQ(recus[1].Parametre, "b");
    EXPECT_EQ(buffer->Size(), c.size() / 2);
    Recevoir(c.mid(c.size() / 2));
    ASSERT_EQ(recus.size(), 3u);
    EXPECT_EQ(recus[2].Parametre, "c");
    EXPECT_TRUE(buffer->EstVide());
}

TEST_F(Frames, KeepAliveGivesNoDispatchAndNoAnomaly)
{
    // Order 0 with no parameter is consumed quietly, and the frame behind it is still decoded. The
    // next test shows that one parameter byte is enough to turn it into an anomaly.
    Recevoir(trame::TrameClaire(0) + trame::TrameClaire(CM_TEST, "suite"));
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].Parametre, "suite");
}

TEST_F(Frames, OrderZeroWithAParameterIsReported)
{
    // Zero is printed as plain 0, whereas the next test's order 123 appears as 0x7B.
    AttendreAnomalie(QStringLiteral("Ordre réseau (0) non trouvé"));
    Recevoir(trame::TrameClaire(0, "x") + trame::TrameClaire(CM_TEST, "suite"));
    ASSERT_EQ(recus.size(), 1u); // decoding goes on
}

TEST_F(Frames, UnknownOrderIsReportedInHexadecimal)
{
    AttendreAnomalie(QStringLiteral("Ordre réseau (0x7B) non trouvé"));
    Recevoir(trame::TrameClaire(123, "?") + trame::TrameClaire(CM_TEST, "suite"));
    ASSERT_EQ(recus.size(), 1u);
}

TEST_F(Frames, OutOfBoundsSizeIsReportedWithoutCallingTheHandler)
{
    AttendreAnomalie(
        QStringLiteral("Taille erronée (1 hors de [0,0])pour ordre CM_SIGNALER_PRESENCE (0x2)"));
    AttendreAnomalie(
        QStringLiteral("Taille erronée (101 hors de [0,100])pour ordre CM_TEST_ARRET (0x500002)"));
    // Each of the first two frames is one byte over its limit: 1 against a maximum of 0, and 101
    // against 100. The third has a legal size and shows that a rejected size costs only its own
    // frame.
    Recevoir(trame::TrameClaire(CM_SIGNALER_PRESENCE, "1") +
             trame::TrameClaire(CM_TEST_ARRET, QByteArray(101, 'x')) +
             trame::TrameClaire(CM_SIGNALER_PRESENCE));
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].OrdreID, CM_SIGNALER_PRESENCE);
    EXPECT_TRUE(recus[0].Parametre.isEmpty());
}

TEST_F(Frames, VersionTwoEmptiesTheBufferAndLosesTheRest)
{
    AttendreAnomalie(QStringLiteral("Version 2 non supportée"));
    QByteArray t = trame::TrameClaire(CM_TEST, "a");
    // Byte 0 is the version. The valid frame that follows is dropped too, unlike after an unknown
    // order, where decoding continues with the next frame.
    t[0] = 2;
    Recevoir(t + trame::TrameClaire(CM_TEST, "perdue"));
    EXPECT_TRUE(recus.empty());
    EXPECT_TRUE(buffer->EstVide());
}

TEST_F(Frames, UnknownFormatEmptiesTheBuffer)
{
    AttendreAnomalie(QStringLiteral("Format 3 inconnu"));
    // The body is a valid compressed message, so the format byte 3 is the only thing wrong.
    Recevoir(trame::Trame(trame::Compresser(trame::Message(CM_TEST, 0, 2, "a")), 3) +
             trame::TrameClaire(CM_TEST, "perdue"));
    EXPECT_TRUE(recus.empty());
    EXPECT_TRUE(buffer->EstVide());
}

TEST_F(Frames, FormatZeroCountsAsFormatOne)
{
    Recevoir(trame::Trame(trame::Compresser(trame::Message(CM_TEST, 0, 2, "zero")), 0));
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].Parametre, "zero");
}

TEST_F(Frames, OutOfLimitsLengthIsADecodingException)
{
    // The first value is one above the accepted maximum of 0x0C800000 (200 MiB); the second reads
    // as -1 in the signed length field. Both must be refused from the header, without waiting for
    // a body that will not come.
    for (qint64 longueur : {qint64(0x0C800001), qint64(0xFFFFFFFF) /* -1 */}) {
        AttendreAnomalie(
            QStringLiteral("Exception (Taille erronée !) pendant le décodége de l'ordre"));
        Recevoir(trame::Trame("abc", 1, 1, longueur));
        EXPECT_TRUE(buffer->EstVide());
    }
    EXPECT_TRUE(recus.empty());
}

TEST_F(Frames, MaximumLengthWaitsForTheRestWithoutAnomaly)
{
    // The boundary itself is legal, so the decoder just waits. The 9 bytes kept are the 6 of the
    // header and the 3 of "abc".
    Recevoir(trame::Trame("abc", 1, 1, 0x0C800000));
    EXPECT_EQ(buffer->Size(), 9);
    EXPECT_TRUE(recus.empty());
}

TEST_F(Frames, BodyThatDoesNotInflateIsReported)
{
    // Only the fixed end of the reason is matched, leaving the inflate error's own wording free.
    EXPECT_CALL(*blackListage,
                EnregistrerResultatEvenement(
                    _, _, _, true, Contient(QStringLiteral("pendant le décodége de l'ordre"))));
    Recevoir(trame::Trame("ceci n'est pas du zlib") + trame::TrameClaire(CM_TEST, "perdue"));
    EXPECT_TRUE(recus.empty());
    EXPECT_TRUE(buffer->EstVide());
}

TEST_F(Frames, TruncatedZlibStreamIsReported)
{
    EXPECT_CALL(*blackListage,
                EnregistrerResultatEvenement(
                    _, _, _, true, Contient(QStringLiteral("pendant le décodége de l'ordre"))));
    const QByteArray corps = trame::Compresser(trame::Message(CM_TEST, 0, 2, "abcdef"));
    // A zlib stream ends with a four-byte checksum, so cutting three bytes leaves the compressed
    // data whole but the trailer incomplete. The frame length matches the shortened body, which
    // means the inflate step has to notice.
    Recevoir(trame::Trame(corps.left(corps.size() - 3)));
    EXPECT_TRUE(recus.empty());
}

TEST_F(Frames, TooShortInnerMessageIsADecodingFailure)
{
    // Taille says 10 bytes, 5 follow; and a message shorter than its 15-byte header.
    const QByteArray tropCourts[] = {
        trame::Compresser(trame::Message(CM_TEST, 0, 2, "12345", 10)),
        trame::Compresser(trame::Message(CM_TEST, 0, 2, "").left(10)),
    };
    for (const QByteArray &corps : tropCourts) {
        AttendreAnomalie(
            QStringLiteral("Exception (Taille erronée !) pendant le décodége de l'ordre"));
        Recevoir(trame::Trame(corps));
        EXPECT_TRUE(buffer->EstVide());
    }
    EXPECT_TRUE(recus.empty());
}

TEST_F(Frames, BytesBeyondTheParameterAreIgnored)
{
    // The message declares 3 parameter bytes and 7 more follow. Only a declared size larger than
    // what is present is an error, as the previous test shows.
    QByteArray m = trame::Message(CM_TEST, 0, 2, "abc") + "surplus";
    Recevoir(trame::Trame(trame::Compresser(m)));
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].Parametre, "abc");
}

TEST_F(Frames, HandlerAnsweringFalseLeavesTheRestUntilTheNextReception)
{
    // The false answer ends the loop after the first frame, though that frame is consumed. The
    // empty reception then decodes both waiting frames, bringing the count from 1 to 3.
    Recevoir(trame::TrameClaire(CM_TEST_ARRET, "stop") + trame::TrameClaire(CM_TEST, "1") +
             trame::TrameClaire(CM_TEST, "2"));
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_GT(buffer->Size(), 0);
    Recevoir(QByteArray());
    ASSERT_EQ(recus.size(), 3u);
    EXPECT_EQ(recus[2].Parametre, "2");
}

// A frame that cannot be handled is only skipped: the frames read behind it are decoded now,
// not left for the peer's next reception.
TEST_F(Frames, HandlerThatRaisesDoesNotStopTheLoop)
{
    // No anomaly is expected here: an exception from a handler is not reported against the sender,
    // unlike one raised while decoding.
    Recevoir(trame::TrameClaire(CM_TEST_EXCEPTION) + trame::TrameClaire(CM_TEST, "1"));
    EXPECT_EQ(exceptions, 1);
    EXPECT_EQ(recus.size(), 1u);
    EXPECT_EQ(buffer->Size(), 0);
}

TEST_F(Frames, OrderWithoutHandlerIsSkipped)
{
    // A null handler still makes the order known, so its frame is consumed without the report an
    // unregistered order would get.
    transport.EnregistrerOrdre(0x00500009, QStringLiteral("SANS"), 0, 0, nullptr);
    Recevoir(trame::TrameClaire(0x00500009) + trame::TrameClaire(CM_TEST, "1"));
    EXPECT_EQ(recus.size(), 1u);
    EXPECT_EQ(buffer->Size(), 0);
}

TEST_F(Frames, InactiveTransportDecodesNothing)
{
    // Received bytes are still stored by the test's buffer; the inactive transport leaves them
    // there untouched.
    transport.Desactiver();
    Recevoir(trame::TrameClaire(CM_TEST, "1"));
    EXPECT_TRUE(recus.empty());
    EXPECT_GT(buffer->Size(), 0);
}

// ---- Encrypted channel ----

TypeFormatFluxDonnees FormatChiffre(const QString &aCle)
{
    // Builds one direction's encrypted format; two calls with the same key give formats that can
    // read each other's frames.
    TypeFormatFluxDonnees f;
    f.Mode = MODE_FLUX_CHIFFRE;
    f.DefinirCle(aCle);
    return f;
}

TEST_F(Frames, EncryptingWrapsTheWholeFrame)
{
    const QByteArray claire = trame::TrameClaire(CM_TEST, "secret");
    const QByteArray chiffree = ChiffrerTrame(claire, FormatChiffre(QStringLiteral("CLE")));
    // The envelope is itself a frame with a six-byte header and format 2, whose length is the
    // encrypted size. Its content is the complete clear frame, header included, which is why
    // decrypting must give back `claire` and not just its body.
    const quint64 e = TChiffreurClientServeur::TailleApresChiffrement(quint64(claire.size()));
    ASSERT_EQ(chiffree.size(), qsizetype(6 + e));
    EXPECT_EQ(quint8(chiffree[0]), 1);
    EXPECT_EQ(quint8(chiffree[1]), 2);
    EXPECT_EQ(qFromLittleEndian<qint32>(chiffree.constData() + 2), qint32(e));
    TChiffreurClientServeur chiffreur(QStringLiteral("CLE"));
    QByteArray relue(claire.size(), '\0');
    ASSERT_TRUE(
        chiffreur.TryDechiffrer(chiffree.constData() + 6, e, relue.data(), quint64(claire.size())));
    EXPECT_EQ(relue, claire);
    // A clear half passes the frame through, its format byte set to 1.
    EXPECT_EQ(ChiffrerTrame(claire, TypeFormatFluxDonnees()), claire);
    QByteArray formatZero = claire;
    formatZero[1] = 0;
    EXPECT_EQ(ChiffrerTrame(formatZero, TypeFormatFluxDonnees()), claire);
}

TEST_F(Frames, EncryptedFrameOnAClearChannelIsIgnoredSilently)
{
    const QByteArray chiffree =
        ChiffrerTrame(trame::TrameClaire(CM_TEST, "x"), FormatChiffre(QStringLiteral("CLE")));
    // The envelope's clear header gives its length, so the decoder can step over it without a key
    // and reach the clear frame.
    Recevoir(chiffree + trame::TrameClaire(CM_TEST, "clair"));
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].Parametre, "clair");
}

TEST_F(Frames, ClearFrameOnAnEncryptedChannelIsAccepted)
{
    format = FormatChiffre(QStringLiteral("CLE"));
    Recevoir(trame::TrameClaire(CM_TEST, "clair"));
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].Parametre, "clair");
}

TEST_F(Frames, EncryptedFrameIsDecodedEvenOverSeveralReads)
{
    format = FormatChiffre(QStringLiteral("CLE"));
    // Random-looking bytes keep the compressed frame above 500 bytes, so the cuts at 100 and 200
    // really fall inside it. The generator uses a fixed seed and wraps modulo 2^32, giving the
    // same bytes on each run.
    QByteArray parametre(500, Qt::Uninitialized); // incompressible
    quint32 x = 12345;
    for (char &c : parametre)
        c = char((x = x * 1103515245u + 12345u) >> 24);
    const QByteArray chiffree =
        ChiffrerTrame(trame::TrameClaire(CM_TEST, parametre, 9, GE_Unique), format);
    ASSERT_GT(chiffree.size(), 500);
    Recevoir(chiffree.left(100));
    Recevoir(chiffree.mid(100, 100));
    EXPECT_TRUE(recus.empty());
    Recevoir(chiffree.mid(200));
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].Parametre, parametre);
    EXPECT_EQ(recus[0].InfosEchange, (TypeInfosEchange{9, GE_Unique}));
}

TEST_F(Frames, AlteredOrOtherKeyEncryptedFrameIsIgnored)
{
    format = FormatChiffre(QStringLiteral("CLE"));
    QByteArray alteree = ChiffrerTrame(trame::TrameClaire(CM_TEST, "x"), format);
    // Flips a single bit near the end of the envelope, leaving its header intact so that the frame
    // can still be skipped by its length.
    alteree[alteree.size() - 20] = char(alteree[alteree.size() - 20] ^ 0x40);
    const QByteArray autreCle =
        ChiffrerTrame(trame::TrameClaire(CM_TEST, "y"), FormatChiffre(QStringLiteral("AUTRE")));
    // The altered frame and the one under another key are both dropped without a report, and the
    // third is still decoded: failing to decrypt does not empty the buffer.
    Recevoir(alteree + autreCle + ChiffrerTrame(trame::TrameClaire(CM_TEST, "bonne"), format));
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].Parametre, "bonne");
}

TEST_F(Frames, InconsistentEnvelopeIsReportedAndEmptiesTheBuffer)
{
    format = FormatChiffre(QStringLiteral("CLE"));
    QByteArray chiffree = ChiffrerTrame(trame::TrameClaire(CM_TEST, "x"), format);
    // Overwrites four bytes located 32 bytes into the encrypted body, after the six-byte header.
    // This damage raises an exception instead of a quiet refusal, so the following frame is lost
    // with the buffer.
    qToLittleEndian<quint32>(12345, reinterpret_cast<uchar *>(chiffree.data()) + 6 + 32);
    AttendreAnomalie(QStringLiteral(
        "Exception (Échec de l'opération de chiffrement) pendant le décodége de l'ordre"));
    Recevoir(chiffree + trame::TrameClaire(CM_TEST, "perdue"));
    EXPECT_TRUE(recus.empty());
    EXPECT_TRUE(buffer->EstVide());
}

TEST_F(Frames, ClearFrameInsideTheEnvelopeIsChecked)
{
    // The decrypted frame's own length must fit what was decrypted.
    format = FormatChiffre(QStringLiteral("CLE"));
    // The envelope is sound and decrypts; only the inner header lies, announcing 5000 bytes. On a
    // clear channel that length would merely mean waiting for more, but nothing can be added to an
    // already decrypted frame, so it is an error.
    const QByteArray interieure =
        trame::Trame(trame::Compresser(trame::Message(CM_TEST, 0, 2, "x")), 1, 1, 5000);
    AttendreAnomalie(QStringLiteral("Exception (Taille erronée !) pendant le décodége de l'ordre"));
    Recevoir(ChiffrerTrame(interieure, format));
    EXPECT_TRUE(recus.empty());
}

} // namespace
