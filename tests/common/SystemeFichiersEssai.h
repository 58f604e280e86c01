#pragma once
// A small tmpfs mounted by a test on one of its folders, to make that folder really full or
// really read-only. Only root can mount, and root is not stopped by file modes, so there is
// no other honest way to get these conditions; without root the test skips with Raison().
#include <QByteArray>
#include <QDir>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace zebtest
{

class TSystemeFichiersEssai
{
public:
    explicit TSystemeFichiersEssai(const QString &aDossier, int aTailleKio = 64)
        : FDossier(aDossier), FOptions(QByteArray("size=") + QByteArray::number(aTailleKio) + "k")
    {
        if (geteuid() != 0) {
            FRaison = QStringLiteral("mounting a tmpfs needs root");
            return;
        }
        QDir().mkpath(FDossier);
        if (::mount("tmpfs", Chemin(), "tmpfs", 0, FOptions.constData()) != 0) {
            FRaison = QStringLiteral("mount -t tmpfs failed: ") +
                      QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        FMonte = true;
    }
    ~TSystemeFichiersEssai()
    {
        if (FMonte)
            ::umount2(Chemin(), MNT_DETACH);
    }
    TSystemeFichiersEssai(const TSystemeFichiersEssai &) = delete;
    TSystemeFichiersEssai &operator=(const TSystemeFichiersEssai &) = delete;

    bool Monte() const { return FMonte; }
    const QString &Raison() const { return FRaison; }
    const QString &Dossier() const { return FDossier; }

    // Takes every free block with one file; true once a write met ENOSPC.
    bool Remplir(const QString &aNomFichier = QStringLiteral("remplissage"))
    {
        const QByteArray nom = QDir(FDossier).filePath(aNomFichier).toLocal8Bit();
        const int fd = ::open(nom.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray bloc(4096, 'r');
        for (;;) {
            const ssize_t ecrits = ::write(fd, bloc.constData(), bloc.size());
            if (ecrits < 0) {
                const bool plein = errno == ENOSPC;
                ::close(fd);
                return plein;
            }
        }
    }

    // Fails (EBUSY) while a file of it is open for writing.
    bool PasserEnLectureSeule()
    {
        return ::mount("tmpfs", Chemin(), "tmpfs", MS_REMOUNT | MS_RDONLY, FOptions.constData()) ==
               0;
    }
    bool PasserEnLectureEcriture()
    {
        return ::mount("tmpfs", Chemin(), "tmpfs", MS_REMOUNT, FOptions.constData()) == 0;
    }

private:
    const char *Chemin()
    {
        FCheminLocal = FDossier.toLocal8Bit();
        return FCheminLocal.constData();
    }

    QString FDossier;
    QByteArray FOptions;
    QByteArray FCheminLocal;
    QString FRaison;
    bool FMonte = false;
};

} // namespace zebtest
