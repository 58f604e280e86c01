// zebrelais: creates the single application object and runs it. SIGTERM and SIGINT end
// the message loop through the normal shut-down path, whenever they arrive: they are caught
// before anything else is done, and one that arrives before the loop runs ends it as soon
// as it starts (or spares the run altogether when nothing has started yet). Only the dynamic
// loader's work before main is out of reach: a signal then takes its default action.
#include "ApplicationRelais.h"
#include "OptionsInformation.h"
#include "platform/Environnement.h"
#include "platform/SignauxArret.h"
#include "shell/CmdLine.h"

#include <QApplication>
#include <csignal>
#include <cstdio>

void RecenserClassesSerialisation();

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
    const bool modeService =
        CommutateurServicePresent(QStringList{QString::fromLocal8Bit(argv[0])} + parametres);
    // The service manager's reload sends SIGHUP: the service keeps running.
    if (modeService)
        std::signal(SIGHUP, SIG_IGN);
    platform::PreparerPlateformeGraphique(modeService);
    QApplication plateforme(argc, argv);

    RecenserClassesSerialisation();
    TInstanceApplicationOrvane::Enregistrer(std::make_shared<TApplicationRelaisZeb>());
    // Under the service manager, SIGTERM is the stop control; otherwise it ends the loop.
    platform::InstallerSignauxArret([](int) {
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
    return code;
}
