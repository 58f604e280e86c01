// The layering of the sources: every #include of src/ and app/ stays within the folders the
// layer table (cmake/couches.txt) lets its folder build on. The checker itself is tried on a
// small tree first, so that a silent checker cannot pass the real one.
#include "VerificationCouches.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{

class SampleTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test name in the path keeps the trees of different tests apart.
        Racine = fs::temp_directory_path() /
                 ("couches-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, which would otherwise add findings.
        fs::remove_all(Racine);
        // Two branches rise from platform, one through core, transport and security, the other
        // through skin. Only ui joins them, so skin may include neither ui nor security.
        Table = {{"platform", {}},        {"core", {"platform"}},
                 {"transport", {"core"}}, {"security", {"transport"}},
                 {"skin", {"platform"}},  {"ui", {"security", "skin"}},
                 {"app", {"security"}}};
    }
    void TearDown() override { fs::remove_all(Racine); }

    void Ecrire(const std::string &aChemin, const std::string &aTexte)
    {
        fs::create_directories((Racine / aChemin).parent_path());
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before Verifier reads it.
        std::ofstream(Racine / aChemin) << aTexte;
    }

    fs::path Racine;
    couches::TableCouches Table;
};

TEST_F(SampleTree, IncludingAFolderBelowDirectlyOrThroughOthersIsAllowed)
{
    // platform is reached in three steps, through transport and core. The angle-bracket include is
    // not examined.
    Ecrire("src/security/A.cpp", "#include \"security/A.h\"\n#include \"transport/B.h\"\n"
                                 "#include \"platform/C.h\"\n#include <QString>\n");
    // app gets to core through security; a header without a folder is not judged.
    Ecrire("app/main.cpp", "#include \"core/X.h\"\n#include \"ApplicationRelais.h\"\n");
    EXPECT_TRUE(couches::Verifier(Racine, Table).empty());
}

TEST_F(SampleTree, IncludingAFolderAboveNamesTheFileAndTheLine)
{
    Ecrire("src/transport/Tcp.cpp",
           "#include \"transport/Tcp.h\"\n\n  #  include \"security/Liste.h\"\n");
    const auto infractions = couches::Verifier(Racine, Table);
    ASSERT_EQ(infractions.size(), 1u);
    EXPECT_EQ(infractions[0].Fichier, "src/transport/Tcp.cpp");
    EXPECT_EQ(infractions[0].Ligne, 3);
    EXPECT_NE(infractions[0].Message.find("transport includes security"), std::string::npos);
}

TEST_F(SampleTree, ANestedFolderTheTableNamesIsALayerOfItsOwn)
{
    Ecrire("src/ui/Fenetre.cpp", "#include \"ui/skin/Bouton.h\"\n#include \"security/A.h\"\n");
    // The table lets ui build on skin but not the reverse, so only the second include is at fault.
    Ecrire("src/ui/skin/Bouton.cpp", "#include \"platform/P.h\"\n#include \"ui/Fenetre.h\"\n");
    const auto infractions = couches::Verifier(Racine, Table);
    ASSERT_EQ(infractions.size(), 1u);
    EXPECT_EQ(infractions[0].Fichier, "src/ui/skin/Bouton.cpp");
    EXPECT_EQ(infractions[0].Ligne, 2);
    EXPECT_NE(infractions[0].Message.find("skin includes ui"), std::string::npos);
}

TEST_F(SampleTree, AFolderMissingFromTheTableIsReported)
{
    Ecrire("src/nouveau/N.h", "#pragma once\n");
    const auto infractions = couches::Verifier(Racine, Table);
    ASSERT_EQ(infractions.size(), 1u);
    // The folder itself is named, once, rather than the file inside it.
    EXPECT_EQ(infractions[0].Fichier, "src/nouveau");
}

TEST(LayerTable, ReadsFoldersAndTheirFoldersBelowAndSkipsComments)
{
    const fs::path fichier = fs::temp_directory_path() / "couches-table-essai.txt";
    // Covers a comment that contains a colon, a folder with nothing below, a comment after an
    // entry, and repeated spaces.
    std::ofstream(fichier) << "# comment: a b\nplatform:\ncore: platform # why\n"
                              "orders: core   transport\n";
    const auto table = couches::LireTable(fichier);
    fs::remove(fichier);
    EXPECT_EQ(table.size(), 3u);
    EXPECT_TRUE(table.at("platform").empty());
    EXPECT_EQ(table.at("orders"), (std::vector<std::string>{"core", "transport"}));
}

TEST(Layering, EveryIncludeOfTheSourcesStaysWithinItsFoldersLayers)
{
    const fs::path racine = ZEB_RACINE_SOURCES;
    const auto table = couches::LireTable(racine / "cmake" / "couches.txt");
    // An unreadable table comes back empty; stopping here avoids a finding for every folder.
    ASSERT_FALSE(table.empty());
    // ADD_FAILURE does not stop the test, so one run lists all the findings.
    for (const auto &i : couches::Verifier(racine, table))
        ADD_FAILURE() << i.Fichier << ":" << i.Ligne << ": " << i.Message;
}

} // namespace
