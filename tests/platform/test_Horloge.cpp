/*
 * Checks the conversions between QDateTime and TDateTime, a number of days with the time as its
 * fraction, then the clock that supplies the current time. THorlogeFixee holds that clock still
 * while it exists, and AvancerHorloge moves it without waiting.
 */
#include "platform/Horloge.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Horloge, KnownDateConversions)
{
    const struct {
        QDateTime DateHeure;
        TDateTime Valeur;
    } cas[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 2.0},
        {QDateTime(QDate(2000, 1, 1), QTime(12, 0)), 36526.5},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {QDateTime(QDate(2026, 3, 10), QTime(18, 0)), 46091.75},
    };
    // Day 0 is 30/12/1899, and noon adds 0.5. Before day 0 the fraction still counts forward in
    // the day but is written away from zero: 29/12/1899 at 06:00 is day -1 and a quarter, so -1.25
    // and not -0.75.
    for (const auto &c : cas) {
        EXPECT_DOUBLE_EQ(VersTDateTime(c.DateHeure), c.Valeur)
            << c.DateHeure.toString().toStdString();
        EXPECT_EQ(VersQDateTime(c.Valeur), c.DateHeure) << c.Valeur;
    }
    // The last millisecond of a day must not round up into the next day.
    EXPECT_EQ(VersQDateTime(EncoderDateHeure(2026, 3, 10, 23, 59, 59, 999)),
              QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59, 999)));
}

TEST(Horloge, FixedClockAdvancesWithoutWaiting)
{
    const TDateTime depart = EncoderDateHeure(2026, 3, 10, 10, 0, 0);
    {
        // Leaving this block gives the system clock back.
        THorlogeFixee horloge(depart);
        EXPECT_TRUE(HorlogeFixee());
        EXPECT_DOUBLE_EQ(Maintenant(), depart);
        AvancerHorloge(90 * UneSeconde);
        EXPECT_EQ(MaintenantQt(), QDateTime(QDate(2026, 3, 10), QTime(10, 1, 30)));
        EXPECT_EQ(FormatDateHeure(Maintenant()), QStringLiteral("10/03/2026 10:01:30"));
        EXPECT_EQ(FormatDate(Maintenant()), QStringLiteral("10/03/2026"));
        EXPECT_EQ(FormatHeure(Maintenant()), QStringLiteral("10:01:30"));
    }
    EXPECT_FALSE(HorlogeFixee());
    EXPECT_GT(Maintenant(), depart - 1000);
}

TEST(Horloge, WholeSecondsBetweenTwoInstants)
{
    const TDateTime t = EncoderDateHeure(2026, 3, 10, 10, 0, 0);
    EXPECT_EQ(SecondesEntre(t + 20 * UneSeconde, t), 20);
    EXPECT_EQ(SecondesEntre(t, t + 20 * UneSeconde), 20);
    // 19.999 seconds count as 19: the part of a second is cut, not rounded.
    EXPECT_EQ(SecondesEntre(t + 20 * UneSeconde - UneMilliseconde, t), 19);
    EXPECT_EQ(SecondesEntre(t + 3 * UneMinute, t), 180);
}

TEST(Horloge, SystemTimeEqualsQtsLocalTime)
{
    const QDateTime avant = QDateTime::currentDateTime();
    const TDateTime maintenant = Maintenant();
    const QDateTime apres = QDateTime::currentDateTime();
    // The reading is taken between two Qt readings and must lie between them, give or take the
    // millisecond allowed below.
    EXPECT_GE(VersQDateTime(maintenant).msecsTo(apres), 0);
    EXPECT_LE(avant.msecsTo(VersQDateTime(maintenant)), 1) << "within the millisecond cut";
}
