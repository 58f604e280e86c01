#pragma once
// What the targets that read the program's files share. Every folder the program reads or
// writes by default (settings folder, both registry scopes, XDG folders) points into one
// temporary folder made at start-up, so that a target never touches the user's or the
// machine's real settings. The folder is on /dev/shm when there is one: the program's saves
// flush every file to the disk, which a memory file system makes free.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>

namespace fuzz
{

// The temporary folder, removed when the target exits normally.
inline const QTemporaryDir &DossierTemporaire()
{
    static const QTemporaryDir dossier(
        QDir(QStringLiteral("/dev/shm")).exists()
            ? QStringLiteral("/dev/shm/zeb-fuzz-XXXXXX")
            : QDir::temp().filePath(QStringLiteral("zeb-fuzz-XXXXXX")));
    if (!dossier.isValid())
        std::abort();
    return dossier;
}

inline QString Dossier(const char *aNom)
{
    return DossierTemporaire().filePath(QLatin1String(aNom));
}

// Points every settings folder into the temporary folder; call it first, from
// LLVMFuzzerInitialize. With aApplication, also makes the application object that timers
// need (the process keeps it to the end).
inline void PreparerEnvironnement(int *aArgc, char ***aArgv, bool aApplication = false)
{
    const struct {
        const char *Variable;
        const char *Dossier;
    } dossiers[] = {
        {"ZEB_REGISTRE_MACHINE", "registre-machine"},
        {"ZEB_REGISTRE_UTILISATEUR", "registre-utilisateur"},
        {"ZEB_DOSSIER_PARAMETRES", "parametres"},
        {"ZEB_DOSSIER_UNITES", "unites"},
        {"ZEB_DOSSIER_CREDENTIALS", "credentials"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_CACHE_HOME", "cache"},
    };
    for (const auto &d : dossiers) {
        QDir().mkpath(Dossier(d.Dossier));
        qputenv(d.Variable, QFile::encodeName(Dossier(d.Dossier)));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (aApplication)
        new QCoreApplication(*aArgc, *aArgv);
}

// Empties a folder of the temporary folder, so that nothing an input left (saved files,
// copies set aside, lock files) changes what the next input does.
inline void ViderDossier(const QString &aDossier)
{
    QDir dossier(aDossier);
    for (const QString &nom : dossier.entryList(QDir::Files | QDir::Hidden | QDir::System |
                                                QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString chemin = dossier.filePath(nom);
        if (!QFile::remove(chemin))
            QDir(chemin).removeRecursively();
    }
}

inline void EcrireFichier(const QString &aChemin, const QByteArray &aContenu)
{
    QFile fichier(aChemin);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        fichier.write(aContenu) != aContenu.size())
        std::abort();
}

inline QByteArray LireFichier(const QString &aChemin)
{
    QFile fichier(aChemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// A property of the code under test that does not hold: a fault for the fuzzer.
inline void Verifier(bool aCondition)
{
    if (!aCondition)
        std::abort();
}

} // namespace fuzz
