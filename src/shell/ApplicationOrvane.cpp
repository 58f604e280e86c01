/*
 * Drives the application's life cycle: Executer handles the command line, then initialises,
 * launches, runs the message loop and finalises. Derived levels extend these steps, calling the
 * inherited one first on the way up and last on the way down. A counter pairs Initialiser with
 * Finaliser, so nested calls hook and unhook the idle handler once. Services are shared through
 * the extension dictionary, while process-wide events reach the object through handlers held for
 * its lifetime.
 */
#include "shell/ApplicationOrvane.h"

#include "platform/Environnement.h"
#include "platform/Exception.h"
#include "platform/I_BoiteMessage.h"
#include "shell/Const_Guids.h"
#include "shell/Const_Shell.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/I_InformationApplication.h"
#include "shell/I_ModeCommit.h"

#include <QCoreApplication>
#include <QDir>

using platform::TBoucleEvenements;

// ---------------------------------------------------------------- root

TApplicationOrvane::TApplicationOrvane()
    : FGestionnaireEvenements(std::make_unique<TMulticastEventsManager>())
{
    FNomExecutable = platform::NomExecutable();
    FInactiviteActive = true;
    FSurDisqueDistant = platform::EstSurDisqueDistant(platform::DossierExecutable());
    FPremiereBoucle = std::make_unique<TNotifyEvent>();
}

TApplicationOrvane::~TApplicationOrvane() = default;

void TApplicationOrvane::Terminer()
{
    TBoucleEvenements::Instance().Terminer();
}

bool TApplicationOrvane::Terminee()
{
    return TBoucleEvenements::Instance().Terminee();
}

void TApplicationOrvane::Publier(std::initializer_list<QUuid> aGuids,
                                 const IInterfacePtr &aInterface)
{
    if (aInterface)
        TSingletonDictionnaireExtensions::AjouterExtension(aGuids, aInterface);
}

void TApplicationOrvane::Retirer(const QUuid &aGuid)
{
    TSingletonDictionnaireExtensions::SupprimerExtension(aGuid);
}

void TApplicationOrvane::Executer()
{
    // A handled service command ends the run before Initialiser, so there is nothing to finalise.
    if (TraiterLigneDeCommande())
        return;
    // The inner try turns a failed start into a request to end, the middle one makes sure
    // Finaliser runs before the exception travels on, and the outer one absorbs what is left,
    // including an exception from Finaliser itself.
    try {
        try {
            try {
                Initialiser();
                LancerApplication();
            } catch (const EAbort &) {
                // EAbort ends the run without a message; an Exception is shown first.
                Terminer();
            } catch (const Exception &e) {
                AfficherErreur(QString(), e.Message());
                Terminer();
            }
            // Also reached after a failed start that was caught above, with Terminer already
            // called, so the services are still stopped at the end of BoucleMessages.
            BoucleMessages();
        } catch (...) {
            Finaliser();
            throw;
        }
        Finaliser();
    } catch (...) {
        // Nothing escapes the run: the process ends normally.
    }
}

void TApplicationOrvane::Initialiser()
{
    const bool premier = FCompteurInitialisation == 0;
    // Raised before the later steps can fail, so Finaliser can still undo a start that threw
    // halfway. It counts even when there is no Qt application and nothing is hooked.
    ++FCompteurInitialisation;
    if (!premier || !QCoreApplication::instance())
        return;
    TBoucleEvenements &boucle = TBoucleEvenements::Instance();
    // The earlier handler is kept so that it goes on being called and can be put back by
    // Finaliser.
    FAncienOnIdle = boucle.TraitementCourant();
    // The lambda holds this, so the hook must be removed before the object is destroyed.
    boucle.DefinirTraitementInactivite([this] { return TraitementInactiviteApplication(); });
    FCrochetInstalle = true;
    if (EstLance())
        DemarrerServiceSysteme();
}

bool TApplicationOrvane::TraitementInactiviteApplication()
{
    if (!FInactiviteActive)
        return false;
    bool encore = false;
    // The call stands to the left of ||, so the handler runs whatever encore holds; the other way
    // round, a true encore would skip it.
    if (FAncienOnIdle)
        encore = FAncienOnIdle() || encore;
    if (FTraitementInactivite)
        encore = FTraitementInactivite() || encore;
    TServicesApplication::Invoquer(S_OnIdle);
    // Nothing waits when the loop is about to block: the default services run too.
    if (FDansBoucle)
        TServicesApplication::Invoquer(S_Defaut);
    // Only the two handlers decide the result; the services invoked above have no say in it.
    return encore;
}

