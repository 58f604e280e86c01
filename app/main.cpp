// zebrelais: creates the single application object and runs it. SIGTERM and SIGINT end
// the message loop through the normal shut-down path, whenever they arrive: they are caught
// before anything else is done, and one that arrives before the loop runs ends it as soon
// as it starts (or spares the run altogether when nothing has started yet). Only the dynamic
// loader's work before main is out of reach: a signal then takes its default action.
#include "ApplicationRelais.h"
#include "ControleLocal.h"
#include "LigneDeCommandeRelais.h"
#include "OptionsInformation.h"
#include "VerificationConfiguration.h"
#include "platform/Environnement.h"
#include "platform/JournalOperationnel.h"
#include "platform/RepartiteurEpoll.h"
#include "platform/SignauxArret.h"
#include "settings/DossierParametres.h"
#include "shell/CmdLine.h"
#include "shell/CodesSortie.h"

#include <QApplication>
#include <QFileInfo>
#include <csignal>
#include <cstdio>

void RecenserClassesSerialisation();

namespace
{
// --verifier-configuration: the findings on standard output; the exit code says whether the
// file can be used.
int VerifierEtSortir()
{
    const QString fichier = parametres::FichierParametresParDefaut();
    const TVerificationConfiguration verification = VerifierConfiguration(fichier);
    for (const QString &constat : verification.Constats)
        std::fputs(qUtf8Printable(constat + QLatin1Char('\n')), stdout);
    if (verification.Constats.isEmpty())
        std::fputs(qUtf8Printable(fichier + QStringLiteral(": no finding\n")), stdout);
    return verification.Inutilisable ? codes_sortie::Echec : codes_sortie::Succes;
}

// At start, before the settings are read: what the check finds goes to the log. A file
// that cannot be used at all is reported when it is set aside.
void ConsignerConstatsConfiguration()
{
    const QString fichier = parametres::FichierParametresParDefaut();
    if (!QFileInfo::exists(fichier))
        return;
    const TVerificationConfiguration verification = VerifierConfiguration(fichier);
    if (verification.Inutilisable)
        return;
    for (const QString &constat : verification.Constats)
        platform::ConsignerAvertissement(QStringLiteral("Settings: ") + constat);
}
} // namespace

int main(int argc, char **argv)
{
    platform::CapterSignauxArret();
    QStringList parametres;
    for (int i = 1; i < argc; ++i)
        parametres << QString::fromLocal8Bit(argv[i]);
    if (const auto texte = TexteOptionInformation(parametres)) {
        std::fputs(qUtf8Printable(*texte), stdout);
        return 0;
    }
    const TLigneDeCommandeRelais ligne = LireLigneDeCommandeRelais(parametres);
    if (!ligne.Erreur.isEmpty()) {
        std::fputs(qUtf8Printable(ligne.Erreur + QLatin1Char('\n')), stderr);
        return codes_sortie::Utilisation;
    }
    if (ligne.Niveau) {
        platform::DefinirNiveauJournal(*ligne.Niveau);
        TApplicationRelais::NiveauJournalImpose = true;
    }
    const bool modeService =
        CommutateurServicePresent(QStringList{QString::fromLocal8Bit(argv[0])} + parametres);
    // SIGHUP (the service manager's reload) reads the security settings again.
    platform::CapterSignalRechargement();
    platform::PreparerPlateformeGraphique(modeService);
    // Without a display the relay runs on the epoll dispatcher, whose cost per event does not
    // grow with the number of connected clients. With a display, Qt's own dispatcher stays:
    // the window system's connection and its events (xcb, wayland) are delivered by the
    // dispatcher the platform plugin creates, which ours does not replace.
    if (platform::PlateformeSansEcran())
        platform::InstallerRepartiteurEpoll();
    QApplication plateforme(argc, argv);
    // The named options and the positional forms read the parameters without the relay's own.
    TCmdLine::DefinirParametres(QStringList{QString::fromLocal8Bit(argv[0])} + ligne.Parametres);
    if (ligne.VerifierConfiguration)
        return VerifierEtSortir();
    if (!ligne.CommandeControle.isEmpty())
        return ExecuterCommandeControle(ligne.CommandeControle);
    if (!ligne.FormeInstallation)
        ConsignerConstatsConfiguration();

    RecenserClassesSerialisation();
    TInstanceApplicationOrvane::Enregistrer(std::make_shared<TApplicationRelaisZeb>());
    // Under the service manager, SIGTERM is the stop control; otherwise it ends the loop.
    platform::InstallerSignauxArret([](int aSignal) {
        if (aSignal == SIGHUP) {
            if (auto *relais =
                    dynamic_cast<TApplicationRelais *>(&TInstanceApplicationOrvane::Instance()))
                relais->RechargerParametres();
            return;
        }
        if (TServiceNTOrvane::Instance().EstLance())
            TServiceNTOrvane::Instance().CtrlHandler(1);
        else
            TApplicationOrvane::Terminer();
    });
    if (!platform::ArretRecu())
        TInstanceApplicationOrvane::Instance().Executer();
    // Stopping already: a late signal changes nothing.
    platform::DetacherSignauxArret();
    const int code = TInstanceApplicationOrvane::Instance().CodeSortie();
    TInstanceApplicationOrvane::Liberer();
    if (!ligne.FormeInstallation)
        platform::ConsignerNotice(QStringLiteral("Stopped (exit code %1)").arg(code));
    return code;
}
