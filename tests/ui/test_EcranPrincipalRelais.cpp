// The main relay window against a relay server in this process with real outside clients:
// its state display, the stop confirmation, closing, the base name, the panel buttons, the
// service commands and its idle work.
#include "BoiteMessageScriptee.h"
#include "RelaisEnMemoire.h"
#include "relay/Const_Relais.h"
#include "relay/I_PersonnalisationRelais.h"
#include "relay/InfosServeurDonnee.h"
#include "shell/MulticastEvent.h"
#include "ui/EcranPrincipalRelais.h"
#include "ui/FicheParametreSecuriteClientServeur.h"
#include "ui/FrameUtilisateursConnectesServeur.h"
#include "ui/skin/BoutonImage.h"
#include "ui/skin/BoutonSkin.h"
#include "ui/skin/Skin.h"

#include <QAction>
#include <QLabel>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

// Tests drive a real window by clicks, action triggers and direct calls, then check what it
// displays as well as the relay, clients or counters behind it. The fixture builds the window from
// a context whose lambdas read and write the fixture's own fields, so a test steers the window by
// changing Acces, EtatService or LanceCommeService. Message boxes go to Boite, which records them
// and answers from the Reponses a test sets before the action that asks. Most scenarios begin with
// Publier, which starts the relay through the window's own button.
void RecenserClassesSerialisation();

namespace
{

const QString EnService = QStringLiteral("Relais en service");
const QString Arrete = QStringLiteral("Relais arrêté");

// The part of the connection sequence the window uses: its title and its steps.
class TSequenceEssai : public IPersonnalisationRelais
{
public:
    // Counts the calls to Avancer, so the idle test can tell that one Idle gives exactly one step.
    int Pas = 0;
    void AfficherAPropos() override {}
    // The title travels back through the reference, and the first test finds this exact text in
    // windowTitle.
    void TitreFenetre(QString &aTitre) override { aTitre = QStringLiteral("Relais ZEB 20.0"); }
    void Avancer(QObject *, bool &aDone) override
    {
        ++Pas;
        // The idle test passes in true, so it reads false afterwards only if the window hands its
        // own flag down to the sequence.
        aDone = false;
    }
    void SetFenetrePrincipale(std::shared_ptr<IFenetreRelais>) override {}
    void SetFenetreClient(std::shared_ptr<IFenetreRelais>) override {}
    void LibererDialogue() override {}
    void SetEtat(quint8) override {}
    void SetGestionClient(std::shared_ptr<IGestionClient>) override {}
    void ChargerConfigurationClient(IGestionClient &) override {}
    void EnregistrerConfigurationClient(IGestionClient &) override {}
    bool VerifierVersionServeur(const TypeVersion &, bool &) override { return true; }
    void ServeursPresentsChange() override {}
    // Stays at stopped even after Publier, and SetEtat drops what it is given. The "Relais en
    // service" caption therefore cannot come from this sequence.
    quint8 Etat() const override { return EtatArrete; }
};

class EcranPrincipalRelaisTest : public ::testing::Test
{
protected:
    // GoogleTest calls this once, before it builds the first fixture object, so the registration
    // is done before any TRelaisEnMemoire member exists.
    static void SetUpTestSuite() { RecenserClassesSerialisation(); }

    // Also called by hand in the service removal test, after Ecran is reset, to build a second
    // window from changed fields. The relay, the sequence and the counters carry over from the
    // first window.
    void SetUp() override
    {
        TContexteEcranPrincipal contexte;
        contexte.Serveur = &Relais.Serveur();
        contexte.Publication = Relais.Admin();
        contexte.Sequence = Sequence;
        contexte.Evenements = &Evenements;
        // Reads the field at each call rather than copying it now, so a test can withdraw access
        // while the window is already open.
        contexte.AccesAutorise = [this] { return Acces; };
        contexte.Service.Etat = [this] { return EtatService; };
        contexte.Service.EstLance = [this] { return LanceCommeService; };
        // Moves the state from 0 to 1 as an installation would, which lets the window find the
        // service registered when it reads Etat again. Nothing is installed on the machine.
        contexte.Service.Installer = [this] {
            ++Installations;
            EtatService = 1;
        };
        contexte.Service.Desinstaller = [this] {
            ++Desinstallations;
            EtatService = 0;
        };
        contexte.Service.NomApplication = [] { return QStringLiteral("Relais ZEB"); };
        contexte.Service.TitreService = [] { return QStringLiteral("Relais ZEB 200 1A2B"); };
        // Counting the request keeps the test process alive where ending the application would
        // stop the whole run.
        contexte.TerminerApplication = [this] { ++Terminaisons; };
        Ecran = std::make_unique<TEcranPrincipalRelais>(contexte);
        Ecran->show();
    }

