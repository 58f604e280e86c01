#include "transport/RecodeurFlux.h"

#include "transport/DeflateRapide.h"
#include "transport/FormatDeflate.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <libdeflate.h>

using namespace format_deflate;

// Decoding tables of one Huffman code: a table indexed by the next kBits bits of the stream
// for the codes that fit (symbol << 6 | length; 0 for a longer code or none), and the symbols
// in canonical order for the longer ones, read bit by bit (they are the rare symbols).
struct TRecodeurFlux::Decodage {
    static constexpr int kBitsMaxTable = 10;
    int Bits = 0;
    unsigned Masque = 0;
    bool Complet = false;
    std::uint16_t Table[1 << kBitsMaxTable];
    std::uint16_t Nombre[kBitsMax + 1];
    std::uint16_t Symboles[288];
    // For writing: each symbol's length, and per length the first code and where its symbols
    // start in Symboles.
    std::uint8_t Longueurs[288];
    std::uint16_t Premier[kBitsMax + 1];
    std::uint16_t Debut[kBitsMax + 1];

    // False when the lengths over-subscribe the code, or leave it incomplete but for a code of
    // one 1-bit symbol or none (what zlib accepts).
    bool Construire(const std::uint8_t *aLongueurs, int aNombre, int aBits)
    {
        Presents presents;
        // Most symbols are unused in a small message: skipped eight at a time.
        ParcourirLongueurs(aLongueurs, aNombre, [&](int s) { presents.Ajouter(s, aLongueurs[s]); });
        return Construire(aLongueurs, aNombre, aBits, presents);
    }

    // The symbols that have a length, in symbol order, and how many have each length: what
    // the header's reading knows as it goes, so that the tables need not look at every length.
    struct Presents {
        std::uint16_t Symboles[288];
        std::uint16_t Nombre = 0;
        std::uint16_t ParLongueur[kBitsMax + 1] = {};
        void Ajouter(int aSymbole, unsigned aLongueur)
        {
            Symboles[Nombre++] = std::uint16_t(aSymbole);
            ++ParLongueur[aLongueur];
        }
    };

    bool Construire(const std::uint8_t *aLongueurs, int aNombre, int aBits,
                    const Presents &aPresents)
    {
        std::memcpy(Nombre, aPresents.ParLongueur, sizeof Nombre);
        std::memcpy(Longueurs, aLongueurs, std::size_t(aNombre));
        std::memset(Longueurs + aNombre, 0, sizeof Longueurs - std::size_t(aNombre));
        // In one pass over the lengths: what is left of the code space, the longest length,
        // where each length's symbols start, and each length's first code (RFC 1951 3.2.2:
        // next_code).
        int reste = 1;
        int plusLong = 0;
        std::uint16_t debut[kBitsMax + 1];
        unsigned avant = 0;
        unsigned premier = 0;
        for (int l = 1; l <= kBitsMax; ++l) {
            reste = 2 * reste - Nombre[l];
            if (reste < 0)
                return false;
            if (Nombre[l])
                plusLong = l;
            debut[l] = std::uint16_t(avant);
            premier = (premier + (l > 1 ? Nombre[l - 1] : 0u)) << 1;
            Premier[l] = std::uint16_t(premier);
            avant += Nombre[l];
        }
        Complet = reste == 0;
        if (reste > 0 && plusLong > 1)
            return false;
        std::memcpy(Debut, debut, sizeof Debut);
        for (int i = 0; i < aPresents.Nombre; ++i) {
            const std::uint16_t s = aPresents.Symboles[i];
            Symboles[debut[aLongueurs[s]]++] = s;
        }
        // A table no wider than the longest code: the same look-ups, less to fill.
        Bits = std::max(1, std::min(aBits, plusLong));
        Masque = (1u << Bits) - 1;
        // Length by length: the codes up to l fill the first 2^l entries, which are then
        // doubled for the next length (the entries of a shorter code repeat with period 2^l).
        Table[0] = Table[1] = 0;
        unsigned code = 0;
        int k = 0;
        for (int l = 1; l <= Bits; ++l, code <<= 1) {
            if (l > 1)
                std::memcpy(Table + (1u << (l - 1)), Table, sizeof(std::uint16_t) << (l - 1));
            for (int c = 0; c < Nombre[l]; ++c, ++k, ++code)
                Table[Inverser(std::uint16_t(code), l)] = std::uint16_t(Symboles[k] << 6 | l);
        }
        return true;
    }

