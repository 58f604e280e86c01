/*
 * Runs the shared application loop until Terminer is called. Idle work that returns true must be
 * called again without any event, and an exception thrown by an event handler must reach the error
 * callback while the loop goes on to serve the next timer.
 */
#include "platform/BoucleEvenements.h"

#include <QTimer>
#include <gtest/gtest.h>

using platform::TBoucleEvenements;

TEST(EventLoop, IdleWorkAskingToComeBackRunsAgainWithoutAnEvent)
{
    TBoucleEvenements &boucle = TBoucleEvenements::Instance();
    boucle.Reinitialiser();
    int passages = 0;
    boucle.DefinirTraitementInactivite([&] {
        ++passages;
        // The fifth pass ends the loop and also stops asking to come back.
        if (passages == 5)
            boucle.Terminer();
        return passages < 5;
    });
    boucle.Boucler();
    // The idle work refers to locals of this test, so it is removed before they disappear.
    boucle.DefinirTraitementInactivite({});
    EXPECT_EQ(passages, 5);
}

TEST(EventLoop, ExceptionFromAnEventHandlerKeepsTheLoopRunning)
{
    TBoucleEvenements &boucle = TBoucleEvenements::Instance();
    boucle.Reinitialiser();
    QTimer::singleShot(0, [] { throw std::runtime_error("boom"); });
    QTimer::singleShot(5, [&] { boucle.Terminer(); });
    QStringList vues;
    boucle.Boucler({}, [&](const std::exception &e) { vues << QString::fromUtf8(e.what()); });
    EXPECT_EQ(vues, QStringList{QStringLiteral("boom")});
}
