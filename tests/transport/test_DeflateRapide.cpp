// The small frame compressor: what it writes is a zlib stream that zlib inflates back to the
// input, for the inputs where deflate encoders go wrong (the smallest, the match limits, the
// window's edge, every byte value, incompressible bytes), across the block forms it chooses
// from, within the output bound it announces, and from one message to the next (its hash
// table is never cleared).
#include "transport/DeflateRapide.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{

using Octets = std::vector<std::uint8_t>;

Octets Aleatoire(std::size_t aTaille, std::uint32_t aGraine, unsigned aAlphabet = 256)
{
    std::mt19937 generateur(aGraine);
    Octets v(aTaille);
    for (auto &o : v)
        o = std::uint8_t(generateur() % aAlphabet);
    return v;
}

Octets Texte(std::size_t aTaille)
{
    static const std::string phrases =
        "Le professeur principal de la classe de seconde B a demandé un changement de salle "
        "pour le cours de mathématiques du mardi. La salle 104 est occupée par l'option "
        "physique-chimie ; la réunion parents-professeurs aura lieu jeudi à 18 h 30. ";
    Octets v(aTaille);
    for (std::size_t i = 0; i < aTaille; ++i)
        v[i] = std::uint8_t(phrases[(i * 7 / 5 + i / 311) % phrases.size()]);
    return v;
}

// Serialised records: a number, a short string padded with zeros, small integers.
Octets Enregistrements(std::size_t aTaille)
{
    static const char *const noms[] = {"Dupont", "Martin", "Lefèvre", "Bernard", "Moreau"};
    Octets v;
    for (std::uint32_t n = 0; v.size() < aTaille; ++n) {
        std::uint8_t r[48] = {};
        std::memcpy(r, &n, 4);
        const char *nom = noms[(n * 7) % 5];
        r[4] = std::uint8_t(std::strlen(nom));
        std::memcpy(r + 5, nom, std::strlen(nom));
        r[40] = std::uint8_t(8 + n % 10);
        r[44] = std::uint8_t(n * 13);
        v.insert(v.end(), r, r + sizeof r);
    }
    v.resize(aTaille);
    return v;
}

Octets Compresser(TDeflateRapide &aCompresseur, const Octets &aEntree)
{
    Octets sortie(TDeflateRapide::BorneSortie(aEntree.size()));
    const std::size_t n =
        aCompresseur.Compresser(aEntree.data(), aEntree.size(), sortie.data(), sortie.size());
    sortie.resize(n);
    return sortie;
}

// zlib's inflation of a whole stream, or a note saying why it refused it.
Octets Inflater(const Octets &aFlux, std::size_t aTailleAttendue)
{
    Octets sortie(aTailleAttendue + 1);
    uLongf taille = uLongf(sortie.size());
    const int r = uncompress(sortie.data(), &taille, aFlux.data(), uLong(aFlux.size()));
    if (r != Z_OK)
        return Octets{'<', std::uint8_t('0' - r), '>'};
    sortie.resize(taille);
    return sortie;
}

// BTYPE of the first block, after the two header bytes: 0 stored, 1 fixed, 2 dynamic.
int TypeBloc(const Octets &aFlux)
{
    return aFlux.size() > 2 ? aFlux[2] >> 1 & 3 : -1;
}

Octets Concatener(std::initializer_list<Octets> aMorceaux)
{
    Octets v;
    for (const Octets &m : aMorceaux)
        v.insert(v.end(), m.begin(), m.end());
    return v;
}

struct Cas {
    const char *Nom;
    std::function<Octets()> Entree;
};

