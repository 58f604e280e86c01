// The waits between the unattended relay's attempts, on the frozen clock.
#include "relay/EspacementTentatives.h"

#include <gtest/gtest.h>

TEST(AttemptSpacing, WaitsDoubleFromOneSecondToOneMinute)
{
    platform::THorlogeFixee horloge(platform::EncoderDateHeure(2026, 12, 14, 8, 0, 0));
    TEspacementTentatives espacement;
    EXPECT_TRUE(espacement.Permise()); // the first attempt goes at once
    for (const int attendue : {1, 2, 4, 8, 16, 32, 60, 60}) {
        espacement.Noter();
        EXPECT_EQ(espacement.AttenteSecondes(), attendue);
        platform::AvancerHorloge(attendue * platform::UneSeconde - platform::UneMilliseconde);
        EXPECT_FALSE(espacement.Permise()) << attendue;
        platform::AvancerHorloge(platform::UneMilliseconde);
        EXPECT_TRUE(espacement.Permise()) << attendue;
    }
    espacement.Reinitialiser();
    EXPECT_TRUE(espacement.Permise());
    espacement.Noter();
    EXPECT_EQ(espacement.AttenteSecondes(), 1);
}
