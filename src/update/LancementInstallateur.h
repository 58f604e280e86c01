#pragma once
// Starts a checked installer, detached and without a shell, so that it outlives the relay
// that then ends: a program receives "silencieux;<program folder>;<process id>;", a Debian
// package goes to the system's package tool.
#include "update/ParametresMiseAJour.h"

#include <QString>
#include <QStringList>

namespace majauto
{

// "silencieux;" + aDossierProgramme (ending with "/") + ";" + aIdentifiant + ";".
QString ParametresInstallateur(const QString &aDossierProgramme, qint64 aIdentifiant);

// The program and arguments that install aFichier for an installation of kind aInstallation
// (aCommandePaquets: the package tool and its arguments). Empty program when none applies.
struct TypeCommandeInstallation {
    QString Programme;
    QStringList Arguments;
};
TypeCommandeInstallation CommandeInstallation(const QString &aFichier,
                                              TypeInstallation aInstallation,
                                              const QStringList &aCommandePaquets);

// Starts the command, detached, in the installer's folder. True when it started.
bool LancerInstallateur(const TypeCommandeInstallation &aCommande, const QString &aDossier);

} // namespace majauto