    // Calls aAction(s) for each symbol with a length, in symbol order: eight lengths at a time,
    // each non-zero one found from the word's bits.
    template <class Action>
    static void ParcourirLongueurs(const std::uint8_t *aLongueurs, int aNombre, Action aAction)
    {
        constexpr std::uint64_t kBas = 0x7F7F7F7F7F7F7F7Full;
        int s = 0;
        for (; s + 8 <= aNombre; s += 8) {
            std::uint64_t huit;
            std::memcpy(&huit, aLongueurs + s, 8);
            // The high bit of each byte that is not zero.
            for (std::uint64_t nonNuls = (((huit & kBas) + kBas) | huit) & ~kBas; nonNuls;
                 nonNuls &= nonNuls - 1)
                aAction(s + (std::countr_zero(nonNuls) >> 3));
        }
        for (; s < aNombre; ++s)
            if (aLongueurs[s])
                aAction(s);
    }

    // The symbol whose code starts the bits (-1 when none does), and its code's length.
    int Decoder(std::uint64_t aBits, unsigned &aLongueur) const
    {
        if (const std::uint16_t entree = Table[aBits & Masque]) {
            aLongueur = entree & 63;
            return entree >> 6;
        }
        // Canonical decoding (RFC 1951 3.2.2): the codes of each length follow those before.
        int code = 0;
        int premier = 0;
        int index = 0;
        for (int l = 1; l <= kBitsMax; ++l) {
            code |= int(aBits >> (l - 1) & 1);
            if (unsigned(code - premier) < Nombre[l]) {
                aLongueur = unsigned(l);
                return Symboles[index + code - premier];
            }
            index += Nombre[l];
            premier = (premier + Nombre[l]) << 1;
            code <<= 1;
        }
        return -1;
    }

    // The code of a symbol as written (bits reversed) and its length; false when it has none.
    bool Code(unsigned aSymbole, std::uint16_t &aCode, unsigned &aLongueur) const
    {
        const unsigned l = Longueurs[aSymbole];
        if (!l)
            return false;
        const std::uint16_t *debut = Symboles + Debut[l];
        const std::uint16_t *p = std::lower_bound(debut, debut + Nombre[l], aSymbole);
        aCode = Inverser(std::uint16_t(Premier[l] + (p - debut)), int(l));
        aLongueur = l;
        return true;
    }
};

// Bits of the stream, least significant first, through a 64-bit buffer. Past the end it reads
// zeros; Position tells how far the decoding really went.
struct TRecodeurFlux::Lecteur {
    const std::uint8_t *Debut;
    std::size_t Taille;
    std::size_t Index;
    std::uint64_t Tampon = 0;
    unsigned Nombre = 0;

    // At least 56 bits held afterwards.
    void Remplir()
    {
        if (Index + 8 <= Taille) {
            std::uint64_t mot;
            std::memcpy(&mot, Debut + Index, 8);
            Tampon |= mot << Nombre;
            Index += (63 - Nombre) >> 3;
            Nombre |= 56;
            return;
        }
        for (; Nombre <= 56; Nombre += 8, ++Index)
            Tampon |= std::uint64_t(Index < Taille ? Debut[Index] : 0) << Nombre;
    }
    std::uint32_t Lire(unsigned aNombre)
    {
        const std::uint32_t v = std::uint32_t(Tampon & ((std::uint64_t(1) << aNombre) - 1));
        Passer(aNombre);
        return v;
    }
    void Passer(unsigned aNombre)
    {
        Tampon >>= aNombre;
        Nombre -= aNombre;
    }
    std::uint64_t Position() const { return 8 * std::uint64_t(Index) - Nombre; }
    bool Deborde() const { return Position() > 8 * std::uint64_t(Taille); }
    // The next symbol of the code; -1 when no code matches.
    int Symbole(const Decodage &aCode)
    {
        unsigned longueur = 0;
        const int s = aCode.Decoder(Tampon, longueur);
        if (s >= 0)
            Passer(longueur);
        return s;
    }
};

