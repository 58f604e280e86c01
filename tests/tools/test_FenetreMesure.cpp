// The load figures count only the replies inside the measured window.
#include "zebclient/Statistiques.h"

#include <gtest/gtest.h>

namespace
{
struct CasFenetre {
    const char *Nom;
    std::vector<std::vector<TReponseMesuree>> ParClient;
    qint64 Debut;
    qint64 Fin;
    qint64 Reponses;
    qint64 P50;
    qint64 P99;
};

class LoadWindow : public ::testing::TestWithParam<CasFenetre>
{
};

TEST_P(LoadWindow, CountsOnlyRepliesInsideTheWindow)
{
    const CasFenetre &cas = GetParam();
    const TMesureFenetre mesure = MesurerFenetre(cas.ParClient, cas.Debut, cas.Fin);
    EXPECT_EQ(mesure.Reponses, cas.Reponses);
    EXPECT_EQ(mesure.P50, cas.P50);
    EXPECT_EQ(mesure.P99, cas.P99);
    const double secondes = double(cas.Fin - cas.Debut) / 1e9;
    EXPECT_DOUBLE_EQ(mesure.Secondes, secondes);
    EXPECT_DOUBLE_EQ(mesure.OrdresParSeconde, double(cas.Reponses) / secondes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadWindow,
    ::testing::Values(
        // Two clients over one second: the bounds count, what lies outside does not.
        CasFenetre{"BoundsIncluded",
                   {{{1000000000, 10}, {1500000000, 20}, {2000000000, 30}},
                    {{999999999, 900}, {1200000000, 40}, {2000000001, 800}}},
                   1000000000,
                   2000000000,
                   4,
                   20,
                   40},
        // A late client's tail after the window does not lift the rate or the latencies.
        CasFenetre{"TailAfterWindowIgnored",
                   {{{100, 5}, {200, 5}}, {{150, 7}, {5000, 9000}, {6000, 9000}}},
                   100,
                   1000,
                   3,
                   5,
                   7}),
    [](const auto &info) { return std::string(info.param.Nom); });

TEST(LoadWindow, EmptyWindowGivesNoRate)
{
    const TMesureFenetre mesure = MesurerFenetre({{{10, 1}}}, 50, 50);
    EXPECT_EQ(mesure.Reponses, 0);
    EXPECT_EQ(mesure.OrdresParSeconde, 0);
}
} // namespace
