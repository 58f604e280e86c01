/*
 * Binds each service command to the application object or the service singleton. The functions
 * capture nothing and look their target up when called, so the structure can be built before the
 * application object exists.
 */
#include "ui/OperationsService.h"

#include "shell/ApplicationOrvane.h"
#include "shell/ServiceControlManager.h"

namespace
{

TApplicationCommuneOrvane *Application()
{
    // Existence is tested before Instance is asked for. The cast also gives nullptr for another
    // kind of application, and the commands then do nothing.
    if (!TInstanceApplicationOrvane::Existe())
        return nullptr;
    return dynamic_cast<TApplicationCommuneOrvane *>(&TInstanceApplicationOrvane::Instance());
}

} // namespace

TOperationsService TOperationsService::DeLApplication()
{
    TOperationsService operations;
    operations.Installer = [] {
        if (auto *application = Application())
            application->InstallerServiceWindows();
    };
    operations.Desinstaller = [] {
        if (auto *application = Application())
            application->DesinstallerServiceWindows();
    };
    operations.Etat = [] {
        return TServiceControlManager::EtatDuServiceNT(TServiceNTOrvane::Instance().Identifiant());
    };
    operations.EstLance = [] { return TServiceNTOrvane::Instance().EstLance(); };
    operations.NomApplication = [] {
        auto *application = Application();
        return application ? application->NomApplicationService() : QString();
    };
    operations.TitreService = [] { return TServiceNTOrvane::Instance().Titre(); };
    return operations;
}
