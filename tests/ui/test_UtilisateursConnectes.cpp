// The connected-users view against real sessions: rows as clients come and go, the
// disconnection of one or several rows (the client really hears it), the context menu,
// the own row and unfinished logins refused, and a relay's carried connections (italics,
// indentation, expanding and collapsing).
#include "../relay/RelaisEssai.h"
#include "BoiteMessageScriptee.h"
#include "RelaisEnMemoire.h"
#include "session/PublisherServeur.h"
#include "ui/ActionUtilisateursConnectesServeur.h"
#include "ui/CellulesUtilisateurConnecte.h"
#include "ui/FrameUtilisateurConnecte.h"
#include "ui/FrameUtilisateursConnectesServeur.h"
#include "ui/ModeleUtilisateursConnectes.h"
#include "ui/skin/BandeauTitre.h"
#include "ui/skin/EnTeteDouble.h"
#include "ui/skin/ListeSkin.h"

#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

// Declared by hand because the fixtures below call it once per suite, before their first test sets
// up a server.
void RecenserClassesSerialisation();

namespace
{

// Reads the display text, the default role of data(), straight from the model. The row is
// therefore a model row, as returned by LigneDeConnexion. An invalid index gives an empty text.
QString Cellule(const TFrameUtilisateurConnecte &aFrame, int aLigne, int aColonne)
{
    return aFrame.Modele()->index(aLigne, aColonne).data().toString();
}

void Selectionner(TFrameUtilisateurConnecte &aFrame, const QList<int> &aLignes)
{
    // Starting from an empty selection makes the result depend on aLignes alone, and lets an empty
    // list stand for "nothing selected".
    aFrame.Liste()->clearSelection();
    for (int ligne : aLignes)
        aFrame.Liste()->selectionModel()->select(aFrame.Modele()->index(ligne, 0),
                                                 QItemSelectionModel::Select |
                                                     QItemSelectionModel::Rows);
}

QStringList TextesMenu(TFrameUtilisateurConnecte &aFrame)
{
    // The list stays empty when no menu is built. A disabled entry gets " [x]" at its end, so one
    // comparison checks both the wording and the enabled state: "déconnecter l'utilisateur "
    // disabled reads "déconnecter l'utilisateur  [x]", with two spaces.
    QStringList textes;
    if (const auto menu = aFrame.Liste()->ConstruireMenuContextuel())
        for (const QAction *action : menu->actions())
            textes << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" [x]"));
    return textes;
}

// The server's own link, but with one connection taken as the viewer's own.
class TActionAvecConnexionPropre : public TActionUtilisateursConnectesServeur
{
public:
    TActionAvecConnexionPropre(TServeurUtilisateursConnectes aServeur, quint32 aPropre)
        : TActionUtilisateursConnectesServeur(aServeur, false), FPropre(aPropre)
    {
    }
    // Replaces the identifier that the base class would give, so a test can name one of its
    // in-memory clients as the viewer's own connection.
    quint32 IdentConnexionPropre() const override { return FPropre; }

private:
    quint32 FPropre;
};

class UtilisateursConnectesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RecenserClassesSerialisation(); }

    void SetUp() override
    {
        // The server has to be in service before a test connects clients to it. A failed ASSERT in
        // SetUp makes the framework skip the test body.
        Relais.Admin()->Publier();
        ASSERT_TRUE(Relais.Serveur().Actif());
    }

    std::unique_ptr<TFrameUtilisateursConnectesServeur> Page(quint32 aPropre = 0)
    {
        auto page = std::make_unique<TFrameUtilisateursConnectesServeur>(
            std::make_shared<TActionAvecConnexionPropre>(&Relais.Serveur(), aPropre));
        // A fixed product name keeps the expected texts, such as "ZEB.net" for the web server's
        // row, independent of the application running the tests.
        page->Frame()->Modele()->NomProduit = [] { return QStringLiteral("ZEB"); };
        page->resize(780, 300);
        page->show();
        return page;
    }

    static int Ligne(const TFrameUtilisateurConnecte &aFrame, const TClientEnMemoire &aClient)
    {
        // Rows shift when clients leave, so tests look the row up again after a change and do not
        // keep an old number. The identifier is converted to the unsigned type the model uses.
        return aFrame.Modele()->LigneDeConnexion(quint32(aClient.Ident()));
    }

    TBoiteInstallee Boite;
    TRelaisEnMemoire Relais;
};

