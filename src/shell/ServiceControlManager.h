#pragma once
// Installing, removing and inspecting the program's services with systemd: one unit file
// per service in the units folder (UniteSystemd.h), enabled to start at boot and restarted
// after a failure; systemctl for state and control. The folders, the command and the
// service account are settable so that tests run without systemd.
//
// An installation or a removal that fails answers false and leaves DerniereErreur saying
// why (empty when the caller has nothing to add: a file that could not be written is
// already reported by the writer). A failed installation leaves nothing behind.
#include "shell/ServiceNTOrvane.h"

#include <QStringList>

class TServiceControlManager
{
public:
    TServiceControlManager() = delete;

    static bool InstallerServiceNT(const TServiceNTOrvane &AService);
    static bool DesinstallerServiceNT(const QString &ANomService);
    static bool ServiceNTEstInstalle(const QString &ANomService);
    // 1 stopped, 2 start pending, 3 stop pending, 4 running, 5 continue pending, 6 pause
    // pending, 7 paused; 0 when it cannot be queried.
    static quint32 EtatDuServiceNT(const QString &ANomService);
    static bool IlExisteUnServiceOrvane();
    static bool IlExisteUnServiceOrvane(const QString &ACritereTitre, const QString &AFichierExe);
    static bool ChercherServicesOrvane(QStringList &AIdentsSvc, QStringList &ATitresSvc,
                                       const QString &ACritereTitre, const QString &AFichierExe);
    // True when every matching service was removed.
    static bool DesinstallerServicesOrvane(const QString &ACritereTitre, QString &AMessage);

    // Why the last installation or removal failed.
    static QString DerniereErreur();

    // Folder of the unit files (default /etc/systemd/system, or $ZEB_DOSSIER_UNITES).
    static QString DossierUnites();
    static void DefinirDossierUnites(const QString &ADossier);
    // Folder of the credential files (default /etc/zebrelais/credentials, or
    // $ZEB_DOSSIER_CREDENTIALS).
    static QString DossierCredentials();
    static void DefinirDossierCredentials(const QString &ADossier);
    // The systemctl command (default "systemctl", or $ZEB_SYSTEMCTL).
    static void DefinirSystemctl(const QString &ACommande);
    // The account the services run as (default "zebrelais"); it must exist.
    static QString CompteService();
    static void DefinirCompteService(const QString &ACompte);
    // Pause after each removal before the state is read (1000 ms).
    static void DefinirDelaiApresSuppression(int AMillisecondes);

    // The unit file of a service.
    static QString FichierUnite(const QString &ANomService);

private:
    static bool Systemctl(const QStringList &AArguments, QString *ASortie = nullptr);
};
