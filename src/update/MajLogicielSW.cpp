/*
 * Runs one update attempt from the caller's request to the started installer. MAJAuto filters out
 * attempts that cannot or should not happen, then builds a TMAJAuto and turns its exceptions into
 * messages or silence. The attempt asks the service for an offer, compares it with the running
 * version, shows the window and, once the download is accepted, starts the file. The controller
 * gets a callback into the attempt to make the download, so the offer has to be stored before the
 * window is shown.
 */
#include "update/MajLogicielSW.h"

#include "platform/I_BoiteMessage.h"
#include "platform/Ressources.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/I_InformationApplication.h"
#include "update/ClientSoapMiseAJour.h"
#include "update/Const_MiseAJour.h"
#include "update/DocumentsMiseAJour.h"
#include "update/ExceptionsMiseAJour.h"
#include "update/FicheSkinMAJAuto.h"
#include "update/LancementInstallateur.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInformation>
#include <QStringList>
#include <QTimer>

using namespace majauto;

namespace
{
TFabriqueFicheMAJAuto &FabriqueDefinie()
{
    static TFabriqueFicheMAJAuto fabrique;
    return fabrique;
}

// The window set by DefinirFabriqueFiche, else the program's own when there is a display.
TFabriqueFicheMAJAuto FabriqueFiche()
{
    return FabriqueDefinie() ? FabriqueDefinie() : TFicheSkinMAJAuto::Fabrique();
}

std::shared_ptr<IInformationApplication> InformationApplication()
{
    return TSingletonDictionnaireExtensions::Obtenir<IInformationApplication>(
        guids::IInformationApplication);
}

TypeVersion VersionPropre()
{
    const auto information = InformationApplication();
    return information ? information->Version() : TypeVersion{};
}

bool HoteResolu(const QString &aHote)
{
    if (aHote.isEmpty())
        return false;
    if (!QHostAddress(aHote).isNull())
        return true;
    // The lookup answers through the event loop, so this call waits in a local one until the
    // answer or DELAI_RESOLUTION_MS, whichever comes first; on the timeout resolu is still false.
    // The loop is also the callback's context: once it is destroyed a late answer is dropped,
    // instead of writing to locals that are gone.
    QEventLoop boucle;
    bool resolu = false;
    QHostInfo::lookupHost(aHote, &boucle, [&](const QHostInfo &aInfo) {
        resolu = aInfo.error() == QHostInfo::NoError && !aInfo.addresses().isEmpty();
        boucle.quit();
    });
    QTimer::singleShot(DELAI_RESOLUTION_MS, &boucle, &QEventLoop::quit);
    // User input is held back, so the operator cannot start another action from inside this wait.
    boucle.exec(QEventLoop::ExcludeUserInputEvents);
    return resolu;
}
} // namespace

// ------------------------------------------------------------------------- TMajLogicielSW

void TMajLogicielSW::DefinirFabriqueFiche(TFabriqueFicheMAJAuto aFabrique)
{
    FabriqueDefinie() = std::move(aFabrique);
}

bool TMajLogicielSW::InternetConnected()
{
    // Without a backend there is no reachability to read, and the name lookup alone decides.
    if (QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend()) {
        // Only a definite "no network" counts: an unknown state may still reach the service.
        if (QNetworkInformation::instance()->reachability() ==
            QNetworkInformation::Reachability::Disconnected)
            return false;
    }
    return HoteResolu(QUrl(LireParametresServiceMaj().AdresseService).host());
}

bool TMajLogicielSW::MAJAuto(bool aAutorisation, bool aLancement, const TypeVersion &aVersion,
                             TypeMajOptionsRecherche aOptionsRecherche)
{
    const TFabriqueFicheMAJAuto fabrique = FabriqueFiche();
    if (!aAutorisation || !MiseAJourAutomatiquePossible() || !fabrique)
        return false;
    // An attempt from the version check obeys the switch; one asked for by the operator ignores
    // it. InternetConnected comes last because it may have to wait for the lookup.
    if (aLancement && !(MiseAJourAutomatiqueActive() && InternetConnected()))
        return false;
    const QString titre = platform::Texte(ressources::MA_TitreFiche);
    // Handlers are tried in order: the two particular cases must stay ahead of Exception, which
    // shows its message even for an attempt from the version check.
    try {
        TMAJAuto tentative(aLancement, aVersion, aOptionsRecherche, fabrique);
        return tentative.MettreAJour();
    } catch (const EExceptionMauvaiseConnection &e) {
        if (!aLancement)
            platform::AfficherErreur(titre, e.Message());
    } catch (const EExceptionControleVersionNonProduite &) {
        // The running version is newer than any offered: nothing to tell the operator.
    } catch (const Exception &e) {
        platform::AfficherErreur(titre, e.Message());
    }
    return false;
}

// ------------------------------------------------------------------------------- TMAJAuto

