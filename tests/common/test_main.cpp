// Test entry point: a Qt application object exists for the whole run, so that tests may
// use timers, sockets and nested event loops on the main thread. Built with
// ZEB_BOUCLE_EPOLL, the program runs on the relay's headless event dispatcher instead of
// Qt's default one, as the relay does without a display.
#include <QCoreApplication>
#include <gtest/gtest.h>

#ifdef ZEB_BOUCLE_EPOLL
#include "platform/RepartiteurEpoll.h"
#endif

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
#ifdef ZEB_BOUCLE_EPOLL
    platform::InstallerRepartiteurEpoll();
#endif
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
