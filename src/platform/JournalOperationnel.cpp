/*
 * Filters, formats and writes the operator's log lines. Consigner compares a line's level with one
 * shared threshold, flattens line breaks, adds the prefix and writes the line. One name table
 * serves both the reading and the printing of levels.
 */
#include "platform/JournalOperationnel.h"

#include <QDateTime>
#include <atomic>
#include <cstdio>

namespace platform
{

namespace
{
// Atomic, so that one thread may change the level while others log.
std::atomic<int> niveauCourant{int(NiveauJournal::Notice)};

struct NomNiveau {
    NiveauJournal Niveau;
    const char *Nom;
};
constexpr NomNiveau NOMS_NIVEAUX[] = {{NiveauJournal::Erreur, "error"},
                                      {NiveauJournal::Avertissement, "warning"},
                                      {NiveauJournal::Notice, "notice"},
                                      {NiveauJournal::Info, "info"},
                                      {NiveauJournal::Debogage, "debug"}};

bool SousJournald()
{
    return !qEnvironmentVariableIsEmpty("JOURNAL_STREAM");
}
} // namespace

void DefinirNiveauJournal(NiveauJournal aNiveau)
{
    niveauCourant = int(aNiveau);
}

NiveauJournal NiveauJournalCourant()
{
    return NiveauJournal(niveauCourant.load());
}

std::optional<NiveauJournal> LireNiveauJournal(const QString &aTexte)
{
    for (const NomNiveau &n : NOMS_NIVEAUX)
        if (aTexte.compare(QLatin1String(n.Nom), Qt::CaseInsensitive) == 0)
            return n.Niveau;
    return std::nullopt;
}

QString NomNiveauJournal(NiveauJournal aNiveau)
{
    for (const NomNiveau &n : NOMS_NIVEAUX)
        if (n.Niveau == aNiveau)
            return QLatin1String(n.Nom);
    return QString();
}

void Consigner(NiveauJournal aNiveau, const QString &aTexte)
{
    // Larger numbers are less severe: at level 5 an Info line (6) is dropped and an Erreur line
    // (3) passes.
    if (int(aNiveau) > niveauCourant.load())
        return;
    // One line per event: a line break inside a value must not forge a second line.
    QString texte = aTexte;
    texte.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The text goes in last, or in the same pass as the rest, so a "%1" inside it stays as it is.
    const QString ligne = SousJournald()
                              ? QStringLiteral("<%1>%2\n").arg(int(aNiveau)).arg(texte)
                              : QStringLiteral("%1 %2: %3\n")
                                    .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate),
                                         NomNiveauJournal(aNiveau), texte);
    const QByteArray octets = ligne.toUtf8();
    // A single call per line keeps lines of several threads from mixing.
    std::fwrite(octets.constData(), 1, size_t(octets.size()), stderr);
    std::fflush(stderr);
}

} // namespace platform
