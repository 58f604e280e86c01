/*
 * Turns a checked file and the kind of installation into a program with its arguments and starts
 * it detached, an empty program standing for an installation that cannot be carried out.
 */
#include "update/LancementInstallateur.h"

#include "platform/Environnement.h"

#include <QCoreApplication>
#include <QProcess>

namespace majauto
{

QString ParametresInstallateur(const QString &aDossierProgramme, qint64 aIdentifiant)
{
    return QStringLiteral("silencieux;") + aDossierProgramme + QLatin1Char(';') +
           QString::number(aIdentifiant) + QLatin1Char(';');
}

TypeCommandeInstallation CommandeInstallation(const QString &aFichier,
                                              TypeInstallation aInstallation,
                                              const QStringList &aCommandePaquets)
{
    switch (aInstallation) {
    case TypeInstallation::Fichiers:
        // The whole string is a single argument, so a folder with spaces stays in one piece:
        // "/opt/a b/" and 42 give "silencieux;/opt/a b/;42;".
        return {aFichier,
                {ParametresInstallateur(platform::DossierExecutable(),
                                        QCoreApplication::applicationPid())}};
    case TypeInstallation::Paquet:
        if (aCommandePaquets.isEmpty())
            return {};
        // A tool list of "a", "b" gives program "a" with arguments "b", aFichier.
        return {aCommandePaquets.first(), aCommandePaquets.mid(1) << aFichier};
    case TypeInstallation::Impossible:
        break;
    }
    return {};
}

bool LancerInstallateur(const TypeCommandeInstallation &aCommande, const QString &aDossier)
{
    if (aCommande.Programme.isEmpty())
        return false;
    return QProcess::startDetached(aCommande.Programme, aCommande.Arguments, aDossier);
}

} // namespace majauto
