/*
 * Exercises TRegistre, which reads and writes text, integers and lists of strings in two separate
 * scopes, machine and user. A call works either on a path it is given or on the one kept by
 * SetPath, so the order of SetPath and the calls matters. A failed read gives back the default, or
 * leaves the caller's list alone, and sets WasError and ErrorMessage; a later success clears them,
 * so they have to be looked at before the next call.
 */
#include "FixtureParametres.h"
#include "settings/OvRegistre.h"

using namespace ovregistre;

namespace
{

const QString CheminEssai = QStringLiteral("Software\\Orvane\\Essai");

class OvRegistre : public FixtureParametres
{
protected:
    void SetUp() override
    {
        FixtureParametres::SetUp();
        registre.SetPath(CheminEssai);
    }
    TRegistre registre;
};

// The same name holds a different value in each scope. Writing with a full path and reading
// through the path kept by SetPath reach the same key.
TEST_F(OvRegistre, StringValuesRoundTripPerScopeAndView)
{
    registre.EcrireMachineClef(CheminEssai, "Nom", "machine", RA_Registre64);
    EXPECT_FALSE(registre.WasError());
    registre.EcrireUserClefStr("Nom", QString::fromUtf8("utilisé"));
    EXPECT_FALSE(registre.WasError());

    EXPECT_EQ(registre.LireMachineClef(CheminEssai, "Nom", RA_Registre64), "machine");
    // One store per scope: the view does not separate values.
    EXPECT_EQ(registre.LireMachineClefStr("Nom", "défaut", RA_Registre32), "machine");
    EXPECT_EQ(registre.LireUserClef(CheminEssai, "Nom"), QString::fromUtf8("utilisé"));
    EXPECT_FALSE(registre.WasError());
    EXPECT_TRUE(registre.ErrorMessage().isEmpty());
}

TEST_F(OvRegistre, StringOf128CharactersCannotBeRead)
{
    // 127 characters is the longest text a read returns; one more is written without error but
    // refused on reading.
    registre.EcrireUserClefStr("Court", QString(127, QLatin1Char('a')));
    registre.EcrireUserClefStr("Long", QString(128, QLatin1Char('b')));
    ASSERT_FALSE(registre.WasError());

    EXPECT_EQ(registre.LireUserClefStr("Court", "x"), QString(127, QLatin1Char('a')));
    EXPECT_FALSE(registre.WasError());

    EXPECT_EQ(registre.LireUserClefStr("Long", "défaut"), "défaut");
    EXPECT_TRUE(registre.WasError());
    EXPECT_EQ(registre.ErrorMessage(),
              QString::fromUtf8("Impossible de lire la valeur chaîne de la clé "
                                "\"Software\\Orvane\\Essai\\Long\". Erreur #234"));
    // This form takes no default, so a failure gives an empty string; WasError is what tells it
    // from a value stored empty.
    EXPECT_EQ(registre.LireUserClef(CheminEssai, "Long"), QString());
    EXPECT_TRUE(registre.WasError());
}

TEST_F(OvRegistre, StringIsReadUpToItsFirstNul)
{
    // The NUL is joined as a QChar because a plain literal would be cut there before reaching the
    // registry.
    registre.EcrireUserClefStr("Nul", QStringLiteral("avant") + QChar(0) + "après");
    EXPECT_EQ(registre.LireUserClefStr("Nul", ""), "avant");
}

TEST_F(OvRegistre, MissingKeyOrValueGivesDefaultAndErrorText)
{
    EXPECT_EQ(registre.LireMachineClef("Software\\Absent", "Nom"), QString());
    EXPECT_TRUE(registre.WasError());
    EXPECT_EQ(registre.ErrorMessage(),
              QString::fromUtf8(
                  "Échec à l'ouverture de la clé de registre \"Software\\Absent\". Erreur #2"));

    // Another value makes the key exist, so the next failure concerns the value and not the
    // opening: same error number, different text.
    registre.EcrireMachineClefStr("Autre", "v");
    EXPECT_EQ(registre.LireMachineClefStr("Nom", "défaut"), "défaut");
    EXPECT_EQ(registre.ErrorMessage(),
              QString::fromUtf8("Impossible de lire la valeur chaîne de la clé "
                                "\"Software\\Orvane\\Essai\\Nom\". Erreur #2"));

    EXPECT_EQ(registre.LireMachineClefInt("Nombre", 17), 17);
    EXPECT_EQ(registre.ErrorMessage(),
              "Key \"Nombre\" not found in path \"Software\\Orvane\\Essai\"");

    // The next success clears the error state.
    EXPECT_EQ(registre.LireMachineClefStr("Autre", ""), "v");
    EXPECT_FALSE(registre.WasError());
    EXPECT_TRUE(registre.ErrorMessage().isEmpty());
}

TEST_F(OvRegistre, IntegersKeepTheirSign)
{
    registre.EcrireUserClefInt("Nombre", -5);
    EXPECT_EQ(registre.LireUserClefInt("Nombre", 0), -5);
    registre.EcrireMachineClefInt("Nombre", 0x7FFFFFFF);
    EXPECT_EQ(registre.LireMachineClefInt("Nombre", 0), 0x7FFFFFFF);
    // A string value is not a number.
    registre.EcrireMachineClefStr("Texte", "12");
    // The text 12 is not converted: the default 3 comes back, with an error.
    EXPECT_EQ(registre.LireMachineClefInt("Texte", 3), 3);
    EXPECT_TRUE(registre.WasError());
}

TEST_F(OvRegistre, MultiStringsSkipEmptyRunsAndStayUntouchedOnFailure)
{
    const QString groupes = QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\ServiceGroupOrder");
    registre.SetPath(groupes);
    // NUL separates the strings of a list: the empty entry vanishes without hiding ZEB behind it,
    // and the NUL inside the last entry splits it into A and B.
    registre.EcrireMachineClefMultiStr(
        "List", {"System Reserved", "", "ZEB", "A" + QString(QChar(0)) + "B"}, RA_Registre64);
    ASSERT_FALSE(registre.WasError());

    // Filled beforehand, to show that a successful read replaces the list instead of adding to it.
    QStringList liste{"ancien"};
    registre.LireMachineClefMultiStr("List", liste, RA_Registre64);
    EXPECT_FALSE(registre.WasError());
    EXPECT_EQ(liste, QStringList({"System Reserved", "ZEB", "A", "B"}));

    QStringList inchangee{"garde"};
    registre.LireMachineClefMultiStr("Absente", inchangee, RA_Registre64);
    EXPECT_TRUE(registre.WasError());
    EXPECT_EQ(inchangee, QStringList{"garde"});
    EXPECT_EQ(registre.ErrorMessage(),
              QString::fromUtf8("Erreur en lisant la valeur (multi-chaînes) de la clé "
                                "\"%1/Absente\". Erreur #2 : %2")
                  .arg(groupes, platform::TexteErreurRegistre(2)));
}

TEST_F(OvRegistre, CombinedReadsLetTheSecondScopeWin)
{
    struct Cas {
        bool machine;
        bool utilisateur;
        TypeOrdreLectureClefs ordre;
        const char *attendu;
    };
    // The scopes are read in the order given and a value found second replaces the first:
    // OLC_MachineUser with both present gives the user's. When the second scope has none, the
    // first value is kept. An order outside the enumeration, here 7, gives the default although
    // both values exist.
    const Cas cas[] = {
        {true, true, OLC_MachineUser, "utilisateur"},
        {true, true, OLC_UserMachine, "machine"},
        {true, false, OLC_MachineUser, "machine"},
        {false, true, OLC_UserMachine, "utilisateur"},
        {false, false, OLC_MachineUser, "défaut"},
        {true, true, static_cast<TypeOrdreLectureClefs>(7), "défaut"},
    };
    for (const Cas &c : cas) {
        // Clears what the previous turn wrote. The name is relative to the current path, so
        // CheminEssai must be in force here, which the end of the loop restores.
        registre.DetruireClefs("Sous");
        registre.SetPath(CheminEssai + "\\Sous");
        if (c.machine)
            registre.EcrireMachineClefStr("V", "machine");
        if (c.utilisateur)
            registre.EcrireUserClefStr("V", "utilisateur");
        EXPECT_EQ(registre.LireClefsStr("V", "défaut", c.ordre), QString::fromUtf8(c.attendu))
            << c.machine << c.utilisateur << int(c.ordre);
        registre.SetPath(CheminEssai);
    }
}

TEST_F(OvRegistre, CombinedWritesAndDeletionReachBothScopes)
{
    registre.SetPath(CheminEssai + "\\Sous");
    registre.EcrireClefsInt("N", 4);
    registre.EcrireClefsMultiStr("L", {"a", "b"});
    EXPECT_EQ(registre.LireMachineClefInt("N", 0), 4);
    EXPECT_EQ(registre.LireUserClefInt("N", 0), 4);
    QStringList liste;
    registre.LireClefsMultiStr("L", liste, OLC_UserMachine);
    EXPECT_EQ(liste, QStringList({"a", "b"}));

    // The path goes back to the parent first, since DetruireClefs takes the name of a subkey under
    // it.
    registre.SetPath(CheminEssai);
    registre.DetruireClefs("Sous");
    EXPECT_FALSE(registre.WasError());
    EXPECT_EQ(registre.LireMachineClef(CheminEssai + "\\Sous", "N"), QString());
    EXPECT_TRUE(registre.WasError());
    EXPECT_EQ(registre.LireUserClef(CheminEssai + "\\Sous", "N"), QString());
    EXPECT_TRUE(registre.WasError());
}

TEST_F(OvRegistre, DeletionKeepsKeysThatHaveSubKeysAndReportsOnlyTheOpening)
{
    registre.EcrireUserClef(CheminEssai + "\\Parent\\Enfant", "V", "x");
    registre.EcrireUserClef(CheminEssai + "\\Feuille", "V", "y");

    // Parent still holds Enfant, so it stays, and this is not reported as an error.
    registre.DetruireUserClef(CheminEssai, "Parent");
    EXPECT_FALSE(registre.WasError());
    EXPECT_EQ(registre.LireUserClef(CheminEssai + "\\Parent\\Enfant", "V"), "x");

    registre.DetruireUserClef("Feuille");
    EXPECT_FALSE(registre.WasError());
    // WasError is false for the key that was kept as well as for the one removed, so the store
    // itself is asked whether Feuille is gone.
    platform::TRegistreStockage stockage(platform::PorteeRegistre::Utilisateur);
    EXPECT_FALSE(stockage.CleExiste(CheminEssai + "\\Feuille"));

    registre.DetruireUserClef("Software\\Absent", "X");
    EXPECT_TRUE(registre.WasError());
    EXPECT_EQ(registre.ErrorMessage(),
              QString::fromUtf8(
                  "Échec à l'ouverture de la clé de registre \"Software\\Absent\". Erreur #2"));
}

TEST_F(OvRegistre, UnwritableStoreGivesTheCreationError)
{
    // The machine scope's folder is a file: nothing can be created there.
    EcrireFichier(Chemin("bloque"), "x");
    platform::DefinirDossierRegistre(platform::PorteeRegistre::Machine, Chemin("bloque"));
    registre.EcrireMachineClefStr("V", "x");
    EXPECT_TRUE(registre.WasError());
    // Only the start of the message is compared: the error number that follows is left open.
    EXPECT_TRUE(registre.ErrorMessage().startsWith(
        QString::fromUtf8("Échec de création de la clé de registre \"Software\\Orvane\\Essai\". "
                          "Erreur #")))
        << registre.ErrorMessage().toStdString();
}

} // namespace