const std::vector<Cas> &Cas_()
{
    static const std::vector<Cas> cas = {
        {"empty", [] { return Octets(); }},
        {"1 byte", [] { return Octets{'a'}; }},
        {"3 bytes",
         [] {
             return Octets{'a', 'a', 'a'};
         }},
        {"4 equal bytes", [] { return Octets(4, 'z'); }},
        {"57 bytes of text", [] { return Texte(57); }},
        {"258 equal bytes", [] { return Octets(258, 0); }},
        {"259 equal bytes", [] { return Octets(259, 0); }},
        {"run of 5000", [] { return Octets(5000, 0xFF); }},
        {"matches of exactly 258",
         [] {
             const Octets a = Aleatoire(258, 1);
             return Concatener({a, Aleatoire(10, 2), a, a});
         }},
        {"all 256 byte values",
         [] {
             Octets v(512);
             for (std::size_t i = 0; i < v.size(); ++i)
                 v[i] = std::uint8_t(i);
             return v;
         }},
        {"random 3000", [] { return Aleatoire(3000, 3); }},
        {"small alphabet", [] { return Aleatoire(3000, 4, 3); }},
        {"text 1400", [] { return Texte(1400); }},
        {"records 1400", [] { return Enregistrements(1400); }},
        {"repeat exactly 32768 back",
         [] {
             const Octets a = Aleatoire(300, 5);
             return Concatener({a, Aleatoire(32768 - 300, 6), a});
         }},
        {"repeat 32769 back (out of the window)",
         [] {
             const Octets a = Aleatoire(300, 7);
             return Concatener({a, Aleatoire(32769 - 300, 8), a});
         }},
        {"text beyond 32 KiB", [] { return Texte(40000); }},
        {"text 4095", [] { return Texte(4095); }},
        {"text 4097", [] { return Texte(4097); }},
        {"random 65535 (one stored block)", [] { return Aleatoire(65535, 9); }},
        {"random 65536 (two stored blocks)", [] { return Aleatoire(65536, 10); }},
        {"records 65536", [] { return Enregistrements(65536); }},
    };
    return cas;
}

TEST(FastDeflate, ZlibInflatesEveryCaseBackWithinTheBound)
{
    TDeflateRapide compresseur;
    for (const Cas &c : Cas_()) {
        SCOPED_TRACE(c.Nom);
        const Octets entree = c.Entree();
        const Octets flux = Compresser(compresseur, entree);
        ASSERT_GE(flux.size(), 2u + 2u + 4u);
        EXPECT_LE(flux.size(), TDeflateRapide::BorneSortie(entree.size()));
        EXPECT_EQ(flux[0], 0x78);
        EXPECT_EQ(flux[1], 0x01);
        EXPECT_EQ(Inflater(flux, entree.size()), entree);
    }
}

// The exact length fits; one byte less is refused, and nothing is written past the space given.
TEST(FastDeflate, ARefusedOutputNeverWritesPastItsSpace)
{
    TDeflateRapide compresseur;
    for (const Cas &c : Cas_()) {
        SCOPED_TRACE(c.Nom);
        const Octets entree = c.Entree();
        const std::size_t longueur = Compresser(compresseur, entree).size();
        Octets sortie(longueur + 16, 0xA5);
        EXPECT_EQ(compresseur.Compresser(entree.data(), entree.size(), sortie.data(), longueur),
                  longueur);
        EXPECT_EQ(sortie[longueur], 0xA5);
        std::fill(sortie.begin(), sortie.end(), 0xA5);
        EXPECT_EQ(compresseur.Compresser(entree.data(), entree.size(), sortie.data(), longueur - 1),
                  0u);
        for (std::size_t i = longueur - 1; i < sortie.size(); ++i)
            ASSERT_EQ(sortie[i], 0xA5) << "byte " << i;
    }
}

TEST(FastDeflate, InputsOverTheLimitAreRefused)
{
    TDeflateRapide compresseur;
    const Octets entree(TDeflateRapide::TAILLE_MAX + 1, 'a');
    Octets sortie(TDeflateRapide::BorneSortie(entree.size()));
    EXPECT_EQ(compresseur.Compresser(entree.data(), entree.size(), sortie.data(), sortie.size()),
              0u);
}

