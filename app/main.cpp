// zebrelais: creates the single application object and runs it. SIGTERM and SIGINT end
// the message loop through the normal shut-down path. With --serveur the relay starts
// headless against the given main server.
#include "ApplicationRelais.h"
#include "LancementProvisoire.h"
#include "platform/Environnement.h"
#include "platform/SignauxArret.h"

#include <QApplication>
#include <cstdio>

void RecenserClassesSerialisation();

int main(int argc, char **argv)
{
    bool modeService = false;
    for (int i = 1; i < argc; ++i)
        modeService = modeService || QByteArray(argv[i]) == "-svc";
    platform::PreparerPlateformeGraphique(modeService);
    QApplication plateforme(argc, argv);

    QString erreur;
    const auto options = LireOptionsLancement(QCoreApplication::arguments().mid(1),
                                              qEnvironmentVariable("ZEB_MOT_DE_PASSE"), erreur);
    if (!erreur.isEmpty()) {
        std::fprintf(stderr, "%s\n", erreur.toUtf8().constData());
        return SortieLancementOptions;
    }
    std::shared_ptr<TApplicationRelaisLancement> lancement;
    if (options) {
        RecenserClassesSerialisation();
        lancement = std::make_shared<TApplicationRelaisLancement>(*options);
        TInstanceApplicationOrvane::Enregistrer(lancement);
    } else {
        TInstanceApplicationOrvane::Enregistrer(std::make_shared<TApplicationRelaisZeb>());
    }
    // Under the service manager, SIGTERM is the stop control; otherwise it ends the loop.
    platform::InstallerSignauxArret([](int) {
        if (TServiceNTOrvane::Instance().EstLance())
            TServiceNTOrvane::Instance().CtrlHandler(1);
        else
            TApplicationOrvane::Terminer();
    });
    TInstanceApplicationOrvane::Instance().Executer();
    platform::RetirerSignauxArret();
    const int code = lancement ? lancement->CodeSortie() : 0;
    lancement.reset();
    TInstanceApplicationOrvane::Liberer();
    return code;
}
