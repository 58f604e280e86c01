#pragma once
// What the update window shows and does, without the window: its texts and visibilities,
// the link rule, the check box, the download with its gauge, and the cancel. A window
// (TFicheSkinMAJAuto, or a test's stand-in) draws Etat() on EtatModifie and closes on
// Fermeture; its controls call the Cliquer... operations.
//
// The four notifications of the download are signals, numbered as the window messages they
// stand for (Const_MiseAJour.h): DebutTelechargement 1034, FinTelechargement 1035,
// EchecTelechargement 1036, ProgressionTelechargement 1037. The controller handles them
// itself as the window's handlers would; anyone else may listen.
#include "update/TelechargementMiseAJour.h"
#include "update/Type_MiseAJour.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

struct TypeEtatFicheMAJAuto {
    QString Titre;
    QString TexteVersion;
    QString TexteDate;
    QString TexteLien;
    bool LienVisible = false;
    QString TexteAlerte;
    bool AlerteVisible = true;
    bool AlerteCochee = false;
    QString TexteAide;
    bool AideVisible = true;
    QString TexteProgression;
    bool ProgressionVisible = false;
    bool ProgressionTerminee = false; // shown in green, bold
    int Jauge = 0;                    // percent
    bool JaugeVisible = false;
    QString TexteBoutonPrincipal;
    bool BoutonPrincipalActif = true;
    QString TexteBoutonSecondaire;
    bool BoutonSecondaireActif = true;
};

class TControleurMAJAuto : public QObject
{
    Q_OBJECT
public:
    // Makes the download when the operator asks for it.
    using TFabriqueTelechargement =
        std::function<std::unique_ptr<majauto::TTelechargementMiseAJour>()>;

    TControleurMAJAuto(TFabriqueTelechargement aFabrique, bool aAlerteCochee);
    ~TControleurMAJAuto() override;

    const TypeEtatFicheMAJAuto &Etat() const { return FEtat; }

    // The offer's texts: version, date and the link (visible when there is an address).
    void PresenterOffre(const TypeOffreMiseAJour &aOffre);
    // The window is being shown: gauge at 0, progress hidden, the buttons' first captions.
    void Montrer();

    // "Télécharger la mise à jour" starts the download; once it is done, "Installer la
    // mise à jour" closes the window with acceptance.
    void CliquerBoutonPrincipal();
    // "Fermer" closes without acceptance; during the download, "Annuler" stops it first.
    // Closing the window by its frame does the same.
    void CliquerBoutonSecondaire();
    // Releasing the mouse on the check box stores its state at once.
    void ChangerAlerte(bool aCochee);

    // Releasing the mouse on the link opens the detail page, when its address is a web one
    // (http:// or https://, letters in any case). True when it was handed to the desktop.
    bool OuvrirLien();
    static bool LienOuvrable(const QString &aAdresse);
    // How an address is opened (the desktop's browser unless replaced).
    std::function<bool(const QUrl &)> OuvrirAdresse;

    bool TelechargementOK() const { return FTelechargementOK; }
    bool Ferme() const { return FFerme; }
    bool Acceptee() const { return FAcceptee; }
    // Why the download failed; empty when it did not.
    const QString &Erreur() const { return FErreur; }
    // The download, once started (its checked installer when TelechargementOK).
    majauto::TTelechargementMiseAJour *Telechargement() const { return FTelechargement.get(); }

signals:
    void EtatModifie();
    void DebutTelechargement();
    void FinTelechargement();
    void EchecTelechargement(const QString &aMessage);
    void ProgressionTelechargement(qint64 aProgression, qint64 aMaximum);
    // The window must close; aAcceptee: with acceptance (install).
    void Fermeture(bool aAcceptee);

private:
    void SurDebut();
    void SurFin();
    void SurEchec(const QString &aMessage);
    void SurProgression(qint64 aProgression, qint64 aMaximum);
    void Fermer(bool aAcceptee);

    TFabriqueTelechargement FFabrique;
    std::unique_ptr<majauto::TTelechargementMiseAJour> FTelechargement;
    TypeEtatFicheMAJAuto FEtat;
    QString FAdresseLien;
    QString FErreur;
    bool FTelechargementOK = false;
    bool FFerme = false;
    bool FAcceptee = false;
};
