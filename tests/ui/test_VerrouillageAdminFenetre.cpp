// The administrator lock in the windows: the password dialog, the main window's lock button
// and delay menu, the panels hidden while locked, and a command of the main window asked
// for the password while locked.
#include "BoiteMessageScriptee.h"
#include "RelaisEnMemoire.h"
#include "settings/ImplPersistanceParametresApplicatif.h"
#include "shell/MulticastEvent.h"
#include "ui/DlgVerificationMDP.h"
#include "ui/EcranPrincipalRelais.h"
#include "ui/FicheParametresConnexion.h"
#include "ui/MenuDelaisVerrou.h"
#include "ui/skin/BoutonImage.h"
#include "ui/skin/BoutonSkin.h"
#include "users/ControleurActiviteUtilisateur.h"
#include "users/VerrouillageAdmin.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

void RecenserClassesSerialisation();

namespace
{

TEST(PasswordDialogTest, ShowsTheLoginAndHandsThePasswordInUpperCase)
{
    TDlgVerificationMDP dialogue(QStringLiteral("ADMIN"));
    dialogue.show();
    // Keyboard focus is given to a widget of the active window, so the hasFocus checks below would
    // be meaningless without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogue));
    EXPECT_EQ(dialogue.windowTitle(), QStringLiteral("Connexion"));
    EXPECT_EQ(dialogue.LUserName()->text(), QStringLiteral("Identifiant de connexion :"));
    EXPECT_EQ(dialogue.Label1()->text(), QStringLiteral("Mot de passe :"));
    EXPECT_EQ(dialogue.OKBtn()->text(), QStringLiteral("Valider"));
    EXPECT_EQ(dialogue.CancelBtn()->text(), QStringLiteral("Annuler"));
    EXPECT_EQ(dialogue.PUserName()->text(), QStringLiteral("ADMIN"));
    EXPECT_TRUE(dialogue.PUserName()->isReadOnly());
    EXPECT_EQ(dialogue.EditMotDePasse()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialogue.EditMotDePasse()->hasFocus());

    // The typed text mixes cases on purpose, so that the upper-case result at the end is shown to
    // come from the dialogue.
    QTest::keyClicks(dialogue.EditMotDePasse(), QStringLiteral("Racine2024"));
    // Enter moves to "Valider"; a second Enter validates.
    QTest::keyClick(dialogue.EditMotDePasse(), Qt::Key_Return);
    // The first Enter must not accept the dialogue: it stays open and the focus alone moves.
    EXPECT_TRUE(dialogue.isVisible());
    EXPECT_TRUE(dialogue.OKBtn()->hasFocus());
    QTest::keyClick(dialogue.OKBtn(), Qt::Key_Return);
    EXPECT_EQ(dialogue.result(), QDialog::Accepted);
    // Accepting clears the input field, and the password is then held apart until it is taken.
    // PrendreMotDePasse hands it over once: the second call below finds nothing, so a caller has
    // to keep the first result.
    EXPECT_TRUE(dialogue.EditMotDePasse()->text().isEmpty());
    EXPECT_EQ(dialogue.PrendreMotDePasse(), QStringLiteral("RACINE2024"));
    EXPECT_TRUE(dialogue.PrendreMotDePasse().isEmpty());
}

TEST(PasswordDialogTest, CancelHandsNothing)
{
    TDialogueVerificationMDP dialogue(nullptr);
    // Demander blocks until the dialogue closes, so the typing and the click are queued beforehand
    // and run from its event loop.
    dialogue.SurOuverture = [](TDlgVerificationMDP &aDialogue) {
        QTimer::singleShot(0, &aDialogue, [&aDialogue] {
            QTest::keyClicks(aDialogue.EditMotDePasse(), QStringLiteral("racine2024"));
            QTest::mouseClick(aDialogue.CancelBtn(), Qt::LeftButton);
        });
    };
    QString motDePasse;
    // A password had been typed before Cancel, so this also checks that the typed text does not
    // leak into the caller's variable.
    EXPECT_FALSE(dialogue.Demander(QStringLiteral("ADMIN"), motDePasse));
    EXPECT_TRUE(motDePasse.isEmpty());
}

// Answers the next scripted password (std::nullopt: Annuler) and counts the questions.
class TDialogueScripte : public IDialogueVerificationMDP
{
public:
    bool Demander(const QString &, QString &aMotDePasse) override
    {
        // The question is counted before the script is read, so one asked with no answer left is
        // counted too. It is then refused, as if cancelled.
        ++Questions;
        if (Reponses.empty())
            return false;
        // A copy is taken, because pop_front destroys the element and a reference to it would
        // dangle.
        const std::optional<QString> reponse = Reponses.front();
        Reponses.pop_front();
        // A scripted refusal uses up its entry and leaves aMotDePasse as the caller passed it.
        if (!reponse)
            return false;
        // Upper-cased like the real dialogue's result: a scripted "secret" reaches the lock as
        // "SECRET".
        aMotDePasse = reponse->toUpper();
        return true;
    }
    std::deque<std::optional<QString>> Reponses;
    int Questions = 0;
};

class MainWindowLockTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RecenserClassesSerialisation(); }

    void SetUp() override
    {
        // The order matters: the lock is built from the settings, and the window from a context
        // that already holds the lock, the server and the scripted dialogue.
        Parametres = std::make_shared<TPersistanceParametresApplicatif>(FichierParametres());
        Verrou = std::make_shared<TAuthentificationZEB>(&Evenements, Parametres, true);
        TContexteEcranPrincipal contexte;
        contexte.Serveur = &Relais.Serveur();
        contexte.Publication = Relais.Admin();
        contexte.Evenements = &Evenements;
        contexte.Authentification = Verrou;
        contexte.Dialogue = Dialogue;
        // The service is described as not launched and ending the application does nothing, so a
        // command of the window cannot end the test process.
        contexte.Service.Etat = [] { return quint32(0); };
        contexte.Service.EstLance = [] { return false; };
        contexte.TerminerApplication = [] {};
        Ecran = std::make_unique<TEcranPrincipalRelais>(contexte);
        Ecran->show();
    }

    // The window goes first, while the server and the event manager, which it knows by plain
    // pointers, still exist.
    void TearDown() override { Ecran.reset(); }

    // The path is built in one place because a test opens the same file a second time to check
    // what was saved.
    QString FichierParametres() const { return Dossier.filePath(QStringLiteral("relais.xcfg")); }

    void Publier()
    {
        // Publishes with the window's own button, so the window goes through its real change of
        // state. A failed ASSERT in a helper leaves the helper alone, and the calling test goes
        // on.
        QTest::mouseClick(Ecran->BtnActivation(), Qt::LeftButton);
        ASSERT_TRUE(Relais.Serveur().Actif());
    }

    // Declared first and therefore destroyed last, so the folder is still there for the members
    // that use files in it.
    QTemporaryDir Dossier;
    TBoiteInstallee Boite;
    TRelaisEnMemoire Relais;
    TMulticastEventsManager Evenements;
    std::shared_ptr<TPersistanceParametresApplicatif> Parametres;
    std::shared_ptr<TAuthentificationZEB> Verrou;
    // Shared with the window's context: a test scripts answers and reads the count here while the
    // window asks its questions through the same object.
    std::shared_ptr<TDialogueScripte> Dialogue = std::make_shared<TDialogueScripte>();
    std::unique_ptr<TEcranPrincipalRelais> Ecran;
};

