// The client window against a real presence answerer on loopback (the relay server of this
// process, UDP on port 0) and the real relay client module, with "Client.cfg" in a
// temporary folder: the present-servers list and its selection rule, the address list
// saved and read back, port entries, the UDP port change, shortcuts, connecting, the remote
// view, view switching and closing.
#include "BoiteMessageScriptee.h"
#include "RelaisEnMemoire.h"
#include "platform/Horloge.h"
#include "relay/InfosServeurDonnee.h"
#include "relay/ModuleClientRelais.h"
#include "relay/OvClientRelais.h"
#include "relay/PersonnalisationRelais.h"
#include "settings/ConfigurationClient.h"
#include "settings/DossierParametres.h"
#include "settings/I_ClientRelaisConfigurable.h"
#include "settings/ImplInformationsConnexion.h"
#include "settings/XiServeursIP.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/I_InformationApplication.h"
#include "shell/MulticastEvent.h"
#include "transport/CommunicationTcp.h"
#include "transport/CommunicationUdpClient.h"
#include "transport/CommunicationUdpServeur.h"
#include "transport/XiServeurPresent.h"
#include "ui/BoiteAPropos.h"
#include "ui/EcranClient.h"
#include "ui/FrameParamConnexionDansEtab.h"
#include "ui/FrameParamConnexionHorsEtab.h"
#include "ui/ListeServeursIP.h"
#include "ui/ModeleServeursPresents.h"
#include "ui/skin/BoutonImage.h"
#include "ui/skin/BoutonSkin.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Drives the client window through its own widgets and commands, and judges it by what reaches the
// client, the connection information, the sequence and "Client.cfg". The fixture starts a relay,
// points the client's presence search at the port that relay really got, then shows the window. A
// presence answer becomes a row of the list, a selected row enables the commands, and connecting
// writes address and port into the connection information before the sequence moves on. The
// address table, the extension dictionary and the installed message box are shared by the process,
// so what a test puts there must be taken out again. The tests of the list model and of the about
// box need no relay and run without the fixture.
void RecenserClassesSerialisation();

