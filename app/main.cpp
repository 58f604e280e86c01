// zebrelais: creates the single application object and runs it. SIGTERM and SIGINT end
// the message loop through the normal shut-down path.
#include "ApplicationRelais.h"
#include "platform/Environnement.h"
#include "platform/SignauxArret.h"

#include <QApplication>

void RecenserClassesSerialisation();

int main(int argc, char **argv)
{
    bool modeService = false;
    for (int i = 1; i < argc; ++i)
        modeService = modeService || QByteArray(argv[i]) == "-svc";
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
    TInstanceApplicationOrvane::Instance().Executer();
    platform::RetirerSignauxArret();
    TInstanceApplicationOrvane::Liberer();
    return 0;
}