    // The window holds pointers to Relais and Evenements and lambdas on this fixture. Destroying
    // it here, before any member goes, matters because the fields declared after Ecran would
    // otherwise end their lives before it.
    void TearDown() override { Ecran.reset(); }

    // Starts the relay by the button a user would press, so the window's own display follows. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    void Publier()
    {
        QTest::mouseClick(Ecran->BtnActivation(), Qt::LeftButton);
        ASSERT_TRUE(Relais.Serveur().Actif());
    }

    QString EtatAffiche() const { return Ecran->LabelEtat()->text(); }

    // Declared first, so it is in place before the relay and the window are built and is removed
    // after them.
    TBoiteInstallee Boite;
    TRelaisEnMemoire Relais;
    TMulticastEventsManager Evenements;
    std::shared_ptr<TSequenceEssai> Sequence = std::make_shared<TSequenceEssai>();
    std::unique_ptr<TEcranPrincipalRelais> Ecran;
    bool Acces = true;
    // 0 means not registered. The tests use 1 and 4 as registered states, and in both the create
    // command is disabled and the remove command enabled.
    quint32 EtatService = 0;
    bool LanceCommeService = false;
    int Installations = 0;
    int Desinstallations = 0;
    int Terminaisons = 0;
};

TEST_F(EcranPrincipalRelaisTest, StateTextsBeforeAndAfterPublishing)
{
    EXPECT_EQ(Ecran->windowTitle(), QStringLiteral("Relais ZEB 20.0"));
    EXPECT_EQ(EtatAffiche(), Arrete);
    EXPECT_EQ(Ecran->CmdActiverServeur()->text(), QStringLiteral("Mettre en service"));
    EXPECT_EQ(Ecran->BtnActivation()->text(), QStringLiteral("Mettre en service"));
    // The caption's colour carries the state too: Clair while stopped, Sombre in service.
    EXPECT_EQ(Ecran->LabelEtat()->palette().color(QPalette::WindowText), skin::Couleurs().Clair);
    EXPECT_TRUE(Ecran->ImageVisible());
    EXPECT_EQ(Ecran->Panneau(), nullptr);
    // isHidden tells whether this button itself was hidden, whatever the state of its parents,
    // which makes it a firmer check here than isVisible.
    EXPECT_FALSE(Ecran->Bouton(TEcranPrincipalRelais::PanneauConnexion)->isHidden());

    Publier();
    EXPECT_EQ(EtatAffiche(), EnService);
    EXPECT_EQ(Ecran->CmdActiverServeur()->text(), QStringLiteral("Arrêter le Relais"));
    EXPECT_EQ(Ecran->BtnActivation()->text(), QStringLiteral("Arrêter le Relais"));
    EXPECT_EQ(Ecran->LabelEtat()->palette().color(QPalette::WindowText), skin::Couleurs().Sombre);
    // In service, the connected users are shown and the connection parameters are out of
    // reach.
    EXPECT_NE(dynamic_cast<TFrameUtilisateursConnectesServeur *>(Ecran->Panneau()), nullptr);
    // The picture fills the place of a panel: visible while Panneau is null, hidden as soon as one
    // opens.
    EXPECT_FALSE(Ecran->ImageVisible());
    EXPECT_EQ(Ecran->PanneauCourant(), TEcranPrincipalRelais::PanneauUtilisateurs);
    EXPECT_TRUE(Ecran->Bouton(TEcranPrincipalRelais::PanneauConnexion)->isHidden());
    EXPECT_TRUE(Boite->Boites.isEmpty());
}

TEST_F(EcranPrincipalRelaisTest, StoppingWithTwoUsersAndAWebServerAsksForConfirmation)
{
    Publier();
    // Three connections follow, but the question counts 2 users. The GP_ServeurHttp one is left
    // out of the number and gets the sentence about the Internet instead.
    Relais.Connecter(GP_Client, QStringLiteral("martin"));
    Relais.Connecter(GP_Client, QStringLiteral("dupont"));
    Relais.Connecter(GP_ServeurHttp, QStringLiteral("ADMIN"));

    // The answer must be ready before the click, because the question is asked and answered while
    // the click is being handled.
    Boite->Reponses = {platform::BoutonMessage::Non};
    QTest::mouseClick(Ecran->BtnActivation(), Qt::LeftButton);
    ASSERT_EQ(Boite->Boites.size(), 1);
    EXPECT_EQ(Boite->Boites[0].Type, platform::TypeBoiteMessage::Question);
    EXPECT_EQ(Boite->Boites[0].Texte,
              QStringLiteral("2 utilisateurs sont connectés.\r\n"
                             "La base est publiée sur Internet avec QUARIMO.net.\r\n"
                             "Confirmez-vous l'arrêt du serveur ?"));
    EXPECT_TRUE(Relais.Serveur().Actif());
    EXPECT_EQ(EtatAffiche(), EnService);

    // Closing asks the same question; "no" keeps the relay in service and the window open.
    Boite->Reponses = {platform::BoutonMessage::Non};
    // close returns false when the window refuses the close event, so the same "no" also has to
    // leave TerminerApplication uncalled.
    EXPECT_FALSE(Ecran->close());
    EXPECT_TRUE(Ecran->isVisible());
    EXPECT_TRUE(Relais.Serveur().Actif());
    EXPECT_EQ(Terminaisons, 0);
    ASSERT_EQ(Boite->Boites.size(), 2);
    EXPECT_EQ(Boite->Boites[1].Texte, Boite->Boites[0].Texte);
    // The condition is never true, so this waits the full 100 ms. A disconnection sent by mistake
    // would have time to arrive before the lists are checked for being empty.
    TRelaisEnMemoire::Attendre([] { return false; }, 100);
    for (const auto &client : Relais.Clients)
        EXPECT_TRUE(client->Deconnexions.empty());

    // "yes" stops it, and the clients hear why.
    Boite->Reponses = {platform::BoutonMessage::Oui};
    QTest::mouseClick(Ecran->BtnActivation(), Qt::LeftButton);
    EXPECT_FALSE(Relais.Serveur().Actif());
    EXPECT_EQ(EtatAffiche(), Arrete);
    for (const auto &client : Relais.Clients) {
        // The reason arrives over the connection some time after the click. Asserting that the
        // list is filled also protects front, which has no defined result on an empty one.
        ASSERT_TRUE(TRelaisEnMemoire::Attendre([&] { return !client->Deconnexions.empty(); }));
        EXPECT_EQ(client->Deconnexions.front(), MDA_DeconnexionParAdministrateur);
    }
}

// No answer is scripted, since the stop goes straight through when there is nobody to disturb.
// Closing in the same situation does ask, with another question.
TEST_F(EcranPrincipalRelaisTest, StoppingWithNobodyConnectedAsksNothing)
{
    Publier();
    QTest::mouseClick(Ecran->BtnActivation(), Qt::LeftButton);
    EXPECT_TRUE(Boite->Boites.isEmpty());
    EXPECT_FALSE(Relais.Serveur().Actif());
    EXPECT_EQ(EtatAffiche(), Arrete);
}

TEST_F(EcranPrincipalRelaisTest, ASingleUserIsSaidInTheSingular)
{
    Publier();
    Relais.Connecter(GP_Client, QStringLiteral("martin"));
    Boite->Reponses = {platform::BoutonMessage::Oui};
    QTest::mouseClick(Ecran->BtnActivation(), Qt::LeftButton);
    // One user gives "Un utilisateur est connecté" rather than a figure, and without a web server
    // the Internet sentence is dropped, leaving two lines instead of three.
    EXPECT_EQ(Boite->Textes(), QStringList{QStringLiteral("Un utilisateur est connecté.\r\n"
                                                          "Confirmez-vous l'arrêt du serveur ?")});
    EXPECT_FALSE(Relais.Serveur().Actif());
}

TEST_F(EcranPrincipalRelaisTest, ClosingARelayWithoutClientsAsksWhetherToQuit)
{
    Publier();
    Boite->Reponses = {platform::BoutonMessage::Non};
    EXPECT_FALSE(Ecran->close());
    EXPECT_EQ(Boite->Textes(),
              QStringList{QStringLiteral("Voulez-vous vraiment quitter le relais ?")});
    EXPECT_TRUE(Relais.Serveur().Actif());
    EXPECT_EQ(Terminaisons, 0);

    Boite->Reponses = {platform::BoutonMessage::Oui};
    // An accepted close stops the relay, removes the panel and asks once for the application to
    // end. The window object itself lives on in Ecran, so its getters can still be read.
    EXPECT_TRUE(Ecran->close());
    EXPECT_FALSE(Relais.Serveur().Actif());
    EXPECT_EQ(Ecran->Panneau(), nullptr);
    EXPECT_EQ(Terminaisons, 1);
}

TEST_F(EcranPrincipalRelaisTest, AnImpossibleActivationShowsTheError)
{
    // Keeps its port for the whole test. Asking for port 0 lets the system pick a free one, and
    // the relay is then given that same number, so it cannot listen there.
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
    Relais.Admin()->DefinirPortTcpServeur(QString::number(occupant.serverPort()));
    QTest::mouseClick(Ecran->BtnActivation(), Qt::LeftButton);
    ASSERT_EQ(Boite->Boites.size(), 1);
    EXPECT_EQ(Boite->Boites[0].Type, platform::TypeBoiteMessage::Erreur);
    EXPECT_EQ(
        Boite->Boites[0].Texte,
        QStringLiteral("Impossible d'activer le relais. Vérifiez vos paramètres de connexion."));
    EXPECT_EQ(EtatAffiche(), Arrete);
}

TEST_F(EcranPrincipalRelaisTest, TheBaseNameFollowsTheServerInformation)
{
    EXPECT_TRUE(Ecran->LabelNomBase()->text().isEmpty());
    TInfosServeurDonnee infos;
    // This is the manager the window was given in its context, and the only link between the two.
    // It must be set before SetNomBase for the change to be heard.
    infos.SetGestionnaireEvenements(&Evenements);
    infos.SetNomBase(QStringLiteral("Lycée Jean Moulin 2024.zeb"));
    EXPECT_EQ(Ecran->LabelNomBase()->text(), QStringLiteral("Lycée Jean Moulin 2024.zeb"));
    EXPECT_TRUE(Ecran->LabelNomBase()->font().bold());
}

TEST_F(EcranPrincipalRelaisTest, TheBandButtonsOpenTheirPanel)
{
    Publier();
    auto *utilisateurs = Ecran->Bouton(TEcranPrincipalRelais::PanneauUtilisateurs);
    auto *securite = Ecran->Bouton(TEcranPrincipalRelais::PanneauSecurite);
    EXPECT_TRUE(utilisateurs->Courant());
    EXPECT_EQ(utilisateurs->CouleurLegende(), skin::Couleurs().TexteCourant);
    EXPECT_EQ(securite->CouleurLegende(), skin::Couleurs().TexteBandeau);
    EXPECT_EQ(securite->toolTip(), QStringLiteral("Paramètres de sécurité"));

    // The security page opens without asking while no administrator lock exists.
    QTest::mouseClick(securite, Qt::LeftButton);
    EXPECT_EQ(Ecran->PanneauCourant(), TEcranPrincipalRelais::PanneauSecurite);
    EXPECT_TRUE(securite->Courant());
    EXPECT_FALSE(utilisateurs->Courant());
    EXPECT_NE(dynamic_cast<TFicheParametreSecuriteClientServeur *>(Ecran->Panneau()), nullptr);
    EXPECT_FALSE(Ecran->ImageVisible());

    // The connection parameters are offered only while the relay is stopped.
    EXPECT_TRUE(Ecran->Bouton(TEcranPrincipalRelais::PanneauConnexion)->isHidden());

    QTest::mouseClick(utilisateurs, Qt::LeftButton);
    EXPECT_NE(dynamic_cast<TFrameUtilisateursConnectesServeur *>(Ecran->Panneau()), nullptr);

    // Without access the previous button stays highlighted and its panel stays open.
    Acces = false;
    // Kept to compare the widget itself: a refused click must leave this very panel, not a new one
    // of the same type.
    QWidget *ouvert = Ecran->Panneau();
    QTest::mouseClick(securite, Qt::LeftButton);
    EXPECT_TRUE(utilisateurs->Courant());
    EXPECT_FALSE(securite->Courant());
    EXPECT_EQ(Ecran->Panneau(), ouvert);
    // No administrator lock exists: its button stays hidden.
    EXPECT_TRUE(Ecran->BtnVerrou()->isHidden());
}

TEST_F(EcranPrincipalRelaisTest, WithoutAccessNothingChanges)
{
    // Activation, both service commands and closing are all tried without access. Each is dropped
    // silently, with no message box and no counter moved.
    Acces = false;
    QTest::mouseClick(Ecran->BtnActivation(), Qt::LeftButton);
    Ecran->CmdEnregistrerLeServiceClick();
    Ecran->CmdDesEnregistrerLeServiceClick();
    EXPECT_FALSE(Ecran->close());
    EXPECT_FALSE(Relais.Serveur().Actif());
    // The counters only go up, so a sum of zero proves that each one is zero.
    EXPECT_EQ(Installations + Desinstallations + Terminaisons, 0);
    EXPECT_TRUE(Boite->Boites.isEmpty());
}

TEST_F(EcranPrincipalRelaisTest, RemovingTheServiceWhileRunningAsTheServiceIsRefused)
{
    EtatService = 4;
    LanceCommeService = true;
    // The first window was built with state 0 and not running as the service. It is replaced so
    // that the new one starts from the values just set.
    Ecran.reset();
    SetUp();
    EXPECT_FALSE(Ecran->CmdEnregistrerLeService()->isEnabled());
    EXPECT_TRUE(Ecran->CmdDesEnregistrerLeService()->isEnabled());
    // Triggering a disabled action does nothing in Qt, so the check above that it is enabled is
    // what makes the refusal message meaningful.
    Ecran->CmdDesEnregistrerLeService()->trigger();
    EXPECT_EQ(Desinstallations, 0);
    EXPECT_EQ(Boite->Textes(),
              QStringList{QStringLiteral(
                  "Cette commande nécessite que Relais ZEB ne soit pas démarré en tant que "
                  "service Windows. Lancez Relais ZEB à partir du menu Démarrer > Programmes > "
                  "... et réactivez la commande.")});
    EXPECT_TRUE(Ecran->CmdDesEnregistrerLeService()->isEnabled());
}

TEST_F(EcranPrincipalRelaisTest, CreateThenRemoveTheService)
{
    EXPECT_TRUE(Ecran->CmdEnregistrerLeService()->isEnabled());
    EXPECT_FALSE(Ecran->CmdDesEnregistrerLeService()->isEnabled());
    // The trigger reaches the fixture's Installer, which sets the state to 1, and both commands
    // swap their enabled state at once without the window being rebuilt.
    Ecran->CmdEnregistrerLeService()->trigger();
    EXPECT_EQ(Installations, 1);
    EXPECT_FALSE(Ecran->CmdEnregistrerLeService()->isEnabled());
    EXPECT_TRUE(Ecran->CmdDesEnregistrerLeService()->isEnabled());

    Ecran->CmdDesEnregistrerLeService()->trigger();
    EXPECT_EQ(Desinstallations, 1);
    // The list holds the boxes of both commands. One entry therefore also shows that creating the
    // service said nothing.
    EXPECT_EQ(Boite->Textes(),
              QStringList{QStringLiteral("Le service Relais ZEB 200 1A2B a été supprimé, il n'est "
                                         "plus enregistré comme service Windows ...")});
    EXPECT_TRUE(Ecran->CmdEnregistrerLeService()->isEnabled());
    EXPECT_FALSE(Ecran->CmdDesEnregistrerLeService()->isEnabled());
}

TEST_F(EcranPrincipalRelaisTest, IdleTimeAdvancesTheSequence)
{
    // Starts at true, the opposite of what the sequence writes, so the check below cannot pass by
    // accident.
    bool fait = true;
    Ecran->Idle(nullptr, fait);
    EXPECT_EQ(Sequence->Pas, 1);
    EXPECT_FALSE(fait);
}

} // namespace
