/*
 * Blocks a caller without freezing the application, by running event loop passes until a condition
 * holds, a deadline passes or the application ends. A depth counter shared by every wait limits
 * how far they nest, since a handler run by one pass may start another wait.
 */
#include "platform/AttenteImbriquee.h"

#include "platform/BoucleEvenements.h"
#include "platform/Finalement.h"

#include <QCoreApplication>
#include <QTimer>

namespace platform
{

namespace
{
int profondeur = 0;

bool ApplicationSeTermine()
{
    return QCoreApplication::closingDown() || TBoucleEvenements::Instance().Terminee();
}
} // namespace

int ProfondeurAttentes()
{
    return profondeur;
}

TypeFinAttente AttendreImbrique(const std::function<bool()> &aAtteinte,
                                const TypeOptionsAttente &aOptions)
{
    // Tested before the depth, so a condition that already holds succeeds even with 8 waits
    // running; otherwise the ninth is refused.
    if (aAtteinte())
        return TypeFinAttente::Atteinte;
    if (profondeur >= ProfondeurMaxAttentes)
        return TypeFinAttente::TropImbriquee;
    ++profondeur;
    // Gives the level back on every exit, including an exception from a callback or an event
    // handler.
    TFinalement fin([] { --profondeur; });
    // Wakes the loop at the deadline even when nothing else happens.
    bool delaiDepasse = false;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, [&delaiDepasse] { delaiDepasse = true; });
    limite.start(aOptions.DelaiMs > 0 ? aOptions.DelaiMs : DelaiMaxAttenteMs);
    const QEventLoop::ProcessEventsFlags drapeaux =
        QEventLoop::WaitForMoreEvents |
        (aOptions.SansSaisieUtilisateur ? QEventLoop::ExcludeUserInputEvents
                                        : QEventLoop::AllEvents);
    for (;;) {
        // Tested before the deadline: when one pass brings both, the wait counts as reached.
        if (aAtteinte())
            return TypeFinAttente::Atteinte;
        if (delaiDepasse)
            return TypeFinAttente::DelaiDepasse;
        if (ApplicationSeTermine())
            return TypeFinAttente::ApplicationTerminee;
        QCoreApplication::processEvents(drapeaux);
        if (aOptions.ApresPassage)
            aOptions.ApresPassage();
    }
}

} // namespace platform
