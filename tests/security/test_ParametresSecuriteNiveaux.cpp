// Security levels applied to the black-listing object and the presence limiter, the two
// expert switches, and the journal timer.
#include "ContexteParametresSecurite.h"

#include <cmath>
#include <gtest/gtest.h>

using platform::UneMinute;
using platform::UneSeconde;

namespace
{
const QString A = QStringLiteral("10.0.0.7");
// Two machine identifiers behind one address, so a test can suspend one and check that the other
// still gets in.
const QString PC1 = QStringLiteral("PC-1");
const QString PC2 = QStringLiteral("PC-2");

// Durations are fractions of a day, hence the factor of 86400000 milliseconds. Rounding to whole
// milliseconds removes floating-point noise before the comparison: 59 seconds becomes 59000.
qint64 Ms(TDateTime aDuree)
{
    return std::llround(aDuree * 86400000.0);
}

struct TypeEvenementAttendu {
    const char *Nom;
    bool Machine, Ip;
    quint32 Malus, Bonus;
};

// Every setting one level leaves, counting per machine so that the address values show.
struct TypeNiveauAttendu {
    // Precedent is applied before Niveau, so a setting the second level fails to write shows up as
    // the first level's value: 300 instead of 500 in the row that goes from 3 to 2.
    int Precedent, Niveau;
    bool Desactiver;
    quint32 SeuilMachine, SeuilAdresse;
    qint32 PointsConserves;
    TDateTime DureeAdresse, DureeMachine, Permanence;
    qint32 LimiteEnregistrements;
    quint32 MalusLeger, BonusAuthentification;
    quint32 DatagrammesParSeconde, DureeLimitation;
    bool Journal;
    int Intervalle;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the type's namespace;
// without it a failure would show the parameter as raw bytes.
void PrintTo(const TypeNiveauAttendu &aNiveau, std::ostream *aFlux)
{
    *aFlux << "niveau " << aNiveau.Precedent << " puis " << aNiveau.Niveau;
}

const TDateTime M1S59 = UneMinute + 59 * UneSeconde;

const TypeNiveauAttendu Niveaux[] = {
    {3, 2, false, 500, 50000, 300, M1S59, 59 * UneSeconde, 31 * UneMinute, 1000, 1, 1, 200, 5, true,
     1800000},
    {4, 3, false, 300, 30000, 200, M1S59, 59 * UneSeconde, 31 * UneMinute, 1000, 1, 1, 100, 20,
     true, 1800000},
    {2, 4, false, 300, 30000, 200, 10 * UneMinute, 5 * UneMinute, 11 * UneMinute, 500, 2, 2, 50, 30,
     true, 600000},
    // Level 1 keeps what level 4 set, except the suspensions, the permanence and the limiter.
    {4, 1, true, 300, 30000, 200, 10 * UneMinute, 5 * UneMinute, 59 * UneMinute, 500, 2, 2, 1000, 0,
     false, 1800000},
};

class SecurityLevels : public ::testing::TestWithParam<TypeNiveauAttendu>
{
protected:
    TContexteParametresSecurite C;
};

TEST_P(SecurityLevels, LevelSettings)
{
    const TypeNiveauAttendu &n = GetParam();
    C.Creer();
    // Without machine mode both thresholds would be equal, 300 and 300 at level 3, and
    // BLackListageUniquementParIP would be true.
    C.P->SetModeMachine(true);
    C.P->AppliquerParametres(TContexteParametresSecurite::Texte(n.Precedent));
    C.P->AppliquerParametres(TContexteParametresSecurite::Texte(n.Niveau));

    EXPECT_EQ(C.P->NiveauSecurite(), n.Niveau);
    EXPECT_EQ(C.B.DesactiverLaBlackliste(), n.Desactiver);
    EXPECT_FALSE(C.B.BLackListageUniquementParIP());
    EXPECT_EQ(C.B.LimiteBlackListage(true), n.SeuilMachine);
    EXPECT_EQ(C.B.LimiteBlackListage(false), n.SeuilAdresse);
    EXPECT_EQ(C.B.ValeurSortieBlacklistage(true), n.PointsConserves);
    EXPECT_EQ(C.B.ValeurSortieBlacklistage(false), n.PointsConserves);
    EXPECT_EQ(Ms(C.B.DelaiSortieBlackList(false)), Ms(n.DureeAdresse));
    EXPECT_EQ(Ms(C.B.DelaiSortieBlackList(true)), Ms(n.DureeMachine));
    EXPECT_EQ(Ms(C.B.DelaiDePermanenceDansLaBlackListe()), Ms(n.Permanence));
    EXPECT_EQ(C.B.LimiteNombreEnregistrementBlackList(), n.LimiteEnregistrements);

    // Three values in this table depend on the level: the light penalty of the first two events
    // and the bonus of Authentification. The rest are the same at the levels tested.
    const TypeEvenementAttendu evenements[] = {
        {"Connexion", false, true, n.MalusLeger, 0},
        {"IdentificationMachine", true, false, n.MalusLeger, 0},
        {"Identification", true, true, 100, 0},
        {"Authentification", true, true, 100, n.BonusAuthentification},
        {"EchangeDonnées", true, true, 500, 0},
    };
    // The count catches an event too many, the loop catches one not found.
    EXPECT_EQ(C.B.TableBlackListageCSEvenement().Nombre(), std::size(evenements));
    for (const TypeEvenementAttendu &attendu : evenements) {
        TypeBlackListageCSEvenement cle, lu;
        cle.NomEvenement = QString::fromUtf8(attendu.Nom);
        // The key record needs just its name filled; lu receives the record found. ASSERT stops
        // the test before lu is compared without having been read.
        ASSERT_TRUE(C.B.TableBlackListageCSEvenement().IndexNom->ChercherEtLire(cle, false, lu))
            << attendu.Nom;
        EXPECT_EQ(lu.Machine, attendu.Machine) << attendu.Nom;
        EXPECT_EQ(lu.Ip, attendu.Ip) << attendu.Nom;
        EXPECT_EQ(lu.Malus, attendu.Malus) << attendu.Nom;
        EXPECT_EQ(lu.Bonus, attendu.Bonus) << attendu.Nom;
    }

    EXPECT_EQ(C.L.NombreSignalerPresenceParSecondeMaximum(), n.DatagrammesParSeconde);
    EXPECT_EQ(C.L.DelaiLimitationPourLesDemandesDePresenceEnSecondes(), n.DureeLimitation);
    EXPECT_EQ(C.P->TimerJournal().isActive(), n.Journal);
    // Checked even with the timer stopped: level 1 after level 4 must bring the interval back from
    // 600000 to 1800000 milliseconds.
    EXPECT_EQ(C.P->TimerJournal().interval(), n.Intervalle);
}

// The level alone makes the test name, and GoogleTest refuses duplicate names, so a second row for
// the same level would need a longer name.
INSTANTIATE_TEST_SUITE_P(Tous, SecurityLevels, ::testing::ValuesIn(Niveaux), [](const auto &info) {
    return "Niveau" + std::to_string(info.param.Niveau);
});

class ParametresSecurite : public ::testing::Test
{
protected:
    void SetUp() override { C.Creer(); }
    TContexteParametresSecurite C;
};

TEST_F(ParametresSecurite, ByDefaultLevel3CountsByAddressOnly)
{
    EXPECT_EQ(C.P->NiveauSecurite(), 3);
    EXPECT_TRUE(C.B.BLackListageUniquementParIP());
    EXPECT_EQ(C.B.LimiteBlackListage(true), 300u);
    EXPECT_EQ(C.B.LimiteBlackListage(false), 300u);
    EXPECT_EQ(C.B.ValeurSortieBlacklistage(false), 200);
    EXPECT_EQ(Ms(C.B.DelaiSortieBlackList(false)), Ms(59 * UneSeconde));

    // A failure with a machine identifier counts once, against the address.
    C.Echec(A, PC1);
    ASSERT_NE(C.B.Enregistrement(A, QString()), nullptr);
    EXPECT_EQ(C.B.Enregistrement(A, QString())->PointBlackList, 100u);
    EXPECT_EQ(C.B.Enregistrement(A, PC1), nullptr);
    // Two more failures bring the address to 100 + 100 + 100 = 300, the threshold. PC-2 failed
    // just once itself but is refused, since the points belong to the shared address.
    C.Echec(A, PC1);
    C.Echec(A, PC2);
    EXPECT_FALSE(C.Autoriser(A, PC2));
}

TEST_F(ParametresSecurite, MachineModeAlsoCountsByMachineAddressThresholdHundredfold)
{
    C.Echec(A); // forgotten by the switch
    C.P->SetModeMachine(true);
    EXPECT_TRUE(C.P->GetModeMachine());
    EXPECT_EQ(C.B.TableBlackListageCSIP().Nombre(), 0u);
    EXPECT_EQ(C.TexteStocke("MODEMACHINE"), QStringLiteral("true"));
    EXPECT_EQ(C.B.LimiteBlackListage(true), 300u);
    EXPECT_EQ(C.B.LimiteBlackListage(false), 30000u);

    // Each failure adds 100 to both records. At 300 the machine has reached its threshold of 300,
    // while the address is at 300 out of 30000.
    for (int i = 0; i < 3; ++i)
        C.Echec(A, PC1);
    EXPECT_EQ(C.B.Enregistrement(A, PC1)->PointBlackList, 300u);
    EXPECT_EQ(C.B.Enregistrement(A, QString())->PointBlackList, 300u);
    EXPECT_FALSE(C.Autoriser(A, PC1));
    EXPECT_TRUE(C.Autoriser(A, PC2)) << "the address itself is far from its threshold";

    // Going back also forgets points: the 300 held by the address would otherwise meet the
    // restored threshold of 300, and PC-1 would be refused.
    C.P->SetModeMachine(false);
    EXPECT_EQ(C.B.LimiteBlackListage(false), 300u);
    EXPECT_TRUE(C.Autoriser(A, PC1));
    EXPECT_EQ(C.TexteStocke("MODEMACHINE"), QStringLiteral("false"));
}

TEST_F(ParametresSecurite, NoBlackListingModeMultipliesThresholdsAndForgetsPoints)
{
    C.Echec(A);
    C.Echec(A);
    const int enregistrements = C.Persistance->NombreEnregistrements;
    C.P->SetModePasDeBlacklistage(true);
    EXPECT_TRUE(C.P->GetModePasDeBlacklistage());
    EXPECT_TRUE(C.B.ModePasDeBlacklistage());
    // 300 times 1000. The three failures below give 300 points, enough to be refused in normal
    // mode and far short of this.
    EXPECT_EQ(C.B.LimiteBlackListage(true), 300000u);
    EXPECT_EQ(C.B.LimiteBlackListage(false), 300000u);
    EXPECT_EQ(C.B.TableBlackListageCSIP().Nombre(), 0u);
    EXPECT_GT(C.Persistance->NombreEnregistrements, enregistrements);
    EXPECT_EQ(C.TexteStocke("MODEPASDEBLACKLISTAGE"), QStringLiteral("true"));
    for (int i = 0; i < 3; ++i)
        C.Echec(A);
    EXPECT_TRUE(C.Autoriser(A));
}

TEST_F(ParametresSecurite, Level3To1KeepsThresholdsButSuspendsNoMore)
{
    for (int i = 0; i < 3; ++i)
        C.Echec(A);
    ASSERT_FALSE(C.Autoriser(A));

    C.P->AppliquerParametres(TContexteParametresSecurite::Texte(1));
    EXPECT_EQ(C.B.LimiteBlackListage(true), 300u);
    EXPECT_EQ(C.B.LimiteBlackListage(false), 300u);
    EXPECT_EQ(Ms(C.B.DelaiSortieBlackList(false)), Ms(59 * UneSeconde));
    // Level 1 lifts a suspension already in force, then five further failures start no new one.
    EXPECT_TRUE(C.Autoriser(A));
    for (int i = 0; i < 5; ++i)
        C.Echec(A);
    EXPECT_TRUE(C.Autoriser(A));
    ASSERT_NE(C.B.Enregistrement(A, QString()), nullptr) << "records are still kept and shown";
    EXPECT_FALSE(C.B.Enregistrement(A, QString())->EnBlacklist);
}

TEST_F(ParametresSecurite, ReapplyingLevel1DoesNotMultiplyTwice)
{
    C.P->SetModeMachine(true);
    C.P->SetModePasDeBlacklistage(true);
    // The factors combine: 300 x 1000 for a machine, 300 x 100 x 1000 = 30000000 for an address.
    EXPECT_EQ(C.B.LimiteBlackListage(true), 300000u);
    EXPECT_EQ(C.B.LimiteBlackListage(false), 30000000u);
    // Level 1 writes no threshold of its own, so a factor applied again to the current value would
    // make it grow at each pass.
    for (int i = 0; i < 3; ++i)
        C.P->AppliquerParametres(TContexteParametresSecurite::Texte(1));
    EXPECT_EQ(C.B.LimiteBlackListage(true), 300000u);
    EXPECT_EQ(C.B.LimiteBlackListage(false), 30000000u);
    C.P->SetModePasDeBlacklistage(false);
    EXPECT_EQ(C.B.LimiteBlackListage(true), 300u);
    EXPECT_EQ(C.B.LimiteBlackListage(false), 30000u);
}

TEST_F(ParametresSecurite, OutOfBoundsLevelChangesNoLevelSetting)
{
    // Level 4 comes first because its values differ from those of the default level 3, so a fall
    // back to the default would show. Level 7 is still recorded as the current level.
    C.P->AppliquerParametres(TContexteParametresSecurite::Texte(4));
    C.P->AppliquerParametres(TContexteParametresSecurite::Texte(7));
    EXPECT_EQ(C.P->NiveauSecurite(), 7);
    EXPECT_FALSE(C.B.DesactiverLaBlackliste());
    EXPECT_EQ(Ms(C.B.DelaiSortieBlackList(true)), Ms(5 * UneMinute));
    EXPECT_EQ(Ms(C.B.DelaiDePermanenceDansLaBlackListe()), Ms(11 * UneMinute));
    EXPECT_EQ(C.L.NombreSignalerPresenceParSecondeMaximum(), 50u);
    EXPECT_EQ(C.L.DelaiLimitationPourLesDemandesDePresenceEnSecondes(), 30u);
}

TEST(ParametresSecuriteTimer, StoppedUntilTheLevelIsApplied)
{
    TContexteParametresSecurite c;
    // Built directly rather than by Creer, to see the timer before a level is applied. Brancher
    // alone does not start it; ActualiserJournalisation does, at the default level 3.
    TParametreSecuriteClientServeur p(c.Persistance);
    EXPECT_FALSE(p.TimerJournal().isActive());
    EXPECT_EQ(p.TimerJournal().interval(), 1800000);
    p.Brancher(&c.B, &c.L);
    EXPECT_FALSE(p.TimerJournal().isActive());
    p.ActualiserJournalisation();
    EXPECT_TRUE(p.TimerJournal().isActive());
}

TEST_F(ParametresSecurite, JournalTimerFollowsTheLevel)
{
    // The order matters: 1 after 4 must stop the timer and reset its interval, and 2 after 1 must
    // start it again.
    const struct {
        int Niveau;
        bool Actif;
        int Intervalle;
    } etapes[] = {{4, true, 600000},
                  {1, false, 1800000},
                  {2, true, 1800000},
                  {4, true, 600000},
                  {3, true, 1800000}};
    EXPECT_TRUE(C.P->TimerJournal().isActive());
    for (const auto &e : etapes) {
        C.P->AppliquerParametres(TContexteParametresSecurite::Texte(e.Niveau));
        EXPECT_EQ(C.P->TimerJournal().isActive(), e.Actif) << e.Niveau;
        EXPECT_EQ(C.P->TimerJournal().interval(), e.Intervalle) << e.Niveau;
    }
}

} // namespace