// The cheapest form is chosen: incompressible bytes are stored, a tiny message takes the fixed
// code (a dynamic header would cost more than it saves), a usual message the dynamic one.
TEST(FastDeflate, ChoosesTheCheapestBlockForm)
{
    TDeflateRapide compresseur;
    const struct {
        const char *Nom;
        Octets Entree;
        int Type;
        std::size_t Taille; // expected stream length, 0 when not pinned
    } cas[] = {
        {"empty", {}, 1, 2 + 2 + 4},     // 3 header bits + end of block: 10 bits
        {"1 byte", {'a'}, 1, 2 + 3 + 4}, // 3 + 8 + 7 bits
        {"random 3000", Aleatoire(3000, 11), 0, 2 + 5 + 3000 + 4},
        {"random 70 (fixed codes would take 9 bits for half the bytes)", Aleatoire(70, 12), 0,
         2 + 5 + 70 + 4},
        {"text 1400", Texte(1400), 2, 0},
        {"records 1400", Enregistrements(1400), 2, 0},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.Nom);
        const Octets flux = Compresser(compresseur, c.Entree);
        EXPECT_EQ(TypeBloc(flux), c.Type);
        if (c.Taille) {
            EXPECT_EQ(flux.size(), c.Taille);
        }
        EXPECT_EQ(Inflater(flux, c.Entree.size()), c.Entree);
    }
}

// Each stream stands alone although the hash table keeps what earlier messages left in it, and
// goes on doing so when the table's positions come round to zero (an empty message advances
// them by the window: some 131,000 of them wrap 32 bits).
TEST(FastDeflate, MessagesStayIndependentAcrossCallsAndPositionWrap)
{
    TDeflateRapide compresseur;
    const Octets texte = Texte(2000);
    const Octets vide;
    std::uint8_t sortie[64];
    for (int i = 0; i < 140000; ++i) {
        ASSERT_GT(compresseur.Compresser(vide.data(), 0, sortie, sizeof sortie), 0u);
        if (i % 7000 == 0) {
            SCOPED_TRACE(i);
            // The same bytes again: a match into the previous message would not inflate.
            EXPECT_EQ(Inflater(Compresser(compresseur, texte), texte.size()), texte);
            EXPECT_EQ(Inflater(Compresser(compresseur, texte), texte.size()), texte);
        }
    }
}

// Many inputs of every kind, each checked against zlib's inflation: random sizes, alphabets,
// runs and copies of earlier pieces at random distances, so that every length and distance
// code is used. A fixed seed keeps any failure reproducible.
TEST(FastDeflate, DifferentialAgainstZlibInflate)
{
    TDeflateRapide compresseur;
    std::mt19937 generateur(20261215);
    for (int cas = 0; cas < 3000; ++cas) {
        const std::size_t taille = generateur() % (cas % 10 == 0 ? 40000 : 3000);
        const unsigned alphabet = 1 + generateur() % 256;
        Octets entree;
        entree.reserve(taille);
        while (entree.size() < taille) {
            const unsigned choix = generateur() % 4;
            const std::size_t n = std::min<std::size_t>(taille - entree.size(),
                                                        1 + generateur() % (choix ? 40 : 300));
            if (choix == 0 && !entree.empty()) { // a copy from earlier, overlapping or not,
                                                 // within the window or beyond it
                const std::size_t distance =
                    1 + generateur() % std::min<std::size_t>(entree.size(), 40000);
                for (std::size_t k = 0; k < n; ++k)
                    entree.push_back(entree[entree.size() - distance]);
            } else if (choix == 1) { // a run
                entree.insert(entree.end(), n, std::uint8_t(generateur() % alphabet));
            } else {
                for (std::size_t k = 0; k < n; ++k)
                    entree.push_back(std::uint8_t(generateur() % alphabet));
            }
        }
        const Octets flux = Compresser(compresseur, entree);
        ASSERT_LE(flux.size(), TDeflateRapide::BorneSortie(entree.size())) << "case " << cas;
        ASSERT_EQ(Inflater(flux, entree.size()), entree) << "case " << cas;
    }
}

} // namespace
