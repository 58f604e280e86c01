// The frame compressors side by side at the sizes the relay forwards: zlib (one stream reset per
// frame) against libdeflate (whole buffer), deflate at levels 1 and 6 and inflate, and the
// relay's own encoder for small messages (TDeflateRapide) and the re-coder's inflation of what
// that encoder writes (TRecodeurFlux), for three kinds of content. Each run
// also reports the compressed size ("octets"), so that a faster level is not taken for a larger
// output. Instruction counts (valgrind --tool=callgrind) are steadier than times on a shared
// machine.
#include "transport/DeflateRapide.h"
#include "transport/RecodeurFlux.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <vector>
#include <zlib.h>

namespace
{

// A compressor that fails makes every figure meaningless: the run stops, non-zero.
[[noreturn]] void Echec(const char *aQuoi)
{
    std::fprintf(stderr, "bench_transport_compression: %s\n", aQuoi);
    std::exit(1);
}

enum Contenu { Texte, Enregistrements, Aleatoire };

// Texte: the load bench's echo (a 277-byte order envelope, mostly zeros, then a repeated
// alphabet); Enregistrements: 32 symbols drawn at random, like serialised records;
// Aleatoire: bytes that do not compress.
std::vector<std::uint8_t> Donnees(Contenu aContenu, std::size_t aTaille)
{
    std::vector<std::uint8_t> v(aTaille);
    std::uint32_t x = 2463534242u;
    for (std::size_t i = 0; i < aTaille; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        v[i] = aContenu == Texte             ? std::uint8_t('a' + i % 26)
               : aContenu == Enregistrements ? std::uint8_t('A' + (x & 31))
                                             : std::uint8_t(x);
    }
    if (aContenu == Texte)
        std::memset(v.data(), 0, std::min<std::size_t>(aTaille, 277) / 2);
    return v;
}

std::vector<std::uint8_t> ZlibCompresse(const std::vector<std::uint8_t> &aDonnees)
{
    uLongf taille = compressBound(uLong(aDonnees.size()));
    std::vector<std::uint8_t> sortie(taille);
    if (compress2(sortie.data(), &taille, aDonnees.data(), uLong(aDonnees.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        Echec("compress2 failed");
    sortie.resize(taille);
    return sortie;
}

void DeflateZlib(benchmark::State &aEtat)
{
    const auto donnees = Donnees(Contenu(aEtat.range(1)), std::size_t(aEtat.range(0)));
    z_stream z{};
    if (deflateInit(&z, int(aEtat.range(2))) != Z_OK)
        Echec("deflateInit failed");
    std::vector<std::uint8_t> sortie(deflateBound(&z, uLong(donnees.size())));
    uLong produit = 0;
    for (auto _ : aEtat) {
        deflateReset(&z);
        z.next_in = const_cast<Bytef *>(donnees.data());
        z.avail_in = uInt(donnees.size());
        z.next_out = sortie.data();
        z.avail_out = uInt(sortie.size());
        if (deflate(&z, Z_FINISH) != Z_STREAM_END)
            Echec("deflate failed");
        produit = z.total_out;
        benchmark::DoNotOptimize(sortie.data());
    }
    deflateEnd(&z);
    aEtat.counters["octets"] = double(produit);
    aEtat.SetBytesProcessed(aEtat.iterations() * aEtat.range(0));
}

void DeflateLibdeflate(benchmark::State &aEtat)
{
    const auto donnees = Donnees(Contenu(aEtat.range(1)), std::size_t(aEtat.range(0)));
    libdeflate_compressor *c = libdeflate_alloc_compressor(int(aEtat.range(2)));
    if (!c)
        Echec("libdeflate_alloc_compressor failed");
    std::vector<std::uint8_t> sortie(libdeflate_zlib_compress_bound(c, donnees.size()));
    std::size_t produit = 0;
    for (auto _ : aEtat) {
        produit = libdeflate_zlib_compress(c, donnees.data(), donnees.size(), sortie.data(),
                                           sortie.size());
        if (produit == 0)
            Echec("libdeflate_zlib_compress failed");
        benchmark::DoNotOptimize(sortie.data());
    }
    libdeflate_free_compressor(c);
    aEtat.counters["octets"] = double(produit);
    aEtat.SetBytesProcessed(aEtat.iterations() * aEtat.range(0));
}

// The relay's own encoder up to its limit (the codec gives it messages up to 4 KiB).
void DeflateRapide(benchmark::State &aEtat)
{
    const auto donnees = Donnees(Contenu(aEtat.range(1)), std::size_t(aEtat.range(0)));
    TDeflateRapide compresseur;
    std::vector<std::uint8_t> sortie(TDeflateRapide::BorneSortie(donnees.size()));
    std::size_t produit = 0;
    for (auto _ : aEtat) {
        produit =
            compresseur.Compresser(donnees.data(), donnees.size(), sortie.data(), sortie.size());
        if (produit == 0)
            Echec("TDeflateRapide::Compresser failed");
        benchmark::DoNotOptimize(sortie.data());
    }
    aEtat.counters["octets"] = double(produit);
    aEtat.SetBytesProcessed(aEtat.iterations() * aEtat.range(0));
}

void InflateZlib(benchmark::State &aEtat)
{
    const auto donnees = Donnees(Contenu(aEtat.range(1)), std::size_t(aEtat.range(0)));
    const auto compresse = ZlibCompresse(donnees);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        Echec("inflateInit failed");
    std::vector<std::uint8_t> sortie(donnees.size());
    for (auto _ : aEtat) {
        inflateReset(&z);
        z.next_in = const_cast<Bytef *>(compresse.data());
        z.avail_in = uInt(compresse.size());
        z.next_out = sortie.data();
        z.avail_out = uInt(sortie.size());
        if (inflate(&z, Z_FINISH) != Z_STREAM_END)
            Echec("inflate failed");
        benchmark::DoNotOptimize(sortie.data());
    }
    inflateEnd(&z);
    aEtat.SetBytesProcessed(aEtat.iterations() * aEtat.range(0));
}

void InflateLibdeflate(benchmark::State &aEtat)
{
    const auto donnees = Donnees(Contenu(aEtat.range(1)), std::size_t(aEtat.range(0)));
    const auto compresse = ZlibCompresse(donnees);
    libdeflate_decompressor *d = libdeflate_alloc_decompressor();
    if (!d)
        Echec("libdeflate_alloc_decompressor failed");
    std::vector<std::uint8_t> sortie(donnees.size());
    for (auto _ : aEtat) {
        std::size_t produit = 0;
        if (libdeflate_zlib_decompress(d, compresse.data(), compresse.size(), sortie.data(),
                                       sortie.size(), &produit) != LIBDEFLATE_SUCCESS)
            Echec("libdeflate_zlib_decompress failed");
        benchmark::DoNotOptimize(sortie.data());
    }
    libdeflate_free_decompressor(d);
    aEtat.SetBytesProcessed(aEtat.iterations() * aEtat.range(0));
}

// What the relay does to each small frame it receives from a peer that compressed it with our
// encoder: inflation by the re-coder, which also notes the tokens of the message's first bytes.
void InflateRecodeur(benchmark::State &aEtat)
{
    const auto donnees = Donnees(Contenu(aEtat.range(1)), std::size_t(aEtat.range(0)));
    TDeflateRapide compresseur;
    std::vector<std::uint8_t> compresse(TDeflateRapide::BorneSortie(donnees.size()));
    compresse.resize(
        compresseur.Compresser(donnees.data(), donnees.size(), compresse.data(), compresse.size()));
    TRecodeurFlux recodeur;
    for (auto _ : aEtat) {
        if (recodeur.Inflater(compresse.data(), compresse.size()) != std::ptrdiff_t(donnees.size()))
            Echec("TRecodeurFlux::Inflater failed");
        benchmark::DoNotOptimize(recodeur.Message());
    }
    aEtat.SetBytesProcessed(aEtat.iterations() * aEtat.range(0));
}

// The sizes the re-coder takes (up to TRecodeurFlux::TAILLE_MAX).
void PetitsMessages(benchmark::internal::Benchmark *aBench)
{
    aBench->ArgNames({"taille", "contenu"});
    for (std::int64_t taille : {32, 300, 1400, 4096})
        for (int contenu : {Texte, Enregistrements, Aleatoire})
            aBench->Args({taille, contenu});
}

// A keep-alive-sized message, a small order, the load bench's 1 KiB echo, the small encoder's
// limit in the codec, larger orders.
constexpr std::int64_t kTailles[] = {32, 300, 1400, 4096, 16384, 65536};

void AvecNiveaux(benchmark::internal::Benchmark *aBench)
{
    aBench->ArgNames({"taille", "contenu", "niveau"});
    for (std::int64_t taille : kTailles)
        for (int contenu : {Texte, Enregistrements, Aleatoire})
            for (int niveau : {1, 6})
                aBench->Args({taille, contenu, niveau});
}

void SansNiveau(benchmark::internal::Benchmark *aBench)
{
    aBench->ArgNames({"taille", "contenu"});
    for (std::int64_t taille : kTailles)
        for (int contenu : {Texte, Enregistrements, Aleatoire})
            aBench->Args({taille, contenu});
}

BENCHMARK(DeflateZlib)->Apply(AvecNiveaux);
BENCHMARK(DeflateLibdeflate)->Apply(AvecNiveaux);
BENCHMARK(DeflateRapide)->Apply(SansNiveau);
BENCHMARK(InflateZlib)->Apply(SansNiveau);
BENCHMARK(InflateLibdeflate)->Apply(SansNiveau);
BENCHMARK(InflateRecodeur)->Apply(PetitsMessages);

} // namespace

BENCHMARK_MAIN();
