// The connections panel of the security page: its rows read from a display text under each
// sort (with their drawing: suspended on red, counts in red, address rows bold, machine rows
// indented in italics), the saturations, the level recalled, and lifting a real suspension
// of the loopback address earned by failed logins.
#include "BoiteMessageScriptee.h"
#include "RelaisEnMemoire.h"
#include "security/ParametreSecuriteClientServeur.h"
#include "security/TexteParametresSecurite.h"
#include "ui/FichePanneauControleSecuriteClientServeur.h"
#include "ui/FicheParametreSecuriteClientServeur.h"
#include "ui/ModeleConnexionsSecurite.h"
#include "ui/skin/BoutonSkin.h"
#include "ui/skin/EnTeteDouble.h"
#include "ui/skin/ListeSkin.h"
#include "users/ChiffrementLogin.h"

#include <QFont>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

// Checks the panel from two sides: fed with a fixed display text through Remplir, or attached to
// an in-memory relay that real clients connect to. In both cases the model is read back through
// Lignes as flat strings, so a failure shows whole rows at once. The parameterised suite sorts by
// clicking the column titles, while the plain tests set the sort or level directly. The last
// fixture has to suspend the loopback address before the page is opened, then uses the page's own
// buttons to lift the suspension.
void RecenserClassesSerialisation();

