/*
 * Reports the process's life to the service manager as short text messages. Demarrer announces
 * readiness and starts the watchdog pings, SignalerEtat sends status changes, and CtrlHandler and
 * Arreter share FArretEnCours so that only the first of them reports the stop. Messages go through
 * Notifier, to the callback if one is set and otherwise to sd_notify when built in.
 */
#include "shell/ServiceNTOrvane.h"

#include "platform/BoucleEvenements.h"
#include "shell/CmdLine.h"

#include <QCoreApplication>
#include <QTimer>
#include <unistd.h>

#ifdef ZEB_AVEC_SYSTEMD
#include <systemd/sd-daemon.h>
#endif

TServiceNTOrvane &TServiceNTOrvane::Instance()
{
    static TServiceNTOrvane service;
    return service;
}

TServiceNTOrvane::TServiceNTOrvane()
{
    // Without an application object there are no arguments to read, and FEstLance stays false
    // until SetEstLance is called.
    if (QCoreApplication::instance())
        FEstLance = CommutateurServicePresent(QCoreApplication::arguments());
}

TServiceNTOrvane::~TServiceNTOrvane() = default;

qint64 TServiceNTOrvane::DelaiChienDeGarde(const QByteArray &aUsec, const QByteArray &aPidVise,
                                           qint64 aPid)
{
    bool ok = false;
    const qint64 usec = aUsec.toLongLong(&ok);
    if (!ok || usec <= 0)
        return 0;
    if (!aPidVise.isEmpty() && aPidVise.toLongLong() != aPid)
        return 0; // meant for another process
    // Microseconds to milliseconds, at least 1: 30000000 gives 30000, so Demarrer pings every
    // 15000 ms, while 500 gives 1 instead of 0, which would mean no watchdog.
    return qMax<qint64>(1, usec / 1000);
}

void TServiceNTOrvane::Notifier(const QByteArray &etat)
{
    if (FNotification) {
        FNotification(etat);
        return;
    }
#ifdef ZEB_AVEC_SYSTEMD
    // The 0 leaves the notification variable in the environment, so later messages still get
    // through.
    sd_notify(0, etat.constData());
#endif
}

void TServiceNTOrvane::Demarrer()
{
    FArretEnCours = false;
    // Ready once the loop handles events: a zero timer fires from inside the loop.
    QTimer::singleShot(0, [this] { Notifier("READY=1"); });
    const qint64 delai =
        DelaiChienDeGarde(qgetenv("WATCHDOG_USEC"), qgetenv("WATCHDOG_PID"), qint64(::getpid()));
    if (delai > 0) {
        FChienDeGarde = std::make_unique<QTimer>();
        FChienDeGarde->setInterval(std::chrono::milliseconds(qMax<qint64>(1, delai / 2)));
        QObject::connect(FChienDeGarde.get(), &QTimer::timeout, [this] { Notifier("WATCHDOG=1"); });
        FChienDeGarde->start();
    }
}

void TServiceNTOrvane::SignalerEtat(const QString &aTexte)
{
    if (!FEstLance || FArretEnCours || aTexte == FDernierEtat)
        return;
    FDernierEtat = aTexte;
    Notifier("STATUS=" + aTexte.toUtf8());
}

void TServiceNTOrvane::ArreterChienDeGarde()
{
    FChienDeGarde.reset();
}

void TServiceNTOrvane::CtrlHandler(int aCodeControle)
{
    if (aCodeControle != 1)
        return;
    ArreterChienDeGarde();
    if (!FArretEnCours) {
        FArretEnCours = true;
        Notifier("STOPPING=1");
    }
    platform::TBoucleEvenements::Instance().Terminer();
}

void TServiceNTOrvane::Arreter()
{
    ArreterChienDeGarde();
    if (!FArretEnCours) {
        FArretEnCours = true;
        Notifier("STOPPING=1");
    }
}
