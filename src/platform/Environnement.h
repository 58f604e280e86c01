#pragma once
// What the program learns from the system it runs on: display, folders, file system and
// kernel version.
#include <QString>

namespace platform
{

// Chooses Qt's off-screen platform when there is no display or when running as a
// service, and gives the program a runtime folder (PreparerDossierExecution). Must run
// before the Qt application object is created.
void PreparerPlateformeGraphique(bool modeService);

// When XDG_RUNTIME_DIR is not set: sets it to systemd's runtime folder of the unit, or to a
// private folder of this user in the temporary folder; left unset when that folder cannot
// be made private (someone else's, or not a folder).
void PreparerDossierExecution();

// True when the folder lies on a network file system (NFS, CIFS/SMB, ...).
bool EstSurDisqueDistant(const QString &dossier);

// Data and temporary base folders: the XDG data home ($XDG_DATA_HOME or ~/.local/share)
// and $TMPDIR (empty when neither is available, as the program expects).
QString DossierDonneesUtilisateur();
QString DossierTemporaireSysteme();

// The running kernel's release as major and minor numbers ("6.1.0-13" gives 6 and 1).
struct VersionSysteme {
    int Majeure = 0;
    int Mineure = 0;
    QString Texte;
};
VersionSysteme LireVersionSysteme();

// Folder of the running executable, ending with "/".
QString DossierExecutable();
// Executable file name without folder and extension.
QString NomExecutable();

} // namespace platform
