#include "translation/ChangementDeLangue.h"

#include "platform/Environnement.h"
#include "platform/Exception.h"
#include "translation/ConfigLangue.h"
#include "translation/Const_Traduction.h"
#include "translation/MiseAJourModule.h"

#include <QCoreApplication>
#include <QList>
#include <QTranslator>
#include <memory>

namespace
{

struct TEtat {
    std::optional<QString> Dossier;
    std::optional<TConfigLangue> Config; // read once per process (per folder)
    QList<INotifiableChangementDeLangue *> Notifiables;
    std::unique_ptr<QTranslator> Module;
    QString FichierModule;
};

TEtat &Etat()
{
    static TEtat etat;
    return etat;
}

const TConfigLangue &Config()
{
    TEtat &etat = Etat();
    if (!etat.Dossier)
        etat.Dossier = platform::DossierExecutable();
    if (!etat.Config)
        etat.Config = TConfigLangue::Lire(*etat.Dossier);
    return *etat.Config;
}

// Attaches aModule in place of the current one; the application's translators are where
// Qt's translate() and the windows' retranslation look. The new module goes in before the old
// one leaves (the newest translator is asked first), so open windows never pass through the
// built-in texts on the way from one language to another.
void Attacher(std::unique_ptr<QTranslator> aModule, const QString &aFichier)
{
    TEtat &etat = Etat();
    if (aModule)
        QCoreApplication::installTranslator(aModule.get());
    if (etat.Module)
        QCoreApplication::removeTranslator(etat.Module.get());
    etat.Module = std::move(aModule);
    etat.FichierModule = aFichier;
}

} // namespace

bool TChangementDeLangue::EnregistrerNotifiable(INotifiableChangementDeLangue *aNotifiable)
{
    auto &liste = Etat().Notifiables;
    if (!aNotifiable || liste.contains(aNotifiable))
        return false;
    liste.append(aNotifiable);
    return true;
}

bool TChangementDeLangue::DesenregistrerNotifiable(INotifiableChangementDeLangue *aNotifiable)
{
    return Etat().Notifiables.removeOne(aNotifiable);
}

bool TChangementDeLangue::MenuChangementDeLangueAutorise()
{
    return Config().MenuChangementDeLangueAutorise();
}

QString TChangementDeLangue::NomModulePourLaLocale(const std::optional<QLocale> &aLocale,
                                                   bool aVerifierPresence)
{
    QString langue;
    QString langueEtPays;
    if (aLocale) {
        langue = QLocale::languageToCode(aLocale->language(), QLocale::ISO639Part1);
        langueEtPays = langue + u'-' + QLocale::territoryToCode(aLocale->territory());
    }
    return Config().NomModule(langue, langueEtPays, aVerifierPresence);
}

bool TChangementDeLangue::ChargerModuleDeRessources(const QString &aFichier,
                                                    const TTraceLangue &aTrace)
{
    // A failed update leaves the local module, which is then loaded as it is.
    if (const QString adresse = Config().CheminMiseAJour(); !adresse.isEmpty())
        TMiseAJourModule::MettreAJour(aFichier, adresse, aTrace);
    auto module = std::make_unique<QTranslator>();
    if (!module->load(aFichier))
        return false;
    // A copy: a notifiable may unregister itself while it is asked or told.
    const auto notifiables = Etat().Notifiables;
    for (INotifiableChangementDeLangue *notifiable : notifiables)
        if (!notifiable->Accepter(module.get()))
            return false;
    if (aTrace)
        aTrace(platform::Texte(ressources::TR_ChargementDe) + aFichier);
    const THandleModule handle = module.get();
    Attacher(std::move(module), aFichier);
    for (INotifiableChangementDeLangue *notifiable : notifiables)
        notifiable->Appliquer(handle);
    return true;
}

bool TChangementDeLangue::ChargerModuleDeRessources(const std::optional<QLocale> &aLocale,
                                                    const TTraceLangue &aTrace)
{
    const QString fichier = NomModulePourLaLocale(aLocale, true);
    return !fichier.isEmpty() && ChargerModuleDeRessources(fichier, aTrace);
}

TChangementDeLangue::TResultatDemarrage
TChangementDeLangue::ChargerModuleAuDemarrage(const TTraceLangue &aTrace)
{
    try {
        return {ChargerModuleDeRessources(std::nullopt, aTrace), {}};
    } catch (const Exception &e) {
        return {false, e.Message()};
    }
}

THandleModule TChangementDeLangue::ModuleCourant()
{
    return Etat().Module.get();
}

QString TChangementDeLangue::FichierModuleCourant()
{
    return Etat().FichierModule;
}

void TChangementDeLangue::DechargerModule()
{
    Attacher(nullptr, {});
}

void TChangementDeLangue::DefinirDossier(const QString &aDossier)
{
    Etat().Dossier = aDossier;
    Etat().Config.reset();
}
