// The service commands of the command line and the installation of the program's own
// service (common level of the application object).
#include "platform/Exception.h"
#include "platform/I_BoiteMessage.h"
#include "shell/ApplicationOrvane.h"
#include "shell/CmdLine.h"
#include "shell/CodesSortie.h"
#include "shell/Const_Guids.h"
#include "shell/Const_Service.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/I_InformationApplication.h"
#include "shell/MotDePasseService.h"
#include "shell/ServiceControlManager.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <unistd.h>

namespace
{

// What the command line asks for; CS_Aucune means that no service command was found.
enum TypeCommandeService { CS_Aucune, CS_Installer, CS_Desinstaller, CS_DesinstallerTout };

// A type of its own lets TraiterCommandesService end with Utilisation for a missing parameter and
// with Echec for other exceptions.
class EParametreManquant : public Exception
{
public:
    using Exception::Exception;
};

// Gives the parameter after the switch nom, which is passed without its "-" or "/". An absent
// switch gives an empty string, or throws when requise is true; a switch in last position counts
// as present, with an empty value.
QString LireOption(const QString &nom, bool requise)
{
    QString valeur;
    if (!TCmdLine::ValeurParam(nom, valeur) && requise)
        throw EParametreManquant(platform::Texte(ressources::ParametreManquant).arg(nom));
    return valeur;
}

// The parameters that are not service options, each as a space and a quoted copy.
QString LigneSupplementaire()
{
    // These switches stand alone, whereas each option in the next list also owns the parameter
    // after it.
    static const QStringList commandes = {QStringLiteral("InstallerServiceNT"),
                                          QStringLiteral("DesinstallerServiceNT")};
    static const QStringList options = {
        QStringLiteral("Identifiant"),    QStringLiteral("Titre"),
        QStringLiteral("Descriptif"),     QStringLiteral("Groupe"),
        QStringLiteral("NomApplication"), QStringLiteral("Critere")};
    QString ligne;
    for (int i = 1; i <= TCmdLine::ParamCount(); ++i) {
        auto est = [i](const QString &nom) { return TCmdLine::IemeParametreEst(i, nom); };
        if (std::any_of(commandes.begin(), commandes.end(), est))
            continue;
        if (std::any_of(options.begin(), options.end(), est)) {
            // The option's value is skipped too. With "-InstallerServiceNT -Identifiant X a b", i
            // takes the values 1, 2, 4 and 5, and only a and b are kept.
            ++i;
            continue;
        }
        ligne += QStringLiteral(" \"") + TCmdLine::ParamStr(i) + QLatin1Char('"');
    }
    return ligne;
}

void Informer(const QString &texte)
{
    platform::AfficherInformation(QString(), texte);
}

// The outcome of an installation or a removal: the success text, or why it failed followed
// by the request to try again. True on success.
bool Rapporter(bool reussi, const QString &succes)
{
    // Without a recorded reason, a failure shows only the request to try again.
    if (!reussi && !TServiceControlManager::DerniereErreur().isEmpty())
        platform::AfficherErreur(QString(), TServiceControlManager::DerniereErreur());
    Informer(reussi ? succes : platform::Texte(ressources::RenouvelerOperation));
    return reussi;
}

} // namespace

bool TApplicationCommuneOrvane::TraiterLigneDeCommande()
{
    return TraiterCommandesService();
}

// Finds the command, fills the service from the options, runs the command and records the exit
// status. The result tells whether a command was present, not whether it succeeded.
bool TApplicationCommuneOrvane::TraiterCommandesService()
{
    TypeCommandeService commande = CS_Aucune;
    // The order of the switches does not matter: removing all services wins and ends the search,
    // removing one comes next, and installing is kept only if neither is found.
    // "-InstallerServiceNT -DesinstallerServiceNT" therefore removes, in either order.
    for (int i = 0; i <= TCmdLine::ParamCount() && commande != CS_DesinstallerTout; ++i) {
        if (TCmdLine::IemeParametreEst(i, QStringLiteral("DesinstallerServicesNTOrvane")))
            commande = CS_DesinstallerTout;
        else if (TCmdLine::IemeParametreEst(i, QStringLiteral("DesinstallerServiceNT")))
            commande = CS_Desinstaller;
        else if (TCmdLine::IemeParametreEst(i, QStringLiteral("InstallerServiceNT")) &&
                 commande == CS_Aucune)
            commande = CS_Installer;
    }
    if (commande == CS_Aucune)
        return false;
    try {
        TServiceNTOrvane &service = Service();
        // The required options depend on the command: Identifiant and NomApplication for a single
        // service, Titre and Descriptif only to install, Critere only to remove them all. They are
        // all read before the switch below, so a missing one stops the command before any service
        // is installed or removed.
        service.SetIdentifiant(LireOption(QStringLiteral("Identifiant"),
                                          commande == CS_Installer || commande == CS_Desinstaller));
        service.SetTitre(LireOption(QStringLiteral("Titre"), commande == CS_Installer));
        service.SetDescription(LireOption(QStringLiteral("Descriptif"), commande == CS_Installer));
        service.SetGroupe(LireOption(QStringLiteral("Groupe"), false));
        const QString nomApplication =
            LireOption(QStringLiteral("NomApplication"),
                       commande == CS_Installer || commande == CS_Desinstaller);
        const QString critere =
            LireOption(QStringLiteral("Critere"), commande == CS_DesinstallerTout);
        // What the options did not use becomes the command line of the service itself.
        service.SetParametresLigneDeCommande(LigneSupplementaire());

        bool reussi = true;
        switch (commande) {
        case CS_Installer:
            reussi = Rapporter(TServiceControlManager::InstallerServiceNT(service),
                               platform::Texte(ressources::ServiceInstalle).arg(nomApplication));
            break;
        case CS_Desinstaller:
            reussi = Rapporter(TServiceControlManager::DesinstallerServiceNT(service.Identifiant()),
                               platform::Texte(ressources::ServiceDesinstalle).arg(nomApplication));
            break;
        case CS_DesinstallerTout: {
            QString message;
            // The call fills message, which is shown on success and on failure alike; Rapporter is
            // not used here.
            reussi = TServiceControlManager::DesinstallerServicesOrvane(critere, message);
            if (!message.isEmpty())
                Informer(message);
            break;
        }
        // Already excluded by the early return; the case only completes the enumeration.
        case CS_Aucune:
            break;
        }
        DefinirCodeSortie(reussi ? codes_sortie::Succes : codes_sortie::Echec);
    } catch (const EParametreManquant &e) {
        // This handler must stay ahead of the one for Exception, its base class; otherwise a
        // missing parameter would end with status 1 instead of 2.
        platform::AfficherErreur(QString(), e.Message());
        DefinirCodeSortie(codes_sortie::Utilisation);
    } catch (const Exception &e) {
        platform::AfficherErreur(QString(), e.Message());
        DefinirCodeSortie(codes_sortie::Echec);
    }
    // Also true after a failure: the command was recognised, and its outcome is in the exit
    // status.
    return true;
}

