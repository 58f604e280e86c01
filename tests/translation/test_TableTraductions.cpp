/*
 * Exercises a table that finds a translation in two ways: by key, ignoring case, and by resource
 * name paired with a module. Each test fills its own table, so no state passes between tests, and
 * checks both lookups after creations, moves or a removal, including refused creations and moves.
 */
#include "translation/TableTraductions.h"

#include <gtest/gtest.h>

namespace
{

// Two distinct module handles; the table only compares them.
const THandleModule kModuleA = reinterpret_cast<THandleModule>(quintptr{0x10});
const THandleModule kModuleB = reinterpret_cast<THandleModule>(quintptr{0x20});

TEST(TranslationTable, FindsByCaseFoldedKeyAndByResourceInModule)
{
    TTableTraductions table;
    ASSERT_TRUE(table.Creer({"Fermer", "TR_Fermer", kModuleA, "Close"}));
    // Fatal check, since the next line dereferences the pointer.
    ASSERT_NE(table.ParCle("FERMER"), nullptr);
    EXPECT_EQ(table.ParCle("fermer")->Valeur, "Close");
    ASSERT_NE(table.ParRessource("TR_Fermer", kModuleA), nullptr);
    EXPECT_EQ(table.ParRessource("TR_Fermer", kModuleA)->Cle, "Fermer");
    EXPECT_EQ(table.ParRessource("TR_Fermer", kModuleB), nullptr);
}

TEST(TranslationTable, CreatingAnExistingKeyChangesNothing)
{
    TTableTraductions table;
    ASSERT_TRUE(table.Creer({"Fermer", "TR_Fermer", kModuleA, "Close"}));
    // Only the key collides, by case folding; the resource and module are both new.
    EXPECT_FALSE(table.Creer({"FERMER", "TR_Autre", kModuleB, "Shut"}));
    EXPECT_EQ(table.Nombre(), 1);
    EXPECT_EQ(table.ParCle("Fermer")->Valeur, "Close");
    // A refused creation must not leave its resource behind in the second map.
    EXPECT_EQ(table.ParRessource("TR_Autre", kModuleB), nullptr);
}

TEST(TranslationTable, MovingUpdatesTheResourceMap)
{
    TTableTraductions table;
    ASSERT_TRUE(table.Creer({"Fermer", "TR_Fermer", kModuleA, "Close"}));
    ASSERT_TRUE(table.Creer({"Ouvrir", "TR_Ouvrir", kModuleA, "Open"}));
    ASSERT_TRUE(table.Deplacer("fermer", "TR_Fermer", kModuleB));
    // The old slot must be emptied, or one translation would answer for both modules.
    EXPECT_EQ(table.ParRessource("TR_Fermer", kModuleA), nullptr);
    ASSERT_NE(table.ParRessource("TR_Fermer", kModuleB), nullptr);
    EXPECT_EQ(table.ParRessource("TR_Fermer", kModuleB)->Valeur, "Close");
    EXPECT_EQ(table.ParCle("Fermer")->Module, kModuleB);
    // A slot held by another translation is refused, leaving both maps as they were.
    EXPECT_FALSE(table.Deplacer("Fermer", "TR_Ouvrir", kModuleA));
    EXPECT_EQ(table.ParRessource("TR_Ouvrir", kModuleA)->Cle, "Ouvrir");
    EXPECT_EQ(table.ParRessource("TR_Fermer", kModuleB)->Cle, "Fermer");
    // This slot is free, so the refusal comes from the unknown key alone.
    EXPECT_FALSE(table.Deplacer("Inconnu", "TR_X", kModuleA));
}

TEST(TranslationTable, RemovingClearsBothMaps)
{
    TTableTraductions table;
    ASSERT_TRUE(table.Creer({"Fermer", "TR_Fermer", kModuleA, "Close"}));
    EXPECT_TRUE(table.Supprimer("FERMER"));
    EXPECT_EQ(table.ParCle("Fermer"), nullptr);
    EXPECT_EQ(table.ParRessource("TR_Fermer", kModuleA), nullptr);
    // The freed resource and module can be taken again under a different key.
    EXPECT_TRUE(table.Creer({"Autre", "TR_Fermer", kModuleA, "Shut"}));
}

} // namespace