namespace
{

std::uint32_t LireGrosBoutiste(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void EcrireGrosBoutiste(std::uint8_t *p, std::uint32_t aValeur)
{
    p[0] = std::uint8_t(aValeur >> 24);
    p[1] = std::uint8_t(aValeur >> 16);
    p[2] = std::uint8_t(aValeur >> 8);
    p[3] = std::uint8_t(aValeur);
}

} // namespace

TRecodeurFlux::TRecodeurFlux()
    : FMessage(new std::uint8_t[TAILLE_MAX + 8]), FLitLong(new Decodage), FDistance(new Decodage),
      FFixeLitLong(new Decodage), FFixeDistance(new Decodage)
{
    std::uint8_t litLong[288];
    for (int s = 0; s < 288; ++s)
        litLong[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    std::uint8_t distance[32];
    std::fill_n(distance, 32, std::uint8_t(5));
    FFixeLitLong->Construire(litLong, 288, 9);
    FFixeDistance->Construire(distance, 32, 5);
    FJetons.reserve(64);
}

TRecodeurFlux::~TRecodeurFlux() = default;

std::ptrdiff_t TRecodeurFlux::Inflater(const std::uint8_t *aCorps, std::size_t aTaille)
{
    FValide = false;
    // The smallest stream: header, an empty fixed block, checksum; the largest: a stored one.
    if (aTaille < 2 + 2 + 4 || aTaille > TAILLE_MAX + 2 + 5 + 4)
        return -1;
    const unsigned cmf = aCorps[0];
    const unsigned flg = aCorps[1];
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (cmf << 8 | flg) % 31 != 0 || (flg & 0x20))
        return -1;
    FCorps.assign(aCorps, aCorps + aTaille);
    FCorps.resize(aTaille + 8, 0);
    Lecteur lecteur{FCorps.data(), aTaille, 2};
    FJetons.clear();
    FPositionSuite = 0;
    std::size_t produit = 0;
    int blocs = 0;
    for (bool final = false; !final; ++blocs) {
        lecteur.Remplir();
        final = lecteur.Lire(1) == 1;
        const std::uint32_t type = lecteur.Lire(2);
        if (blocs == 0)
            FType = type;
        if (type == Stocke) {
            if (!LireBlocStocke(lecteur, produit))
                return -1;
        } else if (type == Fixe) {
            FCodeLitLong = FFixeLitLong.get();
            FCodeDistance = FFixeDistance.get();
            if (!DecoderSymboles(lecteur, produit))
                return -1;
        } else if (type == Dynamique) {
            if (!LireEnteteDynamique(lecteur) || !DecoderSymboles(lecteur, produit))
                return -1;
        } else {
            return -1;
        }
    }
    const std::size_t fin = (FBitFinBloc + 7) / 8;
    if (fin + 4 > aTaille)
        return -1;
    FAdler = LireGrosBoutiste(FCorps.data() + fin);
    if (FAdler != libdeflate_adler32(1, FMessage.get(), produit))
        return -1;
    FFinFlux = fin + 4;
    FTaille = produit;
    // A stream of several blocks (one a relay re-coded, a sender's flushes) is inflated here
    // all the same, but only one block is re-coded.
    FValide = blocs == 1;
    return std::ptrdiff_t(produit);
}

// A stored block's bytes after aProduit; the reader goes on after them.
bool TRecodeurFlux::LireBlocStocke(Lecteur &aLecteur, std::size_t &aProduit)
{
    const std::size_t debut = std::size_t((aLecteur.Position() + 7) / 8);
    if (debut + 4 > aLecteur.Taille)
        return false;
    const std::uint8_t *p = FCorps.data() + debut;
    const std::size_t longueur = std::size_t(p[0] | p[1] << 8);
    if ((longueur ^ std::size_t(p[2] | p[3] << 8)) != 0xFFFF || longueur > TAILLE_MAX - aProduit ||
        debut + 4 + longueur + 4 > aLecteur.Taille)
        return false;
    FDebutStocke = debut + 4;
    std::memcpy(FMessage.get() + aProduit, FCorps.data() + FDebutStocke, longueur);
    aProduit += longueur;
    FBitFinBloc = std::uint32_t(8 * (FDebutStocke + longueur));
    aLecteur.Index = FDebutStocke + longueur;
    aLecteur.Tampon = 0;
    aLecteur.Nombre = 0;
    return true;
}

bool TRecodeurFlux::LireEnteteDynamique(Lecteur &aLecteurAppelant)
{
    Lecteur lecteur = aLecteurAppelant; // in registers, as in DecoderSymboles
    const int nombreLitLong = int(lecteur.Lire(5)) + 257;
    const int nombreDistance = int(lecteur.Lire(5)) + 1;
    const int nombrePrecode = int(lecteur.Lire(4)) + 4;
    if (nombreLitLong > kSymbolesLitLong || nombreDistance > kSymbolesDistance)
        return false;
    std::uint8_t precode[kSymbolesPrecode] = {};
    for (int i = 0; i < nombrePrecode; ++i) {
        lecteur.Remplir();
        precode[kOrdrePrecode[i]] = std::uint8_t(lecteur.Lire(3));
    }
    Decodage &codePrecode = *FDistance; // free until the distances are read
    if (!codePrecode.Construire(precode, kSymbolesPrecode, kBitsMaxPrecode) || !codePrecode.Complet)
        return false; // the code-length code must be complete
    std::uint8_t longueurs[kSymbolesLitLong + kSymbolesDistance];
    const int total = nombreLitLong + nombreDistance;
    // The symbols given a length, for each of the two codes, noted as they are read.
    Decodage::Presents presents[2];
    const auto noter = [&](int i, std::uint8_t aLongueur) {
        longueurs[i] = aLongueur;
        if (aLongueur) {
            if (i < nombreLitLong)
                presents[0].Ajouter(i, aLongueur);
            else
                presents[1].Ajouter(i - nombreLitLong, aLongueur);
        }
    };
    for (int i = 0; i < total;) {
        if (lecteur.Nombre < 14) // a code-length symbol and its extra bits
            lecteur.Remplir();
        const int s = lecteur.Symbole(codePrecode);
        if (s < 0)
            return false;
        if (s < 16) {
            noter(i++, std::uint8_t(s));
            continue;
        }
        int repetitions;
        std::uint8_t valeur = 0;
        if (s == 16) {
            if (i == 0)
                return false;
            valeur = longueurs[i - 1];
            repetitions = 3 + int(lecteur.Lire(2));
        } else if (s == 17) {
            repetitions = 3 + int(lecteur.Lire(3));
        } else {
            repetitions = 11 + int(lecteur.Lire(7));
        }
        if (repetitions > total - i)
            return false;
        if (valeur == 0) {
            std::fill_n(longueurs + i, repetitions, valeur);
            i += repetitions;
        } else {
            for (int fin = i + repetitions; i < fin; ++i)
                noter(i, valeur);
        }
    }
    if (lecteur.Deborde() || longueurs[kFinBloc] == 0)
        return false;
    // Each code keeps its own copy of its lengths (for writing).
    if (!FLitLong->Construire(longueurs, nombreLitLong, Decodage::kBitsMaxTable, presents[0]) ||
        !FDistance->Construire(longueurs + nombreLitLong, nombreDistance, 8, presents[1]))
        return false;
    FCodeLitLong = FLitLong.get();
    FCodeDistance = FDistance.get();
    aLecteurAppelant = lecteur;
    return true;
}

bool TRecodeurFlux::DecoderSymboles(Lecteur &aLecteurAppelant, std::size_t &aProduit)
{
    // The reader and the table's mask in locals, kept in registers: through the caller's
    // reference, every byte written out might alias them and they would go to memory and
    // back for each token.
    Lecteur lecteur = aLecteurAppelant;
    std::uint8_t *sortie = FMessage.get();
    std::size_t o = aProduit; // what earlier blocks wrote
    const Decodage &litLong = *FCodeLitLong;
    const Decodage &distance = *FCodeDistance;
    const std::uint16_t *const table = litLong.Table;
    const unsigned masque = litLong.Masque;
    FBitDebutJetons = std::uint32_t(lecteur.Position());
    FPositionSuite = 0;
    // Each token outputs a byte at least, so the loop ends within TAILLE_MAX tokens even on
    // the zeros read past the end; whether the stream really held them is checked after.
    for (;;) {
        // A whole token takes 15 + 5 + 15 + 13 bits at most.
        if (lecteur.Nombre < 48)
            lecteur.Remplir();
        // Past the zone, a literal whose code is in the table goes straight out: most tokens.
        if (o >= ZONE) {
            const std::uint16_t entree = table[lecteur.Tampon & masque];
            if (entree != 0 && entree < 256u << 6) {
                if (o == TAILLE_MAX)
                    return false;
                lecteur.Passer(entree & 63u);
                sortie[o++] = std::uint8_t(entree >> 6);
                continue;
            }
        }
        const auto debut = std::uint32_t(lecteur.Position());
        const int s = lecteur.Symbole(litLong);
        if (s < 0)
            return false;
        if (s < 256) {
            if (o == TAILLE_MAX)
                return false;
            if (o < ZONE) {
                FJetons.push_back(
                    {debut, std::uint32_t(lecteur.Position()), std::uint16_t(o), 1, 0});
                if (o + 1 == ZONE)
                    NoterSuite(std::uint32_t(lecteur.Position()), ZONE);
            }
            sortie[o++] = std::uint8_t(s);
            continue;
        }
        if (s == kFinBloc)
            break;
        const int sl = s - 257;
        if (sl >= 29)
            return false;
        const std::size_t longueur = kBaseLongueur[sl] + lecteur.Lire(kExtraLongueur[sl]);
        const int sd = lecteur.Symbole(distance);
        if (sd < 0 || sd >= kSymbolesDistance)
            return false;
        const std::size_t ecart = kBaseDistance[sd] + lecteur.Lire(kExtraDistance[sd]);
        if (ecart > o || longueur > TAILLE_MAX - o)
            return false;
        if (o < ZONE || o - ecart < ZONE) {
            FJetons.push_back({debut, std::uint32_t(lecteur.Position()), std::uint16_t(o),
                               std::uint16_t(longueur), std::uint16_t(ecart)});
            if (o < ZONE && o + longueur >= ZONE)
                NoterSuite(std::uint32_t(lecteur.Position()), o + longueur);
        }
        // Eight bytes at a time when the source is that far behind (the buffer has 8 bytes
        // past its end for the last step); byte by byte when the copy overlaps itself.
        std::uint8_t *d = sortie + o;
        const std::uint8_t *a = d - ecart;
        if (ecart >= 8) {
            for (std::size_t k = 0; k < longueur; k += 8)
                std::memcpy(d + k, a + k, 8);
        } else if (ecart == 1) {
            std::memset(d, *a, longueur);
        } else {
            for (std::size_t k = 0; k < longueur; ++k)
                d[k] = a[k];
        }
        o += longueur;
    }
    if (lecteur.Deborde())
        return false;
    FBitFinBloc = std::uint32_t(lecteur.Position());
    aLecteurAppelant = lecteur;
    aProduit = o;
    return true;
}

// The token that follows the zone starts at bit aBit.
void TRecodeurFlux::NoterSuite(std::uint32_t aBit, std::size_t aPosition)
{
    FPositionSuite = std::uint16_t(aPosition);
    FBitSuite = aBit;
}

namespace
{

// Whether byte i of the message changed (bit i of aChanges, for the bytes of the zone).
bool Change(std::uint32_t aChanges, std::size_t i)
{
    return i < TRecodeurFlux::ZONE && (aChanges >> i & 1u);
}

} // namespace

// Writes tokens again in a block's code; Manque tells when the code lacked a symbol (what was
// written is then void).
struct TRecodeurFlux::Recodage {
    Ecrivain &Sortie;
    const Decodage &LitLong;
    const Decodage &Distance;
    const std::uint8_t *Message;
    std::uint32_t Changes; // bit i: byte i of the zone differs
    bool Manque = false;