TEST_F(MainWindowLockTest, TheButtonLocksAndThePasswordOpensAgain)
{
    Publier();
    ASSERT_NE(Ecran->Panneau(), nullptr);
    TBoutonImage *bouton = Ecran->BtnVerrou();
    EXPECT_TRUE(bouton->isVisible());
    EXPECT_EQ(bouton->NomImage(), QStringLiteral("VerrouillerApplication"));
    EXPECT_EQ(bouton->toolTip(), QStringLiteral("Verrouiller l'accès à l'application"));

    QTest::mouseClick(bouton, Qt::LeftButton);
    EXPECT_TRUE(Verrou->Verrouille());
    // Locking asks nothing. The password is needed for the way back, where the count goes from 0
    // to 1.
    EXPECT_EQ(Dialogue->Questions, 0);
    EXPECT_TRUE(Ecran->ImageVisible());
    EXPECT_TRUE(Ecran->Panneau()->isHidden());
    EXPECT_EQ(bouton->NomImage(), QStringLiteral("VerrouillerApplicationDeverrouiller"));
    EXPECT_EQ(bouton->toolTip(), QStringLiteral("Déverrouiller l'accès à l'application"));

    // The ADMIN of the in-memory relay has the password "secret".
    Dialogue->Reponses = {QStringLiteral("secret")};
    QTest::mouseClick(bouton, Qt::LeftButton);
    EXPECT_FALSE(Verrou->Verrouille());
    EXPECT_EQ(Dialogue->Questions, 1);
    EXPECT_FALSE(Ecran->ImageVisible());
    EXPECT_FALSE(Ecran->Panneau()->isHidden());
    EXPECT_EQ(bouton->NomImage(), QStringLiteral("VerrouillerApplication"));
}