namespace
{

using M = TModeleConnexionsSecurite;

// 10.0.0.5 has one machine: its address record goes. 10.0.0.7 has two and stays.
const QString Affichage = QStringLiteral("IPPosteConnecte?"
                                         "No Black-Liste;10.0.0.5;;10:00:00;0;25;"
                                         "No Black-Liste;10.0.0.5;PC-A;10:01:00;0;25;"
                                         "En Black-Liste;10.0.0.7;;10:05:00;2;300;"
                                         "En Black-Liste;10.0.0.7;PC-B;10:04:00;1;100;"
                                         "No Black-Liste;10.0.0.7;PC-C;10:02:00;0;0;"
                                         "No Black-Liste;10.0.0.2;;09:59:00;0;1;"
                                         "?PosteConnecteIdentifie??DateHeureSaturation?"
                                         "14/12/2026 10:00:00;14/12/2026 11:30:00;?");

QStringList Lignes(const QAbstractItemModel &aModele)
{
    QStringList lignes;
    for (int ligne = 0; ligne < aModele.rowCount(); ++ligne) {
        QStringList cellules;
        for (int colonne = 0; colonne < aModele.columnCount(); ++colonne)
            cellules << aModele.index(ligne, colonne).data().toString();
        lignes << cellules.join(QLatin1Char('|'));
    }
    return lignes;
}

// Clicks the middle of a column title as a user would. The event goes to the header's viewport
// because sectionViewportPosition gives coordinates relative to it; the column must lie in the
// visible part for the click to reach it.
void CliquerTitre(TListeSkin &aListe, int aColonne)
{
    QHeaderView *entete = aListe.horizontalHeader();
    QTest::mouseClick(
        entete->viewport(), Qt::LeftButton, {},
        QPoint(entete->sectionViewportPosition(aColonne) + entete->sectionSize(aColonne) / 2,
               entete->height() / 2));
}

// One sort with the exact rows expected from Affichage. Nom also becomes the suffix of the
// generated test name, so it must be unique and made of letters and digits.
struct CasTri {
    const char *Nom;
    TypeTriConnexions Tri;
    QStringList Lignes;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const CasTri &aCas, std::ostream *aSortie)
{
    *aSortie << aCas.Nom;
}

class PanneauTri : public ::testing::TestWithParam<CasTri>
{
};

TEST_P(PanneauTri, RowsFollowTheChosenSort)
{
    TFichePanneauControleSecuriteClientServeur panneau(nullptr);
    // A fixed size and a shown panel give the header real geometry before its sections are
    // clicked.
    panneau.resize(600, 500);
    panneau.show();
    panneau.Remplir(Affichage);
    // The sort value doubles as the column index to click, so the order of TypeTriConnexions must
    // match the order of the columns. The next check catches a mismatch.
    CliquerTitre(*panneau.ListeConnexions(), GetParam().Tri);
    EXPECT_EQ(panneau.ModeleConnexions()->Tri(), GetParam().Tri);
    EXPECT_EQ(Lignes(*panneau.ModeleConnexions()), GetParam().Lignes);
}

INSTANTIATE_TEST_SUITE_P(
    Tris, PanneauTri,
    ::testing::Values(
        CasTri{"Heure",
               TriHeure,
               {"10:05:00|10.0.0.7|S|2", "10:04:00|10.0.0.7 - PC-B|S|1",
                "10:02:00|10.0.0.7 - PC-C||", "10:01:00|10.0.0.5 - PC-A||", "09:59:00|10.0.0.2||"}},
        CasTri{"Adresse",
               TriAdresse,
               {"09:59:00|10.0.0.2||", "10:01:00|10.0.0.5 - PC-A||", "10:05:00|10.0.0.7|S|2",
                "10:04:00|   PC-B (10.0.0.7)|S|1", "10:02:00|   PC-C (10.0.0.7)||"}},
        CasTri{"Etat",
               TriEtat,
               {"10:05:00|10.0.0.7|S|2", "10:04:00|10.0.0.7 - PC-B|S|1", "09:59:00|10.0.0.2||",
                "10:01:00|10.0.0.5 - PC-A||", "10:02:00|10.0.0.7 - PC-C||"}},
        CasTri{"Suspensions",
               TriSuspensions,
               {"10:05:00|10.0.0.7|S|2", "10:04:00|10.0.0.7 - PC-B|S|1", "09:59:00|10.0.0.2||",
                "10:01:00|10.0.0.5 - PC-A||", "10:02:00|10.0.0.7 - PC-C||"}}),
    [](const ::testing::TestParamInfo<CasTri> &aInfo) { return aInfo.param.Nom; });

TEST(PanneauControleSecurite, RowDrawingAndSaturations)
{
    TFichePanneauControleSecuriteClientServeur panneau(nullptr);
    panneau.Remplir(Affichage);
    panneau.DefinirTri(TriAdresse);
    // A reference to the live model, not a copy: it is read again after the second Remplir, which
    // must therefore refill the same object.
    const M &m = *panneau.ModeleConnexions();
    // A row without a font of its own yields a default QFont, neither bold nor italic, so plain
    // lines pass whether or not the model returns one.
    const auto police = [&](int aLigne) {
        return m.index(aLigne, M::ColIP).data(Qt::FontRole).value<QFont>();
    };
    EXPECT_TRUE(police(0).bold());  // 10.0.0.2, an address alone
    EXPECT_FALSE(police(1).bold()); // the machine alone at 10.0.0.5: one plain line
    EXPECT_FALSE(police(1).italic());
    EXPECT_TRUE(police(2).bold());   // 10.0.0.7
    EXPECT_TRUE(police(3).italic()); // its machines
    EXPECT_EQ(m.index(2, M::ColEtat).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    // An invalid variant leaves the cell to the view's normal background; a row that is not
    // suspended must not supply any colour.
    EXPECT_FALSE(m.index(0, M::ColEtat).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(m.index(2, M::ColNbSuspensions).data(Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));
    EXPECT_EQ(m.headerData(M::ColEtat, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("S : Machine dont l'adresse IP est suspendue, elle n'a "
                             "momentanément pas accès au serveur"));

    // The text lists 10:00:00 before 11:30:00; the list splits date and time into two columns and
    // puts the latest saturation first.
    EXPECT_EQ(Lignes(*panneau.ListeSaturations()->model()),
              (QStringList{"14/12/2026|11:30:00", "14/12/2026|10:00:00"}));

    // A new fill replaces everything.
    panneau.Remplir(
        QStringLiteral("IPPosteConnecte??PosteConnecteIdentifie??DateHeureSaturation??"));
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(panneau.ListeSaturations()->model()->rowCount(), 0);
}

// The level drives two labels: the recalled name with its threshold, and the period covered by the
// list. Going from level 4 to level 1 on the same panel shows that the period is recomputed, from
// 10 to 60 minutes.
TEST(PanneauControleSecurite, LevelIsRecalled)
{
    TFichePanneauControleSecuriteClientServeur panneau(nullptr);
    panneau.DefinirNiveauSecurite(4);
    EXPECT_EQ(
        panneau.LabelRappel()->text(),
        QStringLiteral("Rappel du niveau de sécurité : Élevé (seuil de 50 connexions/seconde)"));
    EXPECT_EQ(panneau.LabelDernieresConnexions()->text(),
              QStringLiteral("Dernières connexions (10 dernières minutes)"));
    panneau.DefinirNiveauSecurite(1);
    EXPECT_EQ(panneau.LabelDernieresConnexions()->text(),
              QStringLiteral("Dernières connexions (60 dernières minutes)"));
}

// Each test gets its own relay and clients, so a suspension earned in one does not carry over to
// another.
class PanneauSuspensionTest : public ::testing::Test
{
protected:
    // Runs once, before the first fixture object and thus before its relay is constructed.
    static void SetUpTestSuite() { RecenserClassesSerialisation(); }

    void SetUp() override
    {
        // The medium level: three failed logins suspend an address.
        Relais.Module().ParametresSecurite()->AppliquerParametres(
            TexteParametresSecuriteParDefaut());
        // Published only after the parameters are applied, so the first connection is already
        // judged by them.
        Relais.Admin()->Publier();
        ASSERT_TRUE(Relais.Serveur().Actif());
    }

    // Opens a new client on the loopback address and waits up to 5 seconds for either the host
    // data or a disconnection. A timeout is not reported here: callers must look at HostRecu and
    // Deconnexions. The reference stays valid when more clients are added, because the container
    // holds pointers.
    TClientEnMemoire &Connecter()
    {
        auto &c = *Relais.Clients.emplace_back(std::make_unique<TClientEnMemoire>());
        c.Client->SetGenreApplication(GP_Client);
        c.Client->ConnecterServeur(QStringLiteral("127.0.0.1"), QString::number(Relais.Port()));
        TRelaisEnMemoire::Attendre([&] { return c.HostRecu || !c.Deconnexions.empty(); }, 5000);
        return c;
    }
    // Both conditions matter: a client that received the host data and was then dropped counts as
    // refused, and so does one that got no answer in time.
    bool ConnexionAcceptee()
    {
        const TClientEnMemoire &c = Connecter();
        return c.HostRecu && c.Deconnexions.empty();
    }
    // A login with a wrong password; false once the client is turned away.
    bool EchouerLogin()
    {
        TClientEnMemoire &c = Connecter();
        if (!c.HostRecu)
            return false;
        c.Client->DefinirStatutDemande(DemandeModif);
        c.Client->DemanderIdentification(c.Ident(), ML_ModeAdministratif,
                                         LoginDepuisTexte(QStringLiteral("martin")),
                                         MotDePasseDepuisTexte(QStringLiteral("faux")),
                                         TypeLoginCrypte{}, TypeMotDePasseCrypte{});
        // Waiting for the answer or the disconnection keeps the attempts sequential. The return
        // value only says that the login was attempted, so a client dropped during this wait still
        // yields true.
        TRelaisEnMemoire::Attendre(
            [&] { return c.StatutAccorde.has_value() || !c.Deconnexions.empty(); }, 5000);
        return true;
    }

    // Declared before Relais, so it is destroyed after it and is still in place while the relay
    // shuts down.
    TBoiteInstallee Boite;
    TRelaisEnMemoire Relais;
};

TEST_F(PanneauSuspensionTest, UnblockingSuspendedAddressesGivesAccessBack)
{
    // Every attempt must reach the login stage: being turned away before the third would mean that
    // the address was suspended too early.
    for (int essai = 0; essai < 3; ++essai)
        ASSERT_TRUE(EchouerLogin());
    ASSERT_FALSE(ConnexionAcceptee());

    TFicheParametreSecuriteClientServeur fiche(&Relais.Serveur(), true);
    fiche.resize(900, 620);
    fiche.show();
    fiche.Onglets()->setCurrentIndex(TFicheParametreSecuriteClientServeur::OngletConnexions);
    TFichePanneauControleSecuriteClientServeur &panneau = *fiche.Panneau();
    const QStringList avant = Lignes(*panneau.ModeleConnexions());
    ASSERT_FALSE(avant.isEmpty());
    // The row begins with a time the test cannot predict, so only the part from the address on is
    // compared: suspended, with a count of 1.
    EXPECT_TRUE(avant.join(QLatin1Char('\n')).contains(QStringLiteral("|127.0.0.1|S|1")))
        << avant.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(panneau.LabelRappel()->text().contains(QStringLiteral("Moyen")));

    // The relay is active: the button still works.
    QTest::mouseClick(panneau.BtnDebloquer(), Qt::LeftButton);
    EXPECT_EQ(panneau.ModeleConnexions()->rowCount(), 0);
    // An empty list alone would not prove the suspension lifted; a new connection from the same
    // address does.
    EXPECT_TRUE(ConnexionAcceptee());
    QTest::mouseClick(panneau.BtnRafraichir(), Qt::LeftButton);
    // Refreshing after that connection checks that the suspended row does not come back.
    EXPECT_FALSE(Lignes(*panneau.ModeleConnexions()).join('\n').contains(QStringLiteral("|S|")));
    // None of the clicks may have opened a message box.
    EXPECT_TRUE(Boite->Boites.isEmpty());
}

} // namespace
