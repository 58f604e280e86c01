// The update window draws its controller's state and hands its controls' events to it: the
// offer's texts, the link underlined under the pointer and opened on release, the check
// box, the gauge, the buttons, and the close box that cancels.
#include "TestHelpers.h"
#include "platform/RegistreStockage.h"
#include "settings/Registre.h"
#include "update/ControleurMAJAuto.h"
#include "update/FicheSkinMAJAuto.h"

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// Members are built in declaration order and destroyed in reverse. Fiche is handed Controleur by
// its constructor, so it must stay declared after it, and Telechargements must stay ahead of the
// factory lambda that increments it.
class FicheSkinMAJAuto : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The user store is pointed at the temporary folder before the registry is initialised, so
        // that the settings written by the tests land there. The controller and the window were
        // built earlier still, since members exist before SetUp runs.
        platform::DefinirDossierRegistre(platform::PorteeRegistre::Utilisateur, Dossier.path());
        registre::InitialiserRegistre({{20, 0, 1, 11}, QStringLiteral("ZEB")}, 10);
        // Opening is replaced by a recorder: a released link leaves its address in Ouvertes and no
        // browser starts. Returning true reports a successful opening.
        Controleur.OuvrirAdresse = [this](const QUrl &aAdresse) {
            Ouvertes << aAdresse;
            return true;
        };
        TypeOffreMiseAJour offre;
        offre.VersionCommerciale = QStringLiteral("ZEB 2012");
        offre.DateMAJ = QStringLiteral("12/03/2012");
        offre.UrlDetailMAJ = QStringLiteral("https://exemple.fr/notes");
        // The label checked in DrawsTheState shows this version as "0.2.0": the leading 20 is
        // dropped and the other three numbers are joined with dots.
        offre.Version.Nombres = {20, 0, 2, 0};
        Controleur.PresenterOffre(offre);
        Controleur.Montrer();
    }
    void TearDown() override
    {
        // Undoes SetUp in the opposite order: the registry is released while its folder is still
        // the temporary one.
        registre::LibererRegistre();
        platform::DefinirDossierRegistre(platform::PorteeRegistre::Utilisateur, QString());
    }

    QTemporaryDir Dossier;
    int Telechargements = 0;
    TControleurMAJAuto Controleur{[this]() -> std::unique_ptr<majauto::TTelechargementMiseAJour> {
                                      ++Telechargements;
                                      // An address that cannot be checked: refused at once.
                                      majauto::TParametresTelechargement parametres;
                                      parametres.Installateur = QUrl(QStringLiteral("http://a/S"));
                                      return std::make_unique<majauto::TTelechargementMiseAJour>(
                                          parametres);
                                  },
                                  true};
    TFicheSkinMAJAuto Fiche{Controleur};
    QList<QUrl> Ouvertes;
};

TEST_F(FicheSkinMAJAuto, DrawsTheState)
{
    EXPECT_EQ(Fiche.windowTitle(), QStringLiteral("Mise à jour automatique"));
    EXPECT_EQ(Fiche.LabelVersion()->text(),
              QStringLiteral("Nouvelle mise à jour disponible : ZEB 2012  0.2.0"));
    EXPECT_EQ(Fiche.LabelVersion()->width(), 500);
    EXPECT_EQ(Fiche.LabelProgression()->width(), 360);
    EXPECT_EQ(Fiche.BoutonPrincipal()->text(), QStringLiteral("Télécharger la mise à jour"));
    EXPECT_EQ(Fiche.BoutonSecondaire()->text(), QStringLiteral("Fermer"));
    EXPECT_TRUE(Fiche.CaseAlerte()->isChecked());
    // isHidden() is used because the window is not shown in this test. isVisible() would be false
    // for every child of an unshown window, whatever the controller's state.
    EXPECT_FALSE(Fiche.Lien()->isHidden());
    EXPECT_TRUE(Fiche.Jauge()->isHidden());
    EXPECT_TRUE(Fiche.LabelProgression()->isHidden());

    // The test emits the controller's signals itself, in place of a real download. The gauge then
    // gets 3 * 100 / 4 = 75.
    emit Controleur.DebutTelechargement();
    emit Controleur.ProgressionTelechargement(3, 4);
    EXPECT_EQ(Fiche.Jauge()->value(), 75);
    EXPECT_FALSE(Fiche.BoutonPrincipal()->isEnabled());
    EXPECT_EQ(Fiche.BoutonSecondaire()->text(), QStringLiteral("Annuler"));
    emit Controleur.FinTelechargement();
    EXPECT_EQ(Fiche.BoutonPrincipal()->text(), QStringLiteral("Installer la mise à jour"));
    EXPECT_TRUE(Fiche.BoutonPrincipal()->isEnabled());
    EXPECT_EQ(Fiche.LabelProgression()->text(), QStringLiteral("Téléchargement terminé."));
    EXPECT_TRUE(Fiche.LabelProgression()->styleSheet().contains(QLatin1String("green")));
}

