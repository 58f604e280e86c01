#pragma once
// The daily connections journal: one HTML file per local day ("yyyy-MM-dd.log") in its
// folder, to which each snapshot of the recent connections and saturations is appended. The
// first snapshot of a file puts the byte order mark and the page header in front.
#include "platform/Exception.h"
#include "platform/Horloge.h"

#include <QByteArray>
#include <QString>

// A journal folder or file that cannot be created, opened or written.
class EErreurJournalConnexions : public Exception
{
public:
    using Exception::Exception;
};

class TJournalConnexions
{
public:
    explicit TJournalConnexions(QString ADossier);

    const QString &Dossier() const { return FDossier; }
    // The file of the local day of AMoment, in the folder.
    QString CheminFichier(TDateTime AMoment) const;

    // Appends one snapshot dated AMoment; raises EErreurJournalConnexions, writing nothing,
    // when the folder or the file cannot be created or opened.
    void EcrireInstantane(TDateTime AMoment, const QString &AHtmlLimitation,
                          const QString &AHtmlBlackListe) const;

    // "2012-05-31.log".
    static QString NomFichier(TDateTime AMoment);
    // Byte order mark and the page header naming the day of AMoment, CR LF after each line.
    static QByteArray Entete(TDateTime AMoment);
    // The lines of one snapshot, CR LF after each.
    static QByteArray Instantane(TDateTime AMoment, const QString &AHtmlLimitation,
                                 const QString &AHtmlBlackListe);

private:
    QString FDossier;
};
