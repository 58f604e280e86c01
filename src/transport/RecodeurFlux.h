#pragma once
// Inflation of small received zlib streams that notes how the stream wrote the message's
// first bytes, so that the same message with only those bytes changed can be written again
// from the sender's own stream. The relay forwards most orders with nothing changed but the
// connection ident (bytes 6 to 9, and 17 to 20 in a serialised order): the few tokens that
// wrote or copied a changed byte are coded anew in the block's own Huffman code and every other
// bit is copied, which costs far less than searching and coding the whole message again. When
// the block's code has no code for a new byte, the first bytes go in a block of their own,
// followed by the received block from its first token past them.
//
// Only streams of one block are re-coded (what zlib and our compressor write for a small
// message); streams of several blocks (what a relay re-coded, a sender's flushes) are inflated
// but not remembered. Anything else is left to the general inflation, which also judges
// malformed input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace format_deflate
{
struct Ecrivain;
}

class TDeflateRapide;

class TRecodeurFlux
{
public:
    // The largest message inflated here (the frame codec's small messages).
    static constexpr std::size_t TAILLE_MAX = 4096;
    // The leading bytes of a message that may differ when re-coding: the message header and
    // the start of its parameter, where a forwarded serialised order has its own ident.
    static constexpr std::size_t ZONE = 32;

    // Inflates a whole zlib stream into Message() and remembers it when it is one block.
    // Returns the inflated size, or -1 for anything not taken: a preset dictionary, a message
    // over TAILLE_MAX, a malformed stream or a wrong checksum.
    std::ptrdiff_t Inflater(const std::uint8_t *aCorps, std::size_t aTaille);
    const std::uint8_t *Message() const { return FMessage.get(); }

    // A zlib stream of aMessage written from the remembered one, when aMessage is the
    // remembered message with only bytes among its first ZONE changed; returns its length, or
    // 0 when it is not, or when the stream does not fit in aPlace bytes (nothing is written
    // past them). aCompresseur writes the message's first bytes when they need a block of
    // their own and are more than a few.
    std::size_t Recoder(const std::uint8_t *aMessage, std::size_t aTaille, std::uint8_t *aSortie,
                        std::size_t aPlace, TDeflateRapide &aCompresseur) const;

    TRecodeurFlux();
    ~TRecodeurFlux();
    TRecodeurFlux(const TRecodeurFlux &) = delete;
    TRecodeurFlux &operator=(const TRecodeurFlux &) = delete;

private:
    struct Decodage; // decoding tables of one Huffman code
    struct Lecteur;  // bits of the stream
    struct Recodage; // tokens written again
    // A token that wrote a byte of the zone or copied from one. Distance 0: a literal.
    struct Jeton {
        std::uint32_t BitDebut;
        std::uint32_t BitFin;
        std::uint16_t Position;
        std::uint16_t Longueur;
        std::uint16_t Distance;
    };

    bool LireEnteteDynamique(Lecteur &aLecteur);
    bool LireBlocStocke(Lecteur &aLecteur, std::size_t &aProduit);
    bool RecoderJetons(Recodage &aRecodage, std::size_t aDepuis, std::uint32_t aCurseur) const;
    std::size_t RecoderEnDeuxBlocs(const std::uint8_t *aMessage, std::uint32_t aChanges,
                                   std::uint32_t aAdler, std::uint8_t *aSortie, std::size_t aPlace,
                                   TDeflateRapide &aCompresseur) const;
    bool DecoderSymboles(Lecteur &aLecteur, std::size_t &aProduit);
    void NoterSuite(std::uint32_t aBit, std::size_t aPosition);

    std::unique_ptr<std::uint8_t[]> FMessage;
    std::size_t FTaille = 0;
    bool FValide = false;
    // The stream as received, followed by 8 zero bytes (bits are read 64 at a time).
    std::vector<std::uint8_t> FCorps;
    std::size_t FFinFlux = 0; // bytes of the stream, checksum included
    std::uint32_t FAdler = 0;
    std::uint32_t FType = 0; // block type
    std::size_t FDebutStocke = 0;
    std::uint32_t FBitFinBloc = 0;     // just past the end-of-block symbol
    std::vector<Jeton> FJetons;        // those that touch the zone
    std::uint32_t FBitDebutJetons = 0; // the first token, after the block's header
    // The first token that starts past the zone (position 0: none), and where it starts.
    std::uint16_t FPositionSuite = 0;
    std::uint32_t FBitSuite = 0;
    std::unique_ptr<Decodage> FLitLong, FDistance, FFixeLitLong, FFixeDistance;
    const Decodage *FCodeLitLong = nullptr;
    const Decodage *FCodeDistance = nullptr;
};
