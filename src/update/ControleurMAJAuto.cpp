/*
 * Holds the state of the update dialog and takes it from offer to download to install, without any
 * widget. Operations that change FEtat then emit EtatModifie, and a listener rereads the whole
 * state. The download's signals are relayed to the controller's own, which drive SurDebut,
 * SurProgression, SurFin and SurEchec. Closing goes through Fermer, which acts only once.
 */
#include "update/ControleurMAJAuto.h"

#include "platform/Ressources.h"
#include "update/Const_MiseAJour.h"
#include "update/ExceptionsMiseAJour.h"
#include "update/ParametresMiseAJour.h"

#include <QDesktopServices>
#include <QStringList>

using majauto::TTelechargementMiseAJour;
using platform::Texte;

TControleurMAJAuto::TControleurMAJAuto(TFabriqueTelechargement aFabrique, bool aAlerteCochee)
    : OuvrirAdresse([](const QUrl &aAdresse) { return QDesktopServices::openUrl(aAdresse); }),
      FFabrique(std::move(aFabrique))
{
    FEtat.Titre = Texte(ressources::MA_TitreFiche);
    FEtat.TexteVersion = Texte(ressources::MA_NouvelleVersion);
    FEtat.TexteDate = Texte(ressources::MA_DisponibleDepuis);
    FEtat.TexteLien = Texte(ressources::MA_LienAmeliorations);
    FEtat.AlerteCochee = aAlerteCochee;
    // Being connected first, these handlers update FEtat before listeners added later in the same
    // thread hear the same signal.
    connect(this, &TControleurMAJAuto::DebutTelechargement, this, &TControleurMAJAuto::SurDebut);
    connect(this, &TControleurMAJAuto::FinTelechargement, this, &TControleurMAJAuto::SurFin);
    connect(this, &TControleurMAJAuto::EchecTelechargement, this, &TControleurMAJAuto::SurEchec);
    connect(this, &TControleurMAJAuto::ProgressionTelechargement, this,
            &TControleurMAJAuto::SurProgression);
}

TControleurMAJAuto::~TControleurMAJAuto() = default;

void TControleurMAJAuto::PresenterOffre(const TypeOffreMiseAJour &aOffre)
{
    QStringList nombres;
    // Nombres[0] is skipped and at most three numbers are kept: {7, 2, 0, 15} gives "2.0.15". With
    // fewer than two numbers the list stays empty.
    for (qsizetype i = 1; i < aOffre.Version.Nombres.size() && i < 4; ++i)
        nombres << QString::number(aOffre.Version.Nombres[i]);
    FEtat.TexteVersion = Texte(ressources::MA_NouvelleVersion) + aOffre.VersionCommerciale +
                         QStringLiteral("  ") + nombres.join(QLatin1Char('.'));
    FEtat.TexteDate =
        Texte(ressources::MA_DisponibleDepuis) + aOffre.DateMAJ + Texte(ressources::MA_SiteEditeur);
    FAdresseLien = aOffre.UrlDetailMAJ;
    FEtat.LienVisible = !FAdresseLien.isEmpty();
    emit EtatModifie();
}

// Resets the progress, the notices and the buttons but not the offer's texts or link, so
// PresenterOffre may run before it.
void TControleurMAJAuto::Montrer()
{
    FEtat.Jauge = 0;
    FEtat.JaugeVisible = false;
    FEtat.ProgressionVisible = false;
    FEtat.ProgressionTerminee = false;
    FEtat.TexteAlerte = Texte(ressources::MA_AlerteLancement);
    FEtat.AlerteVisible = true;
    FEtat.TexteAide = Texte(ressources::MA_AideAssistance);
    FEtat.AideVisible = true;
    FEtat.TexteBoutonPrincipal = Texte(ressources::MA_Telecharger);
    FEtat.BoutonPrincipalActif = true;
    FEtat.TexteBoutonSecondaire = Texte(ressources::MA_Fermer);
    FEtat.BoutonSecondaireActif = true;
    emit EtatModifie();
}

