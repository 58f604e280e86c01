// The connection parameters panel against a relay server in this process: what may change
// while the relay is stopped or in service, the in-place port entry (spaces, service names,
// reserved and invalid numbers, Enter, Escape, a click elsewhere), the reset to the default
// ports, the addresses label, and a new port used by the next start of the relay.
#include "BoiteMessageScriptee.h"
#include "RelaisEnMemoire.h"
#include "ui/FicheParametresConnexion.h"
#include "ui/skin/BandeauTitre.h"
#include "ui/skin/BoutonSkin.h"
#include "ui/skin/PanelValeur.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

// The panel is worked with real clicks and keys: Saisir clicks a port value, types over it in the
// line edit that opens and ends with a key. Results are then read in three places: the port held
// by Publication, the value shown by the panel and the messages recorded by Boite. Publication
// forwards port changes and starts to the relay's own administrator, so a port entered here is the
// one the relay listens on. It adds a save counter and a switch that makes the reset fail.
void RecenserClassesSerialisation();

namespace
{

using Tag = TFicheParametresConnexion::TagPort;

// The publication administrator of the relay, counting the saves the panel asks for.
class TPublicationComptee : public IAdministrationGestionPublication
{
public:
    explicit TPublicationComptee(std::shared_ptr<TAdminRelaisPublication> aAdmin)
        : FAdmin(std::move(aAdmin))
    {
    }
    int Enregistrements = 0;
    // When true, the reset throws before reaching the real administrator, so both ports keep their
    // values.
    bool ResetEchoue = false;

    void Depublier() override { FAdmin->Depublier(); }
    void Publier() override { FAdmin->Publier(); }
    bool ArretDemande() const override { return FAdmin->ArretDemande(); }
    void EnregistrerParametres() override
    {
        // Counted before the call is passed on, so a save that throws would be counted too.
        ++Enregistrements;
        FAdmin->EnregistrerParametres();
    }
    void InitialiserPorts() override
    {
        if (ResetEchoue)
            throw EExceptionGestionPublication(QStringLiteral("refus"));
        FAdmin->InitialiserPorts();
    }
    qint32 Zero() const override { return 0; }
    void DeconnecterClient(qint32 aIdent) override { FAdmin->DeconnecterClient(aIdent); }
    bool ActiverUdp() const override { return FAdmin->ActiverUdp(); }
    void DefinirActiverUdp(bool aActiver) override { FAdmin->DefinirActiverUdp(aActiver); }
    QString PortUdpServeur() const override { return FAdmin->PortUdpServeur(); }
    void DefinirPortUdpServeur(const QString &aPort) override
    {
        FAdmin->DefinirPortUdpServeur(aPort);
    }
    QString PortTcpServeur() const override { return FAdmin->PortTcpServeur(); }
    void DefinirPortTcpServeur(const QString &aPort) override
    {
        FAdmin->DefinirPortTcpServeur(aPort);
    }
    // The last-base option is not forwarded: it reads as false, and the setter below ignores its
    // value.
    bool ChargerDerniereBase() const override { return false; }
    void DefinirChargerDerniereBase(bool) override {}

private:
    std::shared_ptr<TAdminRelaisPublication> FAdmin;
};

class ConnectionParametersPanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RecenserClassesSerialisation(); }

    void SetUp() override
    {
        // Both ports are set before the panel is built, so it opens showing them. 55300 is also
        // the default UDP port, whereas 50001 differs from the TCP default, 49600.
        Publication->DefinirPortUdpServeur(QStringLiteral("55300"));
        Publication->DefinirPortTcpServeur(QStringLiteral("50001"));
        // Receives the counting wrapper rather than Relais.Admin(), otherwise the panel's saves
        // would go unseen.
        Fiche = std::make_unique<TFicheParametresConnexion>(&Relais.Serveur(), Publication);
        Fiche->resize(780, 480);
        Fiche->show();
        // The clicks and the geometry check need a window that is really on screen, so a test does
        // not begin until it is.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Fiche.get()));
    }

    // Clicks the value, types aTexte over the selected value, and presses aTouche.
    void Saisir(int aTag, const QString &aTexte, Qt::Key aTouche = Qt::Key_Return)
    {
        QTest::mouseClick(Fiche->PanelSaisiePort(aTag), Qt::LeftButton);
        // Not null only while an entry is open. The tests use this to tell whether a key or a
        // click ended it.
        QLineEdit *saisie = Fiche->Saisie();
        ASSERT_NE(saisie, nullptr);
        // The whole value must be selected for the keys to replace it: typing 80 over 50001 has to
        // give 80, not 5000180.
        EXPECT_EQ(saisie->selectedText(), saisie->text());
        QTest::keyClicks(saisie, aTexte);
        QTest::keyClick(saisie, aTouche);
    }

    QString PortAffiche(int aTag) const { return Fiche->PanelSaisiePort(aTag)->text(); }

    TBoiteInstallee Boite;
    TRelaisEnMemoire Relais;
    // Its initialiser calls Relais.Admin(), so it has to stay below Relais in this class.
    std::shared_ptr<TPublicationComptee> Publication =
        std::make_shared<TPublicationComptee>(Relais.Admin());
    // Last member, so the panel is destroyed before the publication and the server it uses.
    std::unique_ptr<TFicheParametresConnexion> Fiche;
};

