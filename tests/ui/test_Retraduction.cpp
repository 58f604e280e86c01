// Open windows follow a change of language: the main window's caption, menu and state, and
// the column titles of a list, in the module's language once it is applied, back in French
// once it is removed, and untouched when a part of the program refuses the module.
#include "RelaisEnMemoire.h"
#include "shell/MulticastEvent.h"
#include "translation/ChangementDeLangue.h"
#include "ui/CellulesUtilisateurConnecte.h"
#include "ui/Const_Fenetres.h"
#include "ui/EcranPrincipalRelais.h"
#include "ui/FicheParametreSecuriteClientServeur.h"
#include "ui/ModeleUtilisateursConnectes.h"
#include "ui/skin/BoutonImage.h"
#include "ui/skin/BoutonSkin.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <gtest/gtest.h>

// Loads and unloads a small test module through the static functions of TChangementDeLangue while
// a real main window is open, and compares the texts read from its widgets before and after.
// Because the language state is shared by the whole process, the fixture unloads the module after
// every test. The window is built on an in-memory relay that is never published, which is why its
// state text is the stopped one.
void RecenserClassesSerialisation();

namespace
{

// What the tests read of the main window.
struct TTextesFenetre {
    // The order of the fields is relied on by the two constants and by Textes, which fill the
    // structure by position.
    QString Titre, MenuFichier, Etat, Activation;
    bool operator==(const TTextesFenetre &) const = default;
};

// Lets a failed comparison show the four texts side by side instead of raw bytes.
void PrintTo(const TTextesFenetre &t, std::ostream *os)
{
    const QStringList textes{t.Titre, t.MenuFichier, t.Etat, t.Activation};
    *os << qPrintable(textes.join(QStringLiteral(" | ")));
}

const TTextesFenetre FRANCAIS{QStringLiteral("QUARIMO Relais"), QStringLiteral("&Fichier"),
                              QStringLiteral("Relais arrêté"), QStringLiteral("Mettre en service")};
// The activation command is not in the test module: it stays French.
const TTextesFenetre ANGLAIS{QStringLiteral("QUARIMO Relay"), QStringLiteral("&File"),
                             QStringLiteral("Relay stopped"), QStringLiteral("Mettre en service")};

// Vetoes every module. Its Appliquer fails the test, so the answer of Accepter must be taken into
// account before anything is applied to it.
class Refus : public INotifiableChangementDeLangue
{
public:
    bool Accepter(THandleModule) override { return false; }
    void Appliquer(THandleModule) override { ADD_FAILURE() << "a refused module was applied"; }
};

class RetranslationTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RecenserClassesSerialisation(); }

    void SetUp() override
    {
        // The context is local, but the server, publication and events it points to are members of
        // the fixture and outlive the window.
        TContexteEcranPrincipal contexte;
        contexte.Serveur = &Relais.Serveur();
        contexte.Publication = Relais.Admin();
        contexte.Evenements = &Evenements;
        // Fixed answers keep the window's texts independent of any service installed on the
        // machine.
        contexte.Service.Etat = [] { return quint32(0); };
        contexte.Service.EstLance = [] { return false; };
        Ecran = std::make_unique<TEcranPrincipalRelais>(contexte);
        Ecran->show();
    }
    void TearDown() override
    {
        // Unloaded while the window still exists, and before the next test builds its own in
        // French. Some tests have already unloaded the module or never got it loaded, so the call
        // must accept having nothing to remove.
        TChangementDeLangue::DechargerModule();
        Ecran.reset();
    }

    // The path comes from a macro that the build must define as a string literal. The result tells
    // whether the module was accepted, and callers have to check it.
    static bool ChargerModule()
    {
        return TChangementDeLangue::ChargerModuleDeRessources(
            QStringLiteral(ZEB_MODULE_LANGUE_ESSAI));
    }

    TTextesFenetre Textes() const
    {
        // The File menu is found by position and must stay first in the menu bar.
        return {Ecran->LabelTitreRelais()->text(), Ecran->menuBar()->actions().value(0)->text(),
                Ecran->LabelEtat()->text(), Ecran->BtnActivation()->text()};
    }

    TRelaisEnMemoire Relais;
    TMulticastEventsManager Evenements;
    // Declared last, so it is destroyed before the relay and the events it uses.
    std::unique_ptr<TEcranPrincipalRelais> Ecran;
};

