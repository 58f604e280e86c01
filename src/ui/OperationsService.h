#pragma once
// The service commands of the main window's Fichier menu, as the window reaches them: by
// default the application object's own service (install, remove, its state); tests give
// their own.
#include <QString>
#include <functional>

struct TOperationsService {
    std::function<void()> Installer;
    std::function<void()> Desinstaller;
    // 0 not installed; 1 to 7 the states of an installed service.
    std::function<quint32()> Etat;
    // Whether this process runs as the service.
    std::function<bool()> EstLance;
    std::function<QString()> NomApplication;
    std::function<QString()> TitreService;

    // The application object's service (nothing installed or removed without one).
    static TOperationsService DeLApplication();
};