TEST_F(ConnectionParametersPanelTest, ShowsTheTextsAndThePorts)
{
    EXPECT_EQ(Fiche->PanelTitreConnections()->Titre()->text(),
              QStringLiteral(" Paramètres de connexion"));
    EXPECT_EQ(Fiche->LabelPortDEcoute(Tag::PortUdp)->text(),
              QStringLiteral("Port d'écoute UDP du relais :"));
    EXPECT_EQ(Fiche->LabelPortDEcoute(Tag::PortTcp)->text(),
              QStringLiteral("Port d'écoute TCP du relais :"));
    EXPECT_EQ(Fiche->LabelCommentaire(Tag::PortUdp)->text(),
              QStringLiteral("A saisir dans le client pour une recherche automatique des relais "
                             "accessibles."));
    EXPECT_EQ(Fiche->BtnDefaut()->text(), QStringLiteral("Réinitialiser les paramètres"));
    EXPECT_EQ(Fiche->LabelPortTCP()->text(), QStringLiteral("Port TCP :"));
    EXPECT_EQ(PortAffiche(Tag::PortUdp), QStringLiteral("55300"));
    EXPECT_EQ(PortAffiche(Tag::PortTcp), QStringLiteral("50001"));
    EXPECT_EQ(Fiche->LabelValeurPortTCP()->text(), QStringLiteral("50001"));
    EXPECT_TRUE(Fiche->GroupBoxOptions()->isHidden());
    // The addresses depend on the machine and there may be none, so the test checks only that
    // loopback is left out.
    for (int i = 0; i < Fiche->ListAdressesIp()->count(); ++i)
        EXPECT_NE(Fiche->ListAdressesIp()->item(i)->text(), QStringLiteral("127.0.0.1"));
}

TEST_F(ConnectionParametersPanelTest, OnlyAStoppedRelayCanChangeItsPorts)
{
    EXPECT_TRUE(Fiche->PanelSaisiePort(Tag::PortUdp)->isEnabled());
    EXPECT_TRUE(Fiche->PanelSaisiePort(Tag::PortTcp)->isEnabled());
    EXPECT_TRUE(Fiche->BtnDefaut()->isEnabled());
    EXPECT_TRUE(Fiche->LabelMessage()->isHidden());

    // Port 0 lets the system choose a free port, so this start cannot fail because another program
    // holds 50001.
    Publication->DefinirPortTcpServeur(QStringLiteral("0"));
    Publication->Publier();
    Fiche->RafraichirAffichage();
    EXPECT_FALSE(Fiche->PanelSaisiePort(Tag::PortUdp)->isEnabled());
    EXPECT_FALSE(Fiche->PanelSaisiePort(Tag::PortTcp)->isEnabled());
    EXPECT_FALSE(Fiche->BtnDefaut()->isEnabled());
    EXPECT_TRUE(Fiche->LabelMessage()->isVisible());
    EXPECT_EQ(
        Fiche->LabelMessage()->text(),
        QStringLiteral("La modification des paramètres de connexion nécessite l'arrêt du relais."));
    // A click on a disabled value opens nothing.
    Fiche->PanelSaisiePortClick(Tag::PortTcp);
    // The handler is called directly because Qt delivers no click to a disabled widget. It must
    // check the state itself and open no line edit.
    EXPECT_EQ(Fiche->Saisie(), nullptr);
}