TEST_F(MainWindowLockTest, ACommandWhileLockedAsksAndARefusalChangesNothing)
{
    Publier();
    Relais.Connecter(GP_Client, QStringLiteral("martin"));
    // Locked directly on the lock object and not by the button, so the window has to follow a
    // change it did not make itself.
    Verrou->DefinirVerrouille(true);

    Dialogue->Reponses = {std::nullopt};
    // In service, this button would stop the relay. The refused password has to leave the server
    // active and the lock closed.
    QTest::mouseClick(Ecran->BtnActivation(), Qt::LeftButton);
    EXPECT_EQ(Dialogue->Questions, 1);
    EXPECT_TRUE(Relais.Serveur().Actif());
    EXPECT_TRUE(Verrou->Verrouille());
    EXPECT_TRUE(Ecran->ImageVisible());

    // Three wrong passwords: still in service, still locked, and the window stays open.
    Dialogue->Reponses = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // close() returns false when the window ignores the close event. One attempt to close uses up
    // all three scripted answers before it gives up.
    EXPECT_FALSE(Ecran->close());
    // The count runs over the whole test: one refusal above plus three wrong passwords make 4, and
    // the panel button below makes 5.
    EXPECT_EQ(Dialogue->Questions, 4);
    // One message is expected per wrong password, hence three identical texts. The cancelled
    // question before them showed none.
    EXPECT_EQ(Boite->Textes(), QStringList(3, QStringLiteral("Mot de passe incorrect !")));
    EXPECT_TRUE(Relais.Serveur().Actif());
    EXPECT_TRUE(Verrou->Verrouille());

    // Each panel button asks too, and a refusal keeps the current one.
    Dialogue->Reponses = {std::nullopt};
    QTest::mouseClick(Ecran->Bouton(TEcranPrincipalRelais::PanneauSecurite), Qt::LeftButton);
    EXPECT_EQ(Dialogue->Questions, 5);
    // The users panel and its button both have to stay current, so the selection does not move
    // before the password is accepted.
    EXPECT_EQ(Ecran->PanneauCourant(), TEcranPrincipalRelais::PanneauUtilisateurs);
    EXPECT_TRUE(Ecran->Bouton(TEcranPrincipalRelais::PanneauUtilisateurs)->Courant());
    EXPECT_TRUE(Ecran->ImageVisible());
}

TEST_F(MainWindowLockTest, InactivityLocksTheWindowOfARelayInService)
{
    // The fixed clock is held for the whole test, so time moves only when AvancerHorloge is called
    // and no real waiting is needed.
    const platform::THorlogeFixee horloge(platform::EncoderDateHeure(2026, 3, 2, 8));
    // Stopped, nothing is watched.
    EXPECT_FALSE(Verrou->Controleur()->EnCours());
    Publier();
    ASSERT_TRUE(Verrou->Controleur()->EnCours());
    // The default delay is 3 minutes, that is 180 seconds, so 181 is just past it. The next line
    // calls the deadline check by hand and does not wait for a timer.
    platform::AvancerHorloge(181 * platform::UneSeconde);
    Verrou->Controleur()->VerifierEcheance();
    EXPECT_TRUE(Verrou->Verrouille());
    EXPECT_TRUE(Ecran->ImageVisible());
    EXPECT_TRUE(Ecran->Panneau()->isHidden());
    // A panel opened by the relay's own state change stays hidden while locked.
    Relais.Serveur().Arreter(MDA_DeconnexionParAdministrateur);
    Relais.Admin()->Publier();
    // Stopping and publishing again changes the panel while the lock is closed. The pointer is
    // read afresh, as the earlier panel may no longer be the current one.
    ASSERT_NE(Ecran->Panneau(), nullptr);
    EXPECT_TRUE(Ecran->Panneau()->isHidden());
    EXPECT_TRUE(Ecran->ImageVisible());
}

