#pragma once
// Collections of article numbers whose changes can be undone: InitTrans starts recording,
// Commit forgets the journal, Rollback replays it backwards.
#include <QtGlobal>
#include <cstddef>
#include <vector>

enum TypeGenreRollback { opInsert, opDel, opMove, opRestore, opSet };

class TCollection_Transactionnelle
{
public:
    virtual ~TCollection_Transactionnelle() = default;

    void InitTrans();
    void Commit();
    void Rollback();
    bool EnTransaction() const { return FEnTransaction; }

    std::size_t Count() const { return FElements.size(); }
    quint32 Items(std::size_t i) const { return FElements.at(i); }
    const std::vector<quint32> &Elements() const { return FElements; }

protected:
    struct TypeOperationRollback {
        TypeGenreRollback Genre;
        std::size_t Position;
        std::size_t Position2;
        quint32 Valeur;
        std::vector<quint32> Sauvegarde;
    };
    void Journaliser(TypeGenreRollback genre, std::size_t position, std::size_t position2 = 0,
                     quint32 valeur = 0);
    void JournaliserContenu();
    void InsererA(std::size_t position, quint32 valeur);
    void RetirerA(std::size_t position);

    std::vector<quint32> FElements;

private:
    bool FEnTransaction = false;
    std::vector<TypeOperationRollback> FJournal;
};

// Ordered list of numbers (duplicates allowed).
class TListe_Transactionnelle : public TCollection_Transactionnelle
{
public:
    std::size_t Append(quint32 valeur);
    void Assign(const std::vector<quint32> &valeurs);
    bool Contains(quint32 valeur) const;
    void Insert(std::size_t position, quint32 valeur);
    // Moves the entry at position de to position a (both 0-based).
    void MovePos(std::size_t de, std::size_t a);
    // Removes every occurrence; answers how many were removed.
    std::size_t RemoveAll(quint32 valeur);
    using TCollection_Transactionnelle::Items;
    void Items(std::size_t i, quint32 valeur);
    void Delete(std::size_t position);
    void Clear();
};

// Sorted set of numbers.
class TEnsemble_Transactionnel : public TCollection_Transactionnelle
{
public:
    // False when the number was already there.
    bool Add(quint32 valeur);
    bool Contains(quint32 valeur) const;
    // Position of the number, or where it would go, with whether it is there.
    bool Find(quint32 valeur, std::size_t &position) const;
    bool Remove(quint32 valeur);
    // Replaces the content with values already sorted and without duplicates.
    void AssignSorted(const std::vector<quint32> &valeurs);
    void Clear();
};