struct CasPort {
    // Becomes the end of the test's name, so it has to be unique and made of letters and digits.
    const char *Nom;
    int Tag;
    const char *Saisie;
    // Expected both in the publication and on screen. For a refused entry this is the port set by
    // the fixture.
    const char *Stocke;
    const char *Message; // nullptr: no message
};

// GoogleTest finds this function by the argument's type and prints the case name in its reports
// instead of the raw bytes of the structure.
void PrintTo(const CasPort &aCas, std::ostream *aFlux)
{
    *aFlux << aCas.Nom;
}

class PortEntryTest : public ConnectionParametersPanelTest,
                      public ::testing::WithParamInterface<CasPort>
{
};

TEST_P(PortEntryTest, StoresWhatTheRulesAccept)
{
    const CasPort &cas = GetParam();
    Saisir(cas.Tag, QString::fromUtf8(cas.Saisie));
    // The line edit closes whether the value was stored or refused; the message is the only sign
    // of a refusal.
    EXPECT_EQ(Fiche->Saisie(), nullptr);
    const QString stocke =
        cas.Tag == Tag::PortUdp ? Publication->PortUdpServeur() : Publication->PortTcpServeur();
    EXPECT_EQ(stocke, QString::fromUtf8(cas.Stocke));
    EXPECT_EQ(PortAffiche(cas.Tag), QString::fromUtf8(cas.Stocke));
    EXPECT_EQ(Boite->Textes(),
              cas.Message ? QStringList{QString::fromUtf8(cas.Message)} : QStringList());
}

// Three outcomes are covered. Plain acceptance strips spaces even inside the number, so " 55 300 "
// gives 55300, and keeps "http" as a name. Acceptance with a warning stores 80, 1 and an unknown
// service name all the same. Refusal of 70000, 0 and -5 leaves the earlier port in place.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortEntryTest,
    ::testing::Values(
        CasPort{"SpacesAround", Tag::PortUdp, " 55 300 ", "55300", nullptr},
        CasPort{"SpacesInside", Tag::PortTcp, " 50 000", "50000", nullptr},
        CasPort{"Reserved", Tag::PortTcp, "80", "80",
                "80 est un numéro de port TCP réservé. Il est possible que cela pose des "
                "problèmes de compatibilité avec d'autres applications."},
        CasPort{"ReservedUdp", Tag::PortUdp, "1", "1",
                "1 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes "
                "de compatibilité avec d'autres applications."},
        CasPort{"TooLarge", Tag::PortTcp, "70000", "50001",
                "70000 n'est pas un numéro de port valide."},
        CasPort{"Zero", Tag::PortUdp, "0", "55300", "0 n'est pas un numéro de port valide."},
        CasPort{"Negative", Tag::PortTcp, "-5", "50001", "-5 n'est pas un numéro de port valide."},
        CasPort{"KnownService", Tag::PortTcp, "http", "http", nullptr},
        CasPort{"UnknownService", Tag::PortTcp, "zebinconnu", "zebinconnu",
                "Impossible de trouver le service zebinconnu. Vérifier l'orthographe ou "
                "définir le service."}),
    [](const auto &aInfo) { return std::string(aInfo.param.Nom); });

TEST_F(ConnectionParametersPanelTest, EmptyCannotBeConfirmedAndEscapeOrAClickCancels)
{
    QTest::mouseClick(Fiche->PanelSaisiePort(Tag::PortTcp), Qt::LeftButton);
    QLineEdit *saisie = Fiche->Saisie();
    ASSERT_NE(saisie, nullptr);
    EXPECT_EQ(saisie->maxLength(), 30);
    // The line edit lies exactly over the value it replaces.
    EXPECT_EQ(saisie->geometry(), Fiche->PanelSaisiePort(Tag::PortTcp)->geometry());
    // The text is wholly selected when the entry opens, so one Delete empties it.
    QTest::keyClick(saisie, Qt::Key_Delete);
    QTest::keyClick(saisie, Qt::Key_Return);
    // The same line edit is still open: Enter on an empty text neither stores, closes nor shows a
    // message.
    EXPECT_EQ(Fiche->Saisie(), saisie);
    QTest::keyClick(saisie, Qt::Key_Escape);
    EXPECT_EQ(Fiche->Saisie(), nullptr);
    EXPECT_EQ(Publication->PortTcpServeur(), QStringLiteral("50001"));

    // A press on the other value while typing ends the entry without change.
    QTest::mouseClick(Fiche->PanelSaisiePort(Tag::PortTcp), Qt::LeftButton);
    QTest::keyClicks(Fiche->Saisie(), QStringLiteral("50500"));
    // A press without a release is enough to end the entry. The 50500 typed so far is dropped, and
    // the value pressed does not open an entry of its own at that moment.
    QTest::mousePress(Fiche->PanelSaisiePort(Tag::PortUdp), Qt::LeftButton);
    EXPECT_EQ(Fiche->Saisie(), nullptr);
    EXPECT_EQ(Publication->PortTcpServeur(), QStringLiteral("50001"));
    EXPECT_TRUE(Boite->Boites.isEmpty());
}