    bool Ecrire(const Decodage &aCode, unsigned aSymbole)
    {
        std::uint16_t code;
        unsigned longueur;
        if (!aCode.Code(aSymbole, code, longueur)) {
            Manque = true;
            return false;
        }
        Sortie.Ajouter(code, longueur);
        return true;
    }

    void Litteral(std::size_t aPosition)
    {
        if (Ecrire(LitLong, Message[aPosition]))
            Sortie.Vider();
    }

    // A copy of aLongueur bytes to aPosition; the bytes as literals when the code lacks the
    // copy's length or distance.
    void Copie(std::size_t aPosition, std::size_t aLongueur, std::size_t aDistance)
    {
        const unsigned sl = kTables.SymboleLongueur[aLongueur];
        const unsigned sd = SymboleDistance(unsigned(aDistance));
        std::uint16_t codeLongueur, codeDistance;
        unsigned bitsLongueur, bitsDistance;
        if (!LitLong.Code(257 + sl, codeLongueur, bitsLongueur) ||
            !Distance.Code(sd, codeDistance, bitsDistance)) {
            for (std::size_t k = 0; k < aLongueur; ++k)
                Litteral(aPosition + k);
            return;
        }
        Sortie.Ajouter(codeLongueur, bitsLongueur);
        Sortie.Ajouter(aLongueur - kBaseLongueur[sl], kExtraLongueur[sl]);
        Sortie.Ajouter(codeDistance, bitsDistance);
        Sortie.Ajouter(aDistance - kBaseDistance[sd], kExtraDistance[sd]);
        Sortie.Vider();
    }

