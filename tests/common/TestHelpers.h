#pragma once
// Small helpers shared by the test folders.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <functional>

namespace zebtest {

// Runs the event loop until the condition holds or the (generous) deadline passes.
// Returns whether the condition held; tests assert on it, never on elapsed time.
inline bool AttendreQue(const std::function<bool()> &condition, int delaiMaxMs = 10000)
{
    QDeadlineTimer limite(delaiMaxMs);
    while (!condition()) {
        if (limite.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace zebtest
