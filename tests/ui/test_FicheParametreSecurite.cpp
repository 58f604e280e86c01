// The security settings page against the relay's real security parameters: the exact
// parameters text that each change applies (and its effect on a real loopback connection),
// entering and deleting ranges, loading, the relay edition, and the settings locked while
// the relay is active.
#include "BoiteMessageScriptee.h"
#include "RelaisEnMemoire.h"
#include "security/ParametreSecuriteClientServeur.h"
#include "ui/FicheParametreSecuriteClientServeur.h"
#include "ui/ListeAdressesSecurite.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

// Changes made through the page's controls are compared with the complete text returned by the
// relay's own security object, so a wrong value, order or separator fails. The fixture applies a
// known text before building the page, and Entete and EntreeIP assemble the expected ones. Saisir
// enters a range through a list's model, start first and then end, while Lignes reads a list back.
// When a test changes the parameters or the relay behind the page, it calls RafraichirAffichage to
// bring the controls up to date.
void RecenserClassesSerialisation();

namespace
{

// The markers are the level, then 1 for management by prohibition or 0 for authorisation, then 1
// when applications are filtered. Each arg call fills the lowest marker left, so
// arg(4).arg(1).arg(0) gives level 4, prohibition, no filtering.
const QString Entete = QStringLiteral("version 1.0;NiveauSecurite:%1;BOOLEAN:GererParInterdiction:"
                                      "%2;BOOLEAN:FiltrageDesApplications:%3;");
const QString Privilegiee = QStringLiteral("ParametreSecuriteClientServeur_AdressePrivilegiee");
// The spelling belongs to the parameters text and is compared letter for letter.
const QString Interdite = QStringLiteral("ParametreSecuriteClientServeur_AdresseInderdite");
const QString Controlee = QStringLiteral("ParametreSecuriteClientServeur_AdresseControlee");

// Builds one entry with its closing semicolon. Two empty addresses give "IP:::" followed by the
// category, the form used for a rule on a kind of application rather than on a range.
QString
EntreeIP(const QString &aDebut, const QString &aFin, const QString &aCategorie,
         const QString &aInterdiction = QStringLiteral("ParametreSecuriteClientServeur_Aucune"))
{
    // Passing the four values in one arg call replaces all markers in a single pass, so a percent
    // sign inside a value would not be taken for a marker.
    return QStringLiteral("IP:%1:%2:%3:%4;").arg(aDebut, aFin, aCategorie, aInterdiction);
}

// Gives each row as "start-end". The blank row kept for new entries reads as "-", so a list
// without ranges yields one item, not zero.
QStringList Lignes(const TListeAdressesSecurite &aListe)
{
    QStringList lignes;
    for (int ligne = 0; ligne < aListe.model()->rowCount(); ++ligne)
        lignes << aListe.model()->index(ligne, 0).data().toString() + QLatin1Char('-') +
                      aListe.model()->index(ligne, 1).data().toString();
    return lignes;
}

class FicheParametreSecuriteTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RecenserClassesSerialisation(); }

    void SetUp() override
    {
        // Must come before the page is built, which then opens on level 3, prohibition and no
        // filtering. Tests that expect Entete.arg(3) or one step up to 4 rely on it.
        Parametres().AppliquerParametres(QStringLiteral("version 1.0;NiveauSecurite:3;BOOLEAN:"
                                                        "GererParInterdiction:1;BOOLEAN:"
                                                        "FiltrageDesApplications:0;"));
        // The false asks for the ordinary edition, where the relay list and its check box are
        // present.
        Fiche = std::make_unique<TFicheParametreSecuriteClientServeur>(&Relais.Serveur(), false);
        Fiche->resize(900, 620);
    }

    // Hands out the relay's live parameters, the ones the page writes to and the server obeys when
    // a client connects.
    TParametreSecuriteClientServeur &Parametres() const
    {
        return *Relais.Module().ParametresSecurite();
    }
    QString Applique() const { return Parametres().ParametresEnTexte(); }

    // A range typed into a list's new row as its editors hand the cells in.
    static void Saisir(TListeAdressesSecurite &aListe, const QString &aDe, const QString &aA)
    {
        // The entry row is the last one. It is looked up at each call because every completed
        // range pushes it one row down.
        const int nouvelle = aListe.model()->rowCount() - 1;
        // An accepted start is only held as pending. The range is stored when the end cell below
        // is set, so the two calls cannot be swapped.
        ASSERT_TRUE(aListe.model()->setData(aListe.model()->index(nouvelle, 0), aDe));
        aListe.model()->setData(aListe.model()->index(nouvelle, 1), aA);
    }

    // A client connecting from loopback: false when the relay turns it away.
    bool ConnexionAcceptee()
    {
        // The client is kept in the relay's list rather than in a local variable, so it outlives
        // this call and a test can read its disconnection reason through back().
        auto &c = *Relais.Clients.emplace_back(std::make_unique<TClientEnMemoire>());
        c.Client->SetGenreApplication(GP_Client);
        c.Client->ConnecterServeur(QStringLiteral("127.0.0.1"), QString::number(Relais.Port()));
        // Stops at the first sign either way. If nothing comes within 5 seconds HostRecu is still
        // false, and the connection counts as refused.
        TRelaisEnMemoire::Attendre([&] { return c.HostRecu || !c.Deconnexions.empty(); }, 5000);
        return c.HostRecu && c.Deconnexions.empty();
    }

    TBoiteInstallee Boite;
    TRelaisEnMemoire Relais;
    // Declared last and so destroyed first, while the server it points to still exists.
    std::unique_ptr<TFicheParametreSecuriteClientServeur> Fiche;
};