    // Whether a token wrote a changed byte of the zone, or copied one.
    bool Touche(std::size_t aPosition, std::size_t aLongueur, std::size_t aDistance) const
    {
        if (aDistance == 0)
            return Change(Changes, aPosition);
        const std::size_t fin = std::min(aPosition + aLongueur, ZONE + aDistance);
        for (std::size_t i = aPosition; i < fin; ++i)
            if (Change(Changes, i) || Change(Changes, i - aDistance))
                return true;
        return false;
    }

    // A copy becomes literals where it wrote or read a changed byte; the stretches between
    // stay copies when they are long enough to be one.
    void Reecrire(std::size_t aPosition, std::size_t aLongueur, std::size_t aDistance)
    {
        if (aDistance == 0)
            return Litteral(aPosition);
        const std::size_t fin = aPosition + aLongueur;
        for (std::size_t i = aPosition; i < fin;) {
            std::size_t j = i;
            while (j < fin && !Change(Changes, j) && !Change(Changes, j - aDistance))
                ++j;
            if (j - i >= 3) {
                Copie(i, j - i, aDistance);
            } else {
                for (std::size_t k = i; k < j; ++k)
                    Litteral(k);
            }
            if (j < fin)
                Litteral(j++);
            i = j;
        }
    }
};

namespace
{

// Bits [aDebut, aFin) of the source (readable 8 bytes past aFin / 8) into the writer.
void CopierBits(Ecrivain &aSortie, const std::uint8_t *aSource, std::uint32_t aDebut,
                std::uint32_t aFin)
{
    constexpr unsigned kMorceau = 56;
    for (; aFin - aDebut >= kMorceau; aDebut += kMorceau) {
        std::uint64_t v;
        std::memcpy(&v, aSource + aDebut / 8, 8);
        aSortie.Ajouter((v >> (aDebut % 8)) & ((std::uint64_t(1) << kMorceau) - 1), kMorceau);
        aSortie.Vider();
    }
    if (aFin > aDebut) {
        std::uint64_t v;
        std::memcpy(&v, aSource + aDebut / 8, 8);
        aSortie.Ajouter((v >> (aDebut % 8)) & ((std::uint64_t(1) << (aFin - aDebut)) - 1),
                        aFin - aDebut);
        aSortie.Vider();
    }
}

} // namespace

std::size_t TRecodeurFlux::Recoder(const std::uint8_t *aMessage, std::size_t aTaille,
                                   std::uint8_t *aSortie, std::size_t aPlace,
                                   TDeflateRapide &aCompresseur) const
{
    // A message no longer than the zone would be re-coded whole: compressing it costs no more.
    if (!FValide || aTaille != FTaille || aTaille <= ZONE)
        return 0;
    const std::size_t zone = std::min(ZONE, aTaille);
    if (std::memcmp(aMessage + zone, FMessage.get() + zone, aTaille - zone) != 0)
        return 0;
    std::uint32_t changes = 0;
    // Adler-32 (RFC 1950): A = 1 + sum of the bytes, B = sum of the successive A, both modulo
    // 65521; byte i changed by d moves A by d and B by d times (length - i).
    constexpr std::int64_t kModule = 65521;
    std::int64_t a = FAdler & 0xFFFF;
    std::int64_t b = FAdler >> 16;
    for (std::size_t i = 0; i < zone; ++i)
        if (aMessage[i] != FMessage[i]) {
            changes |= 1u << i;
            const std::int64_t d = std::int64_t(aMessage[i]) - FMessage[i];
            a += d;
            b += d * std::int64_t(aTaille - i);
        }
    const auto adler = std::uint32_t(((b % kModule + kModule) % kModule) << 16 |
                                     ((a % kModule + kModule) % kModule));

    // Stored bytes are changed in place; an unchanged message keeps its stream.
    if (FType == Stocke || changes == 0) {
        if (FFinFlux > aPlace)
            return 0;
        std::memcpy(aSortie, FCorps.data(), FFinFlux);
        if (changes) {
            std::memcpy(aSortie + FDebutStocke, aMessage, zone);
            EcrireGrosBoutiste(aSortie + FFinFlux - 4, adler);
        }
        return FFinFlux;
    }

    Ecrivain ecrivain{aSortie, aSortie + aPlace};
    Recodage recodage{ecrivain, *FCodeLitLong, *FCodeDistance, aMessage, changes};
    ecrivain.Ajouter(std::uint64_t(FCorps[0] | FCorps[1] << 8), 16);
    ecrivain.Vider();
    if (RecoderJetons(recodage, 0, 16))
        return TerminerFluxZlib(ecrivain, adler, aSortie);
    return RecoderEnDeuxBlocs(aMessage, changes, adler, aSortie, aPlace, aCompresseur);
}

// The received block's tokens from bit aCurseur on, those from message position aDepuis:
// each that wrote or copied a changed byte coded anew in the block's code, every other bit
// copied. False when that code lacks a symbol now needed.
bool TRecodeurFlux::RecoderJetons(Recodage &aRecodage, std::size_t aDepuis,
                                  std::uint32_t aCurseur) const
{
    for (const Jeton &t : FJetons) {
        if (t.Position < aDepuis || !aRecodage.Touche(t.Position, t.Longueur, t.Distance))
            continue;
        CopierBits(aRecodage.Sortie, FCorps.data(), aCurseur, t.BitDebut);
        aRecodage.Reecrire(t.Position, t.Longueur, t.Distance);
        if (aRecodage.Manque)
            return false;
        aCurseur = t.BitFin;
    }
    CopierBits(aRecodage.Sortie, FCorps.data(), aCurseur, FBitFinBloc);
    return true;
}

// The block's code lacks a symbol now needed: the zone (with the token that crosses its end)
// goes first, in blocks of its own, then the received block from the next token on, its later
// tokens that copied a changed byte coded anew: they become the old bytes' literals, which the
// block's code has (a byte's first occurrence in a block is a literal), and shorter copies, as
// literals too when the code lacks their length or distance.
std::size_t TRecodeurFlux::RecoderEnDeuxBlocs(const std::uint8_t *aMessage, std::uint32_t aChanges,
                                              std::uint32_t aAdler, std::uint8_t *aSortie,
                                              std::size_t aPlace,
                                              TDeflateRapide &aCompresseur) const
{
    if (FType != Dynamique || FPositionSuite == 0)
        return 0;
    const std::size_t fin = FPositionSuite;
    // The zone as the fixed code's literals when that is short, compressed otherwise.
    Ecrivain ecrivain{aSortie, aSortie + aPlace};
    ecrivain.Ajouter(std::uint64_t(FCorps[0] | FCorps[1] << 8), 16);
    if (fin <= 2 * ZONE) {
        ecrivain.Ajouter(Fixe << 1, 3); // not final
        ecrivain.Vider();
        const CodeHuffman<kSymbolesLitLong> &fixe = kTables.FixeLitLong;
        // Six literals of 9 bits at most between flushes: the writer holds 63 bits.
        for (std::size_t i = 0; i < fin; i += 6) {
            for (std::size_t k = i; k < std::min(fin, i + 6); ++k)
                ecrivain.Ajouter(fixe.Codes[aMessage[k]], fixe.Longueurs[aMessage[k]]);
            ecrivain.Vider();
        }
        ecrivain.Ajouter(fixe.Codes[kFinBloc], fixe.Longueurs[kFinBloc]);
    } else {
        aCompresseur.EcrireBlocs(aMessage, fin, ecrivain, false);
    }
    ecrivain.Ajouter(1 | Dynamique << 1, 3); // final
    ecrivain.Vider();
    CopierBits(ecrivain, FCorps.data(), 16 + 3, FBitDebutJetons); // the code's header
    Recodage recodage{ecrivain, *FCodeLitLong, *FCodeDistance, aMessage, aChanges};
    if (!RecoderJetons(recodage, fin, FBitSuite))
        return 0;
    return TerminerFluxZlib(ecrivain, aAdler, aSortie);
}
