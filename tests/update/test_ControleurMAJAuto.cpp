// The update window's logic without a window: texts, the link rule, the check box, the
// gauge, and the four download notifications.
#include "EssaiMiseAJour.h"

using namespace essaimaj;

namespace
{

// The download signals are emitted by hand in these tests, so the factory has no reason to run. If
// a click reaches it, the test fails.
class ControleurMAJAuto : public TEssaiMiseAJour
{
protected:
    // A controller whose download is never asked for.
    TControleurMAJAuto Controleur{[]() -> std::unique_ptr<majauto::TTelechargementMiseAJour> {
                                      // ADD_FAILURE() records the failure and carries on, which
                                      // lets the lambda return its pointer. FAIL() would not
                                      // compile here, as it returns void.
                                      ADD_FAILURE() << "download started";
                                      return nullptr;
                                  },
                                  true};
};

TEST_F(ControleurMAJAuto, TextsAtCreationAndWhenShown)
{
    // The reference is kept across Montrer(), so the checks further down read the live state. This
    // needs Etat() to return the controller's own object and not a copy.
    const TypeEtatFicheMAJAuto &etat = Controleur.Etat();
    EXPECT_EQ(etat.TexteVersion, QStringLiteral("Nouvelle mise à jour disponible : "));
    // No offer has been presented yet, so both texts stop at their fixed beginning, trailing space
    // included, ready for the version and the date.
    EXPECT_EQ(etat.TexteDate, QStringLiteral("Une nouvelle mise à jour est disponible depuis le "));
    EXPECT_EQ(etat.TexteLien,
              QStringLiteral("Voir les améliorations apportées par cette mise à jour"));
    EXPECT_FALSE(etat.ProgressionVisible);
    EXPECT_FALSE(etat.JaugeVisible);

    Controleur.Montrer();
    EXPECT_EQ(
        etat.TexteAlerte,
        QStringLiteral("Me prévenir des mises à jour disponibles lors du lancement du logiciel"));
    // The leading space belongs to the expected text.
    EXPECT_EQ(etat.TexteAide, QStringLiteral(" La mise à jour est toujours possible à partir de la "
                                             "commande \"Assistance > Mettre à jour\"."));
    EXPECT_TRUE(etat.AlerteCochee);
    EXPECT_TRUE(etat.AlerteVisible);
    EXPECT_TRUE(etat.AideVisible);
    EXPECT_EQ(etat.TexteBoutonPrincipal, QStringLiteral("Télécharger la mise à jour"));
    EXPECT_EQ(etat.TexteBoutonSecondaire, QStringLiteral("Fermer"));
}

// Visible and Ouvert are separate because the two rules differ: a non-empty address shows the
// link, but its scheme decides whether it may be opened.
struct CasLien {
    const char *Nom;
    const char *Adresse;
    bool Visible;
    bool Ouvert;
};

// GoogleTest finds this function by the argument's type and uses it to print the case. Without it,
// a failure would show the raw bytes of the structure.
void PrintTo(const CasLien &aCas, std::ostream *aFlux)
{
    *aFlux << aCas.Nom;
}

class DetailLink : public ControleurMAJAuto, public ::testing::WithParamInterface<CasLien>
{
};

TEST_P(DetailLink, VisibleAndOpened)
{
    const CasLien &cas = GetParam();
    // The opener keeps a reference to this local list while the controller outlives it, so nothing
    // may open a link after the test body ends.
    QList<QUrl> ouvertes;
    Controleur.OuvrirAdresse = [&ouvertes](const QUrl &aAdresse) {
        ouvertes << aAdresse;
        return true;
    };
    TypeOffreMiseAJour offre;
    offre.UrlDetailMAJ = QString::fromLatin1(cas.Adresse);
    Controleur.PresenterOffre(offre);
    EXPECT_EQ(Controleur.Etat().LienVisible, cas.Visible);
    EXPECT_EQ(Controleur.OuvrirLien(), cas.Ouvert);
    EXPECT_EQ(ouvertes,
              cas.Ouvert ? QList<QUrl>{QUrl(QString::fromLatin1(cas.Adresse))} : QList<QUrl>{});
}

INSTANTIATE_TEST_SUITE_P(Adresses, DetailLink,
                         ::testing::Values(CasLien{"Http", "http://exemple.fr/notes", true, true},
                                           CasLien{"HttpMajuscules", "HTTP://exemple.fr/n", true,
                                                   true},
                                           CasLien{"Https", "https://exemple.fr/notes", true, true},
                                           CasLien{"Fichier", "file:///etc/passwd", true, false},
                                           CasLien{"SansSchema", "www.exemple.fr", true, false},
                                           CasLien{"Programme", "/usr/bin/xterm", true, false},
                                           CasLien{"Vide", "", false, false}),
                         [](const auto &aInfo) { return std::string(aInfo.param.Nom); });

TEST_F(ControleurMAJAuto, CheckBoxSavedAtOnce)
{
    int changements = 0;
    // The counter shows that one change of the box gives one notification, in both directions.
    majauto::DefinirSurChangementMiseAJourAutomatique([&changements] { ++changements; });
    Controleur.Montrer();
    // One call has three effects checked below: the stored value, the switch read back by the
    // update code, and the state the window draws.
    Controleur.ChangerAlerte(false);
    EXPECT_EQ(registre::LireValeurSession(QStringLiteral("MAJ Automatique")), QStringLiteral("0"));
    EXPECT_FALSE(majauto::MiseAJourAutomatiqueActive());
    EXPECT_FALSE(Controleur.Etat().AlerteCochee);
    EXPECT_EQ(changements, 1);
    // Ticking again writes "1" and does not merely remove the value, although a missing value also
    // reads as active.
    Controleur.ChangerAlerte(true);
    EXPECT_EQ(registre::LireValeurSession(QStringLiteral("MAJ Automatique")), QStringLiteral("1"));
    EXPECT_TRUE(majauto::MiseAJourAutomatiqueActive());
    EXPECT_EQ(changements, 2);
}

struct CasJauge {
    qint64 Progression;
    qint64 Maximum;
    int Jauge;
};

class Gauge : public ControleurMAJAuto, public ::testing::WithParamInterface<CasJauge>
{
};

// The percentage is cut, not rounded to the nearest: 2 of 3 is 66.67 % and gives 66.
TEST_P(Gauge, PercentageRoundedDown)
{
    const CasJauge &cas = GetParam();
    emit Controleur.ProgressionTelechargement(cas.Progression, cas.Maximum);
    EXPECT_EQ(Controleur.Etat().Jauge, cas.Jauge);
}

// A maximum of 0 or -1, as when the size is unknown, gives 0 instead of a division by zero or a
// negative gauge. In the last case 3,000,000,000 * 100 is far beyond 32 bits but fits easily in
// 64.
INSTANTIATE_TEST_SUITE_P(Valeurs, Gauge,
                         ::testing::Values(CasJauge{50, 200, 25}, CasJauge{1, 3, 33},
                                           CasJauge{2, 3, 66}, CasJauge{200, 200, 100},
                                           CasJauge{5, 0, 0}, CasJauge{5, -1, 0},
                                           // Beyond 2^31 bytes the percentage still holds.
                                           CasJauge{3'000'000'000, 6'000'000'000, 50}));

TEST_F(ControleurMAJAuto, DownloadEndOffersTheInstallation)
{
    Controleur.Montrer();
    emit Controleur.DebutTelechargement();
    EXPECT_FALSE(Controleur.Etat().BoutonPrincipalActif);
    // The second button stays active during the download because it is then the way to cancel.
    EXPECT_TRUE(Controleur.Etat().BoutonSecondaireActif);
    EXPECT_EQ(Controleur.Etat().TexteBoutonSecondaire, QStringLiteral("Annuler"));

    emit Controleur.FinTelechargement();
    const TypeEtatFicheMAJAuto &etat = Controleur.Etat();
    // This flag changes what the first button does: after it, a click accepts the installation. A
    // click that asked for a new download would fail the test through the fixture's factory.
    EXPECT_TRUE(Controleur.TelechargementOK());
    EXPECT_TRUE(etat.BoutonPrincipalActif);
    EXPECT_TRUE(etat.BoutonSecondaireActif);
    EXPECT_EQ(etat.TexteBoutonPrincipal, QStringLiteral("Installer la mise à jour"));
    EXPECT_EQ(etat.TexteBoutonSecondaire, QStringLiteral("Fermer"));
    EXPECT_EQ(etat.TexteProgression, QStringLiteral("Téléchargement terminé."));
    EXPECT_TRUE(etat.ProgressionTerminee);

    // The next click on the first button closes with acceptance.
    bool acceptee = false;
    // The connection is made before the click because the signal is emitted during it. The lambda
    // writes to a local variable, so the controller must not close again after the test body.
    QObject::connect(&Controleur, &TControleurMAJAuto::Fermeture,
                     [&acceptee](bool aAcceptee) { acceptee = aAcceptee; });
    Controleur.CliquerBoutonPrincipal();
    EXPECT_TRUE(Controleur.Ferme());
    EXPECT_TRUE(acceptee);
}

TEST_F(ControleurMAJAuto, FailureClosesTheWindow)
{
    Controleur.Montrer();
    // The reason carried by the signal is kept in Erreur(), while the text meant for the window is
    // a general one that does not repeat it.
    emit Controleur.EchecTelechargement(QStringLiteral("raison"));
    EXPECT_TRUE(Controleur.Ferme());
    EXPECT_FALSE(Controleur.Acceptee());
    EXPECT_EQ(Controleur.Erreur(), QStringLiteral("raison"));
    EXPECT_EQ(Controleur.Etat().TexteProgression,
              QStringLiteral("Accès au serveur de mise à jour impossible!"));
}

TEST_F(ControleurMAJAuto, ClosingWithoutAcceptanceOrDownload)
{
    Controleur.Montrer();
    int fermetures = 0;
    // The check inside the lambda applies to each emission, and the counter shows how many there
    // were.
    QObject::connect(&Controleur, &TControleurMAJAuto::Fermeture, [&fermetures](bool aAcceptee) {
        EXPECT_FALSE(aAcceptee);
        ++fermetures;
    });
    // The order matters: the first click closes, and the two that follow reach a controller
    // already closed. A count of 1 shows that neither of them emits the signal again.
    Controleur.CliquerBoutonSecondaire();
    // Once closed, nothing more happens (the download is not asked for).
    Controleur.CliquerBoutonPrincipal();
    Controleur.CliquerBoutonSecondaire();
    EXPECT_EQ(fermetures, 1);
    EXPECT_FALSE(Controleur.TelechargementOK());
}

} // namespace