TEST_F(UtilisateursConnectesTest, TheListFollowsClientsComingAndGoing)
{
    const auto page = Page();
    TFrameUtilisateurConnecte &frame = *page->Frame();
    EXPECT_EQ(frame.Modele()->rowCount(), 0);

    TClientEnMemoire &martin = Relais.Connecter(GP_Client, QStringLiteral("martin"));
    TClientEnMemoire &web = Relais.Connecter(GP_ServeurHttp, QStringLiteral("ADMIN"));
    // The rows arrive through the event loop, not during Connecter, hence the wait. It is an
    // ASSERT because the cell reads below need both rows.
    ASSERT_TRUE(TRelaisEnMemoire::Attendre([&] { return frame.Modele()->rowCount() == 2; }));
    const int l = Ligne(frame, martin);
    // A negative row would make the cell checks below compare empty texts and hide the real cause.
    ASSERT_GE(l, 0);
    EXPECT_EQ(Cellule(frame, l, CUC_Etat), QStringLiteral("Connecté en modification"));
    EXPECT_EQ(Cellule(frame, l, CUC_Base), QStringLiteral("Non disponible"));
    EXPECT_EQ(Cellule(frame, l, CUC_Utilisateur), QStringLiteral("Non disponible"));
    // The port differs from run to run, so only the shape is checked: the text has to end with " :
    // " and digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(" : \\d+$"))
                    .match(Cellule(frame, l, CUC_Poste))
                    .hasMatch())
        << Cellule(frame, l, CUC_Poste).toStdString();
    // The duration depends on how long the test has been running, so its hh:mm:ss shape is checked
    // and not its value.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                    .match(Cellule(frame, l, CUC_Duree))
                    .hasMatch());
    // A web server connection has its own wording: a shorter state, "-" as mode, and the product's
    // name as user even though it logged in as "ADMIN".
    const int w = Ligne(frame, web);
    EXPECT_EQ(Cellule(frame, w, CUC_Etat), QStringLiteral("Connecté"));
    EXPECT_EQ(Cellule(frame, w, CUC_Mode), QStringLiteral("-"));
    EXPECT_EQ(Cellule(frame, w, CUC_Utilisateur), QStringLiteral("ZEB.net"));

    // Here the client leaves by itself. The remaining row then has to move up to row 0, whichever
    // order the two had before.
    martin.Client->Desactiver(MDA_Aucun, {}, true);
    ASSERT_TRUE(TRelaisEnMemoire::Attendre([&] { return frame.Modele()->rowCount() == 1; }));
    EXPECT_EQ(Ligne(frame, web), 0);
}