TEST_F(FicheSkinMAJAuto, LinkUnderlinedAndOpened)
{
    TLienMAJAuto *lien = Fiche.Lien();
    const QPointF dedans(2, 2);
    // The three positions are local, window and global; they can be equal here because what
    // matters is the event's type. sendEvent() delivers at once, so the font can be read on the
    // next line.
    QEnterEvent entree(dedans, dedans, dedans);
    QApplication::sendEvent(lien, &entree);
    EXPECT_TRUE(lien->font().underline());
    QEvent sortie(QEvent::Leave);
    QApplication::sendEvent(lien, &sortie);
    EXPECT_FALSE(lien->font().underline());

    // A release inside the link is enough to open it, with no press sent first. The buttons
    // argument is NoButton because it describes what is still held after the release.
    QMouseEvent relache(QEvent::MouseButtonRelease, dedans, dedans, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(lien, &relache);
    EXPECT_EQ(Ouvertes, QList<QUrl>{QUrl(QStringLiteral("https://exemple.fr/notes"))});
}

TEST_F(FicheSkinMAJAuto, CheckBoxIsSaved)
{
    // The box was ticked when the window was shown, so one click unticks it. The value is read
    // back straight away, with no closing or confirmation in between.
    Fiche.CaseAlerte()->click();
    EXPECT_EQ(registre::LireValeurSession(QStringLiteral("MAJ Automatique")), QStringLiteral("0"));
}

// A download refused at once closes the modal window without acceptance; "Fermer" and the
// close box close it too.
TEST_F(FicheSkinMAJAuto, ButtonsAndClosing)
{
    // The click is queued before AfficherModal() because that call blocks in its own event loop;
    // the zero timer fires once the loop runs. If the refusal did not close the window, the test
    // would hang here.
    QTimer::singleShot(0, Fiche.BoutonPrincipal(), &QPushButton::click);
    EXPECT_FALSE(Fiche.AfficherModal());
    EXPECT_EQ(Telechargements, 1);
    EXPECT_FALSE(Controleur.Erreur().isEmpty());
}

TEST_F(FicheSkinMAJAuto, ClosingByTheFrame)
{
    // reject() is the slot QDialog goes through when its frame is closed. It is queued for the
    // same reason as the click in the previous test.
    QTimer::singleShot(0, &Fiche, &QDialog::reject);
    EXPECT_FALSE(Fiche.AfficherModal());
    EXPECT_TRUE(Controleur.Ferme());
    EXPECT_EQ(Telechargements, 0);
}

// Depends on main() choosing the off-screen platform before the application object is created.
TEST(WindowFactory, NoWindowWithoutDisplay)
{
    // Under the off-screen platform, as a service runs, no window is offered.
    EXPECT_FALSE(bool(TFicheSkinMAJAuto::Fabrique()));
}

} // namespace
