#pragma once
// The automatic update: asks the maker's update service where the installer of a version
// is, shows the offer in the update window, downloads and checks the installer on the
// operator's request, starts it, and tells the caller to end the program.
#include "shell/Type_Version.h"
#include "update/ControleurMAJAuto.h"
#include "update/I_FicheMAJAuto.h"
#include "update/ParametresMiseAJour.h"
#include "update/Type_MiseAJour.h"

#include <QString>
#include <memory>

class TMajLogicielSW
{
public:
    TMajLogicielSW() = delete;

    // True when an installer was started: the caller must then end the program. Errors are
    // shown here, except a service that cannot be reached when aLancement (the attempt
    // comes from a version check, not from the operator) and a running version newer than
    // the one offered.
    static bool MAJAuto(bool aAutorisation, bool aLancement, const TypeVersion &aVersion,
                        TypeMajOptionsRecherche aOptionsRecherche);
    // True unless the platform reports no network, and the service's host name resolves.
    static bool InternetConnected();

    // How the update window is made: TFicheSkinMAJAuto unless another is set (an empty one
    // goes back to it). Without a window (no display: a service, a server) no update is
    // ever attempted.
    static void DefinirFabriqueFiche(TFabriqueFicheMAJAuto aFabrique);
};

// One update attempt.
class TMAJAuto
{
public:
    TMAJAuto(bool aLancement, const TypeVersion &aVersion, TypeMajOptionsRecherche aOptions,
             const TFabriqueFicheMAJAuto &aFabriqueFiche);
    ~TMAJAuto();

    // True when the installer was started.
    bool MettreAJour();

    // The steps, also reached by the tests.
    void DemanderUrlMaj();
    bool MiseAJourNecessaire() const;
    bool LancerLInstallation();

    const TypeOffreMiseAJour &Offre() const { return FOffre; }
    TControleurMAJAuto &Controleur() const { return *FHandleFiche; }

private:
    std::unique_ptr<majauto::TTelechargementMiseAJour> CreerTelechargement() const;

    majauto::TParametresServiceMaj FParametres;
    majauto::TypeInstallation FInstallation;
    QString FUrlServiceWeb;
    TypeVersion FVersion;
    // The answer: FSWUrlDetailMAJ, FSWUrlMAJ, FSWVersionCommerciale, FSWDateMAJ, FSWVersion.
    TypeOffreMiseAJour FOffre;
    QString FNomExecutable;
    // Where the window's notifications go (the window's logic), and the download that
    // reports its progress there (owned by the controller once started).
    std::unique_ptr<TControleurMAJAuto> FHandleFiche;
    TypeMajOptionsRecherche FOptionsRecherche;
    bool FLancement;
    std::unique_ptr<IFicheMAJAuto> FFicheMAJAuto;
    bool FTelechargementOK = false;
};
