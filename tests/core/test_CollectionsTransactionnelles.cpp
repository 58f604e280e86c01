// Transactional collections of numbers: every change since InitTrans is undone by Rollback.
#include "core/CollectionsTransactionnelles.h"

#include <gtest/gtest.h>

namespace
{

using Nombres = std::vector<quint32>;

// The tests change a collection inside and outside a transaction and compare its elements with
// lists worked out by hand. Changes between InitTrans and Rollback must vanish, whatever their
// kind, while Commit makes them permanent.
TEST(TransactionalCollections, RollbackListUndoesEverythingInReverseOrder)
{
    TListe_Transactionnelle l;
    l.Assign({5, 1, 5, 3});
    l.InitTrans();
    l.Append(7);
    l.Insert(0, 9);                // 9 5 1 5 3 7
    l.MovePos(0, 4);               // 5 1 5 3 9 7
    EXPECT_EQ(l.RemoveAll(5), 2u); // 1 3 9 7
    l.Items(1, 8);                 // 1 8 9 7
    l.Delete(0);                   // 8 9 7
    EXPECT_EQ(l.Elements(), (Nombres{8, 9, 7}));
    EXPECT_TRUE(l.Contains(9));
    EXPECT_FALSE(l.Contains(5));
    l.Clear();
    l.Append(2);
    l.Rollback();
    EXPECT_EQ(l.Elements(), (Nombres{5, 1, 5, 3}));
    EXPECT_FALSE(l.EnTransaction());

    l.InitTrans();
    l.Append(4);
    l.Commit();
    // Commit has closed the transaction, so this Rollback finds nothing to undo and 4 stays.
    l.Rollback();
    EXPECT_EQ(l.Elements(), (Nombres{5, 1, 5, 3, 4}));
    EXPECT_THROW(l.Insert(9, 1), std::out_of_range);
}

TEST(TransactionalCollections, SortedSetAndRollback)
{
    TEnsemble_Transactionnel e;
    EXPECT_TRUE(e.Add(4));
    EXPECT_TRUE(e.Add(1));
    EXPECT_FALSE(e.Add(4));
    e.InitTrans();
    e.Add(3);
    e.Add(9);
    EXPECT_TRUE(e.Remove(1));
    EXPECT_FALSE(e.Remove(2));
    EXPECT_EQ(e.Elements(), (Nombres{3, 4, 9}));
    std::size_t position = 0;
    EXPECT_FALSE(e.Find(5, position));
    // A failed Find gives the place where the value would go: 5 belongs between 4 and 9, at index
    // 2.
    EXPECT_EQ(position, 2u);
    EXPECT_TRUE(e.Find(9, position));
    EXPECT_EQ(position, 2u);
    // Replacing the whole content is undone as well, back to 1 and 4.
    e.AssignSorted({2, 6});
    e.Add(7);
    e.Rollback();
    EXPECT_EQ(e.Elements(), (Nombres{1, 4}));
    EXPECT_TRUE(e.Contains(1));
}

} // namespace
