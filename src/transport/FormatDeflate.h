#pragma once
// The deflate format (RFC 1951) as both our small compressor and the re-coding of received
// streams write it: alphabets, length and distance tables, canonical codes, the fixed code and
// a bit writer.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace format_deflate
{

constexpr std::size_t kLongueurMax = 258;

constexpr int kSymbolesLitLong = 286; // literals, end of block (256), lengths (257-285)
constexpr int kSymbolesDistance = 30;
constexpr int kSymbolesPrecode = 19; // the code-length alphabet
constexpr int kFinBloc = 256;
constexpr int kBitsMax = 15;
constexpr int kBitsMaxPrecode = 7;

enum TypeBloc : std::uint32_t { Stocke = 0, Fixe = 1, Dynamique = 2 };

constexpr std::uint16_t kBaseLongueur[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kExtraLongueur[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kBaseDistance[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kExtraDistance[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the header lists the code-length code's lengths.
constexpr std::uint8_t kOrdrePrecode[kSymbolesPrecode] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                          11, 4,  12, 3, 13, 2, 14, 1, 15};
constexpr std::uint8_t kExtraPrecode[kSymbolesPrecode] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                          0, 0, 0, 0, 0, 0, 2, 3, 7};

// A Huffman code ready to write: codes bit-reversed, since deflate sends them first bit first
// into a stream that is otherwise filled from the least significant bit.
template <int N> struct CodeHuffman {
    std::uint16_t Codes[N];
    std::uint8_t Longueurs[N];
    int Utilises; // up to the last symbol with a code
};

struct OctetsInverses {
    std::uint8_t Valeurs[256];
    constexpr OctetsInverses() : Valeurs()
    {
        for (int i = 0; i < 256; ++i)
            for (int b = 0; b < 8; ++b)
                Valeurs[i] |= std::uint8_t((i >> b & 1) << (7 - b));
    }
};
inline constexpr OctetsInverses kInverses;

constexpr std::uint16_t Inverser(std::uint16_t aCode, int aLongueur)
{
    const unsigned r =
        unsigned(kInverses.Valeurs[aCode & 0xFF]) << 8 | kInverses.Valeurs[aCode >> 8];
    return std::uint16_t(r >> (16 - aLongueur));
}

// Calls aAction(s) for each symbol with a code, in symbol order. Unused symbols come in long
// stretches in a small message: skipped eight at a time.
template <int N, class Action>
constexpr void ParcourirCodes(const CodeHuffman<N> &aCode, Action aAction)
{
    int s = 0;
    if (!std::is_constant_evaluated())
        for (; s + 8 <= aCode.Utilises; s += 8) {
            std::uint64_t huit;
            std::memcpy(&huit, aCode.Longueurs + s, 8);
            if (huit)
                for (int k = s; k < s + 8; ++k)
                    if (aCode.Longueurs[k])
                        aAction(k);
        }
    for (; s < aCode.Utilises; ++s)
        if (aCode.Longueurs[s])
            aAction(s);
}

// Canonical codes from lengths (RFC 1951 3.2.2).
template <int N> constexpr void AttribuerCodes(CodeHuffman<N> &aCode)
{
    std::uint16_t nombre[kBitsMax + 1] = {};
    ParcourirCodes(aCode, [&](int s) { ++nombre[aCode.Longueurs[s]]; });
    std::uint16_t suivant[kBitsMax + 1] = {};
    std::uint16_t code = 0;
    for (int l = 1; l <= kBitsMax; ++l) {
        code = std::uint16_t((code + nombre[l - 1]) << 1);
        suivant[l] = code;
    }
    ParcourirCodes(aCode, [&](int s) {
        aCode.Codes[s] = Inverser(suivant[aCode.Longueurs[s]]++, aCode.Longueurs[s]);
    });
}

struct Tables {
    std::uint8_t SymboleLongueur[kLongueurMax + 1]; // length -> 0..28
    // distance - 1 below 256 directly, above by 128-wide slices (distance codes from 257 on
    // start on such slices)
    std::uint8_t SymboleDistance[512];
    CodeHuffman<kSymbolesLitLong> FixeLitLong;
    CodeHuffman<kSymbolesDistance> FixeDistance;
};

constexpr Tables ConstruireTables()
{
    Tables t{};
    for (int s = 0; s < 29; ++s) {
        const int fin = s == 28 ? 259 : kBaseLongueur[s] + (1 << kExtraLongueur[s]);
        for (int l = kBaseLongueur[s]; l < fin && l <= int(kLongueurMax); ++l)
            t.SymboleLongueur[l] = std::uint8_t(s);
    }
    t.SymboleLongueur[258] = 28; // 258 has its own symbol, not 227 + 31
    for (int s = 0; s < kSymbolesDistance; ++s)
        for (int d = kBaseDistance[s]; d < kBaseDistance[s] + (1 << kExtraDistance[s]); ++d)
            t.SymboleDistance[d <= 256 ? d - 1 : 256 + ((d - 1) >> 7)] = std::uint8_t(s);
    // The fixed code is defined over 288 symbols, two of them never used.
    CodeHuffman<288> fixe{};
    for (int s = 0; s < 288; ++s)
        fixe.Longueurs[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    fixe.Utilises = 288;
    AttribuerCodes(fixe);
    for (int s = 0; s < kSymbolesLitLong; ++s) {
        t.FixeLitLong.Codes[s] = fixe.Codes[s];
        t.FixeLitLong.Longueurs[s] = fixe.Longueurs[s];
    }
    t.FixeLitLong.Utilises = kSymbolesLitLong;
    for (int s = 0; s < kSymbolesDistance; ++s)
        t.FixeDistance.Longueurs[s] = 5;
    t.FixeDistance.Utilises = kSymbolesDistance;
    AttribuerCodes(t.FixeDistance);
    return t;
}

inline constexpr Tables kTables = ConstruireTables();

template <class T> inline std::uint64_t Lire64(const T *p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline unsigned SymboleDistance(unsigned aDistance)
{
    return aDistance <= 256 ? kTables.SymboleDistance[aDistance - 1]
                            : kTables.SymboleDistance[256 + ((aDistance - 1) >> 7)];
}

// Bits into the output, least significant first, through a 64-bit accumulator. Every byte
// written is checked against the end: on overflow it stops writing and says so.
struct Ecrivain {
    std::uint8_t *P;
    std::uint8_t *Fin;
    std::uint64_t Accumulateur = 0;
    unsigned Nombre = 0; // bits held, at most 63 before Vider
    bool Deborde = false;

    // aBits holds no bit above aNombre.
    void Ajouter(std::uint64_t aBits, unsigned aNombre)
    {
        Accumulateur |= aBits << Nombre;
        Nombre += aNombre;
    }

    void Vider()
    {
        const unsigned octets = Nombre >> 3;
        if (Fin - P >= 8 && std::endian::native == std::endian::little) {
            std::memcpy(P, &Accumulateur, 8);
            P += octets;
            Accumulateur >>= octets << 3;
            Nombre &= 7;
            return;
        }
        for (unsigned i = 0; i < octets; ++i) {
            if (P == Fin) {
                Deborde = true;
                Accumulateur = 0;
                Nombre = 0;
                return;
            }
            *P++ = std::uint8_t(Accumulateur);
            Accumulateur >>= 8;
        }
        Nombre &= 7;
    }

    // The last partial byte, padded with zeros.
    void Terminer()
    {
        Nombre = (Nombre + 7) & ~7u;
        Vider();
    }
};

// Sorts the keys (frequency << 9 | symbol, given in symbol order) by frequency, then symbol:
// counted into one bucket per frequency, which keeps symbol order within each; frequencies of
// aNombre - 1 and more share the last bucket, sorted on its own (few symbols are that common).
inline void TrierCles(std::uint32_t *aCles, int aNombre)
{
    const int buckets = aNombre;
    std::uint16_t debuts[kSymbolesLitLong + 1];
    std::memset(debuts, 0, sizeof(std::uint16_t) * std::size_t(buckets + 1));
    const std::uint32_t dernier = std::uint32_t(buckets - 1);
    for (int i = 0; i < aNombre; ++i)
        ++debuts[std::min(aCles[i] >> 9, dernier) + 1];
    for (int b = 1; b <= buckets; ++b)
        debuts[b] = std::uint16_t(debuts[b] + debuts[b - 1]);
    const int communs = debuts[dernier];
    std::uint32_t tries[kSymbolesLitLong];
    for (int i = 0; i < aNombre; ++i)
        tries[debuts[std::min(aCles[i] >> 9, dernier)]++] = aCles[i];
    std::sort(tries + communs, tries + aNombre);
    std::memcpy(aCles, tries, sizeof(std::uint32_t) * std::size_t(aNombre));
}

// Lengths of a Huffman code for the frequencies, none over aBitsMax, and the bits the symbols
// counted take in it. A code of one used symbol (or none) gets a second one-bit symbol: a
// complete code, which every inflater accepts.
template <int N>
std::uint64_t ConstruireLongueurs(const std::uint32_t *aFrequences, int aBitsMax,
                                  CodeHuffman<N> &aCode)
{
    // frequency << 9 | symbol: sorting the keys sorts by frequency (frequencies stay under
    // 2^23, messages being at most 64 KiB)
    std::uint32_t cles[N];
    int n = 0;
    std::memset(aCode.Longueurs, 0, N);
    auto noter = [&](int s) {
        if (aFrequences[s])
            cles[n++] = aFrequences[s] << 9 | std::uint32_t(s);
    };
    // Most symbols are unused in a small message: skipped four at a time.
    int s = 0;
    for (; s + 4 <= N; s += 4)
        if (Lire64(aFrequences + s) | Lire64(aFrequences + s + 2))
            for (int k = s; k < s + 4; ++k)
                noter(k);
    for (; s < N; ++s)
        noter(s);
    if (n < 2) {
        const int seul = n ? int(cles[0] & 511) : 0;
        aCode.Longueurs[seul] = 1;
        aCode.Longueurs[seul == 0 ? 1 : 0] = 1;
        aCode.Utilises = std::max(seul, 1) + 1;
        return aFrequences[seul];
    }
    aCode.Utilises = int(cles[n - 1] & 511) + 1; // the keys are in symbol order until sorted
    TrierCles(cles, n);

    // Moffat and Katajainen's in-place computation of minimum-redundancy code lengths: the
    // array holds weights, then parent links, then depths.
    std::uint32_t a[N];
    for (int i = 0; i < n; ++i)
        a[i] = cles[i] >> 9;
    a[0] += a[1];
    int racine = 0, feuille = 2;
    for (int suivant = 1; suivant < n - 1; ++suivant) {
        if (feuille >= n || a[racine] < a[feuille]) {
            a[suivant] = a[racine];
            a[racine++] = std::uint32_t(suivant);
        } else {
            a[suivant] = a[feuille++];
        }
        if (feuille >= n || (racine < suivant && a[racine] < a[feuille])) {
            a[suivant] += a[racine];
            a[racine++] = std::uint32_t(suivant);
        } else {
            a[suivant] += a[feuille++];
        }
    }
    a[n - 2] = 0;
    for (int i = n - 3; i >= 0; --i)
        a[i] = a[a[i]] + 1;
    int disponibles = 1, utilises = 0, profondeur = 0;
    racine = n - 2;
    int suivant = n - 1;
    while (disponibles > 0) {
        while (racine >= 0 && int(a[racine]) == profondeur) {
            ++utilises;
            --racine;
        }
        while (disponibles > utilises) {
            a[suivant--] = std::uint32_t(profondeur);
            --disponibles;
        }
        disponibles = 2 * utilises;
        ++profondeur;
        utilises = 0;
    }

    // Limit the lengths: count codes per length, fold the longest into aBitsMax, then move
    // codes down one level until the code is complete again (the Kraft sum back to 1).
    // (depths never reach 32: that takes frequencies growing like Fibonacci numbers to 2^32)
    int nombre[33] = {};
    for (int i = 0; i < n; ++i)
        ++nombre[a[i]];
    for (int l = aBitsMax + 1; l <= int(a[0]); ++l) { // the rarest symbol is the deepest
        nombre[aBitsMax] += nombre[l];
        nombre[l] = 0;
    }
    std::uint32_t kraft = 0;
    for (int l = aBitsMax; l >= 1; --l)
        kraft += std::uint32_t(nombre[l]) << (aBitsMax - l);
    while (kraft != 1u << aBitsMax) {
        --nombre[aBitsMax];
        for (int l = aBitsMax - 1; l > 0; --l)
            if (nombre[l]) {
                --nombre[l];
                nombre[l + 1] += 2;
                break;
            }
        --kraft;
    }
    // The rarest symbols (first in the sorted keys) take the longest codes.
    int i = 0;
    std::uint64_t bits = 0;
    for (int l = aBitsMax; l >= 1; --l)
        for (int k = 0; k < nombre[l]; ++k, ++i) {
            aCode.Longueurs[cles[i] & 511] = std::uint8_t(l);
            bits += std::uint64_t(cles[i] >> 9) * unsigned(l);
        }
    return bits;
}

// The dynamic block's header: the code lengths of both codes as one run-length coded sequence
// (runs may cross from one code to the other), and the code-length code that writes it.
struct EnteteDynamique {
    int NombreLitLong = 0;  // HLIT + 257
    int NombreDistance = 0; // HDIST + 1
    int NombrePrecode = 0;  // HCLEN + 4
    CodeHuffman<kSymbolesPrecode> Precode;
    std::uint8_t Symboles[kSymbolesLitLong + kSymbolesDistance];
    std::uint8_t Extras[kSymbolesLitLong + kSymbolesDistance];
    int Nombre = 0;
    std::uint64_t Bits = 0; // the whole header after the 3 block-type bits

    void Construire(const CodeHuffman<kSymbolesLitLong> &aLitLong,
                    const CodeHuffman<kSymbolesDistance> &aDistance)
    {
        NombreLitLong = std::max(aLitLong.Utilises, 257);
        NombreDistance = aDistance.Utilises;
        std::uint8_t longueurs[kSymbolesLitLong + kSymbolesDistance];
        std::memcpy(longueurs, aLitLong.Longueurs, std::size_t(NombreLitLong));
        std::memcpy(longueurs + NombreLitLong, aDistance.Longueurs, std::size_t(NombreDistance));
        const int total = NombreLitLong + NombreDistance;

        std::uint32_t frequences[kSymbolesPrecode] = {};
        Nombre = 0;
        auto emettre = [&](int aSymbole, int aExtra) {
            Symboles[Nombre] = std::uint8_t(aSymbole);
            Extras[Nombre++] = std::uint8_t(aExtra);
            ++frequences[aSymbole];
        };
        for (int i = 0; i < total;) {
            const std::uint8_t v = longueurs[i];
            int serie = 1;
            // Runs of zeros are long in small messages: compared 8 at a time.
            const std::uint64_t huit = v * 0x0101010101010101ull;
            while (i + serie + 8 <= total && Lire64(longueurs + i + serie) == huit)
                serie += 8;
            while (i + serie < total && longueurs[i + serie] == v)
                ++serie;
            i += serie;
            if (v == 0) {
                while (serie >= 11) {
                    const int r = std::min(serie, 138);
                    emettre(18, r - 11);
                    serie -= r;
                }
                if (serie >= 3) {
                    emettre(17, serie - 3);
                    serie = 0;
                }
            } else {
                emettre(v, 0);
                --serie;
                while (serie >= 3) {
                    const int r = std::min(serie, 6);
                    emettre(16, r - 3);
                    serie -= r;
                }
            }
            for (; serie > 0; --serie)
                emettre(v, 0);
        }
        Bits = ConstruireLongueurs(frequences, kBitsMaxPrecode, Precode);
        NombrePrecode = kSymbolesPrecode;
        while (NombrePrecode > 4 && Precode.Longueurs[kOrdrePrecode[NombrePrecode - 1]] == 0)
            --NombrePrecode;
        Bits += 5 + 5 + 4 + 3 * std::uint64_t(NombrePrecode) + 2 * frequences[16] +
                3 * frequences[17] + 7 * frequences[18];
    }
};

inline void EcrireEnteteDynamique(Ecrivain &aEcrivain, const EnteteDynamique &aEntete)
{
    aEcrivain.Ajouter(std::uint64_t(aEntete.NombreLitLong - 257), 5);
    aEcrivain.Ajouter(std::uint64_t(aEntete.NombreDistance - 1), 5);
    aEcrivain.Ajouter(std::uint64_t(aEntete.NombrePrecode - 4), 4);
    aEcrivain.Vider();
    for (int i = 0; i < aEntete.NombrePrecode; ++i) {
        aEcrivain.Ajouter(aEntete.Precode.Longueurs[kOrdrePrecode[i]], 3);
        aEcrivain.Vider();
    }
    for (int i = 0; i < aEntete.Nombre; ++i) {
        const int s = aEntete.Symboles[i];
        aEcrivain.Ajouter(aEntete.Precode.Codes[s], aEntete.Precode.Longueurs[s]);
        aEcrivain.Ajouter(aEntete.Extras[i], kExtraPrecode[s]);
        aEcrivain.Vider();
    }
}

// Ends a zlib stream: the last partial byte, then the Adler-32 of the message, most significant
// byte first. Returns the stream's length from aDebut, or 0 when it did not fit.
inline std::size_t TerminerFluxZlib(Ecrivain &aEcrivain, std::uint32_t aAdler,
                                    const std::uint8_t *aDebut)
{
    aEcrivain.Terminer();
    aEcrivain.Ajouter(std::uint64_t(aAdler >> 24 | (aAdler >> 8 & 0xFF00) | (aAdler & 0xFF00) << 8 |
                                    (aAdler & 0xFF) << 24),
                      32);
    aEcrivain.Vider();
    if (aEcrivain.Deborde)
        return 0;
    return std::size_t(aEcrivain.P - aDebut);
}

} // namespace format_deflate
