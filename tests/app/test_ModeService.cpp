/*
 * Runs the real relay as a service and plays the service manager's part through a notification
 * socket. The socket has to exist before the relay starts, or the first message would have nowhere
 * to go. The messages are read in order, so each test also checks their sequence.
 */
#include "ProcessusEssai.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ModeService, ReportsReadyThenStopsOnceOnSigterm)
{
    QTemporaryDir dossier;
    essai::TSocketNotification notifications(dossier.filePath("notify"));
    QProcess relais;
    // Its settings and data in the test's folder.
    QProcessEnvironment environnement = essai::EnvironnementRelais(dossier.filePath("relais"));
    environnement.insert("NOTIFY_SOCKET", dossier.filePath("notify"));
    environnement.remove("DISPLAY");
    environnement.remove("QT_QPA_PLATFORM"); // no display: the service starts off-screen itself
    relais.setProcessEnvironment(environnement);
    relais.start(ZEBRELAIS_EXE, {"-svc"});
    ASSERT_TRUE(relais.waitForStarted(10000));
    EXPECT_EQ(notifications.Lire(), "READY=1");
    // On Unix, terminate() sends SIGTERM, the signal a service manager uses to stop a service.
    relais.terminate();
    ASSERT_TRUE(relais.waitForFinished(30000));
    EXPECT_EQ(relais.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(relais.exitCode(), 0);
    EXPECT_EQ(notifications.Lire(), "STOPPING=1");
    EXPECT_EQ(notifications.Lire(false), ""); // reported once
}

TEST(ModeService, PingsTheWatchdogWhenTheServiceManagerAsks)
{
    QTemporaryDir dossier;
    essai::TSocketNotification notifications(dossier.filePath("notify"));
    QProcess relais;
    QProcessEnvironment environnement = essai::EnvironnementRelais(dossier.filePath("relais"));
    environnement.insert("NOTIFY_SOCKET", dossier.filePath("notify"));
    // The interval is in microseconds: 200000 is 0.2 seconds, short enough to see several pings
    // quickly.
    environnement.insert("WATCHDOG_USEC", "200000");
    relais.setProcessEnvironment(environnement);
    relais.start(ZEBRELAIS_EXE, {"-svc"});
    ASSERT_TRUE(relais.waitForStarted(10000));
    EXPECT_EQ(notifications.Lire(), "READY=1");
    EXPECT_EQ(notifications.Lire(), "WATCHDOG=1");
    // A second ping shows that the signal repeats and is not sent just once after start-up.
    EXPECT_EQ(notifications.Lire(), "WATCHDOG=1");
    relais.terminate();
    ASSERT_TRUE(relais.waitForFinished(30000));
    EXPECT_EQ(relais.exitCode(), 0);
}
