#pragma once
// Cursor over a record table: a current article, the index of the last move, a working
// copy of a record (Enregistrement) and a stack of saved positions. Included by Xi.h.
#include <vector>

template <class T> class TXi;
template <class T> class TIndexXi;
template <class T> class TIndexComparaison;

template <class T> class TGestionCourant
{
public:
    explicit TGestionCourant(TXi<T> &table) : FTable(table) {}

    // Working record: filled by every move, used as key by Chercher and as the record
    // inserted by CreerEtAcceder or written by Ecrire.
    T Enregistrement{};

    quint32 Numero() const { return FNumero; }

    void Sauver() { FPile.push_back({FNumero, FIndex}); }
    // Returns to the last saved position (false when nothing was saved). A saved article
    // deleted since leaves the cursor without a current article.
    bool Restaurer()
    {
        if (FPile.empty())
            return false;
        const Position p = FPile.back();
        FPile.pop_back();
        FIndex = p.Index;
        if (!Acceder(p.Numero))
            FNumero = 0;
        return true;
    }

    // Number of the first article whose key equals the working record's, 0 when none; the
    // current article does not change.
    quint32 Chercher(const TIndexComparaison<T> &index, bool partiel = false) const
    {
        return index.Chercher(Enregistrement, partiel);
    }

    bool Acceder(quint32 numero)
    {
        if (!FTable.Lire(numero, Enregistrement))
            return false;
        FNumero = numero;
        return true;
    }
    bool CreerEtAcceder()
    {
        const quint32 n = FTable.Ajouter(Enregistrement);
        return n != 0 && Acceder(n);
    }
    // Writes the working record over the current article.
    bool Ecrire() { return FNumero != 0 && FTable.Modifier(FNumero, Enregistrement); }
    // Deletes the current article; the cursor is left without one.
    bool Supprimer()
    {
        if (FNumero == 0 || !FTable.Supprimer(FNumero))
            return false;
        FNumero = 0;
        return true;
    }
    // Reloads the current article into the working record.
    bool AnnulerModifications() { return FNumero != 0 && FTable.Lire(FNumero, Enregistrement); }
    bool NonModifie() const
    {
        const T *stocke = FTable.Article(FNumero);
        return stocke && *stocke == Enregistrement;
    }

    bool AccederParRang(const TIndexXi<T> &index, std::size_t rang)
    {
        const quint32 n = index.ParRang(rang);
        if (n == 0)
            return false;
        FIndex = &index;
        return Acceder(n);
    }
    bool AccederAuPremier(const TIndexXi<T> &index) { return AccederParRang(index, 1); }
    bool AccederAuDernier(const TIndexXi<T> &index)
    {
        return AccederParRang(index, index.Nombre());
    }
    bool Avancer(const TIndexXi<T> &index)
    {
        const std::size_t r = index.Rang(FNumero);
        return r != 0 && AccederParRang(index, r + 1);
    }
    bool Reculer(const TIndexXi<T> &index)
    {
        const std::size_t r = index.Rang(FNumero);
        return r > 1 && AccederParRang(index, r - 1);
    }

private:
    struct Position {
        quint32 Numero;
        const TIndexXi<T> *Index;
    };
    TXi<T> &FTable;
    quint32 FNumero = 0;
    const TIndexXi<T> *FIndex = nullptr;
    std::vector<Position> FPile;
};
