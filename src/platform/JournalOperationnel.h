#pragma once
// The operator's log: one English line per event on standard error, which is journald under
// systemd. It is the administrator's view of what the relay does; the event journal and the
// trace files are separate. Never give it a password, a key or a scrambled credential.
#include <QString>
#include <optional>

namespace platform
{

// Syslog's severities, most severe first; a line goes out when its level is at most the
// level set.
enum class NiveauJournal { Erreur = 3, Avertissement = 4, Notice = 5, Info = 6, Debogage = 7 };

void DefinirNiveauJournal(NiveauJournal aNiveau);
NiveauJournal NiveauJournalCourant();
// "error", "warning", "notice", "info" or "debug" (any case); nothing for another text.
std::optional<NiveauJournal> LireNiveauJournal(const QString &aTexte);
QString NomNiveauJournal(NiveauJournal aNiveau);

// Writes one line when aNiveau passes the level set. Under journald (JOURNAL_STREAM set) the
// line starts with the "<N>" priority prefix that journald reads; otherwise with the time
// and the level's name.
void Consigner(NiveauJournal aNiveau, const QString &aTexte);

inline void ConsignerErreur(const QString &aTexte)
{
    Consigner(NiveauJournal::Erreur, aTexte);
}
inline void ConsignerAvertissement(const QString &aTexte)
{
    Consigner(NiveauJournal::Avertissement, aTexte);
}
inline void ConsignerNotice(const QString &aTexte)
{
    Consigner(NiveauJournal::Notice, aTexte);
}
inline void ConsignerInfo(const QString &aTexte)
{
    Consigner(NiveauJournal::Info, aTexte);
}
inline void ConsignerDebogage(const QString &aTexte)
{
    Consigner(NiveauJournal::Debogage, aTexte);
}

} // namespace platform