void TApplicationOrvane::GererExceptionBoucle(const std::exception &e)
{
    // Exception carries its text as a QString; other standard exceptions give only the bytes of
    // what(), decoded with the local 8-bit encoding. An EAbort stays silent.
    const auto *exception = dynamic_cast<const Exception *>(&e);
    if (dynamic_cast<const EAbort *>(&e))
        return;
    AfficherErreur(QString(), exception ? exception->Message() : QString::fromLocal8Bit(e.what()));
}

void TApplicationOrvane::BoucleMessages()
{
    AfficherFichePrincipale();
    // Set after the main form is shown, so idle passes during that step don't run the default
    // services.
    FDansBoucle = true;
    TBoucleEvenements::Instance().Boucler(
        [this] {
            if (!FPremiereBoucleFaite) {
                // Set before the event is raised, so a listener that brings this callback round
                // again doesn't raise it twice.
                FPremiereBoucleFaite = true;
                FPremiereBoucle->Invoke(this);
            }
        },
        [this](const std::exception &e) { GererExceptionBoucle(e); });
    FDansBoucle = false;
    // The default services get one last run before Arreter.
    TServicesApplication::Invoquer(S_Defaut);
    TServicesApplication::Arreter();
}

void TApplicationOrvane::Finaliser()
{
    // Only the call that brings the count back to zero undoes the work: after two Initialiser
    // calls, the first Finaliser merely lowers 2 to 1. The closing event goes out first, while the
    // idle hook is still in place.
    if (FCompteurInitialisation == 1 && QCoreApplication::instance()) {
        FGestionnaireEvenements->Evenement<TNotifFermetureApplication>().Invoke(this);
        if (EstLance())
            ArreterServiceSysteme();
        Service().SetDescription(QString());
        if (FCrochetInstalle) {
            TBoucleEvenements::Instance().DefinirTraitementInactivite(FAncienOnIdle);
            FAncienOnIdle = nullptr;
            FCrochetInstalle = false;
        }
    }
    // The test keeps the count from going below zero when Finaliser runs without a matching
    // Initialiser.
    if (FCompteurInitialisation > 0)
        --FCompteurInitialisation;
}

QString TApplicationOrvane::DossierSous(const QString &base, const QString &nomDossier)
{
    QDir dossier(base);
    const QString chemin = QStringLiteral("Orvane/") + nomDossier;
    // mkpath creates the missing parent folders and also succeeds when the folder already exists.
    // An empty result means failure, for which the caller has a fallback.
    if (!dossier.mkpath(chemin))
        return QString();
    return dossier.absoluteFilePath(chemin) + QLatin1Char('/');
}

QString TApplicationOrvane::DossierDonneesApplication() const
{
    // The version comes from a published extension, so until that is available the executable's
    // folder is returned instead.
    const auto information = TSingletonDictionnaireExtensions::Obtenir<IInformationApplication>(
        guids::IInformationApplication);
    const QString base = platform::DossierDonneesUtilisateur();
    if (base.isEmpty() || !information)
        return platform::DossierExecutable();
    const TypeVersion version = information->Version();
    // An executable "zeb" in version 20.0 with class name "TZeb" gives "zeb-20.0-TZeb". A missing
    // version number counts as 0.
    const QString nom = QStringLiteral("%1-%2.%3-%4")
                            .arg(FNomExecutable)
                            .arg(version.Nombres.value(0))
                            .arg(version.Nombres.value(1))
                            .arg(NomClasse());
    const QString dossier = DossierSous(base, nom);
    return dossier.isEmpty() ? platform::DossierExecutable() : dossier;
}

// ---------------------------------------------------------------- DB level

TApplicationDBOrvane::TApplicationDBOrvane()
{
    // This is the process's manager, not the object's own. The member pointers name virtual
    // methods, so an event reaches the override of the most derived class.
    TMulticastEventsManager &processus = GestionnaireEvenementsProcessus();
    processus.Evenement<TErreurVerificationEvent>().Add(
        {this, &TApplicationDBOrvane::SurErreurVerification});
    processus.Evenement<TActivationServiceEvent>().Add(
        {this, &TApplicationDBOrvane::SurActivationService});
}

TApplicationDBOrvane::~TApplicationDBOrvane()
{
    // The removals must mirror the constructor's pairs, or a later event would call a destroyed
    // object.
    TMulticastEventsManager &processus = GestionnaireEvenementsProcessus();
    processus.Evenement<TErreurVerificationEvent>().Remove(
        {this, &TApplicationDBOrvane::SurErreurVerification});
    processus.Evenement<TActivationServiceEvent>().Remove(
        {this, &TApplicationDBOrvane::SurActivationService});
}

