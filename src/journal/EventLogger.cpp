/*
 * Sends reports to syslog, or to a replacement sink shared by the whole process when one is set.
 * LogMessage tests the sink first, and otherwise opens syslog on its first report, so a logger
 * that reports nothing leaves syslog alone.
 */
#include "journal/EventLogger.h"

#include "platform/Environnement.h"

#include <syslog.h>

namespace
{
TEventLogger::Destination &DestinationEssai()
{
    static TEventLogger::Destination destination;
    return destination;
}

// The audit kinds carry their own facility, LOG_AUTH, which overrides the LOG_USER default given
// to openlog.
int Priorite(TypeEvenementSysteme type)
{
    switch (type) {
    case TypeEvenementSysteme::Erreur:
        return LOG_ERR;
    case TypeEvenementSysteme::Avertissement:
        return LOG_WARNING;
    case TypeEvenementSysteme::Information:
        return LOG_INFO;
    case TypeEvenementSysteme::SuccesAudit:
        return LOG_AUTH | LOG_NOTICE;
    case TypeEvenementSysteme::EchecAudit:
        return LOG_AUTH | LOG_WARNING;
    }
    return LOG_ERR;
}
} // namespace

TEventLogger::TEventLogger() : TEventLogger(platform::NomExecutable()) {}

TEventLogger::TEventLogger(QString ANomSource) : FNomSource(std::move(ANomSource)) {}

TEventLogger::~TEventLogger()
{
    if (FOuvert)
        closelog();
}

void TEventLogger::DefinirDestination(Destination ADestination)
{
    DestinationEssai() = std::move(ADestination);
}

void TEventLogger::LogMessage(const QString &AMessage, TypeEvenementSysteme AEventType,
                              quint32 AMessageID, quint16)
{
    // The sink gets the message as it came, before line breaks are joined, and the category is
    // passed to neither target.
    if (DestinationEssai()) {
        DestinationEssai()({FNomSource, AEventType, AMessageID, AMessage});
        return;
    }
    if (!FOuvert) {
        FIdentSyslog = FNomSource.toUtf8();
        openlog(FIdentSyslog.constData(), LOG_PID, LOG_USER);
        FOuvert = true;
    }
    // One line per report: the journal would show the line breaks as escapes.
    QString texte = AMessage;
    texte.replace(QLatin1String("\r\n"), QLatin1String(" | "));
    // A final line break leaves a dangling separator: "a\r\nb\r\n" becomes "a | b | ", then "a |
    // b".
    if (texte.endsWith(QLatin1String(" | ")))
        texte.chop(3);
    // The text goes in as an argument, so percent signs in it are not read as placeholders.
    syslog(Priorite(AEventType), "[%u] %s", AMessageID, texte.toUtf8().constData());
}

void TEventLogger::EcrireMessageErreur(const QString &AMessage, quint32 AMessageID,
                                       quint16 ACategorie)
{
    LogMessage(AMessage, TypeEvenementSysteme::Erreur, AMessageID, ACategorie);
}
