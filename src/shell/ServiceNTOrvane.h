#pragma once
// The program as a system service: its identity (name, title, description, group, extra
// command line), whether this process runs as the service, and the reports to the service
// manager (ready once the loop runs, watchdog pings from the loop while it runs when the
// service manager asks for them, stopping once at the end).
#include <QString>
#include <functional>
#include <memory>

class QTimer;

class TServiceNTOrvane
{
public:
    // The process's instance; EstLance is read from the command line when it is created.
    static TServiceNTOrvane &Instance();

    const QString &Identifiant() const { return FIdentifiant; }
    void SetIdentifiant(const QString &a) { FIdentifiant = a; }
    const QString &Titre() const { return FTitre; }
    void SetTitre(const QString &a) { FTitre = a; }
    const QString &Description() const { return FDescription; }
    void SetDescription(const QString &a) { FDescription = a; }
    const QString &Groupe() const { return FNomGroupe; }
    void SetGroupe(const QString &a) { FNomGroupe = a; }
    const QString &ParametresLigneDeCommande() const { return FParametresLigneDeCommande; }
    void SetParametresLigneDeCommande(const QString &a) { FParametresLigneDeCommande = a; }
    bool EstLance() const { return FEstLance; }
    void SetEstLance(bool a) { FEstLance = a; }

    // Running as the service: readiness is reported once the message loop runs, then a
    // watchdog ping every half of the interval the service manager set, if it set one.
    void Demarrer();
    // End of the program: reports the stop unless already reported.
    void Arreter();
    // Reports aTexte as the service's status (STATUS=) when running as the service and it
    // changed since the last report.
    void SignalerEtat(const QString &aTexte);
    // The stop control (SIGTERM): reports the stop once and ends the message loop.
    void CtrlHandler(int aCodeControle);

    // The watchdog interval in milliseconds from the service manager's WATCHDOG_USEC, for
    // this process (aPid) when WATCHDOG_PID names one; 0 when there is none.
    static qint64 DelaiChienDeGarde(const QByteArray &aUsec, const QByteArray &aPidVise,
                                    qint64 aPid);

    // Where reports go (sd_notify by default; tests capture them).
    using Notification = std::function<void(const QByteArray &etat)>;
    void DefinirNotification(Notification aNotification)
    {
        FNotification = std::move(aNotification);
    }

private:
    TServiceNTOrvane();
    ~TServiceNTOrvane();
    void Notifier(const QByteArray &etat);
    void ArreterChienDeGarde();

    QString FIdentifiant;
    QString FTitre;
    QString FDescription;
    QString FParametresLigneDeCommande;
    QString FNomGroupe;
    QString FDernierEtat;
    bool FArretEnCours = false;
    bool FEstLance = false;
    Notification FNotification;
    // Sends the pings from the main loop, so that a loop that is stuck stops them.
    std::unique_ptr<QTimer> FChienDeGarde;
};
