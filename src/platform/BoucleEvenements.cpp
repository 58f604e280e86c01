/*
 * Runs the application's main loop and hooks idle work onto the moment the event dispatcher is
 * about to sleep. Boucler handles events until Terminer sets a flag, which stays set until it is
 * reset, so a later Boucler returns at once.
 */
#include "platform/BoucleEvenements.h"

#include "platform/Finalement.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

namespace platform
{

TBoucleEvenements &TBoucleEvenements::Instance()
{
    static TBoucleEvenements *instance = new TBoucleEvenements();
    // Retried on each call, because no dispatcher exists before the Qt application does; once
    // connected, FAttache prevents a second connection that would run idle work twice.
    instance->Attacher();
    return *instance;
}

TBoucleEvenements::TBoucleEvenements() = default;

void TBoucleEvenements::Attacher()
{
    if (FAttache)
        return;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
            &TBoucleEvenements::ExecuterInactivite, Qt::DirectConnection);
    FAttache = true;
}

void TBoucleEvenements::DefinirTraitementInactivite(TraitementInactivite traitement)
{
    FTraitement = std::move(traitement);
}

void TBoucleEvenements::ExecuterInactivite()
{
    if (FEnCours || !FTraitement)
        return;
    FEnCours = true;
    bool encore = false;
    {
        // Clears the flag even if the idle work raises; otherwise idle work would stay blocked for
        // good.
        TFinalement fin([this] { FEnCours = false; });
        encore = FTraitement();
    }
    if (encore) {
        // A zero timer keeps the next pass of the loop from waiting.
        QTimer::singleShot(0, this, [] {});
    }
}

void TBoucleEvenements::Terminer()
{
    FTerminee = true;
    // The loop may be asleep waiting for an event and would not see the flag until one came.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

void TBoucleEvenements::Boucler(const std::function<void()> &apresMessage,
                                const std::function<void(const std::exception &)> &surException)
{
    Attacher();
    while (!FTerminee) {
        try {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            // processEvents leaves deferred deletions aside, so without this line objects given to
            // deleteLater would pile up.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (apresMessage)
                apresMessage();
        } catch (const std::exception &e) {
            if (!surException)
                throw;
            surException(e);
        }
    }
}

} // namespace platform
