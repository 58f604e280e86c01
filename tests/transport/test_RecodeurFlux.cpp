// Re-coding a received stream: what it inflates is what zlib inflates, for streams written by
// zlib (every form), libdeflate and our own compressor; the stream written for the message with
// its header changed inflates with zlib to exactly that message, whether the changed bytes
// have a code in the block or not (then the header goes first in a block of its own), and
// whether a later copy reads them; a stream of several blocks (a sender's flushes, what a relay
// re-coded) inflates as zlib inflates it but is not re-coded; anything the re-coder does not
// take (a dictionary, a bad checksum, a message too large, changes past the header, mutilated
// streams) is refused and left to the general inflation.
#include "transport/DeflateRapide.h"
#include "transport/RecodeurFlux.h"

#include <cstring>
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{

using Octets = std::vector<std::uint8_t>;

// An order as the relay forwards it: the 15-byte header, then a serialised envelope (its own
// ident at offset 2, a UTF-16 class name, zeros) and a payload of text and small records.
Octets Ordre(std::size_t aTaille, std::uint32_t aGraine)
{
    Octets m(aTaille, 0);
    const std::uint8_t entete[15] = {1, 0, 0x0a, 0, 0x0c, 0, 5, 0, 0, 0, 2, 0, 0, 0, 0};
    std::memcpy(m.data(), entete, std::min(aTaille, sizeof entete));
    const std::string nom = "TCommandeEcho";
    std::mt19937 alea(aGraine);
    for (std::size_t i = 15; i < aTaille; ++i) {
        const std::size_t k = i - 15;
        if (k >= 2 && k < 6)
            m[i] = k == 2 ? 5 : 0;
        else if (k >= 8 && k < 8 + 2 * nom.size())
            m[i] = k % 2 ? 0 : std::uint8_t(nom[(k - 8) / 2]);
        else if (k >= 300)
            m[i] = (k / 40) % 3 ? std::uint8_t("Emploi du temps de la 4e B "[k % 26])
                                : std::uint8_t(alea() % 7);
    }
    return m;
}

// zlib's stream at a level and strategy; with aDictionnaire > 0, the message's first bytes
// preset as its dictionary.
Octets ParZlib(const Octets &aMessage, int aNiveau, int aStrategie, std::size_t aDictionnaire = 0)
{
    z_stream z{};
    deflateInit2(&z, aNiveau, Z_DEFLATED, 15, 8, aStrategie);
    if (aDictionnaire > 0)
        deflateSetDictionary(&z, aMessage.data(), uInt(aDictionnaire));
    Octets sortie(deflateBound(&z, uLong(aMessage.size())) + 16);
    z.next_in = const_cast<Bytef *>(aMessage.data());
    z.avail_in = uInt(aMessage.size());
    z.next_out = sortie.data();
    z.avail_out = uInt(sortie.size());
    deflate(&z, Z_FINISH);
    sortie.resize(z.total_out);
    deflateEnd(&z);
    return sortie;
}

Octets ParLibdeflate(const Octets &aMessage, int aNiveau)
{
    libdeflate_compressor *c = libdeflate_alloc_compressor(aNiveau);
    Octets sortie(libdeflate_zlib_compress_bound(c, aMessage.size()));
    sortie.resize(libdeflate_zlib_compress(c, aMessage.data(), aMessage.size(), sortie.data(),
                                           sortie.size()));
    libdeflate_free_compressor(c);
    return sortie;
}

Octets ParNotreCompresseur(const Octets &aMessage)
{
    static TDeflateRapide compresseur;
    Octets sortie(TDeflateRapide::BorneSortie(aMessage.size()));
    sortie.resize(
        compresseur.Compresser(aMessage.data(), aMessage.size(), sortie.data(), sortie.size()));
    return sortie;
}

// zlib's inflation, or a note saying it refused the stream.
Octets InflerZlib(const Octets &aFlux, std::size_t aTailleMax = 70000)
{
    Octets sortie(aTailleMax);
    uLongf taille = uLongf(sortie.size());
    if (uncompress(sortie.data(), &taille, aFlux.data(), uLong(aFlux.size())) != Z_OK)
        return Octets{'<', 'r', 'e', 'f', 'u', 's', '>'};
    sortie.resize(taille);
    return sortie;
}

Octets Inflater(TRecodeurFlux &aRecodeur, const Octets &aFlux, std::ptrdiff_t &aTaille)
{
    aTaille = aRecodeur.Inflater(aFlux.data(), aFlux.size());
    if (aTaille < 0)
        return {};
    return Octets(aRecodeur.Message(), aRecodeur.Message() + aTaille);
}

Octets Recoder(const TRecodeurFlux &aRecodeur, const Octets &aMessage)
{
    static TDeflateRapide compresseur;
    Octets sortie(TDeflateRapide::BorneSortie(aMessage.size()) + 64);
    sortie.resize(aRecodeur.Recoder(aMessage.data(), aMessage.size(), sortie.data(), sortie.size(),
                                    compresseur));
    return sortie;
}

struct Encodeur {
    const char *Nom;
    Octets (*Compresser)(const Octets &);
};

const Encodeur kEncodeurs[] = {
    {"zlib 1", [](const Octets &m) { return ParZlib(m, 1, Z_DEFAULT_STRATEGY); }},
    {"zlib 6", [](const Octets &m) { return ParZlib(m, 6, Z_DEFAULT_STRATEGY); }},
    {"zlib 9", [](const Octets &m) { return ParZlib(m, 9, Z_DEFAULT_STRATEGY); }},
    {"zlib fixed", [](const Octets &m) { return ParZlib(m, 6, Z_FIXED); }},
    {"zlib huffman only", [](const Octets &m) { return ParZlib(m, 6, Z_HUFFMAN_ONLY); }},
    {"zlib run length", [](const Octets &m) { return ParZlib(m, 6, Z_RLE); }},
    {"zlib stored", [](const Octets &m) { return ParZlib(m, 0, Z_DEFAULT_STRATEGY); }},
    {"libdeflate 1", [](const Octets &m) { return ParLibdeflate(m, 1); }},
    {"libdeflate 12", [](const Octets &m) { return ParLibdeflate(m, 12); }},
    {"ours", ParNotreCompresseur},
};

struct Changement {
    const char *Nom;
    std::size_t Position;
    Octets Valeurs;
};

const Changement kChangements[] = {
    {"none", 0, {}},
    {"connection ident", 6, {0x9d, 0xe3, 0x41, 0xb7}},
    {"ident to all ones", 6, {0xff, 0xff, 0xff, 0xff}},
    {"envelope ident", 17, {0x42, 0x10, 0, 0}},
    {"first byte", 0, {0x7f}},
    {"last byte of the zone", TRecodeurFlux::ZONE - 1, {0xee}},
    {"the whole zone", 0, Octets(TRecodeurFlux::ZONE, 0xa5)},
};

Octets Change(Octets aMessage, const Changement &aChangement)
{
    for (std::size_t i = 0; i < aChangement.Valeurs.size(); ++i)
        if (aChangement.Position + i < aMessage.size())
            aMessage[aChangement.Position + i] = aChangement.Valeurs[i];
    return aMessage;
}

TEST(RecodeurFlux, InflatesAsZlibAndReCodesEveryHeaderChange)
{
    TRecodeurFlux recodeur;
    for (const std::size_t taille : {std::size_t(40), std::size_t(333), std::size_t(1483),
                                     std::size_t(TRecodeurFlux::TAILLE_MAX)})
        for (const Encodeur &e : kEncodeurs) {
            const Octets message = Ordre(taille, std::uint32_t(taille));
            const Octets flux = e.Compresser(message);
            SCOPED_TRACE(std::string(e.Nom) + ", " + std::to_string(taille) + " bytes");
            std::ptrdiff_t n = 0;
            ASSERT_EQ(Inflater(recodeur, flux, n), message);
            for (const Changement &c : kChangements) {
                SCOPED_TRACE(c.Nom);
                const Octets change = Change(message, c);
                const Octets recode = Recoder(recodeur, change);
                // Left to compression only when the first token past the header is far (a long
                // copy across its end): never for the usual order.
                if (recode.empty()) {
                    EXPECT_NE(taille, 1483u);
                    continue;
                }
                EXPECT_EQ(InflerZlib(recode), change);
                // The sender's stream is what goes on: its zlib header is kept.
                EXPECT_EQ(recode[0], flux[0]);
                EXPECT_EQ(recode[1], flux[1]);
            }
        }
}

TEST(RecodeurFlux, ReCodingKeepsTheSendersStream)
{
    // An order of letters compressed by zlib at level 9 (a dynamic block, the letters being
    // irregular enough for their own code). An ident byte the letters have ('e') is coded
    // in the block's own code: one block, within a byte or two of the sender's stream. One it
    // lacks (0xf7) makes the header bytes a fixed-code block of their own before the sender's
    // block: a non-final first block, and a few dozen bytes more at most.
    Octets message = Ordre(1483, 7);
    std::mt19937 alea(11);
    for (std::size_t i = 15; i < message.size(); ++i)
        message[i] = std::uint8_t('a' + alea() % 20);
    const Octets flux = ParZlib(message, 9, Z_DEFAULT_STRATEGY);
    ASSERT_EQ(flux[2] & 7, 1 | 2 << 1); // one final dynamic block
    const struct {
        std::uint8_t Octet;
        bool UnBloc;
        std::size_t Surplus;
    } cas[] = {{'e', true, 2}, {0xf7, false, 40}};
    for (const auto &c : cas) {
        SCOPED_TRACE(int(c.Octet));
        TRecodeurFlux recodeur;
        std::ptrdiff_t n = 0;
        ASSERT_EQ(Inflater(recodeur, flux, n), message);
        Octets change = message;
        change[6] = c.Octet;
        const Octets recode = Recoder(recodeur, change);
        ASSERT_FALSE(recode.empty());
        EXPECT_EQ(InflerZlib(recode), change);
        EXPECT_EQ(recode[2] & 1, c.UnBloc ? 1 : 0);
        EXPECT_LE(recode.size(), flux.size() + c.Surplus);
    }
    // An unchanged message is the very stream received.
    TRecodeurFlux recodeur;
    std::ptrdiff_t n = 0;
    ASSERT_EQ(Inflater(recodeur, flux, n), message);
    EXPECT_EQ(Recoder(recodeur, message), flux);
}

TEST(RecodeurFlux, ACopyReadingAChangedByteBecomesLiterals)
{
    // The ident's bytes repeat right after it: zlib copies them from the ident, and after the
    // change the copy must still give the old bytes.
    Octets message = Ordre(600, 3);
    const std::uint8_t repetition[] = {5, 0, 0, 0, 2, 5, 0, 0, 0, 2, 5, 0, 0, 0, 2};
    std::memcpy(message.data() + 11, repetition, sizeof repetition);
    for (const Encodeur &e : kEncodeurs) {
        SCOPED_TRACE(e.Nom);
        TRecodeurFlux recodeur;
        std::ptrdiff_t n = 0;
        ASSERT_EQ(Inflater(recodeur, e.Compresser(message), n), message);
        const Octets change = Change(message, kChangements[1]);
        const Octets recode = Recoder(recodeur, change);
        ASSERT_FALSE(recode.empty());
        EXPECT_EQ(InflerZlib(recode), change);
    }
}

TEST(RecodeurFlux, ADistantCopyOfTheIdentBecomesLiteralsInTheSendersBlock)
{
    // The ident's bytes come again 400 bytes on, among letters: the sender copies them from
    // the header. With an ident byte the letters' code lacks, the header alone goes first, as
    // fixed-code literals; the distant copy becomes, in the sender's block, the old bytes'
    // literals around shorter copies: a few bytes more than the sender's stream, where writing
    // all of the first 400 bytes anew would cost more.
    Octets message = Ordre(1483, 5);
    std::mt19937 alea(3);
    for (std::size_t i = 15; i < message.size(); ++i)
        message[i] = std::uint8_t('a' + alea() % 20);
    std::memcpy(message.data() + 400, message.data() + 2, 11);
    const Octets flux = ParZlib(message, 6, Z_DEFAULT_STRATEGY);
    TRecodeurFlux recodeur;
    std::ptrdiff_t n = 0;
    ASSERT_EQ(Inflater(recodeur, flux, n), message);
    Octets change = message;
    change[6] = 0xf7;
    const Octets recode = Recoder(recodeur, change);
    ASSERT_FALSE(recode.empty());
    EXPECT_EQ(InflerZlib(recode), change);
    EXPECT_EQ(recode[2] & 7, 1 << 1); // a fixed-code block first, not the last
    EXPECT_LE(recode.size(), flux.size() + 40);
}

TEST(RecodeurFlux, CopiesOfTheHeaderAnywhereStillInflateToTheChangedMessage)
{
    // Pieces of the header copied at random places and lengths, compressed by every encoder,
    // then an ident the block's code may or may not have: the message is always re-coded, and
    // whatever form that takes, zlib inflates it to the changed message.
    std::mt19937 alea(17);
    for (int essai = 0; essai < 40; ++essai) {
        Octets message = Ordre(300 + alea() % 1700, alea());
        for (int copie = 0; copie < 4; ++copie) {
            const std::size_t source = alea() % 20;
            const std::size_t longueur = 3 + alea() % 12;
            const std::size_t cible = 40 + alea() % (message.size() - 60);
            std::memcpy(message.data() + cible, message.data() + source, longueur);
        }
        Octets change = message;
        for (std::size_t i = 6; i < 10; ++i)
            change[i] = std::uint8_t(alea());
        for (const Encodeur &e : kEncodeurs) {
            SCOPED_TRACE(std::string(e.Nom) + ", essai " + std::to_string(essai));
            TRecodeurFlux recodeur;
            std::ptrdiff_t n = 0;
            ASSERT_EQ(Inflater(recodeur, e.Compresser(message), n), message);
            const Octets recode = Recoder(recodeur, change);
            ASSERT_FALSE(recode.empty());
            EXPECT_EQ(InflerZlib(recode), change);
        }
    }
}

TEST(RecodeurFlux, OnlyTheRememberedMessageWithHeaderChangesIsReCoded)
{
    TRecodeurFlux recodeur;
    const Octets message = Ordre(1000, 1);
    std::ptrdiff_t n = 0;
    ASSERT_EQ(Inflater(recodeur, ParZlib(message, 6, Z_DEFAULT_STRATEGY), n), message);
    Octets apresZone = message;
    apresZone[TRecodeurFlux::ZONE] ^= 1;
    Octets dernier = message;
    dernier[999] ^= 1;
    Octets plusCourt = message;
    plusCourt.pop_back();
    EXPECT_TRUE(Recoder(recodeur, apresZone).empty());
    EXPECT_TRUE(Recoder(recodeur, dernier).empty());
    EXPECT_TRUE(Recoder(recodeur, plusCourt).empty());
    // A message no longer than the zone is compressed as any other.
    const Octets court = Ordre(TRecodeurFlux::ZONE, 2);
    ASSERT_EQ(Inflater(recodeur, ParZlib(court, 6, Z_DEFAULT_STRATEGY), n), court);
    EXPECT_TRUE(Recoder(recodeur, Change(court, kChangements[1])).empty());
    // Nothing is remembered once a stream is refused.
    Octets mauvais = ParZlib(message, 6, Z_DEFAULT_STRATEGY);
    mauvais.back() ^= 1;
    EXPECT_LT(recodeur.Inflater(mauvais.data(), mauvais.size()), 0);
    EXPECT_TRUE(Recoder(recodeur, message).empty());
}

TEST(RecodeurFlux, NothingIsWrittenPastTheRoomGiven)
{
    TRecodeurFlux recodeur;
    const Octets message = Ordre(1483, 4);
    std::ptrdiff_t n = 0;
    ASSERT_EQ(Inflater(recodeur, ParZlib(message, 6, Z_DEFAULT_STRATEGY), n), message);
    const Octets change = Change(message, kChangements[1]);
    const std::size_t exact = Recoder(recodeur, change).size();
    ASSERT_GT(exact, 0u);
    Octets sortie(exact + 32, 0xcc);
    TDeflateRapide compresseur;
    EXPECT_EQ(recodeur.Recoder(change.data(), change.size(), sortie.data(), exact, compresseur),
              exact);
    EXPECT_EQ(recodeur.Recoder(change.data(), change.size(), sortie.data(), exact - 1, compresseur),
              0u);
    for (std::size_t i = exact - 1 + 8; i < sortie.size(); ++i)
        ASSERT_EQ(sortie[i], 0xcc) << i;
}

Octets PlusieursBlocs(const Octets &aMessage)
{
    z_stream z{};
    deflateInit(&z, 6);
    Octets sortie(aMessage.size() * 2 + 64);
    z.next_out = sortie.data();
    z.avail_out = uInt(sortie.size());
    z.next_in = const_cast<Bytef *>(aMessage.data());
    z.avail_in = uInt(aMessage.size() / 2);
    deflate(&z, Z_FULL_FLUSH);
    z.avail_in = uInt(aMessage.size() - aMessage.size() / 2);
    deflate(&z, Z_FINISH);
    sortie.resize(z.total_out);
    deflateEnd(&z);
    return sortie;
}

TEST(RecodeurFlux, WhatItDoesNotTakeIsLeftToTheGeneralInflation)
{
    const Octets message = Ordre(1200, 9);
    const Octets bon = ParZlib(message, 6, Z_DEFAULT_STRATEGY);
    auto modifie = [&](std::size_t i, std::uint8_t x) {
        Octets f = bon;
        f[i] ^= x;
        return f;
    };
    const struct {
        const char *Nom;
        Octets Flux;
    } cas[] = {
        {"preset dictionary", ParZlib(message, 6, Z_DEFAULT_STRATEGY, 64)},
        {"bad checksum", modifie(bon.size() - 1, 1)},
        {"not deflate", modifie(0, 0x01)},
        {"bad header check", modifie(1, 0x01)},
        {"cut short", Octets(bon.begin(), bon.end() - 5)},
        {"cut in the middle", Octets(bon.begin(), bon.begin() + long(bon.size() / 2))},
        {"too large", ParZlib(Ordre(TRecodeurFlux::TAILLE_MAX + 1, 1), 6, Z_DEFAULT_STRATEGY)},
        {"empty", {}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.Nom);
        TRecodeurFlux recodeur;
        EXPECT_LT(recodeur.Inflater(c.Flux.data(), c.Flux.size()), 0);
    }
    // Bytes after the stream are ignored, as any receiver does.
    Octets suivi = bon;
    suivi.insert(suivi.end(), {1, 2, 3});
    TRecodeurFlux recodeur;
    std::ptrdiff_t n = 0;
    EXPECT_EQ(Inflater(recodeur, suivi, n), message);
}

// The message re-coded with an ident byte its block lacks: the header bytes in a block of their
// own, then the sender's block.
Octets RecodeEnDeuxBlocs(const Octets &aMessage)
{
    TRecodeurFlux recodeur;
    const Octets flux = ParZlib(aMessage, 9, Z_DEFAULT_STRATEGY);
    if (recodeur.Inflater(flux.data(), flux.size()) < 0)
        return {};
    Octets change = aMessage;
    change[6] = 0xf7;
    return Recoder(recodeur, change);
}

TEST(RecodeurFlux, StreamsOfSeveralBlocksAreInflatedButNotReCoded)
{
    // Letters after the header, so that the block's code lacks the byte the relay writes.
    Octets lettres = Ordre(1483, 7);
    std::mt19937 alea(11);
    for (std::size_t i = 15; i < lettres.size(); ++i)
        lettres[i] = std::uint8_t('a' + alea() % 20);
    Octets relaye = lettres;
    relaye[6] = 0xf7;
    const Octets enDeux = RecodeEnDeuxBlocs(lettres);
    ASSERT_FALSE(enDeux.empty());
    ASSERT_EQ(enDeux[2] & 1, 0); // a first block that is not the last
    const struct {
        const char *Nom;
        Octets Message;
        Octets Flux;
    } cas[] = {
        {"re-coded by a relay", relaye, enDeux},
        {"zlib with a full flush", Ordre(1200, 9), PlusieursBlocs(Ordre(1200, 9))},
        {"zlib, small message with a flush", Ordre(40, 2), PlusieursBlocs(Ordre(40, 2))},
        {"zlib, flushed stored blocks", Ordre(900, 4),
         [] {
             Octets m = Ordre(900, 4);
             z_stream z{};
             deflateInit(&z, 0);
             Octets sortie(2 * m.size() + 64);
             z.next_out = sortie.data();
             z.avail_out = uInt(sortie.size());
             for (std::size_t debut = 0; debut < m.size(); debut += 300) {
                 z.next_in = m.data() + debut;
                 z.avail_in = uInt(std::min<std::size_t>(300, m.size() - debut));
                 deflate(&z, debut + 300 < m.size() ? Z_SYNC_FLUSH : Z_FINISH);
             }
             sortie.resize(z.total_out);
             deflateEnd(&z);
             return sortie;
         }()},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.Nom);
        ASSERT_EQ(InflerZlib(c.Flux), c.Message);
        TRecodeurFlux recodeur;
        std::ptrdiff_t n = 0;
        EXPECT_EQ(Inflater(recodeur, c.Flux, n), c.Message);
        EXPECT_TRUE(Recoder(recodeur, Change(c.Message, kChangements[1])).empty());
        // Nor is the unchanged message given back as the stream received.
        EXPECT_TRUE(Recoder(recodeur, c.Message).empty());
    }
    // Blocks that together inflate beyond the largest message are left to the general inflation.
    const Octets grand = Ordre(TRecodeurFlux::TAILLE_MAX + 100, 3);
    const Octets flux = PlusieursBlocs(grand);
    TRecodeurFlux recodeur;
    EXPECT_LT(recodeur.Inflater(flux.data(), flux.size()), 0);
}