TEST_F(ConnectionParametersPanelTest, ResetGoesBackToTheDefaultPorts)
{
    // The fixture's UDP port is already the default, so it is moved to 60000 first; otherwise the
    // reset would show nothing for UDP.
    Saisir(Tag::PortUdp, QStringLiteral("60000"));
    Fiche->BtnDefautClick();
    EXPECT_EQ(Publication->PortUdpServeur(), QStringLiteral("55300"));
    EXPECT_EQ(Publication->PortTcpServeur(), QStringLiteral("49600"));
    EXPECT_EQ(PortAffiche(Tag::PortTcp), QStringLiteral("49600"));

    // A reset that fails leaves the ports and says nothing.
    Saisir(Tag::PortUdp, QStringLiteral("60000"));
    Publication->ResetEchoue = true;
    // The panel has to catch the exception itself, since nothing in the test does. The 60000 just
    // entered remains.
    QTest::mouseClick(Fiche->BtnDefaut(), Qt::LeftButton);
    EXPECT_EQ(Publication->PortUdpServeur(), QStringLiteral("60000"));
    EXPECT_TRUE(Boite->Boites.isEmpty());
}

TEST_F(ConnectionParametersPanelTest, TheAddressLabelSaysOneOrSeveral)
{
    // No address at all uses the singular label, like a single one. Only the two addresses below
    // bring the plural.
    Fiche->AfficherAdresses({});
    EXPECT_EQ(Fiche->LabelAdresseIP()->text(), QStringLiteral("Adresse IP :"));
    Fiche->AfficherAdresses({QStringLiteral("192.168.1.20")});
    EXPECT_EQ(Fiche->LabelAdresseIP()->text(), QStringLiteral("Adresse IP :"));
    Fiche->AfficherAdresses({QStringLiteral("192.168.1.20"), QStringLiteral("10.0.0.4")});
    EXPECT_EQ(Fiche->LabelAdresseIP()->text(), QStringLiteral("Adresses IP :"));
    // Each call replaces the list: after one address and then two, it holds 2 rows and not 3.
    EXPECT_EQ(Fiche->ListAdressesIp()->count(), 2);

    Fiche->ListAdressesIp()->setCurrentRow(1);
    // Copies the selected row to the clipboard, here the second address, so the row has to be
    // chosen first.
    Fiche->ListAdressesIpListBoxClick();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("10.0.0.4"));
}

TEST_F(ConnectionParametersPanelTest, ANewPortIsSavedAndUsedAtTheNextStart)
{
    // A port free on loopback right now.
    quint16 libre = 0;
    {
        // Lives only in this inner block. Its end closes the listener and frees the port, which
        // the relay needs later in the test.
        QTcpServer essai;
        ASSERT_TRUE(essai.listen(QHostAddress::LocalHost, 0));
        libre = essai.serverPort();
    }
    Saisir(Tag::PortTcp, QString::number(libre));
    EXPECT_EQ(Publication->PortTcpServeur(), QString::number(libre));
    // The save is checked once the panel is gone, and a single one is expected for the whole
    // session.
    Fiche.reset();
    EXPECT_EQ(Publication->Enregistrements, 1);

    Publication->Publier();
    // The port was typed into the panel, so this equality shows it went through the publication to
    // the listening server. The client below then completes a real connection on it.
    ASSERT_EQ(Relais.Port(), libre);
    TClientEnMemoire &client = Relais.Connecter();
    EXPECT_NE(client.Ident(), 0);
    EXPECT_TRUE(client.HostRecu);
}

} // namespace
