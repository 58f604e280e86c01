// Frame compression across libraries: what the codec writes (its own small encoder for usual
// sizes, libdeflate above, a zlib stream beyond) inflates with zlib, and what zlib writes at any
// level decodes, whether the body arrives in one piece or several, below and above the sizes the
// fast paths take.
#include "TransportTest.h"
#include "transport/CodecTrame.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace
{

constexpr quint32 CM_TEST = 0x00500001;

QByteArray Contenu(qint64 aTaille, bool aAleatoire)
{
    QByteArray p(qsizetype(aTaille), Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < p.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        p[i] = aAleatoire ? char(x) : char('a' + i % 26);
    }
    return p;
}

// Inflates a whole zlib stream with zlib, without the 1 MiB cap of the shared helper.
QByteArray InflerZlib(const QByteArray &aCorps, qint64 aTailleAttendue)
{
    QByteArray sortie(qsizetype(aTailleAttendue + 1), '\0');
    uLongf taille = uLongf(sortie.size());
    if (uncompress(reinterpret_cast<Bytef *>(sortie.data()), &taille,
                   reinterpret_cast<const Bytef *>(aCorps.constData()),
                   uLong(aCorps.size())) != Z_OK)
        return QByteArray("<refus>");
    sortie.truncate(qsizetype(taille));
    return sortie;
}

QByteArray CompresserNiveau(const QByteArray &aOctets, int aNiveau)
{
    uLongf taille = compressBound(uLong(aOctets.size()));
    QByteArray sortie(qsizetype(taille), '\0');
    compress2(reinterpret_cast<Bytef *>(sortie.data()), &taille,
              reinterpret_cast<const Bytef *>(aOctets.constData()), uLong(aOctets.size()), aNiveau);
    sortie.truncate(qsizetype(taille));
    return sortie;
}

// The frame given to a buffer in one arrival, or cut in two arrivals inside its body.
TypeResultatDecodage Decoder(const QByteArray &aTrame, bool aCoupee, TypeMessageRecu &aMessage,
                             QString &aAnomalie)
{
    TBufferDynamique buffer;
    if (aCoupee) {
        const qsizetype coupure = 6 + (aTrame.size() - 6) / 2;
        buffer.PutChunk(aTrame.left(coupure));
        buffer.PutChunk(aTrame.mid(coupure));
    } else {
        buffer.PutChunk(aTrame);
    }
    return TCodecTrame::Instance().DecoderTrame(buffer, TypeFormatFluxDonnees(), aMessage,
                                                aAnomalie);
}

// Sizes around the codec's limits: empty, small, the 1 KiB echo, the last and first inner
// messages (15 + size bytes) on each side of the 4 KiB the small encoder takes, beyond the
// 64 KiB that is inflated whole, beyond the 1 MiB that is compressed whole.
constexpr qint64 kTailles[] = {0, 1, 1400, 4096 - 15, 4097 - 15, 70000, 1536 * 1024};

TEST(FrameCompression, EncodedFrameInflatesWithZlibAndDecodesBack)
{
    for (qint64 taille : kTailles)
        for (bool aleatoire : {false, true}) {
            SCOPED_TRACE(testing::Message() << taille << (aleatoire ? " random" : " text"));
            const QByteArray parametre = Contenu(taille, aleatoire);
            // In three pieces, as an order envelope is given: they must join in order.
            const qsizetype a = parametre.size() / 3, b = parametre.size() / 2;
            const QByteArray t = TCodecTrame::Instance().EncoderTrame(
                CM_TEST, {-7, GE_TousLogues},
                {TypeMorceau{parametre.constData(), a},
                 TypeMorceau{parametre.constData() + a, b - a},
                 TypeMorceau{parametre.constData() + b, parametre.size() - b}});
            ASSERT_GT(t.size(), 6);
            EXPECT_EQ(qFromLittleEndian<qint32>(t.constData() + 2), t.size() - 6);
            EXPECT_EQ(InflerZlib(t.mid(6), 15 + taille),
                      trame::Message(CM_TEST, -7, GE_TousLogues, parametre));

            TypeMessageRecu message;
            QString anomalie;
            ASSERT_EQ(Decoder(t, false, message, anomalie), TypeResultatDecodage::Message);
            EXPECT_EQ(message.OrdreID, CM_TEST);
            EXPECT_EQ(message.InfosEchange, (TypeInfosEchange{-7, GE_TousLogues}));
            EXPECT_EQ(message.Parametre, parametre);
        }
}

TEST(FrameCompression, ZlibFramesOfEveryLevelDecodeWholeOrSplit)
{
    for (int niveau : {0, 1, 6, 9})
        for (qint64 taille : {qint64(0), qint64(1400), qint64(70000)})
            for (bool coupee : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "level " << niveau << ", " << taille << (coupee ? " split" : ""));
                const QByteArray parametre = Contenu(taille, false);
                const QByteArray t = trame::Trame(
                    CompresserNiveau(trame::Message(CM_TEST, 9, GE_Unique, parametre), niveau));
                TypeMessageRecu message;
                QString anomalie;
                ASSERT_EQ(Decoder(t, coupee, message, anomalie), TypeResultatDecodage::Message)
                    << anomalie.toStdString();
                EXPECT_EQ(message.OrdreID, CM_TEST);
                EXPECT_EQ(message.InfosEchange, (TypeInfosEchange{9, GE_Unique}));
                EXPECT_EQ(message.Parametre, parametre);
            }
}