TMAJAuto::TMAJAuto(bool aLancement, const TypeVersion &aVersion, TypeMajOptionsRecherche aOptions,
                   const TFabriqueFicheMAJAuto &aFabriqueFiche)
    : FParametres(LireParametresServiceMaj()), FInstallation(InstallationProgramme()),
      FUrlServiceWeb(FParametres.AdresseService), FVersion(aVersion), FOptionsRecherche(aOptions),
      FLancement(aLancement)
{
    // The callback reads FOffre when it is called, not here, so the controller can be made before
    // the service has answered.
    FHandleFiche = std::make_unique<TControleurMAJAuto>([this] { return CreerTelechargement(); },
                                                        MiseAJourAutomatiqueActive());
    if (aFabriqueFiche)
        FFicheMAJAuto = aFabriqueFiche(*FHandleFiche);
}

TMAJAuto::~TMAJAuto()
{
    // The window goes before the controller it draws.
    FFicheMAJAuto.reset();
}

std::unique_ptr<TTelechargementMiseAJour> TMAJAuto::CreerTelechargement() const
{
    TParametresTelechargement parametres;
    parametres.Installateur = QUrl(FOffre.UrlMAJ);
    // Both addresses are passed on because, without a key, the installer and the service that
    // named it must both use HTTPS.
    parametres.Service = QUrl(FUrlServiceWeb);
    parametres.CleConfiguree = FParametres.CleConfiguree;
    parametres.ClePublique = FParametres.ClePublique;
    // The package tool recognises a package by its name.
    if (FInstallation == TypeInstallation::Paquet)
        parametres.Suffixe = QStringLiteral(".deb");
    return std::make_unique<TTelechargementMiseAJour>(parametres);
}

void TMAJAuto::DemanderUrlMaj()
{
    const auto information = InformationApplication();
    const QString produit = information ? information->CodeProduit() : QString();
    const QString demande =
        DocumentDemande(produit, NUMERO_PAYS_DISTRIBUTION, FVersion, FParametres.CodeAcces);
    const QString reponse = TClientSoapMiseAJour(FUrlServiceWeb, FParametres.EspaceNoms)
                                .DemanderURLMiseAJour(demande, DELAI_SERVICE_MS);
    FOffre = LireDocumentReponse(reponse);
}

// With MajOR_VersionExacte or MajOR_VersionSuperieure, a running 2.1 gives false for an offered
// 2.1, true for 2.2 and the exception for 2.0. An equal version with neither flag also reaches the
// exception.
bool TMAJAuto::MiseAJourNecessaire() const
{
    if (FOffre.Version.Nombres.isEmpty())
        return false;
    const TypeVersion propre = VersionPropre();
    if (propre == FOffre.Version && (FOptionsRecherche & MajOR_VersionSuperieure))
        return false;
    if (propre == FOffre.Version && (FOptionsRecherche & MajOR_VersionExacte))
        return false;
    if (propre < FOffre.Version)
        return true;
    throw EExceptionControleVersionNonProduite(
        platform::Texte(ressources::MA_ErreurMiseAJour) + QStringLiteral("\r\n\r\n") +
        platform::Texte(ressources::MA_ControleVersion) + QStringLiteral("\r\n") +
        platform::Texte(ressources::MA_VersionNonProduite) + QStringLiteral(" ( ") +
        propre.Texte() + QStringLiteral(" ) "));
}

bool TMAJAuto::MettreAJour()
{
    DemanderUrlMaj();
    if (!MiseAJourNecessaire() || !FFicheMAJAuto)
        return false;
    FHandleFiche->PresenterOffre(FOffre);
    const bool acceptee = FFicheMAJAuto->AfficherModal();
    // An error recorded by the controller is raised before the acceptance is looked at, so it is
    // reported however the window was closed.
    if (!FHandleFiche->Erreur().isEmpty())
        throw EExceptionEchecTelech(FHandleFiche->Erreur());
    FTelechargementOK = FHandleFiche->TelechargementOK();
    if (!acceptee || !FTelechargementOK)
        return false;
    FNomExecutable = FHandleFiche->Telechargement()->NomExecutable();
    const bool lancee = LancerLInstallation();
    // Reached only when LancerLInstallation did not throw: after a refusal or a failed start the
    // switch is not written here.
    ActiverMiseAJourAutomatique(FHandleFiche->Etat().AlerteCochee);
    return lancee;
}

bool TMAJAuto::LancerLInstallation()
{
    const TypeCommandeInstallation commande =
        CommandeInstallation(FNomExecutable, FInstallation, FParametres.CommandePaquets);
    // On a failed start the exception skips Conserver, so the folder is still removed with the
    // download.
    if (!LancerInstallateur(commande, QFileInfo(FNomExecutable).absolutePath()))
        throw EExceptionEchecTelech(platform::Texte(ressources::MA_EchecInstallation));
    // The installer runs from the private folder: it must outlive this attempt.
    FHandleFiche->Telechargement()->Conserver();
    return true;
}