TEST_F(FicheParametreSecuriteTest, EveryChangeAppliesTheExactParametersText)
{
    Fiche->show();
    QTest::keyClick(Fiche->Curseur(), Qt::Key_Right);
    // The page ends its text with one more semicolon after the last entry. With no entries the
    // header's own semicolon is followed directly by it.
    EXPECT_EQ(Applique(), Entete.arg(4).arg(1).arg(0) + QLatin1Char(';'));
    EXPECT_EQ(Parametres().NiveauSecurite(), 4);
    EXPECT_EQ(Fiche->TitreNiveau()->text(), QStringLiteral("Niveau élevé"));
    EXPECT_TRUE(Fiche->Legende(4)->font().bold());
    EXPECT_FALSE(Fiche->Legende(3)->font().bold());

    // Qt disables the contents of an unchecked group box, and click does nothing on a disabled
    // check box. The group must be checked first.
    Fiche->GroupeFiltrage()->setChecked(true);
    Fiche->CaseInterdireServeurHttp()->click();
    const QString interdictionHttp = EntreeIP(
        QString(), QString(), QStringLiteral("ParametreSecuriteClientServeur_AdresseServeurHttp"),
        QStringLiteral("ParametreSecuriteClientServeur_AdresseClient"));
    EXPECT_EQ(Applique(), Entete.arg(4).arg(1).arg(1) + interdictionHttp + QLatin1Char(';'));

    // Forbidden first, privileged second: the text lists them by category.
    Saisir(*Fiche->ListeControlee(), QStringLiteral("192.168.1.5"), QStringLiteral("192.168.1.5"));
    // Entered after the forbidden range yet expected before it in the text below.
    Saisir(*Fiche->ListePrivilegiee(), QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.9"));
    EXPECT_EQ(
        Applique(),
        Entete.arg(4).arg(1).arg(1) +
            EntreeIP(QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.9"), Privilegiee) +
            EntreeIP(QStringLiteral("192.168.1.5"), QStringLiteral("192.168.1.5"), Interdite) +
            interdictionHttp + QLatin1Char(';'));

    // Row 0 is the only range in this list. Its entry leaves the text at once, and the blank row
    // stays.
    Fiche->ListePrivilegiee()->SupprimerLigne(0);
    EXPECT_EQ(Applique(), Entete.arg(4).arg(1).arg(1) +
                              EntreeIP(QStringLiteral("192.168.1.5"), QStringLiteral("192.168.1.5"),
                                       Interdite) +
                              interdictionHttp + QLatin1Char(';'));
    EXPECT_EQ(Lignes(*Fiche->ListePrivilegiee()), QStringList{QStringLiteral("-")});
    EXPECT_TRUE(Boite->Boites.isEmpty());
}

TEST_F(FicheParametreSecuriteTest, ForbiddenAddressIsRefusedByARealConnection)
{
    Relais.Admin()->Publier();
    ASSERT_TRUE(Relais.Serveur().Actif());
    // Shows that loopback is accepted before the rule exists, so the later refusal can only come
    // from the rule.
    EXPECT_TRUE(ConnexionAcceptee());
    // The settings are locked while the relay is active, so it is stopped and the page refreshed
    // before a range is entered.
    Relais.Admin()->Depublier();
    Fiche->RafraichirAffichage();

    Saisir(*Fiche->ListeControlee(), QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(Applique().contains(
        EntreeIP(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), Interdite)));

    Relais.Admin()->Publier();
    ASSERT_TRUE(Relais.Serveur().Actif());
    EXPECT_FALSE(ConnexionAcceptee());
    // The helper has just added its client at the end of the list. Exactly one disconnection is
    // expected, with the forbidden address as its reason.
    EXPECT_EQ(Relais.Clients.back()->Deconnexions,
              std::vector<TypeModeDeconnexionApplicatif>{MDA_AdresseIpInterdite});
}

TEST_F(FicheParametreSecuriteTest, AcceptingToUnchangedGivesASingleAddress)
{
    Fiche->show();
    TListeAdressesSecurite &liste = *Fiche->ListeControlee();
    liste.setFocus();
    liste.setCurrentIndex(liste.model()->index(0, 0));
    // The new row's start cell, then the end cell that opens with the start.
    const auto editeur = [&]() -> QLineEdit * {
        // Looks for the editor that is visible, since a finished one may remain among the
        // children, hidden, until the event loop deletes it.
        for (QLineEdit *e : liste.viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    QTest::keyClick(&liste, Qt::Key_F2);
    // Becomes null by itself when the view deletes the editor. A plain pointer could later equal a
    // new editor created at the same address.
    QPointer<QLineEdit> de = editeur();
    ASSERT_NE(de, nullptr);
    EXPECT_TRUE(de->text().isEmpty());
    EXPECT_EQ(de->maxLength(), TListeAdressesSecurite::LongueurMaxAdresse);
    QTest::keyClicks(de, QStringLiteral("10.0.0.1"));
    // The editor hands its text in once the event loop runs.
    QTest::keyClick(de, Qt::Key_Return);
    ASSERT_TRUE(
        TRelaisEnMemoire::Attendre([&] { return !liste.DebutEnAttente().isEmpty(); }, 2000));
    EXPECT_EQ(liste.DebutEnAttente(), QStringLiteral("10.0.0.1"));
    QLineEdit *a = nullptr;
    // Waits for a second editor. The first may still be on screen for a moment, hence the
    // comparison with de.
    ASSERT_TRUE(TRelaisEnMemoire::Attendre(
        [&] {
            a = editeur();
            return a && a != de;
        },
        2000));
    EXPECT_EQ(a->text(), QStringLiteral("10.0.0.1"));
    QTest::keyClick(a, Qt::Key_Return);
    ASSERT_TRUE(TRelaisEnMemoire::Attendre([&] { return liste.DebutEnAttente().isEmpty(); }, 2000));

    EXPECT_EQ(Lignes(liste),
              (QStringList{QStringLiteral("10.0.0.1-10.0.0.1"), QStringLiteral("-")}));
    EXPECT_TRUE(liste.DebutEnAttente().isEmpty());
    EXPECT_EQ(Applique(),
              Entete.arg(3).arg(1).arg(0) +
                  EntreeIP(QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.1"), Interdite) +
                  QLatin1Char(';'));
}

TEST_F(FicheParametreSecuriteTest, AddressesAreNormalised)
{
    TListeAdressesSecurite &liste = *Fiche->ListePrivilegiee();
    // The surrounding spaces are dropped. In a two-part address the last part covers the three
    // remaining bytes, so 010.1 becomes 8.0.0.1. The end is already in full form and stays as
    // typed.
    Saisir(liste, QStringLiteral(" 010.1 "), QStringLiteral("10.0.1.255"));
    // The system's reading: "010" is octal, "10.1" is 10.0.0.1.
    EXPECT_EQ(Lignes(liste).first(), QStringLiteral("8.0.0.1-10.0.1.255"));
}

TEST_F(FicheParametreSecuriteTest, InvalidAddressIsRefusedAndForgetsThePendingStart)
{
    const QString avant = Applique();
    TListeAdressesSecurite &liste = *Fiche->ListeControlee();
    // Both indexes stay on the entry row throughout, because a refused entry adds no row.
    const QModelIndex de = liste.model()->index(0, 0), a = liste.model()->index(0, 1);

    EXPECT_FALSE(liste.model()->setData(de, QStringLiteral("10.0.0.300")));
    EXPECT_EQ(Boite->Textes(), QStringList{QStringLiteral("Adresse invalide")});
    EXPECT_TRUE(liste.DebutEnAttente().isEmpty());

    ASSERT_TRUE(liste.model()->setData(de, QStringLiteral("10.0.0.1")));
    EXPECT_EQ(de.data().toString(), QStringLiteral("10.0.0.1")); // drawn in the new row
    // A bad end also discards the valid start, so the range has to be entered again from its first
    // cell.
    EXPECT_FALSE(liste.model()->setData(a, QStringLiteral("abc")));
    EXPECT_EQ(Boite->Textes().size(), 2);
    EXPECT_TRUE(liste.DebutEnAttente().isEmpty());
    EXPECT_EQ(Lignes(liste), QStringList{QStringLiteral("-")});
    EXPECT_EQ(Applique(), avant);
}

TEST_F(FicheParametreSecuriteTest, LoadingShowsTheTextWithoutApplyingIt)
{
    const QString texte =
        Entete.arg(2).arg(0).arg(1) +
        EntreeIP(QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2"), Controlee) +
        EntreeIP(QStringLiteral("10.9.9.9"), QStringLiteral("10.9.9.9"), Interdite) +
        EntreeIP(QString(), QString(),
                 QStringLiteral("ParametreSecuriteClientServeur_AdresseRelais"),
                 QStringLiteral("ParametreSecuriteClientServeur_AdresseClient"));
    // This text closes with a single semicolon, where one written by the page would have a second.
    // The equality check below would therefore notice any rebuild.
    Parametres().AppliquerParametres(texte);
    Fiche->RafraichirAffichage();

    EXPECT_EQ(Applique(), texte); // not rebuilt: loading applies nothing
    EXPECT_EQ(Fiche->Curseur()->value(), 2);
    EXPECT_EQ(Fiche->TitreNiveau()->text(), QStringLiteral("Niveau faible"));
    EXPECT_EQ(Fiche->LigneNiveau(0)->text(),
              QStringLiteral("- Protection des identifiants et mot de passe des utilisateurs "
                             "(1 minute de blocage après 5 essais)"));
    EXPECT_EQ(
        Fiche->LigneNiveau(2)->text(),
        QStringLiteral("- Limitation du nombre de tentatives de connexion UDP par seconde (200)"));
    EXPECT_TRUE(Fiche->RadioAutorisation()->isChecked());
    EXPECT_TRUE(Fiche->GroupeFiltrage()->isChecked());
    EXPECT_TRUE(Fiche->CaseInterdireRelais()->isChecked());
    EXPECT_FALSE(Fiche->CaseInterdireServeurHttp()->isChecked());

    // The controlled list follows the management mode; the other category stays stored.
    TListeAdressesSecurite &liste = *Fiche->ListeControlee();
    EXPECT_EQ(Lignes(liste),
              (QStringList{QStringLiteral("10.0.0.1-10.0.0.2"), QStringLiteral("-")}));
    EXPECT_EQ(liste.Couleur(), QColor(0, 128, 0));
    // Changes three things at once: the list turns from the authorised range to the forbidden one,
    // its colour from green to red, and the header's second value from 0 to 1.
    Fiche->RadioInterdiction()->click();
    EXPECT_EQ(Lignes(liste),
              (QStringList{QStringLiteral("10.9.9.9-10.9.9.9"), QStringLiteral("-")}));
    EXPECT_EQ(liste.Couleur(), QColor(200, 0, 0));
    EXPECT_TRUE(Applique().startsWith(Entete.arg(2).arg(1).arg(1)));
    EXPECT_TRUE(Applique().contains(QStringLiteral("10.0.0.1:10.0.0.2")));
}

TEST_F(FicheParametreSecuriteTest, RelayEditionHidesTheRelayList)
{
    for (const bool relais : {false, true}) {
        // A separate page for each edition on the same server. It is never shown, which isHidden
        // allows because it reports only an explicit hide.
        TFicheParametreSecuriteClientServeur fiche(&Relais.Serveur(), relais);
        EXPECT_EQ(fiche.ListeRelais()->isHidden(), relais);
        EXPECT_EQ(fiche.LabelRelais()->isHidden(), relais);
        EXPECT_EQ(fiche.CaseInterdireRelais()->isHidden(), relais);
        EXPECT_FALSE(fiche.ListeServeurHttp()->isHidden());
        EXPECT_EQ(fiche.IdentifiantAide(), relais ? QStringLiteral("MFicheParametreSecuriteRelais")
                                                  : QStringLiteral("MFicheParametresSecurite"));
    }
}

TEST_F(FicheParametreSecuriteTest, ActiveRelayGreysTheSettings)
{
    Relais.Admin()->Publier();
    ASSERT_TRUE(Relais.Serveur().Actif());
    // The relay was started behind the page, so the new state is read here, and again after it is
    // stopped.
    Fiche->RafraichirAffichage();
    EXPECT_FALSE(Fiche->Curseur()->isEnabled());
    EXPECT_FALSE(Fiche->ListePrivilegiee()->isEnabled());
    EXPECT_FALSE(Fiche->RadioInterdiction()->isEnabled());
    EXPECT_FALSE(Fiche->CaseInterdireServeurHttp()->isEnabled());
    Relais.Admin()->Depublier();
    Fiche->RafraichirAffichage();
    EXPECT_TRUE(Fiche->Curseur()->isEnabled());
    EXPECT_TRUE(Fiche->ListePrivilegiee()->isEnabled());
}

TEST_F(FicheParametreSecuriteTest, DisabledCaptionIsRedAtLevelOne)
{
    // Setting the value in code has the same effect on the captions as moving the slider by hand.
    Fiche->Curseur()->setValue(1);
    EXPECT_EQ(Fiche->TitreNiveau()->text(), QStringLiteral("Désactivé"));
    EXPECT_EQ(Fiche->Legende(1)->palette().color(QPalette::WindowText), QColor(Qt::red));
    Fiche->Curseur()->setValue(2);
    // Red belongs to the selected level 1 only: the same caption turns black once level 2 is
    // chosen.
    EXPECT_EQ(Fiche->Legende(1)->palette().color(QPalette::WindowText), QColor(Qt::black));
}

} // namespace
