// The edition's check of the main server's version: accepted when equal; a lower relay
// starts the automatic update or says why it cannot; a higher relay is refused; the box
// and its two-line text; no second update while one is being started.
#include "EssaiRelaisClient.h"
#include "platform/I_BoiteMessage.h"
#include "relay/FenetresSansEcran.h"
#include "relay/I_MiseAJourAutomatique.h"
#include "relay/ModuleClientRelais.h"
#include "relay/PersonnalisationRelais.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/I_InformationApplication.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using essairelais::TBoitesEssai;
using essairelais::TInformationApplicationEssai;

// Stands in for the automatic update: it keeps each version asked for in Demandes and answers with
// Demarre, so a test chooses whether the start succeeds and can count the requests afterwards.
struct TMiseAJourEssai : IMiseAJourAutomatique {
    bool Demarre = true;
    std::vector<TypeVersion> Demandes;
    // Runs inside MAJAuto, after the request is recorded and before the answer is returned, so a
    // test can call the check again while the first one is still waiting. Left empty, it is
    // skipped.
    std::function<void()> PendantLeDemarrage;
    bool MAJAuto(bool aAutorisation, bool aLancement, const TypeVersion &aVersion) override
    {
        // Both flags are expected true on every request, whichever test triggers it.
        EXPECT_TRUE(aAutorisation);
        EXPECT_TRUE(aLancement);
        Demandes.push_back(aVersion);
        if (PendantLeDemarrage)
            PendantLeDemarrage();
        return Demarre;
    }
};

// These three texts are compared with the Titre of the box; its Texte, which carries the two
// versions, has its own tests below.
constexpr char Inferieure[] = "Versions du serveur et du relais incompatibles, version du relais "
                              "inférieure à celle du serveur.";
constexpr char Superieure[] = "Versions du serveur et du relais incompatibles, version du relais "
                              "supérieure à celle du serveur.";
constexpr char Raccourci[] = "Version du relais inférieure à celle du serveur.\r\nLa mise à jour "
                             "automatique est impossible à partir d'un raccourci, seule une "
                             "installation manuelle permet la mise à jour d'un relais partagé.";

// Builds a version under the application name ZEB; the parameterised cases leave that name unset
// and compare on the numbers alone.
TypeVersion Version(std::initializer_list<quint8> aNombres)
{
    return {QList<quint8>(aNombres), QStringLiteral("ZEB")};
}

// Holds the sequence under test with its collaborators replaced. The message box and the extension
// dictionary are global, so whatever a test installs there has to be taken out again in TearDown.
class VersionCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::InstallerBoiteMessage(Boites);
        // Gives the check the relay's own version, which the expected texts below show to be
        // 20.0.1.11. Every server version in the cases is chosen around that value.
        TSingletonDictionnaireExtensions::AjouterExtension(
            guids::IInformationApplication, std::make_shared<TInformationApplicationEssai>());
        // Both callbacks read or change the fixture when they are called, so a test may set
        // DisqueDistant after SetUp. Ending the application is merely counted, otherwise the test
        // process could stop with it.
        Sequence->SurDisqueDistant = [this] { return DisqueDistant; };
        Sequence->TerminerApplication = [this] { ++Terminaisons; };
    }
    void TearDown() override
    {
        // Covers the extensions that individual tests publish as well as the one from SetUp; a
        // leftover update or sequence would change the outcome of the next test.
        for (const QUuid &g : {guids::IInformationApplication, guids::IMiseAJourAutomatique,
                               guids::IPersonnalisationRelais})
            TSingletonDictionnaireExtensions::SupprimerExtension(g);
        platform::InstallerBoiteMessage(nullptr);
    }
    // Kept out of SetUp because an absent update is a case of its own: a lower relay then gets a
    // box instead of a request.
    void PublierMiseAJour()
    {
        TSingletonDictionnaireExtensions::AjouterExtension(guids::IMiseAJourAutomatique, MiseAJour);
    }

    std::shared_ptr<TBoitesEssai> Boites = std::make_shared<TBoitesEssai>();
    std::shared_ptr<TPersonnalisationRelaisZeb> Sequence =
        std::make_shared<TPersonnalisationRelaisZeb>(
            [](IGestionVerificationMDPReseau &) { return std::make_shared<TFenetreSansEcran>(); });
    std::shared_ptr<TMiseAJourEssai> MiseAJour = std::make_shared<TMiseAJourEssai>();
    bool DisqueDistant = false;
    int Terminaisons = 0;
};

// One row of the table: the server's version, the surroundings of the check and the outcome
// expected from them. MiseAJourDemarre has no effect in rows where no update is asked.
struct CasVersion {
    const char *Nom;
    std::vector<quint8> Serveur;
    bool MiseAJourPubliee;
    bool MiseAJourDemarre;
    bool DisqueDistant;
    bool Acceptee;
    const char *Message; // nullptr: no box
    int Demandes;        // updates asked
    int Terminaisons;
};

class VersionCheckCases : public VersionCheck, public ::testing::WithParamInterface<CasVersion>
{
};

