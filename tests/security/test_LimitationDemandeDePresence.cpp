// Presence-request limiting: counting per clock second, the limitation and its end, the
// history of limitation starts and its texts.
#include "platform/Horloge.h"
#include "security/LimitationDemandeDePresence.h"

#include <gtest/gtest.h>

using platform::AvancerHorloge;
using platform::EncoderDateHeure;
using platform::UneMilliseconde;
using platform::UneSeconde;

namespace
{

class LimitationDemandeDePresence : public ::testing::Test
{
protected:
    platform::THorlogeFixee Horloge{EncoderDateHeure(2026, 3, 10, 14, 30, 7)};
    TClassLimitationDemandeDePresence L;

    // Sends datagrams and returns how many were answered.
    int Envoyer(int nombre)
    {
        int repondus = 0;
        for (int i = 0; i < nombre; ++i)
            repondus += L.AutoriserSignalerPresence() ? 1 : 0;
        return repondus;
    }
    // Ends a finished limitation if one is in force, then starts a new one within the
    // current second.
    void Saturer()
    {
        do
            L.AutoriserSignalerPresence();
        while (!L.EnLimitation());
    }
};

TEST_F(LimitationDemandeDePresence, ValeursInitiales)
{
    EXPECT_EQ(L.NombreSignalerPresenceParSecondeMaximum(), 5u);
    EXPECT_EQ(L.DelaiLimitationPourLesDemandesDePresenceEnSecondes(), 10u);
    EXPECT_FALSE(L.EnLimitation());
}

TEST_F(LimitationDemandeDePresence, Maximum100Le102eDemarreLaLimitation)
{
    L.SetNombreSignalerPresenceParSecondeMaximum(100);
    L.SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(20);
    EXPECT_EQ(Envoyer(101), 101);
    EXPECT_FALSE(L.EnLimitation());
    EXPECT_TRUE(L.AutoriserSignalerPresence()) << "the 102nd is still answered";
    EXPECT_TRUE(L.EnLimitation());
    EXPECT_EQ(L.TableEvenementLimitationDemandeDePresence().Nombre(), 1u);
    EXPECT_EQ(Envoyer(50), 0);
    AvancerHorloge(20 * UneSeconde);
    EXPECT_FALSE(L.AutoriserSignalerPresence()) << "20 s is not more than the duration";
    AvancerHorloge(999 * UneMilliseconde);
    EXPECT_FALSE(L.AutoriserSignalerPresence());
    AvancerHorloge(UneMilliseconde);
    EXPECT_TRUE(L.AutoriserSignalerPresence());
    EXPECT_FALSE(L.EnLimitation());
}

TEST_F(LimitationDemandeDePresence, UneNouvelleSecondeRemetLeCompteAZero)
{
    L.SetNombreSignalerPresenceParSecondeMaximum(3);
    EXPECT_EQ(Envoyer(4), 4);
    AvancerHorloge(UneSeconde);
    EXPECT_EQ(Envoyer(4), 4);
    EXPECT_FALSE(L.EnLimitation());
    EXPECT_TRUE(L.AutoriserSignalerPresence());
    EXPECT_TRUE(L.EnLimitation());
}

TEST_F(LimitationDemandeDePresence, DureeNulleFinitUneSecondePlusTard)
{
    L.SetNombreSignalerPresenceParSecondeMaximum(1000);
    L.SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(0);
    EXPECT_EQ(Envoyer(1002), 1002);
    EXPECT_TRUE(L.EnLimitation());
    EXPECT_FALSE(L.AutoriserSignalerPresence());
    AvancerHorloge(999 * UneMilliseconde);
    EXPECT_FALSE(L.AutoriserSignalerPresence());
    AvancerHorloge(UneMilliseconde);
    EXPECT_TRUE(L.AutoriserSignalerPresence());
    EXPECT_FALSE(L.EnLimitation());
}

TEST_F(LimitationDemandeDePresence, HistoriqueDesVingtPlusRecentsDuPlusRecentAuPlusAncien)
{
    L.SetNombreSignalerPresenceParSecondeMaximum(1);
    L.SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(0);
    QStringList attendus;
    for (int i = 0; i < 21; ++i) {
        AvancerHorloge(2 * UneSeconde);
        attendus.prepend(platform::FormatDateHeure(platform::Maintenant()));
        Saturer();
    }
    EXPECT_EQ(L.TableEvenementLimitationDemandeDePresence().Nombre(), 20u);
    attendus.removeLast(); // the first start is gone
    EXPECT_EQ(L.ProduireChainePourAffichageEvenementLimitationDemandeDePresence(),
              attendus.join(QLatin1Char(';')) + QLatin1Char(';'));
    EXPECT_TRUE(attendus.first().startsWith(QStringLiteral("10/03/2026 14:30:")));
}

TEST_F(LimitationDemandeDePresence, HistoriqueVideDonneDesTextesVides)
{
    EXPECT_EQ(L.ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence(), QString());
    EXPECT_EQ(L.ProduireChainePourAffichageEvenementLimitationDemandeDePresence(), QString());
}

TEST_F(LimitationDemandeDePresence, TextesDeLHistorique)
{
    L.SetNombreSignalerPresenceParSecondeMaximum(1);
    L.SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(0);
    Saturer(); // 14:30:07
    AvancerHorloge(65 * UneSeconde);
    Saturer(); // 14:31:12
    EXPECT_EQ(L.ProduireChainePourAffichageEvenementLimitationDemandeDePresence(),
              QStringLiteral("10/03/2026 14:31:12;10/03/2026 14:30:07;"));
    EXPECT_EQ(
        L.ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence(),
        QStringLiteral("<BR><TABLE cellspacing=\"0\" cellpadding=\"0\" width=300px>"
                       "<TR><TD COLSPAN=2 class=titreborddroit>Saturation du serveur sur le réseau "
                       "local</TD></TR>"
                       "<TR><TD class=contenubordgauche >10/03/2026</TD><TD class=contenuborddroit>"
                       "14:31:12</TD></TR>"
                       "<TR><TD class=contenubordgauche >10/03/2026</TD><TD class=contenuborddroit>"
                       "14:30:07</TD></TR>"
                       "</TABLE><BR>"));
}

} // namespace