void TControleurMAJAuto::CliquerBoutonPrincipal()
{
    if (FFerme || !FEtat.BoutonPrincipalActif)
        return;
    // Once SurFin has set the flag, the same button no longer downloads: it closes with
    // acceptance.
    if (FTelechargementOK) {
        Fermer(true);
        return;
    }
    FEtat.TexteProgression = Texte(ressources::MA_TelechargementEnCours);
    FEtat.ProgressionVisible = true;
    FEtat.JaugeVisible = true;
    FEtat.AlerteVisible = false;
    FEtat.AideVisible = false;
    emit EtatModifie();

    FTelechargement = FFabrique();
    // Connected before Demarrer so that a signal emitted while starting is not lost.
    connect(FTelechargement.get(), &TTelechargementMiseAJour::Progression, this,
            &TControleurMAJAuto::ProgressionTelechargement);
    connect(FTelechargement.get(), &TTelechargementMiseAJour::Termine, this,
            &TControleurMAJAuto::FinTelechargement);
    connect(FTelechargement.get(), &TTelechargementMiseAJour::Echec, this,
            &TControleurMAJAuto::EchecTelechargement);
    // A start that throws ends like a later failure, through SurEchec, which closes. The return
    // keeps DebutTelechargement from then putting a closed dialog in its downloading state.
    try {
        FTelechargement->Demarrer();
    } catch (const EExceptionEchecTelech &e) {
        emit EchecTelechargement(e.Message());
        return;
    }
    emit DebutTelechargement();
}

void TControleurMAJAuto::CliquerBoutonSecondaire()
{
    if (FFerme || !FEtat.BoutonSecondaireActif)
        return;
    // Should Annuler itself report a failure, SurEchec closes first and the Fermer below does
    // nothing.
    if (FTelechargement && FTelechargement->EnCours())
        FTelechargement->Annuler();
    Fermer(false);
}

void TControleurMAJAuto::ChangerAlerte(bool aCochee)
{
    FEtat.AlerteCochee = aCochee;
    majauto::ActiverMiseAJourAutomatique(aCochee);
    emit EtatModifie();
}

bool TControleurMAJAuto::LienOuvrable(const QString &aAdresse)
{
    return aAdresse.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           aAdresse.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool TControleurMAJAuto::OuvrirLien()
{
    if (!FEtat.LienVisible || !LienOuvrable(FAdresseLien) || !OuvrirAdresse)
        return false;
    return OuvrirAdresse(QUrl(FAdresseLien));
}

void TControleurMAJAuto::SurDebut()
{
    // The operator may still cancel: the second button stays, as "Annuler".
    FEtat.BoutonPrincipalActif = false;
    FEtat.TexteBoutonSecondaire = Texte(ressources::MA_Annuler);
    FEtat.BoutonSecondaireActif = true;
    emit EtatModifie();
}

void TControleurMAJAuto::SurFin()
{
    FTelechargementOK = true;
    FEtat.BoutonPrincipalActif = true;
    FEtat.TexteBoutonPrincipal = Texte(ressources::MA_Installer);
    FEtat.BoutonSecondaireActif = true;
    FEtat.TexteBoutonSecondaire = Texte(ressources::MA_Fermer);
    FEtat.TexteProgression = Texte(ressources::MA_TelechargementTermine);
    FEtat.ProgressionTerminee = true;
    emit EtatModifie();
}

void TControleurMAJAuto::SurEchec(const QString &aMessage)
{
    // Set before Fermer so that whoever reacts to Fermeture can already read the reason.
    FErreur = aMessage;
    FEtat.TexteProgression = Texte(ressources::MA_ServeurInaccessible);
    emit EtatModifie();
    Fermer(false);
}

void TControleurMAJAuto::SurProgression(qint64 aProgression, qint64 aMaximum)
{
    // Multiplying first keeps the fraction: 512 of 2048 gives 51200 / 2048 = 25, where dividing
    // first would give 0. A zero or negative maximum leaves the gauge at 0.
    FEtat.Jauge = aMaximum > 0 ? int(aProgression * 100 / aMaximum) : 0;
    emit EtatModifie();
}

void TControleurMAJAuto::Fermer(bool aAcceptee)
{
    if (FFerme)
        return;
    // Both flags are set before the signal, so its receivers read the final answer and a nested
    // call returns at once.
    FFerme = true;
    FAcceptee = aAcceptee;
    emit Fermeture(aAcceptee);
}
