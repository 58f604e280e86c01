#include "transport/DeflateRapide.h"

#include "transport/FormatDeflate.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <libdeflate.h>
#include <type_traits>

namespace
{

using namespace format_deflate;

constexpr std::size_t kLongueurMin = 4;
constexpr std::uint32_t kFenetre = 32768;
constexpr std::size_t kStockeMax = 65535; // bytes of one stored block

inline std::uint32_t Lire32(const std::uint8_t *p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// How many bytes a and b have in common, from kLongueurMin (known equal) up to aLimite.
std::size_t LongueurCommune(const std::uint8_t *a, const std::uint8_t *b, std::size_t aLimite)
{
    std::size_t n = kLongueurMin;
    for (; n + 8 <= aLimite; n += 8)
        if (const std::uint64_t x = Lire64(a + n) ^ Lire64(b + n))
            return n + std::size_t(std::countr_zero(x) >> 3);
    while (n < aLimite && a[n] == b[n])
        ++n;
    return n;
}

void EcrireSequences(Ecrivain &aEcrivain, const std::uint8_t *aEntree,
                     const TDeflateRapide::Sequence *aSequences, std::size_t aNombre,
                     const CodeHuffman<kSymbolesLitLong> &aLitLong,
                     const CodeHuffman<kSymbolesDistance> &aDistance)
{
    const std::uint8_t *p = aEntree;
    for (std::size_t i = 0; i < aNombre; ++i) {
        const TDeflateRapide::Sequence &q = aSequences[i];
        // Three literals (45 bits at most) fit beside the 7 bits a flush may leave.
        std::uint32_t reste = q.Litteraux;
        for (; reste >= 3; reste -= 3, p += 3) {
            aEcrivain.Ajouter(aLitLong.Codes[p[0]], aLitLong.Longueurs[p[0]]);
            aEcrivain.Ajouter(aLitLong.Codes[p[1]], aLitLong.Longueurs[p[1]]);
            aEcrivain.Ajouter(aLitLong.Codes[p[2]], aLitLong.Longueurs[p[2]]);
            aEcrivain.Vider();
        }
        for (; reste > 0; --reste, ++p)
            aEcrivain.Ajouter(aLitLong.Codes[*p], aLitLong.Longueurs[*p]);
        aEcrivain.Vider();
        if (q.Longueur == 0)
            continue;
        // A match: 15 + 5 + 15 + 13 bits at most.
        const unsigned sl = kTables.SymboleLongueur[q.Longueur];
        aEcrivain.Ajouter(aLitLong.Codes[257 + sl], aLitLong.Longueurs[257 + sl]);
        aEcrivain.Ajouter(q.Longueur - kBaseLongueur[sl], kExtraLongueur[sl]);
        const unsigned sd = SymboleDistance(q.Distance);
        aEcrivain.Ajouter(aDistance.Codes[sd], aDistance.Longueurs[sd]);
        aEcrivain.Ajouter(q.Distance - kBaseDistance[sd], kExtraDistance[sd]);
        aEcrivain.Vider();
        p += q.Longueur;
    }
    aEcrivain.Ajouter(aLitLong.Codes[kFinBloc], aLitLong.Longueurs[kFinBloc]);
}

std::size_t NombreBlocsStockes(std::size_t aTaille)
{
    return aTaille == 0 ? 1 : (aTaille + kStockeMax - 1) / kStockeMax;
}

} // namespace

TDeflateRapide::TDeflateRapide()
    : FBase(kFenetre + 1), FTable(new std::uint32_t[std::size_t(1) << kBitsHachage]()),
      FSequences(new Sequence[TAILLE_MAX / kLongueurMin + 1])
{
}

TDeflateRapide::~TDeflateRapide() = default;

std::size_t TDeflateRapide::BorneSortie(std::size_t aTaille)
{
    // zlib header and Adler-32, then per stored block a header byte and LEN/NLEN
    return 2 + aTaille + 5 * NombreBlocsStockes(aTaille) + 4;
}

// Greedy parsing: at each position the one candidate of its hash bucket, taken when it matches
// at least kLongueurMin bytes. Counts the symbols as it goes.
std::size_t TDeflateRapide::Rechercher(const std::uint8_t *aEntree, std::size_t aTaille,
                                       Frequences &aFrequences)
{
    std::uint32_t *table = FTable.get();
    Sequence *sequences = FSequences.get();
    std::size_t nombre = 0;
    auto hacher = [](std::uint32_t aQuatre) {
        return (aQuatre * 0x9E3779B1u) >> (32 - kBitsHachage);
    };
    std::size_t ancre = 0;
    std::size_t i = 0;
    const std::uint32_t base = FBase;
    if (aTaille >= kLongueurMin) {
        const std::size_t dernier = aTaille - kLongueurMin; // last position with 4 bytes
        while (i <= dernier) {
            const std::uint32_t quatre = Lire32(aEntree + i);
            std::uint32_t &entree = table[hacher(quatre)];
            const std::uint32_t candidat = entree;
            entree = base + std::uint32_t(i);
            // Older messages' entries are more than the window away, as are the zeros of a
            // new table.
            const std::uint32_t distance = base + std::uint32_t(i) - candidat;
            if (distance - 1 >= kFenetre || Lire32(aEntree + i - distance) != quatre) {
                ++aFrequences.LitLong[aEntree[i++]]; // a literal
                continue;
            }
            const std::size_t longueur = LongueurCommune(aEntree + i, aEntree + i - distance,
                                                         std::min(kLongueurMax, aTaille - i));
            const unsigned sl = kTables.SymboleLongueur[longueur];
            const unsigned sd = SymboleDistance(distance);
            ++aFrequences.LitLong[257 + sl];
            ++aFrequences.Distance[sd];
            aFrequences.Extras += kExtraLongueur[sl] + kExtraDistance[sd];
            // The extra bits cost the same in the fixed and dynamic forms. Fixed lengths: 7 bits
            // for symbols 257-279, 8 above, 5 for distances.
            aFrequences.BitsFixes += (sl < 23 ? 7u : 8u) + 5u;
            sequences[nombre++] = Sequence{std::uint32_t(i - ancre), std::uint16_t(longueur),
                                           std::uint16_t(distance)};
            const std::size_t fin = i + longueur;
            // The positions inside the match go into the table too, so that later repeats of
            // them are found; of a long match (a run, a repeated pattern) only its first and
            // last ones: the middle costs as much to hash as the rest of a message and adds
            // next to nothing.
            const std::size_t finTable = std::min(fin, dernier + 1);
            auto entrer = [&](std::size_t aDebut, std::size_t aFin) {
                for (std::size_t k = aDebut; k < aFin; ++k)
                    table[hacher(Lire32(aEntree + k))] = base + std::uint32_t(k);
            };
            if (longueur <= 64) {
                entrer(i + 1, finTable);
            } else {
                entrer(i + 1, std::min(i + 16, finTable));
                entrer(std::max(i + 16, finTable - 32), finTable); // finTable > i + 60 here
            }
            i = fin;
            ancre = i;
        }
    }
    for (; i < aTaille; ++i)
        ++aFrequences.LitLong[aEntree[i]];
    sequences[nombre++] = Sequence{std::uint32_t(aTaille - ancre), 0, 0};
    // Literals take 8 bits in the fixed code, or 9 from 144 on (added once the counts are done).
    std::uint32_t litteraux = 0;
    for (std::size_t k = 0; k < nombre; ++k)
        litteraux += sequences[k].Litteraux;
    aFrequences.BitsFixes += 8 * litteraux;
    return nombre;
}

std::size_t TDeflateRapide::Compresser(const std::uint8_t *aEntree, std::size_t aTaille,
                                       std::uint8_t *aSortie, std::size_t aPlace)
{
    if (aTaille > TAILLE_MAX)
        return 0;
    Ecrivain ecrivain{aSortie, aSortie + aPlace};
    ecrivain.Ajouter(0x0178, 16); // CMF 0x78 (deflate, 32 KiB window), FLG 0x01 (fastest)
    EcrireBlocs(aEntree, aTaille, ecrivain, true);
    return TerminerFluxZlib(ecrivain, libdeflate_adler32(1, aEntree, aTaille), aSortie);
}

void TDeflateRapide::EcrireBlocs(const std::uint8_t *aEntree, std::size_t aTaille,
                                 Ecrivain &aEcrivain, bool aFinal)
{
    Ecrivain &ecrivain = aEcrivain;
    // The table stores 32-bit positions: before they would wrap, start again from a clear table.
    if (FBase > UINT32_MAX - std::uint32_t(TAILLE_MAX) - 2 * kFenetre) {
        std::fill_n(FTable.get(), std::size_t(1) << kBitsHachage, 0u);
        FBase = kFenetre + 1;
    }
    Frequences f;
    const std::size_t nombre = Rechercher(aEntree, aTaille, f);
    FBase += std::uint32_t(aTaille) + kFenetre;
    f.LitLong[kFinBloc] = 1;
    f.BitsFixes += 7; // the end of block
    for (int s = 144; s < 256; ++s)
        f.BitsFixes += f.LitLong[s];

    // Exact sizes in bits of the three forms, each with its 3-bit block header.
    const std::uint64_t bitsStocke = 8 * (std::uint64_t(aTaille) + 5 * NombreBlocsStockes(aTaille));
    const std::uint64_t bitsFixe = 3 + std::uint64_t(f.BitsFixes) + f.Extras;
    CodeHuffman<kSymbolesLitLong> litLong;
    CodeHuffman<kSymbolesDistance> distance;
    EnteteDynamique entete;
    std::uint64_t bitsDynamique = 3 + f.Extras;
    bitsDynamique += ConstruireLongueurs(f.LitLong, kBitsMax, litLong);
    bitsDynamique += ConstruireLongueurs(f.Distance, kBitsMax, distance);
    entete.Construire(litLong, distance);
    bitsDynamique += entete.Bits;

    // Ties go to the form that is cheaper to write.
    TypeBloc type = Stocke;
    std::uint64_t bits = bitsStocke;
    if (bitsFixe < bits) {
        type = Fixe;
        bits = bitsFixe;
    }
    if (bitsDynamique < bits) {
        type = Dynamique;
        bits = bitsDynamique;
    }
    // What does not fit is not written: the writer stops at its end and says so.
    if (std::uint64_t(ecrivain.Fin - ecrivain.P) * 8 < ecrivain.Nombre + bits) {
        ecrivain.Deborde = true;
        return;
    }

    const std::uint32_t final = aFinal ? 1 : 0;
    if (type == Stocke) {
        std::size_t fait = 0;
        do {
            const std::size_t morceau = std::min(aTaille - fait, kStockeMax);
            const bool dernier = fait + morceau == aTaille;
            ecrivain.Ajouter(dernier ? final : 0, 3); // BFINAL, BTYPE 00
            ecrivain.Terminer();                      // padding to the byte
            ecrivain.Ajouter(morceau | (~morceau & 0xFFFF) << 16, 32);
            ecrivain.Vider();
            if (std::size_t(ecrivain.Fin - ecrivain.P) < morceau) {
                ecrivain.Deborde = true;
                return;
            }
            std::memcpy(ecrivain.P, aEntree + fait, morceau);
            ecrivain.P += morceau;
            fait += morceau;
        } while (fait < aTaille);
        return;
    }
    ecrivain.Ajouter(final | type << 1, 3); // BFINAL, BTYPE
    ecrivain.Vider();
    if (type == Fixe) {
        EcrireSequences(ecrivain, aEntree, FSequences.get(), nombre, kTables.FixeLitLong,
                        kTables.FixeDistance);
    } else {
        AttribuerCodes(litLong);
        AttribuerCodes(distance);
        AttribuerCodes(entete.Precode);
        EcrireEnteteDynamique(ecrivain, entete);
        EcrireSequences(ecrivain, aEntree, FSequences.get(), nombre, litLong, distance);
    }
    if (aFinal)
        ecrivain.Terminer();
}