// Bytes after the end of the stream are ignored; a wrong checksum is zlib's anomaly, in its
// words, whichever library read the body first.
TEST(FrameCompression, TrailingBytesAreIgnoredAndABadChecksumIsReported)
{
    const QByteArray parametre = Contenu(1400, true);
    const QByteArray corps = trame::Compresser(trame::Message(CM_TEST, 3, GE_Unique, parametre));
    for (bool coupee : {false, true}) {
        SCOPED_TRACE(coupee ? "split" : "whole");
        TypeMessageRecu message;
        QString anomalie;
        ASSERT_EQ(Decoder(trame::Trame(corps + "reste"), coupee, message, anomalie),
                  TypeResultatDecodage::Message);
        EXPECT_EQ(message.Parametre, parametre);

        QByteArray altere = corps;
        altere[altere.size() - 1] = char(altere[altere.size() - 1] ^ 1);
        EXPECT_EQ(Decoder(trame::Trame(altere), coupee, message, anomalie),
                  TypeResultatDecodage::Anomalie);
        EXPECT_EQ(anomalie, QStringLiteral(
                                "Exception (incorrect data check) pendant le décodége de l'ordre"));
    }
}

// A forwarded order: zlib's stream of an order to {5, GE_Unique}, decoded, then encoded again
// for {7, GE_Unique}. The stream sent on is the sender's, its ident's literal re-coded in the
// block's own code (the protocol notes give both bodies), and it inflates with zlib to the
// order with its new ident.
TEST(FrameCompression, AForwardedOrderKeepsTheSendersStream)
{
    const QByteArray parametre("Bonjour, Bonjour, Bonjour !");
    const QByteArray recu = CompresserNiveau(trame::Message(CM_TEST, 5, GE_Unique, parametre), 6);
    auto transmettre = [](const QByteArray &aCorps, qint32 aIdent) {
        TypeMessageRecu message;
        QString anomalie;
        EXPECT_EQ(Decoder(trame::Trame(aCorps), false, message, anomalie),
                  TypeResultatDecodage::Message);
        return TCodecTrame::Instance()
            .EncoderTrame(message.OrdreID, {aIdent, message.InfosEchange.Genre},
                          message.Parametre.constData(), message.Parametre.size())
            .mid(6);
    };
    const QByteArray suivi = transmettre(recu, 7);
    EXPECT_EQ(recu.toHex(' '), QByteArray("78 9c 63 64 60 64 08 60 60 65 60 60 60 92 06 12 4e f9 "
                                          "79 59 f9 a5 45 3a 0a e8 0c 05 45 00 99 46 09 eb"));
    EXPECT_EQ(suivi.toHex(' '), QByteArray("78 9c 63 64 60 64 08 60 60 67 60 60 60 92 06 12 4e f9 "
                                           "79 59 f9 a5 45 3a 0a e8 0c 05 45 00 99 8e 09 ed"));
    EXPECT_EQ(InflerZlib(suivi, 100), trame::Message(CM_TEST, 7, GE_Unique, parametre));
}

} // namespace