TEST_F(UtilisateursConnectesTest, TheHeaderHasTwoRowsAndSixColumns)
{
    const auto page = Page();
    TListeSkin &liste = *page->Frame()->Liste();
    EXPECT_EQ(page->Titre()->Titre()->text(), QStringLiteral("Liste des utilisateurs connectés"));
    EXPECT_TRUE(page->Titre()->Titre()->font().bold());
    // An ASSERT, because the lines below read element 0 of this list.
    ASSERT_EQ(liste.EnTete()->Bandeaux().size(), 1);
    EXPECT_EQ(liste.EnTete()->Bandeaux()[0].Texte, QStringLiteral("Connexion"));
    // The band runs from "État" to "Durée", so "Poste", the first column, stands outside it with
    // no band above.
    EXPECT_EQ(liste.EnTete()->Bandeaux()[0].PremiereColonne, CUC_Etat);
    EXPECT_EQ(liste.EnTete()->Bandeaux()[0].DerniereColonne, CUC_Duree);
    EXPECT_EQ(liste.EnTete()->NombreRangees(), 2);
    EXPECT_TRUE(liste.EnTete()->font().bold());
    QStringList titres;
    // The titles are collected in column order and compared as one list, so a swapped, absent or
    // extra column fails as well as a wrong text.
    for (int c = 0; c < CUC_NombreColonnes; ++c)
        titres
            << page->Frame()->Modele()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titres, (QStringList{"Poste", "État", "Base", "Mode", "Utilisateur", "Durée"}));
    EXPECT_EQ(liste.columnWidth(CUC_Etat), 160);
    EXPECT_EQ(liste.columnWidth(CUC_Base), 171);
    // This width has a lower bound where the two above are exact, so the column may be wider than
    // 100.
    EXPECT_GE(liste.columnWidth(CUC_Poste), 100);
    EXPECT_EQ(liste.HauteurLigne(), 18);
    EXPECT_EQ(liste.selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(UtilisateursConnectesTest, DisconnectingARowClosesTheClientsConnection)
{
    const auto page = Page();
    TFrameUtilisateurConnecte &frame = *page->Frame();
    // This client is never selected. It is there to show at the end that a disconnection reaches
    // the chosen row and no other.
    TClientEnMemoire &garde = Relais.Connecter(GP_Client, QStringLiteral("martin"));
    TClientEnMemoire &renvoye = Relais.Connecter(GP_Client, QStringLiteral("dupont"));
    ASSERT_TRUE(TRelaisEnMemoire::Attendre([&] { return frame.Modele()->rowCount() == 2; }));

    // The name inserted in the texts is empty for this client, so the menu entry ends with a space
    // and the question shows two quotes with nothing between them.
    Selectionner(frame, {Ligne(frame, renvoye)});
    EXPECT_EQ(TextesMenu(frame), QStringList{QStringLiteral("déconnecter l'utilisateur ")});
    // "no" disconnects nobody.
    Boite->Reponses = {platform::BoutonMessage::Non};
    frame.DeconnecterSelection();
    EXPECT_EQ(Boite->Textes(),
              QStringList{QStringLiteral("Voulez-vous vraiment déconnecter l'utilisateur '' ?")});
    // The condition is never true, so the wait lasts its full 100 ms. That gives an unwanted
    // disconnection time to reach the client before the next line checks that none came.
    TRelaisEnMemoire::Attendre([] { return false; }, 100);
    EXPECT_TRUE(renvoye.Deconnexions.empty());

    Boite->Reponses = {platform::BoutonMessage::Oui};
    // The menu is kept in a variable so that it still exists while its action is triggered. This
    // second pass goes through the menu, where the refused one called DeconnecterSelection
    // directly, so both ways have to ask the question.
    const auto menu = frame.Liste()->ConstruireMenuContextuel();
    ASSERT_NE(menu, nullptr);
    menu->actions().first()->trigger();
    ASSERT_TRUE(TRelaisEnMemoire::Attendre([&] { return !renvoye.Deconnexions.empty(); }));
    EXPECT_EQ(renvoye.Deconnexions.front(), MDA_DeconnexionParAdministrateur);
    // The client hearing of its disconnection and the row leaving the list are separate events
    // with no order assumed, so each has its own wait.
    ASSERT_TRUE(TRelaisEnMemoire::Attendre([&] { return frame.Modele()->rowCount() == 1; }));
    EXPECT_TRUE(garde.Deconnexions.empty());
    EXPECT_EQ(Ligne(frame, garde), 0);
}

TEST_F(UtilisateursConnectesTest, DisconnectingSeveralRows)
{
    const auto page = Page();
    TFrameUtilisateurConnecte &frame = *page->Frame();
    TClientEnMemoire &a = Relais.Connecter(GP_Client, QStringLiteral("martin"));
    TClientEnMemoire &b = Relais.Connecter(GP_Client, QStringLiteral("dupont"));
    TClientEnMemoire &web = Relais.Connecter(GP_ServeurHttp, QStringLiteral("ADMIN"));
    ASSERT_TRUE(TRelaisEnMemoire::Attendre([&] { return frame.Modele()->rowCount() == 3; }));

    // The entry's wording follows the kind of client: a single web server row is named by product
    // and not as a user.
    Selectionner(frame, {Ligne(frame, web)});
    EXPECT_EQ(TextesMenu(frame), QStringList{QStringLiteral("déconnecter ZEB.net")});
    // With nothing selected there is no entry at all, not even a disabled one.
    Selectionner(frame, {});
    EXPECT_TRUE(TextesMenu(frame).isEmpty());

    Selectionner(frame, {Ligne(frame, a), Ligne(frame, b)});
    EXPECT_EQ(TextesMenu(frame),
              QStringList{QStringLiteral("déconnecter les utilisateurs sélectionnés")});
    Boite->Reponses = {platform::BoutonMessage::Oui};
    // The Delete key is a third way to the same command. The expected list of texts has one
    // element: two rows are confirmed by a single question.
    QTest::keyClick(frame.Liste(), Qt::Key_Delete);
    EXPECT_EQ(Boite->Textes(),
              QStringList{QStringLiteral(
                  "Voulez-vous vraiment déconnecter les utilisateurs sélectionnés ?")});
    // Each client is waited for separately, as nothing here relies on the order in which they are
    // told.
    for (TClientEnMemoire *c : {&a, &b}) {
        ASSERT_TRUE(TRelaisEnMemoire::Attendre([&] { return !c->Deconnexions.empty(); }));
        EXPECT_EQ(c->Deconnexions.front(), MDA_DeconnexionParAdministrateur);
    }
    // Leaves 100 ms for a stray disconnection, so that the check on the unselected web server
    // means something.
    TRelaisEnMemoire::Attendre([] { return false; }, 100);
    EXPECT_TRUE(web.Deconnexions.empty());
}

TEST_F(UtilisateursConnectesTest, TheOwnConnectionAndAnUnfinishedLoginAreNotDisconnected)
{
    // The clients connect before the page is built, because the page needs the identifier of its
    // own connection at construction.
    TClientEnMemoire &propre = Relais.Connecter(GP_Client, QStringLiteral("martin"));
    TClientEnMemoire &enCours = Relais.Connecter(GP_Client); // connected, not logged in
    const auto page = Page(quint32(propre.Ident()));
    TFrameUtilisateurConnecte &frame = *page->Frame();
    ASSERT_TRUE(TRelaisEnMemoire::Attendre([&] { return frame.Modele()->rowCount() == 2; }));
    EXPECT_EQ(Cellule(frame, Ligne(frame, enCours), CUC_Etat),
              QStringLiteral("Connexion en cours"));

    // No answer is scripted for the message box, since neither row should lead to a question. The
    // empty Boites list further down confirms that both refusals are silent.
    for (TClientEnMemoire *c : {&propre, &enCours}) {
        Selectionner(frame, {Ligne(frame, *c)});
        frame.DeconnecterSelection();
    }
    // The selection still stands on enCours from the last turn of the loop. Its entry remains
    // enabled although the command has just done nothing, whereas the own connection's entry,
    // checked next, is disabled.
    EXPECT_EQ(TextesMenu(frame), QStringList{QStringLiteral("déconnecter l'utilisateur ")});
    Selectionner(frame, {Ligne(frame, propre)});
    EXPECT_EQ(TextesMenu(frame), QStringList{QStringLiteral("déconnecter l'utilisateur  [x]")});
    EXPECT_TRUE(Boite->Boites.isEmpty());
    // A disconnection would arrive later through the event loop, so the clients and the row count
    // are checked after this pause.
    TRelaisEnMemoire::Attendre([] { return false; }, 100);
    EXPECT_TRUE(propre.Deconnexions.empty());
    EXPECT_TRUE(enCours.Deconnexions.empty());
    EXPECT_EQ(frame.Modele()->rowCount(), 2);
}

// A main server viewed with a relay logged in to it: the relay's row and the rows it
// carries.
class UtilisateursConnectesRelaisTest : public RelaisEssai
{
protected:
    // This fixture has another base than the one above, so it has to make the registration call
    // for its own suite.
    static void SetUpTestSuite() { RecenserClassesSerialisation(); }
    TBoiteInstallee Boite;
};

TEST_F(UtilisateursConnectesRelaisTest, CarriedConnectionsFollowTheirRelayInItalics)
{
    DemarrerRelais();
    // As the relay's server module does, the main server publishes its clients' changes.
    Principal.SurChangementClientsConnectes = [this](quint32, TypeGenreChangementClientsConnectes,
                                                     quint32) {
        Principal.PublisherServeur()->Notifier(ES_OnChangementClientsConnectes);
    };
    TFrameUtilisateursConnectesServeur page(&Principal);
    TFrameUtilisateurConnecte &frame = *page.Frame();
    page.show();
    // Two clients connect through the relay, so the main server should show three rows: the relay
    // itself and the two connections it carries.
    ConnecterClient();
    ConnecterClient();
    ASSERT_TRUE(TRelaisEnMemoire::Attendre([&] { return frame.Modele()->rowCount() == 3; }));

    // The relay comes first and its carried rows follow it, which is why the rest of the test can
    // use fixed row numbers 0, 1 and 2. The pointer is null-checked before it is read.
    const TypeAffUtilisateurConnecte *relais = frame.Modele()->Ligne(0);
    ASSERT_NE(relais, nullptr);
    EXPECT_EQ(relais->GenreClient, GP_Relais);
    EXPECT_EQ(Cellule(frame, 0, CUC_Utilisateur), QStringLiteral("Relais (2 connexions)"));
    EXPECT_EQ(Cellule(frame, 0, CUC_Base), QStringLiteral("-"));
    EXPECT_FALSE(frame.Modele()->index(0, CUC_Poste).data(Qt::FontRole).value<QFont>().italic());
    for (int ligne : {1, 2}) {
        const TypeAffUtilisateurConnecte *portee = frame.Modele()->Ligne(ligne);
        ASSERT_NE(portee, nullptr);
        // The parent identifier is what ties a carried row to its relay. The italics and the
        // indentation checked below are how that tie is shown.
        EXPECT_EQ(portee->IdentConnexionParent, relais->IdentConnexion);
        EXPECT_TRUE(
            frame.Modele()->index(ligne, CUC_Etat).data(Qt::FontRole).value<QFont>().italic());
        // Indented, and the machine text stops before the port.
        EXPECT_EQ(Cellule(frame, ligne, CUC_Poste), QStringLiteral("  ") + portee->Poste);
        // Poste is the raw field without the two leading spaces, so the check bears on the stored
        // text and not on the display.
        EXPECT_FALSE(portee->Poste.contains(QLatin1Char(':')));
    }

    // The edit gesture on the relay collapses it, then expands it; the count stays.
    frame.Modifier(0);
    // Collapsing takes the carried rows out of the model: three rows become one. The text still
    // says two connections, so that number does not come from the visible rows.
    EXPECT_EQ(frame.Modele()->rowCount(), 1);
    EXPECT_EQ(Cellule(frame, 0, CUC_Utilisateur), QStringLiteral("Relais (2 connexions)"));
    frame.Modifier(0);
    EXPECT_EQ(frame.Modele()->rowCount(), 3);
    // Other rows ignore it.
    frame.Modifier(1);
    EXPECT_EQ(frame.Modele()->rowCount(), 3);

    Selectionner(frame, {0});
    // A relay has a wording of its own, different from those for a user and for a web server.
    EXPECT_EQ(TextesMenu(frame), QStringList{QStringLiteral("déconnecter le Relais")});
}

} // namespace
