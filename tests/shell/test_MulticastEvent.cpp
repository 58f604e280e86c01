/*
 * Checks an event that keeps an ordered list of object and method pairs and calls them in turn on
 * Invoke. Subscribers write to a shared journal, so its content shows both which handlers ran and
 * in what order. A manager hands out one event object per event type, created when needed.
 */
#include "shell/MulticastEvent.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace
{
struct TAbonne {
    QStringList *Journal;
    QString Nom;
    void Recevoir(int valeur) { *Journal << Nom + QString::number(valeur); }
};
// An empty subclass is enough, since its type alone is what the manager looks the event up by.
class TEvenementEssai : public TMulticastEvent<int>
{
};
} // namespace

TEST(MulticastEvent, HandlerAddedTwiceRunsTwiceAndRemovedOnceRunsOnce)
{
    QStringList journal;
    TAbonne a{&journal, "a"}, b{&journal, "b"};
    TEvenementEssai evenement;
    evenement.Add({&a, &TAbonne::Recevoir});
    evenement.Add({&b, &TAbonne::Recevoir});
    evenement.Add({&a, &TAbonne::Recevoir});

    evenement.Invoke(1);
    EXPECT_EQ(journal, QStringList({"a1", "b1", "a1"}));

    // Of the two registrations of a, the earlier one goes, which leaves b before a. Remove gives
    // -1 when the handler is not in the list.
    EXPECT_EQ(evenement.Remove({&a, &TAbonne::Recevoir}), 0);
    journal.clear();
    evenement.Invoke(2);
    EXPECT_EQ(journal, QStringList({"b2", "a2"}));
    EXPECT_EQ(evenement.Remove({&b, &TAbonne::Recevoir}), 0);
    EXPECT_EQ(evenement.Remove({&b, &TAbonne::Recevoir}), -1);
}

TEST(MulticastEvent, DisabledEventDoesNothingUntilEnabledAgain)
{
    QStringList journal;
    TAbonne a{&journal, "a"};
    TEvenementEssai evenement;
    evenement.Add({&a, &TAbonne::Recevoir});
    // Disabling is counted: two calls to Disable need two to Enable. Invocations made in between
    // are dropped, not queued, so only "a3" is logged.
    evenement.Disable();
    evenement.Disable();
    evenement.Invoke(1);
    evenement.Enable();
    evenement.Invoke(2);
    EXPECT_TRUE(journal.isEmpty());
    evenement.Enable();
    evenement.Invoke(3);
    EXPECT_EQ(journal, QStringList({"a3"}));
}

TEST(MulticastEvent, ManagerKeepsOneEventPerType)
{
    TMulticastEventsManager gestionnaire;
    QStringList journal;
    TAbonne a{&journal, "a"};
    gestionnaire.Evenement<TEvenementEssai>().Add({&a, &TAbonne::Recevoir});
    // The handler added on the line above runs, so the second request has returned the same event
    // and not a new one.
    gestionnaire.Evenement<TEvenementEssai>().Invoke(7);
    EXPECT_EQ(journal, QStringList({"a7"}));
    EXPECT_EQ(&gestionnaire.Evenement<TEvenementEssai>(),
              &gestionnaire.Evenement<TEvenementEssai>());
}
