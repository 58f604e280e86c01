#include "platform/EcritureAtomique.h"

#include "platform/Const_Plateforme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

struct RapportInstalle {
    const void *Proprietaire = nullptr;
    RapportEchecEnregistrement Rapport;
};

std::mutex VerrouRapport;
RapportInstalle Installe;

// "a %s b %s" with the values in order: the form of the resource texts.
QString Remplacer(QString aFormat, const QStringList &aValeurs)
{
    qsizetype position = 0;
    for (const QString &valeur : aValeurs) {
        position = aFormat.indexOf(QLatin1String("%s"), position);
        if (position < 0)
            break;
        aFormat.replace(position, 2, valeur);
        position += valeur.size();
    }
    return aFormat;
}

// A link is replaced through its target, so that the link stays where it was put.
QString CheminReel(const QString &aChemin)
{
    const QFileInfo info(aChemin);
    if (!info.isSymLink())
        return aChemin;
    const QString canonique = info.canonicalFilePath();
    return canonique.isEmpty() ? info.symLinkTarget() : canonique;
}

// The temporary file, created exclusively so that nothing else's file is ever reused; the
// mode given at creation goes through the umask like any new file's.
int CreerTemporaire(const QString &aCible, unsigned aDroits, QByteArray &aNom)
{
    static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int essai = 0; essai < 100; ++essai) {
        QByteArray suffixe(6, '\0');
        for (char &c : suffixe)
            c = Alphabet[QRandomGenerator::global()->bounded(int(sizeof(Alphabet) - 1))];
        aNom = QFile::encodeName(aCible) + '.' + suffixe;
        const int fd = ::open(aNom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              static_cast<mode_t>(aDroits & 07777));
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// An existing file keeps its permissions and, when we may give it, its owner: a rewrite by
// root must not take a user's file away from that user.
void ReprendreAttributs(int aFd, const struct stat &aAncien)
{
    ::fchmod(aFd, aAncien.st_mode & 07777);
    const bool autreProprietaire = aAncien.st_uid != ::geteuid() || aAncien.st_gid != ::getegid();
    if (autreProprietaire && ::fchown(aFd, aAncien.st_uid, aAncien.st_gid) != 0) {
        // Not ours to give: the file becomes ours, as a new one would.
    }
}

int EcrireTout(int aFd, const QByteArray &aContenu)
{
    const char *donnees = aContenu.constData();
    qsizetype reste = aContenu.size();
    while (reste > 0) {
        const ssize_t ecrits = ::write(aFd, donnees, static_cast<size_t>(reste));
        if (ecrits < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (ecrits == 0)
            return EIO;
        donnees += ecrits;
        reste -= ecrits;
    }
    return 0;
}

// The rename lives in the folder: flushing the folder makes it last. Some file systems
// cannot flush a folder; the file itself is safe already, so this is best effort.
void SynchroniserDossier(const QString &aDossier)
{
    const int fd =
        ::open(QFile::encodeName(aDossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Answers 0 or the errno of the step that failed; on failure nothing is left behind.
int Ecrire(const QString &aCible, const QByteArray &aContenu, unsigned aDroits)
{
    const QString dossier = QFileInfo(aCible).absolutePath();
    if (const int erreur = CreerDossier(dossier))
        return erreur;
    QByteArray temporaire;
    const int fd = CreerTemporaire(aCible, aDroits, temporaire);
    if (fd < 0)
        return errno;
    struct stat ancien;
    if (::stat(QFile::encodeName(aCible).constData(), &ancien) == 0)
        ReprendreAttributs(fd, ancien);
    int erreur = EcrireTout(fd, aContenu);
    if (!erreur && ::fsync(fd) != 0)
        erreur = errno;
    // close reports what a delayed write (network file systems) could not do.
    if (::close(fd) != 0 && !erreur)
        erreur = errno;
    if (!erreur && ::rename(temporaire.constData(), QFile::encodeName(aCible).constData()) != 0)
        erreur = errno;
    if (erreur) {
        ::unlink(temporaire.constData());
        return erreur;
    }
    SynchroniserDossier(dossier);
    return 0;
}

} // namespace

int CreerDossier(const QString &aDossier)
{
    if (QDir().mkpath(aDossier))
        return 0;
    // mkpath says only that it failed: the last step again gives the system's reason.
    if (::mkdir(QFile::encodeName(aDossier).constData(), 0777) == 0)
        return 0;
    return errno == EEXIST ? ENOTDIR : errno;
}

bool EcrireFichierAtomique(const QString &aChemin, const QByteArray &aContenu, QString *aRaison,
                           unsigned aDroits)
{
    const int erreur = Ecrire(CheminReel(aChemin), aContenu, aDroits);
    if (erreur == 0)
        return true;
    const QString raison = TexteErreurSysteme(erreur);
    if (aRaison)
        *aRaison = raison;
    SignalerEchecEnregistrement(aChemin, raison);
    return false;
}

void SignalerEchecEnregistrement(const QString &aChemin, const QString &aRaison)
{
    const QString titre = Texte(ressources::PF_EnregistrementFichier);
    const QString message =
        Remplacer(Texte(ressources::PF_EnregistrementImpossible),
                  {QDir::toNativeSeparators(QFileInfo(aChemin).absoluteFilePath()), aRaison});
    std::fprintf(stderr, "[error] %s: %s\n", qUtf8Printable(titre), qUtf8Printable(message));
    std::fflush(stderr);
    RapportEchecEnregistrement rapport;
    {
        std::lock_guard<std::mutex> verrou(VerrouRapport);
        rapport = Installe.Rapport;
    }
    if (rapport)
        rapport(titre, message);
}

QString TexteErreurSysteme(int aErreur)
{
    switch (aErreur) {
    case ENOSPC:
        return Texte(ressources::PF_DisquePlein);
    case EDQUOT:
        return Texte(ressources::PF_QuotaDepasse);
    case EROFS:
        return Texte(ressources::PF_LectureSeule);
    case EACCES:
    case EPERM:
        return Texte(ressources::PF_AccesRefuse);
    case ENOENT:
        return Texte(ressources::PF_CheminIntrouvable);
    case ENOTDIR:
        return Texte(ressources::PF_PasUnDossier);
    case EISDIR:
        return Texte(ressources::PF_EstUnDossier);
    case EIO:
        return Texte(ressources::PF_ErreurEntreeSortie);
    default:
        return Remplacer(
            Texte(ressources::PF_ErreurSysteme),
            {QString::number(aErreur), QString::fromLocal8Bit(std::strerror(aErreur))});
    }
}

void InstallerRapportEchecEnregistrement(const void *aProprietaire,
                                         RapportEchecEnregistrement aRapport)
{
    std::lock_guard<std::mutex> verrou(VerrouRapport);
    Installe = {aProprietaire, std::move(aRapport)};
}

void RetirerRapportEchecEnregistrement(const void *aProprietaire)
{
    std::lock_guard<std::mutex> verrou(VerrouRapport);
    if (Installe.Proprietaire == aProprietaire)
        Installe = {};
}

} // namespace platform
