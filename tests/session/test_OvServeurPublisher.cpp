// Publication of the server's events by name.
#include "session/PublisherServeur.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

// Subscribers are matched by text, so a renamed event would silently lose them; this table pins
// the spelling of each listed name.
TEST(PublisherServeur, EventNames)
{
    const std::pair<TypeEvenementServeur, const char *> noms[] = {
        {ES_OnRefusActivation, "ES_OnRefusActivation"},
        {ES_QueryDesactivation, "ES_QueryDesactivation"},
        {ES_OnChangementActivationTcp, "ES_OnChangementActivationTcp"},
        {ES_OnChangementsBasesUtilisateurs, "ES_OnChangementsBasesUtilisateurs"},
        {ES_OnChangementModeExclusif, "ES_OnChangementModeExclusif"},
        {ES_OnAvantExecutionRequete, "ES_OnAvantExecutionRequete"},
        {ES_OnApresExecutionRequete, "ES_OnApresExecutionRequete"},
        {ES_OnErreurSocketTCP, "ES_OnErreurSocketTCP"},
        {ES_OnChangementClientsPresents, "ES_OnChangementClientsPresents"},
        {ES_OnChangementClientsConnectes, "ES_OnChangementClientsConnectes"},
        {ES_OnChangementClientsAContacter, "ES_OnChangementClientsAContacter"},
        {ES_OnChargementBase, "ES_OnChargementBase"},
    };
    for (const auto &[evenement, nom] : noms)
        EXPECT_EQ(NomEvenementServeur(evenement), QString::fromLatin1(nom));
    // The value 4 has no name, and the answer must be an empty string.
    EXPECT_TRUE(NomEvenementServeur(TypeEvenementServeur(4)).isEmpty());
}

TEST(PublisherServeur, OnlySubscribersOfTheNameReceiveTheArgument)
{
    // The integers a and b serve only as distinct addresses that identify the subscribers; their
    // values are not read.
    TPublisherServeur publisher;
    int a = 0, b = 0;
    std::vector<std::pair<const char *, void *>> recus;
    publisher.Abonner(&a, QStringLiteral("ES_OnChangementClientsConnectes"),
                      [&](const QString &, void *p) {
                          recus.push_back({"a", p});
                      });
    // Both of b's callbacks record "b", so the total of two calls below shows that this one stayed
    // silent.
    publisher.Abonner(&b, QStringLiteral("ES_QueryDesactivation"), [&](const QString &, void *p) {
        recus.push_back({"b", p});
    });
    publisher.Abonner(&b, QStringLiteral("ES_OnChangementClientsConnectes"),
                      [&](const QString &, void *p) {
                          recus.push_back({"b", p});
                      });
    int argument = 0;
    publisher.Notifier(ES_OnChangementClientsConnectes, &argument);
    // Calls follow the order of subscription, and the argument pointer arrives unchanged.
    ASSERT_EQ(recus.size(), 2u);
    EXPECT_STREQ(recus[0].first, "a");
    EXPECT_STREQ(recus[1].first, "b");
    EXPECT_EQ(recus[1].second, &argument);

    recus.clear();
    // One call drops both of b's subscriptions: the two notifications that follow reach only a,
    // once.
    publisher.Desabonner(&b);
    publisher.Notifier(ES_QueryDesactivation);
    publisher.Notifier(ES_OnChangementClientsConnectes);
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_STREQ(recus[0].first, "a");
}

// Checks that the list of subscribers may shrink while it is being walked, including by the entry
// now running.
TEST(PublisherServeur, SubscriberUnsubscribingDuringTheNotification)
{
    TPublisherServeur publisher;
    int a = 0, b = 0;
    std::vector<const char *> recus;
    // The first subscriber removes the second: the second is no longer called.
    publisher.Abonner(&a, QStringLiteral("X"), [&](const QString &, void *) {
        recus.push_back("a");
        publisher.Desabonner(&b);
        publisher.Desabonner(&a);
    });
    publisher.Abonner(&b, QStringLiteral("X"),
                      [&](const QString &, void *) { recus.push_back("b"); });
    // Publier takes the name itself, so any text works, while Notifier starts from the
    // enumeration.
    publisher.Publier(QStringLiteral("X"), nullptr);
    EXPECT_EQ(recus, std::vector<const char *>{"a"});
    // Both removals made during the walk must have taken effect by its end, leaving no
    // subscription behind.
    EXPECT_EQ(publisher.NombreAbonnements(), 0);
}

} // namespace
