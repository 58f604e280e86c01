#pragma once
// A zlib-format deflate compressor for the small messages the relay forwards by the thousand.
// libdeflate clears a 128 KiB hash table and builds its Huffman codes on every call: for a
// message of a kilobyte that fixed cost is most of the work. This one keeps a small hash table
// from call to call (entries left by earlier messages fall outside the window by construction,
// so it is never cleared), parses greedily, and writes one block per message: the cheapest of
// dynamic Huffman, fixed Huffman and stored, whose exact size is known before a byte is written.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace format_deflate
{
struct Ecrivain;
}

class TDeflateRapide
{
public:
    // The largest input taken (its parsing buffer is sized for it). The frame codec gives it
    // smaller messages only: beyond a few KiB libdeflate's block splitting pays off.
    static constexpr std::size_t TAILLE_MAX = 64 * 1024;

    // The exact worst case of Compresser for aTaille bytes: the input in stored blocks.
    static std::size_t BorneSortie(std::size_t aTaille);

    // Writes a complete zlib stream of the input to aSortie and returns its length; 0 when the
    // input is over TAILLE_MAX or the stream does not fit in aPlace bytes (nothing is written
    // past them).
    std::size_t Compresser(const std::uint8_t *aEntree, std::size_t aTaille, std::uint8_t *aSortie,
                           std::size_t aPlace);

    // Writes the input (at most TAILLE_MAX bytes) as deflate blocks after what the writer holds,
    // the last of them final or not; a stored block is padded to the byte. The writer says
    // when the room ran out (Deborde), and nothing is then written past it.
    void EcrireBlocs(const std::uint8_t *aEntree, std::size_t aTaille,
                     format_deflate::Ecrivain &aEcrivain, bool aFinal);

    TDeflateRapide();
    ~TDeflateRapide();
    TDeflateRapide(const TDeflateRapide &) = delete;
    TDeflateRapide &operator=(const TDeflateRapide &) = delete;

    // What the parsing found, in order: literals before a match, then the match (Longueur 0:
    // the final literals, no match).
    struct Sequence {
        std::uint32_t Litteraux;
        std::uint16_t Longueur;
        std::uint16_t Distance;
    };

private:
    // What the parsing counted: symbol frequencies, the extra bits of matches, and the size
    // of the whole in the fixed code (but for the ninth bit of literals from 144 on, added
    // once the counts are complete).
    struct Frequences {
        std::uint32_t LitLong[286] = {};
        std::uint32_t Distance[30] = {};
        std::uint32_t Extras = 0;
        std::uint32_t BitsFixes = 0;
    };

    // 2^12 entries of 32-bit positions: 16 KiB, which stays in the L1 cache.
    static constexpr int kBitsHachage = 12;

    std::size_t Rechercher(const std::uint8_t *aEntree, std::size_t aTaille,
                           Frequences &aFrequences);

    // Position of the current message's first byte, as stored in the table: it advances past
    // each message and the window, so that older entries are seen as too far.
    std::uint32_t FBase;
    std::unique_ptr<std::uint32_t[]> FTable;
    std::unique_ptr<Sequence[]> FSequences;
};
