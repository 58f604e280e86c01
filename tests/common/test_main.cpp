// Test entry point: a Qt application object exists for the whole run, so that tests may
// use timers, sockets and nested event loops on the main thread.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
