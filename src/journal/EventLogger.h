#pragma once
// Client of the system journal (syslog, kept by journald), under an event source name.
#include <QString>
#include <functional>

enum class TypeEvenementSysteme { Erreur, Avertissement, Information, SuccesAudit, EchecAudit };

class TEventLogger
{
public:
    // What one report carries; tests replace the syslog sink to see it.
    struct Rapport {
        QString Source;
        TypeEvenementSysteme Type;
        quint32 Identifiant;
        QString Message;
    };
    using Destination = std::function<void(const Rapport &)>;

    TEventLogger();
    explicit TEventLogger(QString ANomSource);
    ~TEventLogger();
    TEventLogger(const TEventLogger &) = delete;
    TEventLogger &operator=(const TEventLogger &) = delete;

    void LogMessage(const QString &AMessage, TypeEvenementSysteme AEventType, quint32 AMessageID,
                    quint16 ACategorie);
    void EcrireMessageErreur(const QString &AMessage, quint32 AMessageID, quint16 ACategorie);

    // Replaces syslog for every logger (an empty function restores syslog).
    static void DefinirDestination(Destination ADestination);

private:
    QString FNomSource;
    QByteArray FIdentSyslog; // syslog keeps the pointer it is given
    bool FOuvert = false;
};