TEST_P(VersionCheckCases, ResultMessageAndUpdate)
{
    const CasVersion &cas = GetParam();
    if (cas.MiseAJourPubliee)
        PublierMiseAJour();
    MiseAJour->Demarre = cas.MiseAJourDemarre;
    DisqueDistant = cas.DisqueDistant;
    TypeVersion serveur;
    serveur.Nombres = QList<quint8>(cas.Serveur.begin(), cas.Serveur.end());
    bool enCours = false;
    EXPECT_EQ(Sequence->VerifierVersionServeur(serveur, enCours), cas.Acceptee);
    // The flag must be down again when the call returns, whether the update started, failed to
    // start or was not asked.
    EXPECT_FALSE(enCours);
    EXPECT_EQ(int(MiseAJour->Demandes.size()), cas.Demandes);
    // The update must be asked for the server's version, not for the relay's own.
    if (cas.Demandes > 0) {
        EXPECT_EQ(MiseAJour->Demandes[0], serveur);
    }
    EXPECT_EQ(Terminaisons, cas.Terminaisons);
    if (!cas.Message) {
        EXPECT_TRUE(Boites->Boites.empty());
        return;
    }
    ASSERT_EQ(Boites->Boites.size(), 1u);
    EXPECT_EQ(Boites->Boites[0].Titre, QString::fromUtf8(cas.Message));
    EXPECT_EQ(Boites->Boites[0].Delai, 5000);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, VersionCheckCases,
    ::testing::Values(
        CasVersion{"Egale", {20, 0, 1, 11}, true, true, false, true, nullptr, 0, 0},
        CasVersion{
            "InferieureMiseAJourDemarree", {20, 0, 2, 0}, true, true, false, false, nullptr, 1, 1},
        CasVersion{"InferieureMiseAJourNonDemarree",
                   {20, 0, 2, 0},
                   true,
                   false,
                   false,
                   false,
                   Inferieure,
                   1,
                   0},
        CasVersion{
            "InferieureSansMiseAJour", {21, 0, 0, 0}, false, true, false, false, Inferieure, 0, 0},
        CasVersion{
            "InferieureSurDisqueDistant", {20, 0, 2, 0}, true, true, true, false, Raccourci, 0, 0},
        // A sequence that is a prefix of the other is the smaller one.
        CasVersion{
            "PrefixeDuServeur", {20, 0, 1, 11, 1}, false, true, false, false, Inferieure, 0, 0},
        CasVersion{"Superieure", {20, 0, 1, 10}, true, true, false, false, Superieure, 0, 0},
        CasVersion{"ServeurPrefixe", {20, 0, 1}, true, true, false, false, Superieure, 0, 0}),
    [](const ::testing::TestParamInfo<CasVersion> &aInfo) { return aInfo.param.Nom; });

TEST_F(VersionCheck, TextOnTwoLines)
{
    bool enCours = false;
    EXPECT_FALSE(Sequence->VerifierVersionServeur(Version({20, 0, 1, 10}), enCours));
    ASSERT_EQ(Boites->Boites.size(), 1u);
    EXPECT_EQ(Boites->Boites[0].Texte,
              QStringLiteral("Version du relais : ZEB 2011 - 0.1.11\r\nVersion du serveur : "
                             "20.0.1.10"));
}

TEST_F(VersionCheck, TextWithTheApplicationsFormatting)
{
    std::vector<int> nombres;
    // Once set, this function formats both versions, and its result goes into the text unchanged.
    Sequence->FormaterVersion = [&](const TypeVersion &aVersion, int aNombre) {
        nombres.push_back(aNombre);
        return QStringLiteral("<%1>").arg(aVersion.Texte());
    };
    bool enCours = false;
    EXPECT_FALSE(Sequence->VerifierVersionServeur(Version({20, 0, 1, 10}), enCours));
    ASSERT_EQ(Boites->Boites.size(), 1u);
    EXPECT_EQ(Boites->Boites[0].Texte,
              QStringLiteral("Version du relais : <20.0.1.11>\r\nVersion du serveur : "
                             "<20.0.1.10>"));
    // One call per version, each asking for four numbers.
    EXPECT_EQ(nombres, (std::vector<int>{4, 4}));
}

TEST_F(VersionCheck, UpdateAlreadyRunningShowsAndStartsNothing)
{
    PublierMiseAJour();
    // Raised before the call, as if an earlier check were still starting the update. The call
    // refuses the server and leaves the flag up, since it did not raise it.
    bool enCours = true;
    EXPECT_FALSE(Sequence->VerifierVersionServeur(Version({20, 0, 2, 0}), enCours));
    EXPECT_TRUE(enCours);
    EXPECT_TRUE(MiseAJour->Demandes.empty());
    EXPECT_TRUE(Boites->Boites.empty());
}

// Through the client module: a second mismatch arrives while the update is being started.
TEST_F(VersionCheck, SecondMismatchDuringTheStart)
{
    TSingletonDictionnaireExtensions::AjouterExtension(guids::IPersonnalisationRelais, Sequence);
    PublierMiseAJour();
    TModuleClientRelais module;
    std::vector<bool> resultatsInternes;
    // Called from within the first check, so the second one is nested in it on the same thread. If
    // the nested check asked for an update too, this hook would run again and recurse.
    MiseAJour->PendantLeDemarrage = [&] {
        EXPECT_TRUE(module.MiseAJourEnCours());
        resultatsInternes.push_back(module.ClientVerifierVersionServeur(Version({20, 0, 3, 0})));
    };
    EXPECT_FALSE(module.ClientVerifierVersionServeur(Version({20, 0, 2, 0})));
    EXPECT_EQ(resultatsInternes, std::vector<bool>{false});
    EXPECT_EQ(MiseAJour->Demandes.size(), 1u);
    EXPECT_TRUE(Boites->Boites.empty());
    EXPECT_EQ(Terminaisons, 1);
    // The module lowers its flag after the outer check, so a later mismatch would not be taken for
    // a nested one.
    EXPECT_FALSE(module.MiseAJourEnCours());
}

} // namespace
