#pragma once
// Set of free article numbers as a two-level bitmap: marking, unmarking and finding the
// smallest free number cost a few word operations, with no allocation per number, so that
// emptying a large table in any order stays cheap.
#include <QtGlobal>
#include <bit>
#include <cstdint>
#include <vector>

class TNumerosLibres
{
public:
    bool Vide() const { return FNombre == 0; }
    std::size_t Nombre() const { return FNombre; }

    bool Contient(quint32 n) const
    {
        const std::size_t i = n - 1;
        return n >= 1 && i / 64 < FBits.size() && (FBits[i / 64] >> (i % 64)) & 1u;
    }

    void Ajouter(quint32 n)
    {
        const std::size_t i = n - 1, mot = i / 64;
        if (mot >= FBits.size()) {
            FBits.resize(mot + 1, 0);
            FResume.resize(mot / 64 + 1, 0);
        }
        const std::uint64_t bit = std::uint64_t(1) << (i % 64);
        if (FBits[mot] & bit)
            return;
        FBits[mot] |= bit;
        FResume[mot / 64] |= std::uint64_t(1) << (mot % 64);
        ++FNombre;
    }

    void Retirer(quint32 n)
    {
        if (!Contient(n))
            return;
        const std::size_t i = n - 1, mot = i / 64;
        FBits[mot] &= ~(std::uint64_t(1) << (i % 64));
        if (FBits[mot] == 0)
            FResume[mot / 64] &= ~(std::uint64_t(1) << (mot % 64));
        --FNombre;
    }

    // Smallest free number, 0 when there is none.
    quint32 PlusPetit() const
    {
        for (std::size_t r = 0; r < FResume.size(); ++r)
            if (FResume[r]) {
                const std::size_t mot = r * 64 + std::countr_zero(FResume[r]);
                return static_cast<quint32>(mot * 64 + std::countr_zero(FBits[mot]) + 1);
            }
        return 0;
    }

    std::vector<quint32> Lister() const
    {
        std::vector<quint32> numeros;
        numeros.reserve(FNombre);
        for (std::size_t mot = 0; mot < FBits.size(); ++mot)
            for (std::uint64_t bits = FBits[mot]; bits; bits &= bits - 1)
                numeros.push_back(static_cast<quint32>(mot * 64 + std::countr_zero(bits) + 1));
        return numeros;
    }

    void Vider()
    {
        FBits.clear();
        FResume.clear();
        FNombre = 0;
    }

private:
    std::vector<std::uint64_t> FBits;   // bit n - 1 set when n is free
    std::vector<std::uint64_t> FResume; // bit w set when word w of FBits is not zero
    std::size_t FNombre = 0;
};