QString TApplicationCommuneOrvane::NomApplicationService() const
{
    // The provider is looked up at each call and may be absent, in which case the executable's
    // name stands in.
    const auto information = TSingletonDictionnaireExtensions::Obtenir<IInformationApplication>(
        guids::IInformationApplication);
    return information ? information->NomApplication() : NomExecutable();
}

// Runs this same executable again with aParametres under pkexec or sudo. False means that no
// usable tool was found or that it did not start; true says nothing about the outcome of the
// elevated command.
bool TApplicationCommuneOrvane::LancerEleve(const QStringList &aParametres)
{
    // pkexec asks through the desktop; sudo through the terminal.
    QString outil = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    // One non-empty display variable, X11 or Wayland, is enough to keep pkexec; with neither, its
    // prompt is given up for sudo.
    if (outil.isEmpty() ||
        (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")))
        outil = QStandardPaths::findExecutable(QStringLiteral("sudo"));
    if (outil.isEmpty())
        return false;
    QProcess processus;
    processus.setProcessChannelMode(QProcess::ForwardedChannels);
    // The parameters go as a list with no shell in between, so a title with spaces stays one
    // parameter without quoting.
    processus.start(outil, QStringList{QCoreApplication::applicationFilePath()} + aParametres);
    if (!processus.waitForStarted())
        return false;
    processus.waitForFinished(5000);
    return true;
}

// Root installs directly. Another user starts an elevated run whose switches describe the same
// service and are read back by TraiterCommandesService; this run then speaks only if the launch
// fails.
void TApplicationCommuneOrvane::InstallerServiceWindows()
{
    const QString nom = NomApplicationService();
    // The effective user decides, so the run started through pkexec or sudo takes the direct path
    // below instead of launching another.
    if (::geteuid() != 0) {
        // Each switch keeps its value even when that is empty, as Groupe may be: ValeurParam takes
        // the next parameter whatever it is, so dropping an empty value would make it read the
        // following switch.
        QStringList parametres = {QStringLiteral("-InstallerServiceNT"),
                                  QStringLiteral("-Identifiant"),
                                  Identifiant(),
                                  QStringLiteral("-Titre"),
                                  Titre(),
                                  QStringLiteral("-Descriptif"),
                                  Description(),
                                  QStringLiteral("-Groupe"),
                                  Groupe()};
        // The extra command line is passed unchanged: its quoted parameters come back as
        // positional parameters of the elevated run.
        parametres << ParametresPositionnelsService(ParametresLigneDeCommande());
        // The elevated command requires this name for its message; LigneSupplementaire skips the
        // pair, so it does not end up among the service's own parameters.
        parametres << QStringLiteral("-NomApplication") << nom;
        if (!LancerEleve(parametres))
            Informer(platform::Texte(ressources::RenouvelerOperation));
        return;
    }
    Rapporter(TServiceControlManager::InstallerServiceNT(Service()),
              platform::Texte(ressources::ServiceInstalle).arg(nom));
}

// Follows the same two paths as the installation. Only the identifier and the name are passed on,
// the two options that removing a single service requires.
void TApplicationCommuneOrvane::DesinstallerServiceWindows()
{
    const QString nom = NomApplicationService();
    if (::geteuid() != 0) {
        if (!LancerEleve({QStringLiteral("-DesinstallerServiceNT"), QStringLiteral("-Identifiant"),
                          Identifiant(), QStringLiteral("-NomApplication"), nom}))
            Informer(platform::Texte(ressources::RenouvelerOperation));
        return;
    }
    Rapporter(TServiceControlManager::DesinstallerServiceNT(Identifiant()),
              platform::Texte(ressources::ServiceDesinstalle).arg(nom));
}
