/*
 * Appends text lines to a file when their level is within the trace's activation level, and finds
 * traces by name through a process-wide list. The tracing methods test the level, then EcrireLigne
 * builds the line and Ajouter opens, locks, writes and closes the file for that one line, so no
 * handle stays open between calls. The constructor and destructor keep the list in step with the
 * living instances, and the static forms look a name up there and forward to the instance.
 */
#include "journal/TraceSimple.h"

#include "journal/Const_Traces.h"
#include "journal/FormatTrace.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace
{

// The process-wide list; it frees the traces still listed when the program ends.
struct ListeTraces {
    std::vector<TTraceSimple *> Traces;
    ~ListeTraces()
    {
        while (!Traces.empty())
            delete Traces.back(); // removes itself from the list
    }
};

ListeTraces &Liste()
{
    // Built on first use, so a trace created during the static initialisation of another source
    // file already finds the list ready.
    static ListeTraces liste;
    return liste;
}

// Appends bytes to the file, other writers excluded; false when the line is lost.
bool Ajouter(const QString &chemin, const QByteArray &octets)
{
    const QByteArray nom = QFile::encodeName(chemin);
    // O_APPEND places each write at the current end of the file, even after another process has
    // made it longer. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int fd = ::open(nom.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ecrit = false;
    // LOCK_NB makes a busy file fail at once: the caller loses its line instead of waiting for the
    // other writer. The lock is advisory, so it excludes just the writers that also use flock.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const char *p = octets.constData();
        qsizetype reste = octets.size();
        // write may accept fewer bytes than asked: if 60 of 100 are taken, p advances by 60 and 40
        // remain for the next pass. An error or a zero return leaves reste above 0, which makes
        // the result false.
        while (reste > 0) {
            const ssize_t n = ::write(fd, p, static_cast<size_t>(reste));
            if (n <= 0)
                break;
            p += n;
            reste -= n;
        }
        ecrit = reste == 0;
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return ecrit;
}

} // namespace

TTraceSimple::TTraceSimple(const QString &aNomTrace, const QString &aNomFichier, bool aTraceDatee,
                           qint32 aNbNiveaux, bool aTracesDeControle)
    : FNomTrace(aNomTrace), FNomFichierTrace(aNomFichier), FNbNiveaux(aNbNiveaux),
      FTraceDatee(aTraceDatee), FTracesControle(aTracesDeControle)
{
    TracerSi(platform::Texte(ressources::TR_CreationTrace), aTracesDeControle, 1);
    // The list deletes whatever it still holds at program end, so a trace must come from new or be
    // destroyed before then.
    Liste().Traces.push_back(this);
}

TTraceSimple::~TTraceSimple()
{
    Desactiver();
    // This removal is what lets the loop in ~ListeTraces end; a pointer left in the list would be
    // deleted a second time.
    std::erase(Liste().Traces, this);
}

void TTraceSimple::Activer(qint32 aNiveau)
{
    // Asking for the current level again writes no control line.
    if (aNiveau == FNiveauActivation)
        return;
    FNiveauActivation = aNiveau;
    // EcrireLigne is called directly because the new level may already be 0; TracerSi at level 1
    // would then drop the very line that reports the switch-off.
    if (FTracesControle)
        EcrireLigne(aNiveau <= 0 ? platform::Texte(ressources::TR_TraceDesactivee)
                                 : journal::FormaterTrace(
                                       platform::Texte(ressources::TR_TraceActivee), {aNiveau}));
}

void TTraceSimple::Desactiver()
{
    if (FNiveauActivation == 0)
        return;
    // Written before the level falls to 0: from level 3 the test 3 >= 1 lets the line through,
    // while after the reset 0 >= 1 would block it.
    TracerSi(platform::Texte(ressources::TR_TraceDesactivee), FTracesControle, 1);
    FNiveauActivation = 0;
}

void TTraceSimple::Indenter()
{
    FNiveauIndentation += 2;
}

void TTraceSimple::Desindenter()
{
    // Steps are of 2 from a start of 0, so the test stops at 0 and surplus calls have no effect. A
    // negative value must not reach the indentation string.
    if (FNiveauIndentation > 1)
        FNiveauIndentation -= 2;
}

