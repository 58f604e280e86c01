// Cost of one order through the frame layer: encode (deflate) and decode (inflate), clear and
// encrypted, for parameters of 16 B, 1 KiB and 64 KiB. This is the floor of the relay's cost
// per forwarded order (it decodes on one side and encodes on the other).
#include "transport/ChiffrementTrame.h"
#include "transport/CodecTrame.h"
#include "transport/Type_InfosFluxDonnees.h"

#include <benchmark/benchmark.h>

namespace
{

// Parameter bytes of moderate entropy (32 symbols), like serialised records.
QByteArray Parametre(qsizetype aTaille)
{
    QByteArray p(aTaille, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (char &c : p) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char('A' + (x & 31));
    }
    return p;
}

TypeFormatFluxDonnees Format(bool aChiffre)
{
    TypeFormatFluxDonnees f;
    if (aChiffre) {
        f.Mode = MODE_FLUX_CHIFFRE;
        f.DefinirCle(
            QStringLiteral("Cle-de-session-de-soixante-caracteres-ABCDEFHJKMNPQRSTUVWXYZ"));
    }
    return f;
}

void Encoder(benchmark::State &aEtat, bool aChiffre)
{
    const QByteArray parametre = Parametre(aEtat.range(0));
    const TypeFormatFluxDonnees format = Format(aChiffre);
    auto &codec = TCodecTrame::Instance();
    for (auto _ : aEtat) {
        const QByteArray trame =
            codec.EncoderTrame(0x00070003, {12, 2}, parametre.constData(), parametre.size());
        QByteArray sortie = ChiffrerTrame(trame, format);
        benchmark::DoNotOptimize(sortie.data());
        LibererTrameChiffree(sortie, format);
    }
    aEtat.SetBytesProcessed(aEtat.iterations() * aEtat.range(0));
}

void Decoder(benchmark::State &aEtat, bool aChiffre)
{
    const QByteArray parametre = Parametre(aEtat.range(0));
    const TypeFormatFluxDonnees format = Format(aChiffre);
    auto &codec = TCodecTrame::Instance();
    const QByteArray trame = ChiffrerTrame(
        codec.EncoderTrame(0x00070003, {12, 2}, parametre.constData(), parametre.size()), format);
    TBufferDynamique buffer;
    TypeMessageRecu message;
    QString anomalie;
    for (auto _ : aEtat) {
        buffer.PutChunk(trame); // shared: what a socket read hands over
        if (codec.DecoderTrame(buffer, format, message, anomalie) !=
                TypeResultatDecodage::Message ||
            message.Parametre.size() != parametre.size()) {
            aEtat.SkipWithError("decoding failed");
            break;
        }
        benchmark::DoNotOptimize(message.Parametre.data());
    }
    aEtat.SetBytesProcessed(aEtat.iterations() * aEtat.range(0));
}

void BM_EncoderClair(benchmark::State &s)
{
    Encoder(s, false);
}
void BM_EncoderChiffre(benchmark::State &s)
{
    Encoder(s, true);
}
void BM_DecoderClair(benchmark::State &s)
{
    Decoder(s, false);
}
void BM_DecoderChiffre(benchmark::State &s)
{
    Decoder(s, true);
}

} // namespace

BENCHMARK(BM_EncoderClair)->Arg(16)->Arg(1024)->Arg(65536);
BENCHMARK(BM_EncoderChiffre)->Arg(16)->Arg(1024)->Arg(65536);
BENCHMARK(BM_DecoderClair)->Arg(16)->Arg(1024)->Arg(65536);
BENCHMARK(BM_DecoderChiffre)->Arg(16)->Arg(1024)->Arg(65536);

BENCHMARK_MAIN();
