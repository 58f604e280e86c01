/*
 * Keeps lists and sorted sets of 32-bit numbers whose changes can be undone as a group. Changes
 * are made directly in FElements; between InitTrans and Commit or Rollback, each one first records
 * in FJournal what is needed to reverse it. Commit only forgets the journal, while Rollback
 * replays it from the last entry to the first. Outside a transaction the same methods work without
 * recording anything.
 */
#include "core/CollectionsTransactionnelles.h"

#include <algorithm>
#include <stdexcept>

// Transactions do not nest: a second call empties the journal, and the changes made before it can
// no longer be undone.
void TCollection_Transactionnelle::InitTrans()
{
    FEnTransaction = true;
    FJournal.clear();
}

void TCollection_Transactionnelle::Commit()
{
    FEnTransaction = false;
    FJournal.clear();
}

void TCollection_Transactionnelle::Rollback()
{
    FEnTransaction = false;
    // A recorded position is valid only in the state right after its own operation, hence the
    // reverse order. From [5, 7], appending 9 then deleting position 0 gives [7, 9]; the undo puts
    // 5 back at 0, then removes position 2.
    for (auto it = FJournal.rbegin(); it != FJournal.rend(); ++it) {
        switch (it->Genre) {
        case opInsert:
            RetirerA(it->Position);
            break;
        case opDel:
            InsererA(it->Position, it->Valeur);
            break;
        case opMove: {
            // Undo a move from Position to Position2.
            const quint32 v = FElements[it->Position2];
            RetirerA(it->Position2);
            InsererA(it->Position, v);
            break;
        }
        case opRestore:
            FElements = std::move(it->Sauvegarde);
            break;
        case opSet:
            FElements[it->Position] = it->Valeur;
            break;
        }
    }
    FJournal.clear();
}

void TCollection_Transactionnelle::Journaliser(TypeGenreRollback genre, std::size_t position,
                                               std::size_t position2, quint32 valeur)
{
    if (FEnTransaction)
        FJournal.push_back({genre, position, position2, valeur, {}});
}

void TCollection_Transactionnelle::JournaliserContenu()
{
    if (FEnTransaction)
        FJournal.push_back({opRestore, 0, 0, 0, FElements});
}

void TCollection_Transactionnelle::InsererA(std::size_t position, quint32 valeur)
{
    FElements.insert(FElements.begin() + static_cast<std::ptrdiff_t>(position), valeur);
}

void TCollection_Transactionnelle::RetirerA(std::size_t position)
{
    FElements.erase(FElements.begin() + static_cast<std::ptrdiff_t>(position));
}

// ---- List ----

std::size_t TListe_Transactionnelle::Append(quint32 valeur)
{
    Journaliser(opInsert, FElements.size());
    FElements.push_back(valeur);
    return FElements.size() - 1;
}

void TListe_Transactionnelle::Assign(const std::vector<quint32> &valeurs)
{
    // Recorded before the assignment, as the entry is a full copy of the current elements.
    JournaliserContenu();
    FElements = valeurs;
}

bool TListe_Transactionnelle::Contains(quint32 valeur) const
{
    return std::find(FElements.begin(), FElements.end(), valeur) != FElements.end();
}

void TListe_Transactionnelle::Insert(std::size_t position, quint32 valeur)
{
    if (position > FElements.size())
        throw std::out_of_range("TListe_Transactionnelle::Insert");
    Journaliser(opInsert, position);
    InsererA(position, valeur);
}

void TListe_Transactionnelle::MovePos(std::size_t de, std::size_t a)
{
    // Both positions refer to existing elements, and a is the final index. In [10, 20, 30, 40],
    // moving 1 to 3 removes 20, then inserts it at 3: [10, 30, 40, 20].
    if (de >= FElements.size() || a >= FElements.size())
        throw std::out_of_range("TListe_Transactionnelle::MovePos");
    if (de == a)
        return;
    Journaliser(opMove, de, a);
    const quint32 v = FElements[de];
    RetirerA(de);
    InsererA(a, v);
}

std::size_t TListe_Transactionnelle::RemoveAll(quint32 valeur)
{
    std::size_t retires = 0;
    // Goes from the end because a deletion shifts the elements after it, which have already been
    // examined.
    for (std::size_t i = FElements.size(); i-- > 0;)
        if (FElements[i] == valeur) {
            Delete(i);
            ++retires;
        }
    return retires;
}

void TListe_Transactionnelle::Items(std::size_t i, quint32 valeur)
{
    // at() throws on a bad index before anything is recorded or changed, so the plain access below
    // stays in range.
    Journaliser(opSet, i, 0, FElements.at(i));
    FElements[i] = valeur;
}

void TListe_Transactionnelle::Delete(std::size_t position)
{
    Journaliser(opDel, position, 0, FElements.at(position));
    RetirerA(position);
}

void TListe_Transactionnelle::Clear()
{
    JournaliserContenu();
    FElements.clear();
}

// ---- Set ----

bool TEnsemble_Transactionnel::Find(quint32 valeur, std::size_t &position) const
{
    // The binary search needs ascending elements. When the value is absent, position is where it
    // belongs: 6 in {2, 5, 9} gives false and 2, which Add uses to keep the order.
    const auto it = std::lower_bound(FElements.begin(), FElements.end(), valeur);
    position = static_cast<std::size_t>(it - FElements.begin());
    return it != FElements.end() && *it == valeur;
}

bool TEnsemble_Transactionnel::Contains(quint32 valeur) const
{
    std::size_t position;
    return Find(valeur, position);
}

bool TEnsemble_Transactionnel::Add(quint32 valeur)
{
    std::size_t position;
    if (Find(valeur, position))
        return false;
    Journaliser(opInsert, position);
    InsererA(position, valeur);
    return true;
}

bool TEnsemble_Transactionnel::Remove(quint32 valeur)
{
    std::size_t position;
    if (!Find(valeur, position))
        return false;
    Journaliser(opDel, position, 0, valeur);
    RetirerA(position);
    return true;
}

// The caller must pass values in ascending order without duplicates; Find, and through it Add,
// Remove and Contains, depend on this.
void TEnsemble_Transactionnel::AssignSorted(const std::vector<quint32> &valeurs)
{
    JournaliserContenu();
    FElements = valeurs;
}

void TEnsemble_Transactionnel::Clear()
{
    JournaliserContenu();
    FElements.clear();
}