namespace
{

// Announced by the relay, then expected both in the list cell and in the shortcut's file name.
const QString NomBase = QStringLiteral("Emploi du temps 2025");
// The space in the folder name is deliberate test data: the shortcut's Exec line only works if the
// program path is quoted.
const QString Programme = QStringLiteral("/opt/zeb relais/zebrelais");

// What "Client.cfg" holds for the client, read back into plain values.
struct TClientLu : IClientRelaisConfigurable {
    // Loading does not clear these fields first, so a value from an earlier load can remain; tests
    // read them right after a load.
    QString PortUdp, Local;
    quint8 Mode = 0;
    QString PortUdpServeur() const override { return PortUdp; }
    void DefinirPortUdpServeur(const QString &aPort) override { PortUdp = aPort; }
    quint8 ModeConnexion() const override { return Mode; }
    void DefinirModeConnexion(quint8 aMode) override { Mode = aMode; }
    QString PortLocal() const override { return Local; }
    void DefinirPortLocal(const QString &aPort) override { Local = aPort; }
    // Does nothing, so this object never supplies default ports of its own: PortUdp holds only
    // what DefinirPortUdpServeur() was given.
    void InitialiserPorts() override {}
};

// The in-establishment entries of the table, as (address, port, designation).
QList<QStringList> EntreesDansEtab()
{
    // Rows come out in the key order of the table, and the tests compare whole lists, so order and
    // count are checked along with the texts.
    QList<QStringList> entrees;
    for (const auto article : *ServeursIP().ParCle())
        if (!article.Enregistrement.HorsEtablissement)
            entrees << QStringList{article.Enregistrement.NomMachine.Texte(),
                                   article.Enregistrement.NomPort.Texte(),
                                   article.Enregistrement.Designation.Texte()};
    return entrees;
}

// Sends a real mouse click instead of setting the selection, so the list's own click handling
// runs. visualRect() answers in viewport coordinates, which is why the event goes to the viewport
// and not to the list. The row must be laid out and in view, otherwise the rectangle is empty and
// the click misses.
void Cliquer(TListeSkin *aListe, int aLigne)
{
    const QRect rect = aListe->visualRect(aListe->model()->index(aLigne, 0));
    QTest::mouseClick(aListe->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

class EcranClientTest : public ::testing::Test
{
protected:
    // Runs once, ahead of the first SetUp() of this fixture.
    static void SetUpTestSuite() { RecenserClassesSerialisation(); }

    // The order matters: the relay must be listening before its port can be read, and the client
    // must know that port before it is activated. A failed ASSERT here skips the test body, but
    // TearDown() still runs, so it has to cope with a window or module that was not created.
    void SetUp() override
    {
        // The presence answerer: the relay server with UDP on loopback, port 0.
        Relais.Serveur().CommunicationUdp()->DefinirAdresseLocale(QStringLiteral("127.0.0.1"));
        Relais.Admin()->DefinirActiverUdp(true);
        Relais.Admin()->DefinirPortUdpServeur(QStringLiteral("0"));
        // The name is set before the change is notified, and both come before Publier(), so the
        // first presence answer already carries it.
        Infos.SetNomBase(NomBase);
        Relais.Module().SurInfosServeurDonneeChange(&Infos, ISD_NomBaseChange);
        Relais.Admin()->Publier();
        ASSERT_TRUE(Relais.Serveur().UdpActif());
        // Port 0 lets the system choose a free port, so the real number exists only once the
        // socket is bound.
        PortPresence = Relais.Serveur().CommunicationUdp()->Socket().PortLocal();

        Sequence = std::make_shared<TPersonnalisationRelaisZeb>();
        Informations = std::make_shared<TInformationsConnexion>();
        // The dictionary outlives the test; TearDown() removes this entry so that the next test
        // registers its own sequence.
        TSingletonDictionnaireExtensions::AjouterExtension(guids::IPersonnalisationRelais,
                                                           Sequence);

        Module = std::make_shared<TModuleClientRelais>();
        Module->DonnerGestionnaireEvenements(&Evenements);
        // These become the defaults that tests rely on: resetting the UDP port gives 55200, and an
        // empty remote port field is filled with 49500.
        Module->Configurer(QStringLiteral("ZEB"), QStringLiteral("55200"), QStringLiteral("49500"));
        TCommunicationUdpClient *udp = Client()->CommunicationUdpClient();
        udp->DefinirAdresseLocale(QStringLiteral("127.0.0.1"));
        udp->DefinirPortLocal(QStringLiteral("0"));
        // The search is sent to loopback instead of a broadcast address, so servers elsewhere on
        // the network cannot add rows to the list.
        udp->DefinirAdresseDiffusion(QStringLiteral("127.0.0.1"));
        // Replaces the 55200 set by Configurer() with the port the relay was really given; without
        // this the search would go where the relay does not listen.
        Client()->DefinirPortUdpServeur(QString::number(PortPresence));

        ASSERT_TRUE(Bureau.isValid());
        TContexteEcranClient contexte;
        contexte.Evenements = &Evenements;
        contexte.Sequence = Sequence;
        contexte.Informations = Informations;
        contexte.VersionProgramme = {{20, 0, 1, 11}, QStringLiteral("ZEB")};
        contexte.Programme = Programme;
        contexte.DossierBureau = Bureau.path();
        // Counts the requests to end the program instead of quitting, which would stop the test
        // run.
        contexte.TerminerApplication = [this] { ++Terminaisons; };
        Ecran = std::make_unique<TEcranClient>(std::move(contexte));
        Ecran->SetGestionClient(Module);
        // As the connection sequence does when it shows the window.
        Client()->Activer({UDP});
        Ecran->show();
        // The frame may not exist yet when show() returns. Tests use Frame() without checking it,
        // so SetUp() waits for it here.
        ASSERT_TRUE(TRelaisEnMemoire::Attendre([this] { return Frame() != nullptr; }));
    }

    // Takes the window down before the module it works on, then clears what the process shares:
    // the registered sequence and the address table, whose entries would otherwise show up in the
    // next test.
    void TearDown() override
    {
        Ecran.reset();
        Module.reset();
        TSingletonDictionnaireExtensions::SupprimerExtension(guids::IPersonnalisationRelais);
        RecreerServeursIP();
    }

    TOvClientRelais *Client() const { return Module->Client(); }
    // Asked of the window at each call and not kept, because switching views replaces the frame.
    // It can be null while another view is shown or a new one is being built.
    TFrameParamConnexionDansEtab *Frame() const { return Ecran->FrameDansEtab(); }
    TListeServeursIP *Adresses() const { return Frame()->ListeConnexionsDirectes(); }
    bool AttendrePresent()
    {
        // Waits for exactly one row, since the relay of this test is the only one answering on
        // that port. Frame() is tested first because the wait may begin before the view exists.
        return TRelaisEnMemoire::Attendre(
            [this] { return Frame() && Frame()->ModeleServeurs()->rowCount() == 1; });
    }
    QString Cellule(int aLigne, int aColonne) const
    {
        return Frame()->ModeleServeurs()->index(aLigne, aColonne).data().toString();
    }
    // Types a new entry through the creation row's three cells.
    bool Creer(const QString &aAdresse, const QString &aPort, const QString &aDesignation)
    {
        // The row number is taken once for the three cells: the values stay pending in EnAttente()
        // until the entry is complete, so the creation row does not move in between. The && chain
        // stops at the first refused cell, and the result is then false with no entry added.
        const int ligne = Adresses()->LigneNouvelle();
        QAbstractItemModel *modele = Adresses()->model();
        return modele->setData(modele->index(ligne, TListeServeursIP::ColonneAdresse), aAdresse) &&
               modele->setData(modele->index(ligne, TListeServeursIP::ColonnePort), aPort) &&
               modele->setData(modele->index(ligne, TListeServeursIP::ColonneDesignation),
                               aDesignation);
    }
    // The table as "Client.cfg" gives it back.
    QList<QStringList> Relire()
    {
        // Drops the table in memory first, so whatever is returned can only come from the file.
        // The list on screen was built on the former table, hence the Reconstruire() calls before
        // a test goes on using it.
        RecreerServeursIP();
        ChargerConfigurationClient(Lu);
        return EntreesDansEtab();
    }

    TRelaisEnMemoire Relais;
    TInfosServeurDonnee Infos;
    quint16 PortPresence = 0;
    // The module and the window both hold its address; TearDown() releases them while this member
    // still exists.
    TMulticastEventsManager Evenements;
    std::shared_ptr<TPersonnalisationRelaisZeb> Sequence;
    std::shared_ptr<TInformationsConnexion> Informations;
    std::shared_ptr<TModuleClientRelais> Module;
    QTemporaryDir Bureau;
    std::unique_ptr<TEcranClient> Ecran;
    // Collects the message boxes raised during the test, so that their number, type and text can
    // be checked and none waits for a user.
    TBoiteInstallee Boites;
    TClientLu Lu;
    int Terminaisons = 0;
};

TEST_F(EcranClientTest, PresentServerIsListedWithItsCellsAndTheButtonsFollowTheSelectionRule)
{
    ASSERT_TRUE(AttendrePresent());
    // The cell shows at most 30 characters of the host name; without the same cut the test would
    // fail on a machine with a longer name.
    const QString poste = QHostInfo::localHostName().left(30);
    // The port shown is the relay's TCP port, the one to connect to, not the UDP port that
    // answered the search.
    EXPECT_EQ(Cellule(0, TModeleServeursPresents::ColonnePoste),
              QStringLiteral("%1 : %2").arg(poste).arg(Relais.Port()));
    EXPECT_EQ(Cellule(0, TModeleServeursPresents::ColonneNomBase), NomBase);
    EXPECT_FALSE(Cellule(0, TModeleServeursPresents::ColonneVersion).isEmpty());

    // Being listed is not enough: with no row selected the commands are disabled, though the menu
    // command stays visible.
    EXPECT_FALSE(Frame()->BtnConnexion()->isEnabled());
    EXPECT_FALSE(Ecran->CmdConnexion()->isEnabled());
    EXPECT_TRUE(Ecran->CmdConnexion()->isVisible());
    Cliquer(Frame()->ListeConnexions(), 0);
    EXPECT_TRUE(Frame()->BtnConnexion()->isEnabled());
    EXPECT_TRUE(Frame()->BtnCreerRaccourci()->isEnabled());
    EXPECT_TRUE(Ecran->CmdConnexion()->isEnabled());

    // The creation row is not a server.
    Cliquer(Adresses(), Adresses()->LigneNouvelle());
    EXPECT_FALSE(Frame()->BtnConnexion()->isEnabled());

    // The UDP transport inactive: nothing applies, whatever is selected.
    Cliquer(Frame()->ListeConnexions(), 0);
    ASSERT_TRUE(Frame()->BtnConnexion()->isEnabled());
    // The row selected just above stays selected, so the disabled buttons below can only come from
    // the stopped transport.
    Client()->Desactiver(MDA_Silencieux, {UDP}, true);
    // Brings the window in line with the client's state, which was changed here directly and not
    // through the window.
    Ecran->AfficherEtatClient();
    EXPECT_FALSE(Frame()->BtnConnexion()->isEnabled());
    EXPECT_FALSE(Frame()->BtnCreerRaccourci()->isEnabled());
    EXPECT_FALSE(Ecran->CmdConnexion()->isEnabled());
    EXPECT_EQ(Ecran->CmdActiverClient()->text(), QStringLiteral("Activer le client"));
}

TEST(PresentServersModel, VersionColoursCompareFourNumbersWithTheProgramsOwn)
{
    const TypeVersion propre{{20, 0, 1, 11}, {}};
    EXPECT_EQ(TModeleServeursPresents::CouleurVersion({{20, 0, 2, 0}, {}}, propre),
              QColor(255, 128, 0));
    EXPECT_EQ(TModeleServeursPresents::CouleurVersion({{20, 0, 1}, {}}, propre), QColor(Qt::red));
    EXPECT_FALSE(
        TModeleServeursPresents::CouleurVersion({{20, 0, 1, 11, 9}, {}}, propre).isValid());
}

TEST_F(EcranClientTest, AClickInOneListClearsTheOther)
{
    ASSERT_TRUE(AttendrePresent());
    ASSERT_TRUE(Creer(QStringLiteral("serveur.lycee.fr"), QStringLiteral("55000"),
                      QStringLiteral("Lycée")));
    // The entry just created is already selected, so this first click has a selection to clear in
    // the other list too.
    Cliquer(Frame()->ListeConnexions(), 0);
    Cliquer(Adresses(), 0);
    EXPECT_TRUE(Frame()->ListeConnexions()->LignesSelectionnees().isEmpty());
    EXPECT_EQ(Adresses()->LignesSelectionnees(), QList<int>{0});
    Cliquer(Frame()->ListeConnexions(), 0);
    EXPECT_TRUE(Adresses()->LignesSelectionnees().isEmpty());
    EXPECT_EQ(Frame()->ListeConnexions()->LignesSelectionnees(), QList<int>{0});
}

TEST_F(EcranClientTest, AddressRowsCreatedModifiedAndDeletedAreSavedAndReadBack)
{
    // The spaces and the tab around the texts are there to be trimmed: the file must give back
    // "serveur.lycee.fr" and "Lycée Hugo".
    ASSERT_TRUE(Creer(QStringLiteral("  serveur.lycee.fr\t"), QStringLiteral("55000"),
                      QStringLiteral(" Lycée Hugo ")));
    ASSERT_TRUE(QFile::exists(parametres::FichierConfigurationClient()));
    // Selected once created.
    EXPECT_EQ(Adresses()->LignesSelectionnees(), QList<int>{0});
    // Nothing here asks for a save: filling the three cells alone must have written the entry.
    EXPECT_EQ(Relire(),
              (QList<QStringList>{{QStringLiteral("serveur.lycee.fr"), QStringLiteral("55000"),
                                   QStringLiteral("Lycée Hugo")}}));
    // Relire() replaced the table, so the list is rebuilt on the new one before more rows are
    // typed.
    Adresses()->Reconstruire();

    // The same address and port in other letters: refused with the message.
    EXPECT_FALSE(Creer(QStringLiteral("SERVEUR.Lycee.FR"), QStringLiteral("55000"), QString()));
    EXPECT_EQ(Boites->Textes().last(),
              QStringLiteral("L'adresse IP saisie est soit invalide, soit déjà dans la liste pour "
                             "un même port TCP !"));
    // The same address with another port is another server.
    ASSERT_TRUE(Creer(QStringLiteral("serveur.lycee.fr"), QStringLiteral("55001"),
                      QStringLiteral("Second")));
    // The first entry and the one on port 55001; the refused one left no row behind.
    ASSERT_EQ(Adresses()->NombreServeurs(), 2);

    // A change that would give two entries the same key is refused; another is saved.
    QAbstractItemModel *modele = Adresses()->model();
    const int boites = Boites->Boites.size();
    // Row 1 is on port 55001. Giving it 55000 would make its address and port equal to those of
    // row 0, so the cell refuses and a single box is added.
    EXPECT_FALSE(
        modele->setData(modele->index(1, TListeServeursIP::ColonnePort), QStringLiteral("55000")));
    EXPECT_EQ(Boites->Boites.size(), boites + 1);
    // The designation is not part of the key, so it can change freely, and the edited row becomes
    // the selected one.
    EXPECT_TRUE(modele->setData(modele->index(1, TListeServeursIP::ColonneDesignation),
                                QStringLiteral("Annexe")));
    EXPECT_EQ(Adresses()->LignesSelectionnees(), QList<int>{1});
    EXPECT_EQ(Relire(), (QList<QStringList>{{QStringLiteral("serveur.lycee.fr"),
                                             QStringLiteral("55000"), QStringLiteral("Lycée Hugo")},
                                            {QStringLiteral("serveur.lycee.fr"),
                                             QStringLiteral("55001"), QStringLiteral("Annexe")}}));
    Adresses()->Reconstruire();

    // The Delete key removes the selected entry.
    Cliquer(Adresses(), 0);
    // Keys are sent to the list itself, unlike clicks, which its viewport receives.
    QTest::keyClick(Adresses(), Qt::Key_Delete);
    EXPECT_EQ(Adresses()->NombreServeurs(), 1);
    EXPECT_EQ(Relire(), (QList<QStringList>{{QStringLiteral("serveur.lycee.fr"),
                                             QStringLiteral("55001"), QStringLiteral("Annexe")}}));
}

TEST_F(EcranClientTest, PortCellTakesAServiceNameAndRefusesABadNumber)
{
    const int ligne = Adresses()->LigneNouvelle();
    QAbstractItemModel *modele = Adresses()->model();
    // The address alone does not complete the entry: it stays pending, and the port checks below
    // work on that pending row.
    ASSERT_TRUE(modele->setData(modele->index(ligne, 0), QStringLiteral("10.0.0.5")));
    // "http" is port 80: reserved, accepted after the warning, kept as typed.
    EXPECT_TRUE(modele->setData(modele->index(ligne, 1), QStringLiteral("ht tp")));
    EXPECT_EQ(Adresses()->EnAttente().NomPort.Texte(), QStringLiteral("http"));
    EXPECT_EQ(Boites->Boites.last().Type, platform::TypeBoiteMessage::Avertissement);
    EXPECT_EQ(Boites->Textes().last(),
              QStringLiteral("80 est un numéro de port TCP réservé. Il est possible que cela "
                             "pose des problèmes de compatibilité avec d'autres applications."));
    // Above 65535, the highest port number. Unlike the reserved port this is an error, not a
    // warning, and the cell refuses it.
    EXPECT_FALSE(modele->setData(modele->index(ligne, 1), QStringLiteral("70000")));
    EXPECT_EQ(Boites->Boites.last().Type, platform::TypeBoiteMessage::Erreur);
    EXPECT_EQ(Boites->Textes().last(), QStringLiteral("70000 n'est pas un numéro de port valide."));
    // A refused value leaves the pending one as it was.
    EXPECT_EQ(Adresses()->EnAttente().NomPort.Texte(), QStringLiteral("http"));
}

TEST_F(EcranClientTest, ChangingTheUdpPortRebindsSearchesThereAndSaves)
{
    ASSERT_TRUE(AttendrePresent());
    // A port where nobody answers: the transport is bound again and the list empties.
    Frame()->ValiderPortUdp(QStringLiteral("55 777"));
    EXPECT_EQ(Client()->PortUdpServeur(), QStringLiteral("55777"));
    EXPECT_EQ(Frame()->SaisiePortUdp()->text(), QStringLiteral("55777"));
    EXPECT_TRUE(Client()->UdpActif());
    // Checked without waiting: the servers found on the former port must be gone as soon as the
    // change returns.
    EXPECT_EQ(Frame()->ModeleServeurs()->rowCount(), 0);
    ChargerConfigurationClient(Lu);
    EXPECT_EQ(Lu.PortUdp, QStringLiteral("55777"));

    // Refused: the field goes back to the port in use, nothing changes.
    Frame()->ValiderPortUdp(QStringLiteral("0"));
    EXPECT_EQ(Boites->Textes().last(), QStringLiteral("0 n'est pas un numéro de port valide."));
    EXPECT_EQ(Frame()->SaisiePortUdp()->text(), QStringLiteral("55777"));

    // Back to the answerer's port: found again.
    Frame()->ValiderPortUdp(QString::number(PortPresence));
    // The list was emptied by the first change, so a row can only come from a new answer.
    EXPECT_TRUE(AttendrePresent());
    ChargerConfigurationClient(Lu);
    EXPECT_EQ(Lu.PortUdp, QString::number(PortPresence));
}

TEST_F(EcranClientTest, ConnectingStoresThePresentServerAndMovesTheSequence)
{
    ASSERT_TRUE(AttendrePresent());
    // Switched on beforehand so that the last check proves that connecting by hand switches it
    // off.
    Informations->DefinirReconnexionAutomatique(true);
    Cliquer(Frame()->ListeConnexions(), 0);
    // Goes through the menu command; the next test calls SeConnecter() on the frame directly.
    Ecran->CmdConnexion()->trigger();
    EXPECT_EQ(Informations->Adresse(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Informations->Port(), QString::number(Relais.Port()));
    EXPECT_EQ(Sequence->Etat(), EtatServeurChoisi);
    EXPECT_FALSE(Informations->ReconnexionAutomatique());
}

TEST_F(EcranClientTest, ConnectingToAnAddressRowUsesItsAddressPortAndTheOwnVersion)
{
    ASSERT_TRUE(Creer(QStringLiteral("serveur.lycee.fr"), QStringLiteral("49600"),
                      QStringLiteral("Lycée")));
    Cliquer(Adresses(), 0);
    // Only the choice of server is stored and the sequence moved, so the name needs no host behind
    // it.
    Frame()->SeConnecter();
    EXPECT_EQ(Informations->Adresse(), QStringLiteral("serveur.lycee.fr"));
    EXPECT_EQ(Informations->Port(), QStringLiteral("49600"));
    // An address row has no announced version, so the program's own, given in the window's
    // context, is used.
    EXPECT_EQ(Informations->Version().Texte(), QStringLiteral("20.0.1.11"));
    EXPECT_EQ(Sequence->Etat(), EtatServeurChoisi);
}

TEST_F(EcranClientTest, SuspendedAddressOnlyShowsTheSuspensionBox)
{
    ASSERT_TRUE(AttendrePresent());
    // Reports a disconnection for a blacklisted address, which puts the client in its suspended
    // state without needing a server that really refuses it.
    Module->ClientDeconnexionApplicatif(nullptr, 0, MDA_AdresseIpBlacklistee, 0.01);
    Cliquer(Frame()->ListeConnexions(), 0);
    // Forgets any box raised so far, so that the count below covers SeConnecter() alone.
    Boites->Boites.clear();
    Frame()->SeConnecter();
    ASSERT_EQ(Boites->Boites.size(), 1);
    // Only the fixed end of the message is compared; the part before it is left open.
    EXPECT_TRUE(Boites->Textes().front().endsWith(
        QStringLiteral("\r\nVeuillez patienter avant de vous reconnecter.")));
    EXPECT_NE(Sequence->Etat(), EtatServeurChoisi);
    EXPECT_TRUE(Informations->Adresse().isEmpty());
}

TEST_F(EcranClientTest, NoSelectionConnectsNowhere)
{
    Frame()->SeConnecter();
    // Compared as a whole list, so one box and no more. The text has no space before the
    // exclamation mark, unlike the one shown for a shortcut without selection.
    EXPECT_EQ(Boites->Textes(), QStringList{QStringLiteral("Aucun serveur sélectionné!")});
    EXPECT_NE(Sequence->Etat(), EtatServeurChoisi);
}

TEST_F(EcranClientTest, ViewsSwitchAndTheRemoteViewStoresBothEstablishments)
{
    Ecran->BoutonVue(TEcranClient::VueHorsEtab)->click();
    ASSERT_TRUE(TRelaisEnMemoire::Attendre([this] { return Ecran->FrameHorsEtab() != nullptr; }));
    // The menu command acts on the lists of the in-establishment view, so it is hidden while the
    // remote view is shown.
    EXPECT_FALSE(Ecran->CmdConnexion()->isVisible());
    TFrameParamConnexionHorsEtab *hors = Ecran->FrameHorsEtab();
    // Establishments are numbered from 1. An address is what enables a button: establishment 2
    // gets only a description below, and its button stays disabled.
    EXPECT_FALSE(hors->ButtonConnecter(1)->isEnabled());
    hors->EditAdresseIP(1)->setText(QStringLiteral("relais.college.fr"));
    hors->EditDescription(2)->setText(QStringLiteral("Collège"));
    EXPECT_TRUE(hors->ButtonConnecter(1)->isEnabled());
    EXPECT_FALSE(hors->ButtonConnecter(2)->isEnabled());
    // Entering an empty port field fills it with the client's TCP port, and stores.
    QFocusEvent entree(QEvent::FocusIn);
    QCoreApplication::sendEvent(hors->EditPortTCP(1), &entree);
    EXPECT_EQ(hors->EditPortTCP(1)->text(), Client()->PortTcpServeur());

    // Empties the table before loading, so the entries listed below come from the file and not
    // from what the view left in memory.
    RecreerServeursIP();
    ChargerConfigurationClient(Lu);
    QStringList lus;
    // The three texts go through one arg() call, so a percent sign inside one of them would not be
    // taken for a placeholder.
    for (const auto article : *ServeursIP().ParCle())
        lus << QStringLiteral("%1/%2/%3/%4/%5")
                   .arg(int(article.Enregistrement.HorsEtablissement))
                   .arg(article.Enregistrement.NumeroEtablissement)
                   .arg(article.Enregistrement.NomMachine.Texte(),
                        article.Enregistrement.NomPort.Texte(),
                        article.Enregistrement.Designation.Texte());
    // Each text reads remote flag, establishment, address, port, designation. The first has the
    // port filled in on focus and no designation; the second is kept although it has neither
    // address nor port.
    EXPECT_EQ(lus, (QStringList{QStringLiteral("1/1/relais.college.fr/49500/"),
                                QStringLiteral("1/2///Collège")}));

    // Loaded again by a new view; its button connects without any check.
    Ecran->BoutonVue(TEcranClient::VueDansEtab)->click();
    ASSERT_TRUE(TRelaisEnMemoire::Attendre([this] { return Frame() != nullptr; }));
    EXPECT_TRUE(Ecran->CmdConnexion()->isVisible());
    Ecran->BoutonVue(TEcranClient::VueHorsEtab)->click();
    ASSERT_TRUE(TRelaisEnMemoire::Attendre([this] { return Ecran->FrameHorsEtab() != nullptr; }));
    // The earlier pointer belonged to the frame that was replaced, so it must be fetched again
    // before use.
    hors = Ecran->FrameHorsEtab();
    EXPECT_EQ(hors->EditAdresseIP(1)->text(), QStringLiteral("relais.college.fr"));
    EXPECT_EQ(hors->EditDescription(2)->text(), QStringLiteral("Collège"));
    // The same suspension that stops SeConnecter() in the other view; here the click must still
    // store the server and move the sequence.
    Module->ClientDeconnexionApplicatif(nullptr, 0, MDA_AdresseIpBlacklistee, 0.01);
    hors->ButtonConnecter(1)->click();
    EXPECT_EQ(Informations->Adresse(), QStringLiteral("relais.college.fr"));
    EXPECT_EQ(Informations->Port(), QStringLiteral("49500"));
    EXPECT_EQ(Sequence->Etat(), EtatServeurChoisi);
}

TEST_F(EcranClientTest, ClosingWhileEditingOnlyEndsTheEditOtherwiseEndsTheProgram)
{
    const QModelIndex cellule = Adresses()->model()->index(Adresses()->LigneNouvelle(), 0);
    // The cell editor must be open for the first close() to have something to end.
    Adresses()->setCurrentIndex(cellule);
    Adresses()->edit(cellule);
    ASSERT_TRUE(Adresses()->EnEdition());
    // close() returns false when the window refuses the close event: the edit ends, the window
    // stays and the program is not told to stop.
    EXPECT_FALSE(Ecran->close());
    EXPECT_EQ(Terminaisons, 0);
    EXPECT_FALSE(Adresses()->EnEdition());
    EXPECT_TRUE(Ecran->close());
    EXPECT_EQ(Terminaisons, 1);
}

TEST_F(EcranClientTest, HidingStopsThePresenceSearch)
{
    ASSERT_TRUE(Client()->UdpActif());
    // The presence search runs over UDP, so the stopped transport shows that no search goes on
    // behind a hidden window.
    Ecran->Masquer();
    EXPECT_FALSE(Client()->UdpActif());
}

TEST_F(EcranClientTest, ListeningClientWithoutALocalPortIsNotActivatedAndItsPanelIsDisabled)
{
    // Hidden first so that the later show() goes through activation again, this time with the
    // settings changed in between.
    Ecran->hide();
    // Stopped beforehand, so anything active after show() would have been started by it.
    Client()->Desactiver(MDA_Silencieux, {}, true);
    Client()->CommunicationTcp()->ModeConnexion = 1;
    Client()->CommunicationTcp()->DefinirPortLocal(QStringLiteral("0"));
    Ecran->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(TRelaisEnMemoire::Attendre([this] { return Frame() != nullptr; }));
    EXPECT_FALSE(Ecran->RechercheAppliquee());
    EXPECT_FALSE(Client()->UdpActif());
    EXPECT_FALSE(Client()->TcpActif());
    EXPECT_FALSE(Frame()->PanelPrincipal()->isEnabled());
    // A child of a disabled widget is disabled too, so this also shows that the port field lies
    // outside PanelPrincipal and can still be used.
    EXPECT_TRUE(Frame()->SaisiePortUdp()->isEnabled());
}

TEST_F(EcranClientTest, AutomaticUpdateItemFollowsTheSetting)
{
    // The fixture's context gives no update callbacks, so the item is hidden there.
    EXPECT_FALSE(Ecran->CmdActivationMiseAJour()->isVisible());
    // The callbacks keep a reference to this variable, so it is declared before the window and
    // outlives it.
    bool active = true;
    TContexteEcranClient contexte;
    contexte.MiseAJourPossible = [] { return true; };
    contexte.MiseAJourActive = [&active] { return active; };
    contexte.ActiverMiseAJour = [&active](bool aActive) { active = aActive; };
    // A second window, never shown: the visibility of an action does not depend on its window
    // being on screen.
    TEcranClient ecran(std::move(contexte));
    EXPECT_TRUE(ecran.CmdActivationMiseAJour()->isVisible());
    EXPECT_EQ(ecran.CmdActivationMiseAJour()->text(),
              QStringLiteral("Désactiver la mise à jour automatique"));
    // The item hands over the opposite of the current state and then reads it back for its new
    // label.
    ecran.CmdActivationMiseAJour()->trigger();
    EXPECT_FALSE(active);
    EXPECT_EQ(ecran.CmdActivationMiseAJour()->text(),
              QStringLiteral("Activer la mise à jour automatique"));
}

TEST_F(EcranClientTest, ShortcutToAPresentServerStartsTheProgramWithItsAddressAndPort)
{
    ASSERT_TRUE(AttendrePresent());
    Cliquer(Frame()->ListeConnexions(), 0);
    Frame()->BtnCreerRaccourci()->click();
    EXPECT_EQ(Boites->Textes(), QStringList{QStringLiteral("Raccourci créé !")});
    // The file is named after the base, not after the host or the address.
    QFile fichier(QDir(Bureau.path())
                      .filePath(QStringLiteral("Connexion à la base %1.desktop").arg(NomBase)));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QString contenu = QString::fromUtf8(fichier.readAll());
    // The line breaks on both sides make these checks match whole lines, so extra text on a line
    // would fail.
    EXPECT_TRUE(contenu.contains(QStringLiteral("\nName=Connexion à la base %1\n").arg(NomBase)));
    // Each argument has its own quotes, needed here by the space in the program's path. The port
    // is the relay's TCP port.
    EXPECT_TRUE(contenu.contains(QStringLiteral("\nExec=\"/opt/zeb relais/zebrelais\" "
                                                "\"127.0.0.1\" \"%1\"\n")
                                     .arg(Relais.Port())));
    EXPECT_TRUE(contenu.contains(
        QStringLiteral("\nComment=Connexion à ZEB Serveur sur le poste \"127.0.0.1\"\n")));

    // The file now exists, so a second request reports it instead of creating another.
    Frame()->BtnCreerRaccourciClick();
    EXPECT_EQ(Boites->Textes().last(), QStringLiteral("Le raccourci existe déjà !"));
}

TEST_F(EcranClientTest, ShortcutToAnAddressRowEscapesItsDesignation)
{
    // Quotes in the address test the Exec line; quotes and a percent sign in the designation test
    // the Name line and the file name.
    ASSERT_TRUE(Creer(QStringLiteral("srv \"x\""), QStringLiteral("49600"),
                      QStringLiteral("Lycée \"V. Hugo\" 100%")));
    Cliquer(Adresses(), 0);
    Frame()->BtnCreerRaccourciClick();
    EXPECT_EQ(Boites->Textes().last(), QStringLiteral("Raccourci créé !"));
    QFile fichier(
        QDir(Bureau.path())
            .filePath(QStringLiteral("Connexion au serveur Lycée \"V. Hugo\" 100%.desktop")));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QString contenu = QString::fromUtf8(fichier.readAll());
    // Once the C++ escapes are read, each quote of the address appears as two backslashes and a
    // quote. The desktop entry format unescapes twice: the string value turns the two backslashes
    // into one, then the argument quoting turns that backslash and the quote into a plain quote.
    EXPECT_TRUE(contenu.contains(
        QStringLiteral("\nExec=\"/opt/zeb relais/zebrelais\" \"srv \\\\\"x\\\\\"\" \"49600\"\n")))
        << qPrintable(contenu);
    // The Name value is not a command line, so quotes and percent sign stay as typed.
    EXPECT_TRUE(
        contenu.contains(QStringLiteral("\nName=Connexion au serveur Lycée \"V. Hugo\" 100%\n")));
}

TEST_F(EcranClientTest, ShortcutWithoutSelectionOrDesktopCreatesNothing)
{
    Frame()->BtnCreerRaccourciClick();
    EXPECT_EQ(Boites->Textes(), QStringList{QStringLiteral("Aucun serveur sélectionné !")});

    ASSERT_TRUE(Creer(QStringLiteral("srv"), QStringLiteral("49600"), QStringLiteral("Lycée")));
    Cliquer(Adresses(), 0);
    // The folder is gone but Bureau still gives its path, so the window is left with a desktop
    // folder that does not exist.
    ASSERT_TRUE(Bureau.remove());
    Frame()->BtnCreerRaccourciClick();
    EXPECT_EQ(Boites->Textes().last(),
              QStringLiteral("Impossible de trouver le dossier du bureau : aucun raccourci n'a "
                             "été créé."));
    // The missing folder must not be created just to hold the shortcut.
    EXPECT_FALSE(QFileInfo::exists(Bureau.path()));
}

TEST(AboutBox, ShowsTheNameVersionAndCopyrightOfTheApplicationInformation)
{
    struct TInformation : IInformationApplication {
        QString CodeProduit() const override { return QStringLiteral("ZEB"); }
        QString NomApplication() const override { return QStringLiteral("Relais ZEB"); }
        QString NomCourt() const override { return QStringLiteral("RELAIS"); }
        TypeVersion Version() const override { return {{20, 0, 1, 11}, QStringLiteral("ZEB")}; }
        // Ignores its arguments and returns a fixed text, so the label check shows how the box
        // puts the formatted version and the full number together.
        QString VersionFormatee(const QString &, int) const override
        {
            return QStringLiteral("ZEB 2011 - 0.1.11");
        }
        QString Copyright() const override { return QStringLiteral("Copyright © Orvane"); }
    };
    // Registered before the box is built, because that is where the box gets its texts.
    TSingletonDictionnaireExtensions::AjouterExtension(guids::IInformationApplication,
                                                       std::make_shared<TInformation>());
    const auto boite = ui::CreerBoiteAPropos();
    // Taken out again at once, since the dictionary is shared with the tests that follow.
    TSingletonDictionnaireExtensions::SupprimerExtension(guids::IInformationApplication);
    EXPECT_EQ(boite->LabelNom()->text(), QStringLiteral("Relais ZEB"));
    EXPECT_EQ(boite->LabelVersion()->text(),
              QStringLiteral("ZEB 2011 - 0.1.11  (Version 20.0.1.11)"));
    EXPECT_EQ(boite->LabelCopyright()->text(), QStringLiteral("Copyright © Orvane"));
}

TEST_F(EcranClientTest, ResettingTheUdpPortGoesBackToTheDefaultsAndSaves)
{
    // Moves away from the default first, so that coming back to 55200 is a visible change.
    Frame()->ValiderPortUdp(QStringLiteral("55777"));
    Frame()->BtnDefaut()->click();
    EXPECT_EQ(Client()->PortUdpServeur(), QStringLiteral("55200"));
    EXPECT_EQ(Frame()->SaisiePortUdp()->text(), QStringLiteral("55200"));
    // The reset covers the connection mode as well as the port.
    EXPECT_EQ(Client()->CommunicationTcp()->ModeConnexion, 0);
    EXPECT_TRUE(Client()->UdpActif());
    ChargerConfigurationClient(Lu);
    EXPECT_EQ(Lu.PortUdp, QStringLiteral("55200"));
}

TEST(PresentServersModel, ListsOnlyServersWhoseHostRecordArrivedAndMarksUnknownBases)
{
    TXiServeurPresent table;
    const auto serveur = [](quint32 aAdresse, const QString &aFichier, bool aVisible) {
        TypeServeurIP s;
        s.Adresse = TypeSockAddrIn::Depuis(aAdresse, 55200);
        s.IdentConnexion = qint32(aAdresse & 0xFF);
        s.Host.DefinirTexte(QStringLiteral("POSTE-%1").arg(aAdresse & 0xFF));
        s.Fichier.DefinirTexte(aFichier);
        s.PortTCPEcoute = 49500;
        s.Visible = aVisible;
        return s;
    };
    table.Ajouter(serveur(0xC0A8000A, QStringLiteral("Zèbre"), true));
    // Not visible, as its host record has not arrived: four servers go into the table and three
    // rows come out.
    table.Ajouter(serveur(0xC0A8000B, QStringLiteral("Attente"), false));
    // Visible but without a base name, which sorts before any name and so takes row 0, ahead of
    // "Alpha" and "Zèbre", although it was added after "Zèbre".
    table.Ajouter(serveur(0xC0A8000C, QString(), true));
    table.Ajouter(serveur(0xC0A8000D, QStringLiteral("Alpha"), true));
    TModeleServeursPresents modele;
    modele.Remplir(&table);
    ASSERT_EQ(modele.rowCount(), 3);
    const auto cellule = [&](int aLigne, int aColonne, int aRole = Qt::DisplayRole) {
        return modele.index(aLigne, aColonne).data(aRole);
    };
    // By base name; the one without a name shows its address in italics.
    EXPECT_EQ(cellule(0, 0).toString(), QStringLiteral("192.168.0.12"));
    EXPECT_TRUE(cellule(0, 0, Qt::FontRole).value<QFont>().italic());
    EXPECT_TRUE(modele.Indetermine(0));
    EXPECT_EQ(cellule(0, 1).toString(), QStringLiteral("Serveur indéterminé ..."));
    // The port shown is the TCP listening port 49500, not the 55200 of the address the answer came
    // from.
    EXPECT_EQ(cellule(1, 0).toString(), QStringLiteral("POSTE-13 : 49500"));
    EXPECT_EQ(cellule(1, 1).toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(cellule(2, 1).toString(), QStringLiteral("Zèbre"));
    EXPECT_FALSE(modele.Indetermine(2));
}

TEST_F(EcranClientTest, ACellHandedInAgainWhileItsMessageIsShownIsCheckedOnce)
{
    // The box takes the focus from the editor, which hands the same text in again.
    struct TBoiteReentrante : platform::IBoiteMessage {
        // Runs inside Afficher(), while the setData() call that raised the box has not yet
        // returned; this reproduces the editor losing its focus.
        std::function<void()> PendantAffichage;
        int Nombre = 0;
        platform::BoutonMessage Afficher(platform::TypeBoiteMessage, const QString &,
                                         const QString &, const QList<platform::BoutonMessage> &,
                                         platform::BoutonMessage aDefaut) override
        {
            ++Nombre;
            if (PendantAffichage)
                PendantAffichage();
            // Answers with the default button, which here lets the port be accepted.
            return aDefaut;
        }
        void AfficherFermetureAuto(platform::TypeBoiteMessage, const QString &, const QString &,
                                   int) override
        {
        }
    };
    auto boite = std::make_shared<TBoiteReentrante>();
    // Takes the place of the recording box installed by the fixture, which sees none of the
    // messages that follow.
    platform::InstallerBoiteMessage(boite);
    const int ligne = Adresses()->LigneNouvelle();
    QAbstractItemModel *modele = Adresses()->model();
    ASSERT_TRUE(modele->setData(modele->index(ligne, 0), QStringLiteral("10.0.0.5")));
    // Starts as true, so finding it false proves that the inner call did run and was refused.
    bool secondeAcceptee = true;
    boite->PendantAffichage = [&] {
        secondeAcceptee = modele->setData(modele->index(ligne, 1), QStringLiteral("8080"));
    };
    // The outer call shows the box for 8080, the box hands in the same text, and that inner call
    // must return false without a second check. A second check would raise a second box and bring
    // Nombre to 2.
    EXPECT_TRUE(modele->setData(modele->index(ligne, 1), QStringLiteral("8080")));
    EXPECT_EQ(boite->Nombre, 1);
    EXPECT_FALSE(secondeAcceptee);
    EXPECT_EQ(Adresses()->EnAttente().NomPort.Texte(), QStringLiteral("8080"));
    // The box keeps a function that refers to local variables of this test, so it must not stay
    // installed after they are gone.
    platform::InstallerBoiteMessage(nullptr);
}