void TTraceSimple::Tracer(const QString &aTrace, qint32 aNiveau)
{
    if (Actif(aNiveau))
        EcrireLigne(aTrace);
}

void TTraceSimple::FormatterEtTracer(const QString &aFormat,
                                     std::initializer_list<QVariant> aArguments, qint32 aNiveau)
{
    if (Actif(aNiveau))
        EcrireLigne(journal::FormaterTrace(aFormat, aArguments));
}

void TTraceSimple::TracerSi(const QString &aTrace, bool aCond, qint32 aNiveau)
{
    if (aCond && Actif(aNiveau))
        EcrireLigne(aTrace);
}

void TTraceSimple::Effacer()
{
    // The file alone is removed; level and indentation stay, and the next written line creates it
    // again.
    QFile::remove(FNomFichierTrace);
}

void TTraceSimple::EcrireLigne(const QString &aTrace)
{
    // Callers get no sign of failure: an empty file name, a folder that cannot be created, a busy
    // file or an exception all end in a lost line.
    try {
        if (FNomFichierTrace.isEmpty())
            return;
        // The folder is created only when the file is missing, since Ajouter can create the file
        // but not the directories above it.
        const QFileInfo info(FNomFichierTrace);
        if (!info.exists() && !QDir().mkpath(info.absolutePath()))
            return;
        // After two calls to Indenter this is four spaces, placed after the date and its separator
        // so that the dates stay aligned.
        const QString indentation(FNiveauIndentation, QLatin1Char(' '));
        QString ligne;
        if (FTraceDatee)
            ligne =
                QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss:zzz")) +
                QStringLiteral(" : ") + indentation + aTrace + QStringLiteral("\r\n");
        else
            ligne = indentation + aTrace + QStringLiteral("\r\n");
        Ajouter(FNomFichierTrace, ligne.toUtf8());
    } catch (...) {
        // A trace never disturbs the program: the line is lost.
    }
}

// ---- Class-level forms ----

TTraceSimple *TTraceSimple::Trouver(const QString &aNomTrace)
{
    // The scan follows creation order, so a later trace with the same name can be reached only
    // through its own pointer until the earlier one is destroyed.
    for (TTraceSimple *trace : Liste().Traces)
        if (trace->FNomTrace == aNomTrace)
            return trace;
    return nullptr;
}

void TTraceSimple::Activer(const QString &aNomTrace, qint32 aNiveau)
{
    if (TTraceSimple *t = Trouver(aNomTrace))
        t->Activer(aNiveau);
}

void TTraceSimple::Desactiver(const QString &aNomTrace)
{
    if (TTraceSimple *t = Trouver(aNomTrace))
        t->Desactiver();
}

void TTraceSimple::Indenter(const QString &aNomTrace)
{
    if (TTraceSimple *t = Trouver(aNomTrace))
        t->Indenter();
}

void TTraceSimple::Desindenter(const QString &aNomTrace)
{
    if (TTraceSimple *t = Trouver(aNomTrace))
        t->Desindenter();
}

void TTraceSimple::Tracer(const QString &aNomTrace, const QString &aTrace, qint32 aNiveau)
{
    if (TTraceSimple *t = Trouver(aNomTrace))
        t->Tracer(aTrace, aNiveau);
}

void TTraceSimple::FormatterEtTracer(const QString &aNomTrace, const QString &aFormat,
                                     std::initializer_list<QVariant> aArguments, qint32 aNiveau)
{
    if (TTraceSimple *t = Trouver(aNomTrace))
        t->FormatterEtTracer(aFormat, aArguments, aNiveau);
}

void TTraceSimple::TracerSi(const QString &aNomTrace, const QString &aTrace, bool aCond,
                            qint32 aNiveau)
{
    if (TTraceSimple *t = Trouver(aNomTrace))
        t->TracerSi(aTrace, aCond, aNiveau);
}

void TTraceSimple::Effacer(const QString &aNomTrace)
{
    if (TTraceSimple *t = Trouver(aNomTrace))
        t->Effacer();
}
