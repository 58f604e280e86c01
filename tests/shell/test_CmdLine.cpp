/*
 * Checks how the program's parameters are counted, looked up by name and split at "--". TCmdLine
 * keeps one static list that the program or a test sets with DefinirParametres, and its lookups
 * read from that list. CommutateurServicePresent is separate: it takes its own list and is looser
 * about case.
 */
#include "shell/CmdLine.h"

#include <gtest/gtest.h>

namespace
{
class CmdLine : public ::testing::Test
{
protected:
    // The list is static and would otherwise carry over into the next test.
    void TearDown() override { TCmdLine::DefinirParametres({}); }
};
} // namespace

TEST_F(CmdLine, OnlyParametersBeforeTheDoubleHyphenCount)
{
    // Item 0 is the program and is not counted, which leaves 2 parameters before "--". What
    // follows goes to ParamsDbg, without the "--" itself, and reading past the end gives an empty
    // string.
    TCmdLine::DefinirParametres({"/opt/zebrelais", "-Identifiant", "id", "--", "-Titre", "t"});
    EXPECT_EQ(TCmdLine::ParamCount(), 2);
    EXPECT_EQ(TCmdLine::ParamStr(2), "id");
    EXPECT_EQ(TCmdLine::ParamStr(3), "");
    QString valeur;
    EXPECT_FALSE(TCmdLine::ValeurParam("Titre", valeur));
    EXPECT_TRUE(TCmdLine::ValeurParam("Identifiant", valeur));
    EXPECT_EQ(valeur, "id");
    EXPECT_EQ(TCmdLine::ParamsDbg(), QStringList({"-Titre", "t"}));
}

TEST_F(CmdLine, SwitchesAreCaseSensitiveWithEitherPrefix)
{
    TCmdLine::DefinirParametres({"exe", "-InstallerServiceNT", "/Groupe", "-installerservicent"});
    EXPECT_TRUE(TCmdLine::IemeParametreEst(1, "InstallerServiceNT"));
    EXPECT_TRUE(TCmdLine::IemeParametreEst(2, "Groupe"));
    EXPECT_FALSE(TCmdLine::IemeParametreEst(3, "InstallerServiceNT"));
    // The whole name has to match: a parameter that merely begins with "InstallerService" does not
    // count.
    EXPECT_FALSE(TCmdLine::IemeParametreEst(1, "InstallerService"));
}

TEST_F(CmdLine, ValueOptionGivenLastHasAnEmptyValue)
{
    TCmdLine::DefinirParametres({"exe", "-Critere"});
    // Starting from a non-empty text shows that the missing value really overwrites the variable.
    QString valeur = "avant";
    EXPECT_TRUE(TCmdLine::ValeurParam("Critere", valeur));
    EXPECT_EQ(valeur, "");
}

TEST(ServiceSwitch, AnyCaseAndEitherPrefix)
{
    struct Cas {
        QStringList parametres;
        bool attendu;
    };
    const Cas cas[] = {{{"exe", "/svc"}, true},
                       {{"exe", "srv", "-SVC"}, true},
                       {{"exe", "svc"}, false},
                       {{"exe", "-svcx"}, false},
                       {{"-svc"}, false /* parameter 0 is the program */}};
    for (const Cas &c : cas)
        EXPECT_EQ(CommutateurServicePresent(c.parametres), c.attendu)
            << c.parametres.join(' ').toStdString();
}