TEST_F(RetranslationTest, AnOpenMainWindowFollowsTheModuleAndComesBackToFrench)
{
    // Establishes the French start, without which the return to French at the end would prove
    // little.
    ASSERT_EQ(Textes(), FRANCAIS);
    ASSERT_TRUE(ChargerModule());
    EXPECT_EQ(Textes(), ANGLAIS);
    TChangementDeLangue::DechargerModule();
    EXPECT_EQ(Textes(), FRANCAIS);
}

// A panel shown inside the window follows too.
TEST_F(RetranslationTest, ThePanelShownInTheWindowFollowsTheModule)
{
    Ecran->BtnParametresSecuriteClick();
    // The same pointer is used before, during and after the change of language, so the page must
    // be retranslated in place and not rebuilt.
    auto *page = dynamic_cast<TFicheParametreSecuriteClientServeur *>(Ecran->Panneau());
    ASSERT_NE(page, nullptr);
    const auto onglet = [page] {
        return page->Onglets()->tabText(TFicheParametreSecuriteClientServeur::OngletAdresses);
    };
    ASSERT_EQ(onglet(), QStringLiteral("Gestion des adresses"));
    ASSERT_TRUE(ChargerModule());
    EXPECT_EQ(onglet(), QStringLiteral("Address management"));
    TChangementDeLangue::DechargerModule();
    EXPECT_EQ(onglet(), QStringLiteral("Gestion des adresses"));
}

TEST_F(RetranslationTest, AWindowOpenedUnderTheModuleStartsInItsLanguage)
{
    // Loaded before the window is constructed: here the constructor itself has to pick up the
    // language, with no later notification to help it. The new window has no server, publication
    // or events, and goes away before TearDown unloads the module.
    ASSERT_TRUE(ChargerModule());
    TContexteEcranPrincipal contexte;
    contexte.Service.Etat = [] { return quint32(0); };
    contexte.Service.EstLance = [] { return false; };
    TEcranPrincipalRelais nouvel(contexte);
    EXPECT_EQ(nouvel.LabelTitreRelais()->text(), ANGLAIS.Titre);
    EXPECT_EQ(nouvel.menuBar()->actions().value(0)->text(), ANGLAIS.MenuFichier);
}

TEST_F(RetranslationTest, AModuleRefusedByANotifiableLeavesEveryTextFrench)
{
    Refus refus;
    ASSERT_TRUE(TChangementDeLangue::EnregistrerNotifiable(&refus));
    // Not an ASSERT, because leaving here would skip the removal below and keep a local object
    // registered after its destruction.
    EXPECT_FALSE(ChargerModule());
    TChangementDeLangue::DesenregistrerNotifiable(&refus);
    EXPECT_EQ(Textes(), FRANCAIS);
    // Looks the text up directly as well: the labels could be intact while new lookups already
    // came from the refused module.
    EXPECT_EQ(platform::Texte(ressources::FE_TitreRelais), FRANCAIS.Titre);
}

// A list's column titles come from its model: the views are told to read them again.
TEST_F(RetranslationTest, AListModelAnnouncesItsNewColumnTitles)
{
    TModeleUtilisateursConnectes modele;
    QSignalSpy titres(&modele, &QAbstractItemModel::headerDataChanged);
    ASSERT_TRUE(ChargerModule());
    // Checked first, since last() below needs at least one recorded signal.
    ASSERT_FALSE(titres.isEmpty());
    // The arguments are orientation, first column and last column; together they must cover every
    // title, from 0 to columnCount() - 1.
    EXPECT_EQ(titres.last().at(0).value<Qt::Orientation>(), Qt::Horizontal);
    EXPECT_EQ(titres.last().at(1).toInt(), 0);
    EXPECT_EQ(titres.last().at(2).toInt(), modele.columnCount() - 1);
    EXPECT_EQ(modele.headerData(CUC_Poste, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Computer"));
}

} // namespace
