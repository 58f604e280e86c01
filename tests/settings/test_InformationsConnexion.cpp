/*
 * Checks the connection details held by TInformationsConnexion: values stored and given back, and
 * the timing that decides whether an automatic reconnection may be tried now. A fixed clock, moved
 * by A, replaces real time. Switching reconnection on records the start, NoterTentativeReconnexion
 * moves the last attempt, and TentativeReconnexionPermise judges the current minute against them.
 * Asking is not neutral: past the maximum duration it also switches reconnection off.
 */
#include "platform/Horloge.h"
#include "settings/ImplInformationsConnexion.h"

#include <gtest/gtest.h>

namespace
{

using platform::UneMinute;

class InformationsConnexion : public ::testing::Test
{
protected:
    // An arbitrary afternoon, far from day zero so that the times carry a large integer part.
    const TDateTime Debut = platform::EncoderDateHeure(2024, 3, 14, 15, 9, 26);
    // Declared after Debut, which initialises it, and before informations, so the clock is fixed
    // when that object is built and until it is destroyed.
    platform::THorlogeFixee horloge{Debut};
    TInformationsConnexion informations;

    // The offset counts from Debut, not from the last call: A(2) then A(3) is minute 3, not 5.
    void A(double minutes) { platform::FixerHorloge(Debut + minutes * UneMinute); }
};

TEST_F(InformationsConnexion, StartsEmptyAndPublishingAfterLogin)
{
    EXPECT_TRUE(informations.Adresse().isEmpty());
    EXPECT_TRUE(informations.Port().isEmpty());
    EXPECT_TRUE(informations.Version().Nombres.isEmpty());
    EXPECT_EQ(informations.Login(), TypeLoginCrypte{});
    EXPECT_EQ(informations.MotDePasseEtendu(), TypeMotDePasseCrypte{});
    EXPECT_FALSE(informations.ReconnexionAutomatique());
    EXPECT_TRUE(informations.PublierApresLogin());
    EXPECT_FALSE(informations.TentativeReconnexionPermise(false, 0, 0));
}

TEST_F(InformationsConnexion, AccessorsCopyValues)
{
    TypeLoginCrypte login;
    login.FValeurCryptee[0] = 0x11;
    TypeMotDePasseCrypte motDePasse;
    motDePasse.FValeurCryptee[27] = 0x22;
    informations.DefinirAdresse("srv.example");
    informations.DefinirPort("49500");
    informations.DefinirVersion({{20, 0, 1, 11}, "ZEB"});
    informations.DefinirLogin(login);
    informations.DefinirLoginEtendu(login);
    informations.DefinirMotDePasse(motDePasse);
    informations.DefinirMotDePasseEtendu(motDePasse);
    login.FValeurCryptee[0] = 0; // the service kept its own copy
    EXPECT_EQ(informations.Adresse(), "srv.example");
    EXPECT_EQ(informations.Port(), "49500");
    EXPECT_EQ(informations.Version().Texte(), "20.0.1.11");
    EXPECT_EQ(informations.Login().FValeurCryptee[0], 0x11);
    EXPECT_EQ(informations.LoginEtendu().FValeurCryptee[0], 0x11);
    EXPECT_EQ(informations.MotDePasse().FValeurCryptee[27], 0x22);
    EXPECT_EQ(informations.MotDePasseEtendu(), motDePasse);
}

TEST_F(InformationsConnexion, SwitchingOnRestartsTheTimingAndPublication)
{
    informations.DefinirPublierApresLogin(false);
    A(5);
    informations.DefinirReconnexionAutomatique(true);
    EXPECT_TRUE(informations.PublierApresLogin());
    // Both times are the moment of switching on, minute 5, not the construction at minute 0.
    EXPECT_EQ(informations.DebutReconnexion(), Debut + 5 * UneMinute);
    EXPECT_EQ(informations.DerniereTentative(), informations.DebutReconnexion());

    informations.DefinirPublierApresLogin(false);
    informations.DefinirReconnexionAutomatique(false);
    EXPECT_FALSE(informations.ReconnexionAutomatique());
    EXPECT_FALSE(informations.PublierApresLogin()); // switching off changes only the flag

    A(7);
    informations.NoterTentativeReconnexion(); // ignored while off
    EXPECT_EQ(informations.DerniereTentative(), Debut + 5 * UneMinute);
}

// With doubling, the wait after an attempt equals the time from the start to that attempt: noted
// at 2, the next is due at 4 (3 is refused); noted at 4, it is due at 8 (7.9 is refused). The
// arguments are doubling, minimum delay and maximum duration, in minutes.
TEST_F(InformationsConnexion, DoublingAttemptsStopAfterTheMaximumDuration)
{
    informations.DefinirReconnexionAutomatique(true);
    EXPECT_TRUE(informations.TentativeReconnexionPermise(true, 0.2, 30)); // at 0
    A(2);
    EXPECT_TRUE(informations.TentativeReconnexionPermise(true, 0.2, 30));
    informations.NoterTentativeReconnexion();
    A(3);
    EXPECT_FALSE(informations.TentativeReconnexionPermise(true, 0.2, 30));
    A(4);
    EXPECT_TRUE(informations.TentativeReconnexionPermise(true, 0.2, 30));
    informations.NoterTentativeReconnexion();
    A(7.9);
    EXPECT_FALSE(informations.TentativeReconnexionPermise(true, 0.2, 30));
    A(8);
    EXPECT_TRUE(informations.TentativeReconnexionPermise(true, 0.2, 30));
    A(30);
    // The clock moving on changes nothing by itself; the question asked at 31, beyond the 30
    // allowed, is what refuses and switches off.
    EXPECT_TRUE(informations.ReconnexionAutomatique());
    A(31);
    EXPECT_FALSE(informations.TentativeReconnexionPermise(true, 0.2, 30));
    EXPECT_FALSE(informations.ReconnexionAutomatique());
}

TEST_F(InformationsConnexion, WithoutDoublingTheMinimumDelayApplies)
{
    informations.DefinirReconnexionAutomatique(true);
    A(1);
    informations.NoterTentativeReconnexion();
    A(1.1);
    EXPECT_FALSE(informations.TentativeReconnexionPermise(false, 0.2, 0));
    // Exactly 0.2 after the attempt at 1. Subtracting two large floating-point dates can give
    // slightly less, and the limit must still count as reached.
    A(1.2);
    EXPECT_TRUE(informations.TentativeReconnexionPermise(false, 0.2, 0));
    // No maximum duration: still allowed much later; no minimum delay: always allowed.
    A(600);
    EXPECT_TRUE(informations.TentativeReconnexionPermise(false, 0.2, 0));
    informations.NoterTentativeReconnexion();
    EXPECT_TRUE(informations.TentativeReconnexionPermise(false, 0, 0));
}

} // namespace
