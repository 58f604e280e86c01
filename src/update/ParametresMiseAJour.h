#pragma once
// The settings of the automatic update: the operator's switch "MAJ Automatique", whether
// this installed copy can be replaced at all, and where and how the update service is asked.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace majauto
{

// The per-user switch: off only when the value reads "0" (missing means on).
bool MiseAJourAutomatiqueActive();
// Writes "1" or "0", then calls the change handler, if one is registered.
void ActiverMiseAJourAutomatique(bool aActive);
// An empty function removes the handler.
void DefinirSurChangementMiseAJourAutomatique(std::function<void()> aGestionnaire);

// How the running copy is installed, as the update sees it: files it can replace itself
// (a local folder it may write to), a Debian package the system's package tool replaces,
// or neither (a network file system, a folder it may not write to, a missing folder).
enum class TypeInstallation { Impossible, Fichiers, Paquet };
TypeInstallation InstallationDe(const QString &aExecutable, bool aSurDisqueDistant,
                                const QString &aListePaquet);
// The running executable, the platform's remote file system test and the dpkg file list.
TypeInstallation InstallationProgramme();
bool MiseAJourAutomatiquePossible();
// Replaces the remote file system test (tests); an empty function restores the platform's.
void DefinirTestDisqueDistant(std::function<bool(const QString &aDossier)> aTest);

// Where and how the update service is asked, and how its installers are checked and
// started. Read from the machine scope of the registry store; missing values take the
// defaults of Const_MiseAJour.h.
struct TParametresServiceMaj {
    QString AdresseService;
    QString EspaceNoms;
    QString CodeAcces;
    // A key was configured or installed: every installer must then carry a valid signature
    // (a key that cannot be read refuses every installer).
    bool CleConfiguree = false;
    // PEM text, or the base64 text of the 32 raw bytes of an Ed25519 public key.
    QByteArray ClePublique;
    // The package tool and its arguments, before the package's file name.
    QStringList CommandePaquets;
};
TParametresServiceMaj LireParametresServiceMaj();

} // namespace majauto