TEST_F(MainWindowLockTest, HiddenItStopsWatchingAndShownLockedItShowsThePicture)
{
    Publier();
    ASSERT_TRUE(Verrou->Controleur()->EnCours());
    Ecran->hide();
    // The relay is still in service here: hiding the window is enough to end the watch.
    EXPECT_FALSE(Verrou->Controleur()->EnCours());
    // The lock closes while the window is hidden, so the picture and the hidden panel have to be
    // right when it is shown again.
    Verrou->DefinirVerrouille(true);
    Ecran->show();
    EXPECT_TRUE(Ecran->ImageVisible());
    ASSERT_NE(Ecran->Panneau(), nullptr);
    EXPECT_TRUE(Ecran->Panneau()->isHidden());
    // Showing the window does not restart the watch while it is locked, since there is nothing
    // left to lock.
    EXPECT_FALSE(Verrou->Controleur()->EnCours());
}

TEST_F(MainWindowLockTest, TheDelayChosenInTheMenuIsSavedAndReadBack)
{
    TMenuDelaisVerrou *menu = Ecran->MenuDelais();
    ASSERT_NE(menu, nullptr);
    // The test never opens the menu, so it is filled by hand before its entries are read.
    menu->Remplir();
    QStringList textes;
    QStringList coches;
    for (QAction *action : menu->actions()) {
        textes << action->text();
        // The current delay is marked by an icon on its entry, so the entries with an icon are
        // collected. Exactly one is expected.
        if (!action->icon().isNull())
            coches << action->text();
    }
    EXPECT_EQ(textes, QStringList({"3 min", "5 min", "10 min", "20 min", "30 min", "60 min"}));
    EXPECT_EQ(coches, QStringList{"3 min"});

    // Index 2 is the third entry, "10 min". The lock keeps its delay in seconds: 10 x 60 = 600.
    menu->actions().at(2)->trigger();
    EXPECT_EQ(Verrou->Delai(), 600u);
    // Lets pending events run before the icons are read again.
    QCoreApplication::processEvents();
    // Comparing two booleans checks both directions at once: "10 min" must have the icon, and the
    // former "3 min" must have lost it.
    for (QAction *action : menu->actions())
        EXPECT_EQ(!action->icon().isNull(), action->text() == QStringLiteral("10 min"))
            << qPrintable(action->text());

    // Read back from the file by a new lock.
    auto relu = std::make_shared<TPersistanceParametresApplicatif>(FichierParametres());
    // The new lock shares nothing with the first but the file, so 600 can come only from what was
    // saved. It is built without an event manager.
    EXPECT_EQ(TAuthentificationZEB(nullptr, relu, true).Delai(), 600u);

    // Locked, the delays cannot be changed.
    Verrou->DefinirVerrouille(true);
    // The menu is filled again so that its entries reflect the lock closed just before.
    menu->Remplir();
    for (QAction *action : menu->actions())
        EXPECT_FALSE(action->isEnabled());
}

TEST_F(MainWindowLockTest, TheConnectionParametersButtonOpensItsPanel)
{
    QTest::mouseClick(Ecran->Bouton(TEcranPrincipalRelais::PanneauConnexion), Qt::LeftButton);
    // dynamic_cast gives null for a null pointer as well as for another type, so this one check
    // covers "a panel is open" and "it is the right one".
    EXPECT_NE(dynamic_cast<TFicheParametresConnexion *>(Ecran->Panneau()), nullptr);
    EXPECT_EQ(Dialogue->Questions, 0);
    EXPECT_FALSE(Ecran->ImageVisible());
    // In service the button is not offered and the users panel takes the place.
    Publier();
    // Publishing while this panel is open takes away both its button and the panel itself, so the
    // window has to switch panels on its own.
    EXPECT_TRUE(Ecran->Bouton(TEcranPrincipalRelais::PanneauConnexion)->isHidden());
    EXPECT_EQ(dynamic_cast<TFicheParametresConnexion *>(Ecran->Panneau()), nullptr);
}

} // namespace
