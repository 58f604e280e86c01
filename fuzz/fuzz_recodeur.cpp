// libFuzzer target: a forwarded order re-coded from its sender's stream. Input: zlib's level
// (byte 0) and strategy (byte 1), which bytes of the header zone change (bytes 2..5, one bit
// each) and how (byte 6), then the message itself. The message is compressed by zlib as a
// sender would, inflated by the re-coder, changed, re-coded; zlib must inflate what comes out
// to exactly the changed message. The malformed streams a peer may send reach the same
// inflater through fuzz_trame.
#include "transport/DeflateRapide.h"
#include "transport/RecodeurFlux.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace
{

std::vector<std::uint8_t> ParZlib(const std::uint8_t *aMessage, std::size_t aTaille, int aNiveau,
                                  int aStrategie)
{
    z_stream z{};
    if (deflateInit2(&z, aNiveau, Z_DEFLATED, 15, 8, aStrategie) != Z_OK)
        std::abort();
    std::vector<std::uint8_t> sortie(deflateBound(&z, uLong(aTaille)) + 16);
    z.next_in = const_cast<Bytef *>(aMessage);
    z.avail_in = uInt(aTaille);
    z.next_out = sortie.data();
    z.avail_out = uInt(sortie.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        std::abort();
    sortie.resize(z.total_out);
    deflateEnd(&z);
    return sortie;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *aDonnees, std::size_t aTaille)
{
    constexpr std::size_t kControle = 7;
    if (aTaille <= kControle || aTaille - kControle > TRecodeurFlux::TAILLE_MAX)
        return 0;
    const int niveau = aDonnees[0] % 10;
    const int strategie = aDonnees[1] % 5; // default, filtered, Huffman only, RLE, fixed
    std::uint32_t masque;
    std::memcpy(&masque, aDonnees + 2, 4);
    const std::uint8_t difference = aDonnees[6] | 1;
    const std::uint8_t *message = aDonnees + kControle;
    const std::size_t taille = aTaille - kControle;

    static TRecodeurFlux recodeur;
    static TDeflateRapide compresseur;
    const std::vector<std::uint8_t> flux = ParZlib(message, taille, niveau, strategie);
    const std::ptrdiff_t n = recodeur.Inflater(flux.data(), flux.size());
    if (n < 0)
        return 0; // not taken: left to the general inflation
    if (std::size_t(n) != taille || std::memcmp(recodeur.Message(), message, taille) != 0)
        std::abort();

    std::vector<std::uint8_t> change(message, message + taille);
    for (std::size_t i = 0; i < TRecodeurFlux::ZONE && i < taille; ++i)
        if (masque >> i & 1)
            change[i] ^= difference;
    std::vector<std::uint8_t> sortie(TDeflateRapide::BorneSortie(taille) + 64);
    const std::size_t longueur =
        recodeur.Recoder(change.data(), taille, sortie.data(), sortie.size(), compresseur);
    if (longueur == 0)
        return 0;
    std::vector<std::uint8_t> inflation(taille + 1);
    uLongf produit = uLongf(inflation.size());
    if (uncompress(inflation.data(), &produit, sortie.data(), uLong(longueur)) != Z_OK ||
        produit != taille || std::memcmp(inflation.data(), change.data(), taille) != 0)
        std::abort();
    return 0;
}
