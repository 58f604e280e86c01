#include "shell/ServiceNTOrvane.h"

#include "platform/BoucleEvenements.h"
#include "shell/CmdLine.h"

#include <QCoreApplication>
#include <QTimer>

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
    if (QCoreApplication::instance())
        FEstLance = CommutateurServicePresent(QCoreApplication::arguments());
}

void TServiceNTOrvane::Notifier(const QByteArray &etat)
{
    if (FNotification) {
        FNotification(etat);
        return;
    }
#ifdef ZEB_AVEC_SYSTEMD
    sd_notify(0, etat.constData());
#endif
}

void TServiceNTOrvane::Demarrer()
{
    FArretEnCours = false;
    // Ready once the loop handles events: a zero timer fires from inside the loop.
    QTimer::singleShot(0, [this] { Notifier("READY=1"); });
}

void TServiceNTOrvane::CtrlHandler(int aCodeControle)
{
    if (aCodeControle != 1)
        return;
    if (!FArretEnCours) {
        FArretEnCours = true;
        Notifier("STOPPING=1");
    }
    platform::TBoucleEvenements::Instance().Terminer();
}

void TServiceNTOrvane::Arreter()
{
    if (!FArretEnCours) {
        FArretEnCours = true;
        Notifier("STOPPING=1");
    }
}
