// The nested wait every synchronous call uses: it ends when the condition holds, at its
// deadline, when the application ends, and refuses to start past the nesting depth.
#include "platform/AttenteImbriquee.h"
#include "platform/BoucleEvenements.h"
#include "platform/Finalement.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using platform::TypeFinAttente;

TEST(NestedWait, ConditionAlreadyTrueEndsAtOnce)
{
    int passages = 0;
    platform::TypeOptionsAttente options;
    // Counts the passes of the wait. Zero at the end shows that the condition is tested before the
    // first pass.
    options.ApresPassage = [&] { ++passages; };
    EXPECT_EQ(platform::AttendreImbrique([] { return true; }, options), TypeFinAttente::Atteinte);
    EXPECT_EQ(passages, 0);
}

TEST(NestedWait, EventThatFulfilsTheConditionEndsTheWait)
{
    bool recu = false;
    QTimer::singleShot(1, [&] { recu = true; });
    EXPECT_EQ(platform::AttendreImbrique([&] { return recu; }), TypeFinAttente::Atteinte);
    // The depth must come back to zero, or each finished wait would use up part of the nesting
    // allowed to later ones.
    EXPECT_EQ(platform::ProfondeurAttentes(), 0);
}

TEST(NestedWait, DeadlineEndsAWaitNothingFulfils)
{
    platform::TypeOptionsAttente options;
    options.DelaiMs = 20;
    EXPECT_EQ(platform::AttendreImbrique([] { return false; }, options),
              TypeFinAttente::DelaiDepasse);
}

TEST(NestedWait, EndingApplicationEndsTheWait)
{
    platform::TBoucleEvenements &boucle = platform::TBoucleEvenements::Instance();
    // The loop object is shared by the tests. It is reset before, so that an earlier end does not
    // stop this wait, and again before the check, so that this end does not reach later tests.
    boucle.Reinitialiser();
    QTimer::singleShot(1, [&] { boucle.Terminer(); });
    const TypeFinAttente fin = platform::AttendreImbrique([] { return false; });
    boucle.Reinitialiser();
    EXPECT_EQ(fin, TypeFinAttente::ApplicationTerminee);
}

TEST(NestedWait, WaitsStartedFromWithinWaitsStopAtTheMaximumDepth)
{
    std::vector<TypeFinAttente> fins;
    // A named std::function, so that the body can call itself.
    std::function<void()> imbriquer = [&] {
        platform::TypeOptionsAttente options;
        options.DelaiMs = 5000;
        bool fait = false;
        // Each wait starts the next one from its first pass, then is fulfilled.
        options.ApresPassage = [&] {
            if (!fait) {
                // Set before going deeper, so each wait starts one inner wait at most.
                fait = true;
                imbriquer();
            }
        };
        // An empty event, so that the wait has something to process and gets its first pass.
        QTimer::singleShot(0, [] {});
        fins.push_back(platform::AttendreImbrique([&] { return fait; }, options));
    };
    imbriquer();
    // Results are stored as waits end, innermost first. With a maximum of 3 there would be four:
    // the refused fourth wait at index 0, then the three fulfilled ones.
    ASSERT_EQ(fins.size(), std::size_t(platform::ProfondeurMaxAttentes + 1));
    EXPECT_EQ(fins.front(), TypeFinAttente::TropImbriquee);
    for (std::size_t i = 1; i < fins.size(); ++i)
        EXPECT_EQ(fins[i], TypeFinAttente::Atteinte);
    EXPECT_EQ(platform::ProfondeurAttentes(), 0);
}

TEST(Finalement, CleanUpRunsOnReturnAndThroughAnException)
{
    int nettoyages = 0;
    {
        platform::TFinalement fin([&] { ++nettoyages; });
    }
    // Here the clean-up runs while the exception unwinds the block, and the exception must still
    // come out.
    EXPECT_THROW(
        {
            platform::TFinalement fin([&] { ++nettoyages; });
            throw std::runtime_error("échec");
        },
        std::runtime_error);
    EXPECT_EQ(nettoyages, 2);
}