// ---------------------------------------------------------------- common level

void TApplicationCommuneOrvane::AfficherErreur(const QString &aTitre, const QString &aMessage)
{
    platform::BoiteMessage().Afficher(platform::TypeBoiteMessage::Erreur, aTitre, aMessage,
                                      {platform::BoutonMessage::Ok}, platform::BoutonMessage::Ok);
}

void TApplicationCommuneOrvane::AfficherAvertissement(const QString &aTitre,
                                                      const QString &aMessage)
{
    const auto information = TSingletonDictionnaireExtensions::Obtenir<IInformationApplication>(
        guids::IInformationApplication);
    // With application name "ZEB" the title "Base" becomes "ZEB Base"; without the extension it
    // stays as given.
    const QString titre =
        information ? information->NomApplication() + QLatin1Char(' ') + aTitre : aTitre;
    platform::BoiteMessage().Afficher(platform::TypeBoiteMessage::Avertissement, titre,
                                      aMessage + QLatin1Char('\n'), {platform::BoutonMessage::Ok},
                                      platform::BoutonMessage::Ok);
}

void TApplicationCommuneOrvane::VerifierVersionSysteme()
{
    // The oldest kernel the distribution's C library still runs on.
    constexpr int majeureMinimale = 3;
    constexpr int mineureMinimale = 2;
    const platform::VersionSysteme version = platform::LireVersionSysteme();
    // The minor number matters only when the major ones are equal: 3.1 is refused, 3.2 and 4.0
    // pass.
    if (version.Majeure < majeureMinimale ||
        (version.Majeure == majeureMinimale && version.Mineure < mineureMinimale))
        throw Exception(
            platform::Texte(ressources::SystemeTropAncien)
                .arg(QStringLiteral("%1.%2").arg(majeureMinimale).arg(mineureMinimale)));
}

void TApplicationCommuneOrvane::Initialiser()
{
    // The root level goes first so that the count is already raised if the version check throws;
    // Executer then shows the message and ends the run.
    TApplicationDBOrvane::Initialiser();
    VerifierVersionSysteme();
    Publier({guids::IGestionnaireInterlocuteurs}, CreerGestionnaireInterlocuteurs());
}

void TApplicationCommuneOrvane::LancerApplication()
{
    TApplicationDBOrvane::LancerApplication();
    // A level that published its own commit mode beforehand keeps it; this is only the default.
    if (!TSingletonDictionnaireExtensions::GetExtension(guids::IModeCommit))
        Publier({guids::IModeCommit}, std::make_shared<TModeCommit>());
}

void TApplicationCommuneOrvane::Finaliser()
{
    // Withdrawn before the inherited step, so listeners of the closing event raised there no
    // longer find these two extensions.
    Retirer(guids::IGestionnaireInterlocuteurs);
    Retirer(guids::IModeCommit);
    TApplicationDBOrvane::Finaliser();
}

void TApplicationCommuneOrvane::SurErreurVerification(IErreurPtr aErreur)
{
    // The event may carry no error object; the warning is then shown with an empty message.
    AfficherAvertissement(platform::Texte(ressources::ErreurBaseDeDonnees),
                          aErreur ? aErreur->Message() : QString());
}

// ---------------------------------------------------------------- single instance

std::shared_ptr<TApplicationOrvane> &TInstanceApplicationOrvane::Detenteur()
{
    // A function-local static is built on first use, so registration doesn't depend on the
    // initialisation order of other globals.
    static std::shared_ptr<TApplicationOrvane> application;
    return application;
}

void TInstanceApplicationOrvane::Enregistrer(std::shared_ptr<TApplicationOrvane> aApplication)
{
    if (!Detenteur())
        Detenteur() = std::move(aApplication);
}

TApplicationOrvane &TInstanceApplicationOrvane::Instance()
{
    if (!Detenteur())
        throw Exception(platform::Texte(ressources::ApplicationNonInitialisee));
    return *Detenteur();
}

bool TInstanceApplicationOrvane::Existe()
{
    return static_cast<bool>(Detenteur());
}

void TInstanceApplicationOrvane::Liberer()
{
    // Drops only this reference: the application is destroyed here if nobody else shares it.
    // Afterwards Enregistrer accepts a new object.
    Detenteur().reset();
}
