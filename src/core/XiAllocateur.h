#pragma once
// Block allocator of the record tables: articles are carved out of blocks of a fixed count,
// and freed places are reused before a new block is taken, so that a table of thousands of
// clients costs a few hundred allocations rather than one per article.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

template <class A, std::size_t N = 64> class TAllocateurBlocs
{
public:
    TAllocateurBlocs() = default;
    TAllocateurBlocs(const TAllocateurBlocs &) = delete;
    TAllocateurBlocs &operator=(const TAllocateurBlocs &) = delete;

    // Raw storage for one A; the caller constructs it in place.
    void *Allouer()
    {
        if (!FLibres) {
            // Left uninitialised: each place is constructed when handed out.
            std::unique_ptr<Case[]> bloc(new Case[N]);
            for (std::size_t i = 0; i < N; ++i) {
                bloc[i].Suivant = FLibres;
                FLibres = &bloc[i];
            }
            FBlocs.push_back(std::move(bloc));
        }
        Case *c = FLibres;
        FLibres = c->Suivant;
        ++FEnService;
        return c->Octets;
    }

    // Gives back storage whose A has already been destroyed. When no place is in use any
    // more, the blocks themselves are released.
    void Liberer(void *place)
    {
        Case *c = reinterpret_cast<Case *>(place);
        c->Suivant = FLibres;
        FLibres = c;
        if (--FEnService == 0) {
            FBlocs.clear();
            FLibres = nullptr;
        }
    }

    std::size_t EnService() const { return FEnService; }

private:
    union Case {
        Case *Suivant;
        alignas(A) unsigned char Octets[sizeof(A)];
    };
    std::vector<std::unique_ptr<Case[]>> FBlocs;
    Case *FLibres = nullptr;
    std::size_t FEnService = 0;
};