TEST(RecodeurFlux, MutilatedStreamsAreEitherRefusedOrInflatedAsZlibDoes)
{
    // Fixed seed: random bit flips, overwritten bytes and cuts of streams of every form. What
    // the re-coder accepts (almost nothing: the checksum catches the changes) zlib must accept
    // with the same bytes, and its re-coding must hold; nothing is read or written out of
    // bounds on the way.
    std::mt19937 alea(20261215);
    std::vector<Octets> flux;
    for (const Encodeur &e : kEncodeurs)
        flux.push_back(e.Compresser(Ordre(200 + alea() % 1500, alea())));
    flux.push_back(PlusieursBlocs(Ordre(200 + alea() % 1500, alea())));
    flux.push_back(RecodeEnDeuxBlocs(Ordre(200 + alea() % 1500, alea())));
    TRecodeurFlux recodeur;
    for (int essai = 0; essai < 4000; ++essai) {
        Octets f = flux[alea() % flux.size()];
        switch (alea() % 3) {
        case 0:
            for (int k = 0; k < 1 + int(alea() % 3); ++k)
                f[2 + alea() % (f.size() - 2)] ^= std::uint8_t(1u << (alea() % 8));
            break;
        case 1:
            f[2 + alea() % (f.size() - 2)] = std::uint8_t(alea());
            break;
        default:
            f.resize(alea() % f.size());
            break;
        }
        std::ptrdiff_t n = 0;
        const Octets inflation = Inflater(recodeur, f, n);
        if (n < 0)
            continue;
        ASSERT_EQ(inflation, InflerZlib(f)) << "case " << essai;
        if (inflation.size() > TRecodeurFlux::ZONE) {
            const Octets change = Change(inflation, kChangements[1]);
            const Octets recode = Recoder(recodeur, change);
            if (!recode.empty()) {
                ASSERT_EQ(InflerZlib(recode), change) << "case " << essai;
            }
        }
    }
}

} // namespace
