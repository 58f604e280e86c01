#pragma once
// Loading a language module chosen by "Config.lng" beside the executable, and telling the
// parts of the program that react to a change of language. Main thread only.
#include "translation/I_NotifiableChangementDeLangue.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

class TChangementDeLangue
{
public:
    // Notifiables are asked and told in registration order; a notifiable is listed once.
    static bool EnregistrerNotifiable(INotifiableChangementDeLangue *aNotifiable);
    static bool DesenregistrerNotifiable(INotifiableChangementDeLangue *aNotifiable);

    static bool MenuChangementDeLangueAutorise();
    // The module path for the locale (none: the start-up choice, only "Defaut" matches);
    // empty without "Config.lng"; raises "Fichier Config.lng incorrect" when no line can
    // be taken.
    static QString NomModulePourLaLocale(const std::optional<QLocale> &aLocale,
                                         bool aVerifierPresence);

    // Loads the module file, first brought up to date from "CheminMiseAJour" when
    // "Config.lng" sets it (a failed update loads the local file as it is); false when it is
    // not a module or a notifiable refuses it, and then the current texts stay.
    static bool ChargerModuleDeRessources(const QString &aFichier, const TTraceLangue &aTrace = {});
    // Chooses the module for the locale (presence checked) and loads it; false when none is
    // chosen. Raises as NomModulePourLaLocale.
    static bool ChargerModuleDeRessources(const std::optional<QLocale> &aLocale,
                                          const TTraceLangue &aTrace = {});

    // Start-up: the "Defaut" module when there is one. Never raises: a "Config.lng" in which
    // no line can be taken leaves the built-in texts and its error text is answered, for the
    // caller to write to the event journal.
    struct TResultatDemarrage {
        bool Charge = false;
        QString Erreur;
    };
    static TResultatDemarrage ChargerModuleAuDemarrage(const TTraceLangue &aTrace = {});

    // The loaded module (null: the built-in French texts) and its file.
    static THandleModule ModuleCourant();
    static QString FichierModuleCourant();
    // Back to the built-in texts.
    static void DechargerModule();

    // The folder "Config.lng" and the modules are read from (the executable's folder by
    // default, ending with "/"); setting it reads "Config.lng" again.
    static void DefinirDossier(const QString &aDossier);
};
