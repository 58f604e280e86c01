#pragma once
// Sorted sequence kept in blocks of a few hundred entries: insertion and removal move at
// most one block, while lookups stay binary searches (first over the blocks' last entries,
// then inside one block). This keeps filling and emptying a large table linear-ish instead
// of quadratic, which a single sorted array would be.
#include <algorithm>
#include <cstddef>
#include <vector>

template <class P> class TTableauBlocs
{
public:
    static constexpr std::size_t TailleMaxBloc = 512;
    static constexpr std::size_t TailleMinBloc = 64;

    std::size_t Taille() const { return FTaille; }

    // Entry at a 0-based rank (the rank must be below Taille()).
    P At(std::size_t rang) const
    {
        const std::size_t b = BlocDuRang(rang);
        return FBlocs[b][rang - FDebuts[b]];
    }

    // First 0-based rank whose entry is not "before" the searched key (Taille() when none).
    template <class Avant> std::size_t PremierNonAvant(Avant estAvant) const
    {
        // First block whose last entry is not before the key.
        std::size_t bas = 0, haut = FBlocs.size();
        while (bas < haut) {
            const std::size_t milieu = (bas + haut) / 2;
            if (estAvant(FBlocs[milieu].back()))
                bas = milieu + 1;
            else
                haut = milieu;
        }
        if (bas == FBlocs.size())
            return FTaille;
        const auto &bloc = FBlocs[bas];
        const auto it =
            std::partition_point(bloc.begin(), bloc.end(), [&](const P &e) { return estAvant(e); });
        return FDebuts[bas] + static_cast<std::size_t>(it - bloc.begin());
    }

    void Inserer(std::size_t rang, P valeur)
    {
        if (FBlocs.empty()) {
            FBlocs.emplace_back();
            FBlocs.back().reserve(TailleMaxBloc);
            FDebuts.push_back(0);
        }
        const std::size_t b = rang >= FTaille ? FBlocs.size() - 1 : BlocDuRang(rang);
        auto &bloc = FBlocs[b];
        bloc.insert(bloc.begin() + static_cast<std::ptrdiff_t>(rang - FDebuts[b]), valeur);
        ++FTaille;
        for (std::size_t i = b + 1; i < FDebuts.size(); ++i)
            ++FDebuts[i];
        if (bloc.size() > TailleMaxBloc)
            Couper(b);
    }

    void Retirer(std::size_t rang)
    {
        const std::size_t b = BlocDuRang(rang);
        auto &bloc = FBlocs[b];
        bloc.erase(bloc.begin() + static_cast<std::ptrdiff_t>(rang - FDebuts[b]));
        --FTaille;
        for (std::size_t i = b + 1; i < FDebuts.size(); ++i)
            --FDebuts[i];
        if (bloc.empty()) {
            FBlocs.erase(FBlocs.begin() + static_cast<std::ptrdiff_t>(b));
            FDebuts.erase(FDebuts.begin() + static_cast<std::ptrdiff_t>(b));
        } else if (bloc.size() < TailleMinBloc && b + 1 < FBlocs.size() &&
                   bloc.size() + FBlocs[b + 1].size() <= TailleMaxBloc) {
            auto &suivant = FBlocs[b + 1];
            bloc.insert(bloc.end(), suivant.begin(), suivant.end());
            FBlocs.erase(FBlocs.begin() + static_cast<std::ptrdiff_t>(b + 1));
            FDebuts.erase(FDebuts.begin() + static_cast<std::ptrdiff_t>(b + 1));
        }
    }

    void Vider()
    {
        FBlocs.clear();
        FDebuts.clear();
        FTaille = 0;
    }

    // Replaces the content with an already sorted sequence.
    void Remplir(const std::vector<P> &tries)
    {
        Vider();
        const std::size_t pas = TailleMaxBloc / 2;
        for (std::size_t debut = 0; debut < tries.size(); debut += pas) {
            const std::size_t fin = std::min(tries.size(), debut + pas);
            FBlocs.emplace_back(tries.begin() + static_cast<std::ptrdiff_t>(debut),
                                tries.begin() + static_cast<std::ptrdiff_t>(fin));
            FDebuts.push_back(debut);
        }
        FTaille = tries.size();
    }

private:
    std::size_t BlocDuRang(std::size_t rang) const
    {
        const auto it = std::upper_bound(FDebuts.begin(), FDebuts.end(), rang);
        return static_cast<std::size_t>(it - FDebuts.begin()) - 1;
    }

    void Couper(std::size_t b)
    {
        auto &bloc = FBlocs[b];
        const std::size_t moitie = bloc.size() / 2;
        std::vector<P> fin(bloc.begin() + static_cast<std::ptrdiff_t>(moitie), bloc.end());
        bloc.resize(moitie);
        fin.reserve(TailleMaxBloc);
        FBlocs.insert(FBlocs.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(fin));
        FDebuts.insert(FDebuts.begin() + static_cast<std::ptrdiff_t>(b + 1), FDebuts[b] + moitie);
    }

    std::vector<std::vector<P>> FBlocs;
    std::vector<std::size_t> FDebuts; // rank of each block's first entry
    std::size_t FTaille = 0;
};
