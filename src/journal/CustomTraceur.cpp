/*
 * Writes trace lines to a QIODevice chosen once in the constructor: a locked file, or a memory
 * buffer when no file can be had. The other tracing methods end in the single-string TracerChaine,
 * which applies the active flag, line number, time stamp and indentation, writes the text, and
 * then calls the change event. The stream position decides whether a byte order mark is due, so
 * Effacer has to bring it back to 0.
 */
#include "journal/CustomTraceur.h"

#include "journal/FormatTrace.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{

std::unique_ptr<QIODevice> FluxMemoire()
{
    auto tampon = std::make_unique<QBuffer>();
    tampon->open(QIODevice::ReadWrite);
    return tampon;
}

} // namespace

TCustomTraceur::TCustomTraceur(const QString &ANomFichier)
{
    if (!ANomFichier.isEmpty()) {
        // Other writers are kept out by an exclusive lock held while the writer lives.
        const QByteArray nom = QFile::encodeName(ANomFichier);
        const int fd = ::open(nom.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // LOCK_NB makes a file held by another writer fail at once instead of waiting; this writer
        // then uses memory.
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            auto fichier = std::make_unique<QFile>();
            if (fichier->open(fd, QIODevice::ReadWrite, QFileDevice::DontCloseHandle) &&
                fichier->seek(fichier->size())) {
                FStream = std::move(fichier);
                FEnMemoire = false;
                FVerrou = fd;
            }
        }
        // FVerrou is still -1 when the lock, the open or the seek failed. DontCloseHandle left the
        // descriptor open, so it is closed here.
        if (FVerrou < 0 && fd >= 0)
            ::close(fd);
    }
    if (!FStream)
        FStream = FluxMemoire();
}

TCustomTraceur::~TCustomTraceur()
{
    // The QFile goes first because it may still flush buffered text through the descriptor;
    // closing that descriptor then releases the lock.
    FStream.reset();
    if (FVerrou >= 0)
        ::close(FVerrou);
}

TCustomTraceur &TCustomTraceur::ParDefaut()
{
    static TCustomTraceur traceur;
    return traceur;
}

QString TCustomTraceur::TracerChaine(const QString &AChaine)
{
    // Nothing is counted here, so rejected texts leave no gap in the line numbers.
    if (!FActif || AChaine.isEmpty())
        return QString();
    ++FLigneCourante;
    QString prefixe;
    if (FAvecNumerosDeLigne)
        prefixe += QStringLiteral("[ %1 ] ").arg(FLigneCourante, 5);
    if (FAvecDateEtHeure)
        prefixe += QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm:ss")) +
                   QStringLiteral(" | ");
    const QString finLigne = QStringLiteral("\r\n");
    QString texte;
    if (FIndentation != 0) {
        const QString indentation(FIndentation * FTailleIndent, QLatin1Char(' '));
        QString corps = AChaine;
        // Continuation lines get the indentation but no prefix. With an indentation of 2 and a
        // size of 2, each starts with four spaces.
        corps.replace(finLigne, finLigne + indentation);
        texte = prefixe + indentation + corps + finLigne;
    } else {
        texte = prefixe + AChaine + finLigne;
    }
    // Position 0 means an empty stream, new or just cleared. The mark also becomes part of the
    // returned text and of the event's text.
    if (FStream->pos() == 0)
        texte.prepend(QChar(0xFEFF));
    FStream->write(texte.toUtf8());
    if (FOnTraceChangeEvent)
        FOnTraceChangeEvent(this, texte);
    return texte;
}

QString TCustomTraceur::TracerChaine(const QString &AFormat,
                                     std::initializer_list<QVariant> AArguments)
{
    if (!FActif)
        return QString();
    return TracerChaine(journal::FormaterTrace(AFormat, AArguments));
}

QString TCustomTraceur::TracerDebutParagraphe(const QString &, const QString &ANomParagraphe)
{
    return TracerChaine(ANomParagraphe);
}

QString TCustomTraceur::TracerFinParagraphe(const QString &)
{
    return QString();
}

QString TCustomTraceur::TracerAttribut(const QString &ANomAttribut, const QString &AValeur)
{
    return TracerChaine(ANomAttribut + QStringLiteral(" = ") + AValeur);
}

void TCustomTraceur::Effacer()
{
    if (auto *tampon = qobject_cast<QBuffer *>(FStream.get())) {
        // QBuffer refuses setData while open, hence the close and reopen.
        tampon->close();
        tampon->setData(QByteArray());
        tampon->open(QIODevice::ReadWrite);
    } else if (auto *fichier = qobject_cast<QFile *>(FStream.get())) {
        fichier->resize(0);
        // Truncating does not move the position. The line counter is kept.
        fichier->seek(0);
    }
}
