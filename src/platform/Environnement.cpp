#include "platform/Environnement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform
{

namespace
{
// A folder only this user may use: created with mode 0700 when missing; an existing one
// must be a real folder of this user, and is closed to others.
bool DossierPrive(const QByteArray &aChemin)
{
    if (::mkdir(aChemin.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat infos {
    };
    if (::lstat(aChemin.constData(), &infos) != 0 || !S_ISDIR(infos.st_mode) ||
        infos.st_uid != ::getuid())
        return false;
    return (infos.st_mode & 0777) == 0700 || ::chmod(aChemin.constData(), 0700) == 0;
}
} // namespace

void PreparerDossierExecution()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // systemd's RuntimeDirectory= when the unit has one, else a private folder in the
    // temporary folder, which Qt would otherwise pick itself with a warning at every start.
    QByteArray dossier = qgetenv("RUNTIME_DIRECTORY").split(':').value(0);
    if (dossier.isEmpty()) {
        const QByteArray temporaire = qgetenv("TMPDIR");
        dossier = (temporaire.isEmpty() ? QByteArray("/tmp") : temporaire) + "/runtime-" +
                  QByteArray::number(::getuid());
    }
    if (DossierPrive(dossier))
        qputenv("XDG_RUNTIME_DIR", dossier);
}

void PreparerPlateformeGraphique(bool modeService)
{
    PreparerDossierExecution();
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    const bool sansEcran =
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (sansEcran || modeService)
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool EstSurDisqueDistant(const QString &dossier)
{
    struct statfs infos {
    };
    if (statfs(QFile::encodeName(dossier).constData(), &infos) != 0)
        return false;
    // Magic numbers of the kernel's network file systems (linux/magic.h and fs sources).
    switch (static_cast<unsigned long>(infos.f_type)) {
    case 0x6969UL:     // NFS
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x517BUL:     // SMB
    case 0x564C:       // NCP
    case 0x6B414653UL: // AFS
    case 0x5346414FUL: // OpenAFS
    case 0x65735546UL: // FUSE (sshfs and the like)
    case 0x01021997UL: // 9P
    case 0x00C36400UL: // Ceph
        return true;
    default:
        return false;
    }
}

QString DossierDonneesUtilisateur()
{
    QString dossier = qEnvironmentVariable("XDG_DATA_HOME");
    if (dossier.isEmpty()) {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty())
            return {};
        dossier = home + QStringLiteral("/.local/share");
    }
    return dossier;
}

QString DossierTemporaireSysteme()
{
    return qEnvironmentVariable("TMPDIR");
}

VersionSysteme LireVersionSysteme()
{
    VersionSysteme version;
    struct utsname nom {
    };
    if (uname(&nom) != 0)
        return version;
    version.Texte = QString::fromLocal8Bit(nom.release);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d+)\\.(\\d+)")).match(version.Texte);
    if (m.hasMatch()) {
        version.Majeure = m.captured(1).toInt();
        version.Mineure = m.captured(2).toInt();
    }
    return version;
}

QString DossierExecutable()
{
    QString dossier =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    if (!dossier.endsWith(QLatin1Char('/')))
        dossier += QLatin1Char('/');
    return dossier;
}

QString NomExecutable()
{
    if (!QCoreApplication::instance())
        return {};
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace platform
