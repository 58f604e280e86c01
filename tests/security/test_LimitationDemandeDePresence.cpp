// Presence-request limiting: counting per clock second, the limitation and its end, the
// history of limitation starts and its texts; the share of one source address within the
// budget, and the saturation lines of the event journal.
#include "JournalEspion.h"
#include "platform/Horloge.h"
#include "security/LimitationDemandeDePresence.h"

#include <gtest/gtest.h>

using platform::AvancerHorloge;
using platform::EncoderDateHeure;
using platform::UneMilliseconde;
using platform::UneSeconde;

namespace
{

// Runs the limiter L against a frozen clock, so requests fall within the same second until a test
// advances it. GoogleTest builds a new fixture for each test, which gives every one an empty
// count, history and source table. The helpers send requests and count the answers: Envoyer and
// Saturer use a new address each time and so exercise the global maximum, while EnvoyerDepuis
// repeats one address and exercises its share.
class LimitationDemandeDePresence : public ::testing::Test
{
protected:
    // Starts on a whole second, so advancing 999 ms stays within that second and one more
    // millisecond enters the next. Declared before L, so the clock is already frozen when the
    // limiter is built.
    platform::THorlogeFixee Horloge{EncoderDateHeure(2026, 3, 10, 14, 30, 7)};
    TClassLimitationDemandeDePresence L;

    // Sends datagrams, each from a new address (a busy network, no source above its share),
    // and returns how many were answered.
    int Envoyer(int nombre)
    {
        int repondus = 0;
        for (int i = 0; i < nombre; ++i)
            repondus += Autoriser() ? 1 : 0;
        return repondus;
    }
    // Sends datagrams from aSource and returns how many were answered.
    int EnvoyerDepuis(quint32 aSource, int nombre)
    {
        int repondus = 0;
        for (int i = 0; i < nombre; ++i)
            repondus += L.AutoriserSignalerPresence(aSource) ? 1 : 0;
        return repondus;
    }
    // Ends a finished limitation if one is in force, then starts a new one within the
    // current second.
    void Saturer()
    {
        // The request must come before the test: a limitation whose time is over stays in force
        // until a request arrives, and a plain while loop would stop at once. From a fresh second
        // with a maximum of 1 this sends three requests.
        do
            Autoriser();
        while (!L.EnLimitation());
    }
    // Refused requests use up an address too, so none comes back within a test and no source
    // reaches its share.
    bool Autoriser() { return L.AutoriserSignalerPresence(FSourceSuivante++); }

private:
    quint32 FSourceSuivante = 0x0A000001; // 10.0.0.1
};

TEST_F(LimitationDemandeDePresence, InitialValues)
{
    EXPECT_EQ(L.NombreSignalerPresenceParSecondeMaximum(), 5u);
    EXPECT_EQ(L.DelaiLimitationPourLesDemandesDePresenceEnSecondes(), 10u);
    EXPECT_FALSE(L.EnLimitation());
}

TEST_F(LimitationDemandeDePresence, Maximum100The102ndStartsTheLimitation)
{
    L.SetNombreSignalerPresenceParSecondeMaximum(100);
    L.SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(20);
    // Each request is compared with the number already counted in the second: the 101st sees 100,
    // which is not above the maximum, and the 102nd sees 101 and starts the limitation.
    EXPECT_EQ(Envoyer(101), 101);
    EXPECT_FALSE(L.EnLimitation());
    EXPECT_TRUE(Autoriser()) << "the 102nd is still answered";
    EXPECT_TRUE(L.EnLimitation());
    EXPECT_EQ(L.TableEvenementLimitationDemandeDePresence().Nombre(), 1u);
    EXPECT_EQ(Envoyer(50), 0);
    // Elapsed time counts in whole seconds and must exceed the duration: 20 s and 20.999 s both
    // count as 20 and are refused, and 21 s is the first to pass.
    AvancerHorloge(20 * UneSeconde);
    EXPECT_FALSE(Autoriser()) << "20 s is not more than the duration";
    AvancerHorloge(999 * UneMilliseconde);
    EXPECT_FALSE(Autoriser());
    AvancerHorloge(UneMilliseconde);
    EXPECT_TRUE(Autoriser());
    // It is the request just answered that ended the limitation, so the state has to be read after
    // it.
    EXPECT_FALSE(L.EnLimitation());
}

TEST_F(LimitationDemandeDePresence, ANewSecondResetsTheCount)
{
    L.SetNombreSignalerPresenceParSecondeMaximum(3);
    EXPECT_EQ(Envoyer(4), 4);
    AvancerHorloge(UneSeconde);
    // Had the count carried over, the first of these four would have been the fifth request and
    // started the limitation.
    EXPECT_EQ(Envoyer(4), 4);
    EXPECT_FALSE(L.EnLimitation());
    EXPECT_TRUE(Autoriser());
    EXPECT_TRUE(L.EnLimitation());
}

TEST_F(LimitationDemandeDePresence, ZeroDurationEndsOneSecondLater)
{
    L.SetNombreSignalerPresenceParSecondeMaximum(1000);
    // Zero does not mean no limitation: at least one whole second must pass to exceed 0, so the
    // rest of the current second is still refused.
    L.SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(0);
    EXPECT_EQ(Envoyer(1002), 1002);
    EXPECT_TRUE(L.EnLimitation());
    EXPECT_FALSE(Autoriser());
    AvancerHorloge(999 * UneMilliseconde);
    EXPECT_FALSE(Autoriser());
    AvancerHorloge(UneMilliseconde);
    EXPECT_TRUE(Autoriser());
    EXPECT_FALSE(L.EnLimitation());
}

TEST_F(LimitationDemandeDePresence, HistoryOfTheTwentyLatestNewestFirst)
{
    L.SetNombreSignalerPresenceParSecondeMaximum(1);
    L.SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(0);
    QStringList attendus;
    for (int i = 0; i < 21; ++i) {
        // Two seconds are enough to outlast a zero-length limitation, so each round can start a
        // new one with its own time.
        AvancerHorloge(2 * UneSeconde);
        // The clock is frozen, so the time read here is exactly the one the limiter records in
        // Saturer. Prepending builds the expected list newest first.
        attendus.prepend(platform::FormatDateHeure(platform::Maintenant()));
        Saturer();
    }
    EXPECT_EQ(L.TableEvenementLimitationDemandeDePresence().Nombre(), 20u);
    attendus.removeLast(); // the first start is gone
    EXPECT_EQ(L.ProduireChainePourAffichageEvenementLimitationDemandeDePresence(),
              attendus.join(QLatin1Char(';')) + QLatin1Char(';'));
    // Guards against comparing two equally wrong texts: the latest start, 42 s after 14:30:07,
    // still falls within 14:30.
    EXPECT_TRUE(attendus.first().startsWith(QStringLiteral("10/03/2026 14:30:")));
}

TEST_F(LimitationDemandeDePresence, EmptyHistoryGivesEmptyTexts)
{
    // With no entry the HTML form leaves out the table and its title too, so a page can insert the
    // result as it is.
    EXPECT_EQ(L.ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence(), QString());
    EXPECT_EQ(L.ProduireChainePourAffichageEvenementLimitationDemandeDePresence(), QString());
}

TEST_F(LimitationDemandeDePresence, HistoryTexts)
{
    L.SetNombreSignalerPresenceParSecondeMaximum(1);
    L.SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(0);
    Saturer(); // 14:30:07
    AvancerHorloge(65 * UneSeconde);
    Saturer(); // 14:31:12
    EXPECT_EQ(L.ProduireChainePourAffichageEvenementLimitationDemandeDePresence(),
              QStringLiteral("10/03/2026 14:31:12;10/03/2026 14:30:07;"));
    // The same two starts in the same order, but with date and time in separate cells.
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

// ---- Share of one source ----

constexpr quint32 SOURCE_A = 0xC0A80105; // 192.168.1.5
// The direct neighbour of SOURCE_A, so a share counted per network instead of per address would be
// noticed.
constexpr quint32 SOURCE_B = 0xC0A80106;

TEST_F(LimitationDemandeDePresence, ASourceStaysWithinItsShareOfTheMaximum)
{
    struct Cas {
        quint32 Maximum;
        int Part;
    };
    // A tenth of the maximum, never fewer than five: levels 4, 3, 2, 1 and the initial value.
    for (const Cas c : {Cas{50, 5}, Cas{100, 10}, Cas{200, 20}, Cas{1000, 100}, Cas{5, 5}}) {
        // A new limiter for each case, because the clock stands still and the counts of the
        // previous case would still apply.
        TClassLimitationDemandeDePresence l;
        l.SetNombreSignalerPresenceParSecondeMaximum(c.Maximum);
        l.SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(20);
        int repondus = 0;
        // Far more than any maximum in the table. If refused requests were counted globally, the
        // limitation would start and the checks on SOURCE_B and EnLimitation below would fail.
        for (int i = 0; i < 20000; ++i)
            repondus += l.AutoriserSignalerPresence(SOURCE_A) ? 1 : 0;
        EXPECT_EQ(repondus, c.Part) << c.Maximum;
        EXPECT_TRUE(l.AutoriserSignalerPresence(SOURCE_B)) << c.Maximum;
        EXPECT_FALSE(l.EnLimitation()) << c.Maximum;
    }
}

TEST_F(LimitationDemandeDePresence, ASourcesRefusalsDoNotSpendTheOthersBudget)
{
    L.SetNombreSignalerPresenceParSecondeMaximum(100);
    L.SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(20);
    EXPECT_EQ(EnvoyerDepuis(SOURCE_A, 5000), 10);
    // Counts 10 to 100 within the global maximum: 91 other addresses are all answered.
    EXPECT_EQ(Envoyer(91), 91);
    EXPECT_FALSE(L.EnLimitation());
    // The global limit still holds for many addresses together.
    EXPECT_TRUE(Autoriser());
    // 10 answers to SOURCE_A, 91 to the others and this one make 102, the request that starts the
    // limitation at a maximum of 100.
    EXPECT_TRUE(L.EnLimitation());
    EXPECT_FALSE(Autoriser());
}

TEST_F(LimitationDemandeDePresence, TheShareComesBackTheNextSecond)
{
    L.SetNombreSignalerPresenceParSecondeMaximum(100);
    // The 40 refusals do not start a limitation; with one in force, the default 10 s would also
    // block the last batch.
    EXPECT_EQ(EnvoyerDepuis(SOURCE_A, 50), 10);
    AvancerHorloge(999 * UneMilliseconde);
    EXPECT_EQ(EnvoyerDepuis(SOURCE_A, 50), 0) << "still the same second";
    AvancerHorloge(UneMilliseconde);
    EXPECT_EQ(EnvoyerDepuis(SOURCE_A, 50), 10);
}

TEST_F(LimitationDemandeDePresence, TheSourceTableStaysBounded)
{
    // A maximum that is never reached, so that only the table limits what is counted.
    L.SetNombreSignalerPresenceParSecondeMaximum(10000000);
    // 1000 more addresses than the table can hold. The cast keeps the sum an int, as Envoyer
    // expects.
    const int sources = int(TComptageParSource::NombreMaximumSources) + 1000;
    EXPECT_EQ(Envoyer(sources), sources) << "uncounted addresses still pass the global limit";
    EXPECT_EQ(L.NombreSourcesComptees(), TComptageParSource::NombreMaximumSources);
    AvancerHorloge(UneSeconde);
    // The clock alone clears nothing: the table is emptied when a request arrives in a new second,
    // and then holds just that request's source.
    Autoriser();
    EXPECT_EQ(L.NombreSourcesComptees(), 1u) << "the sources of a past second are forgotten";
}

// ---- Event journal ----

std::vector<TypeEcritureJournal> LignesTitrees(const TJournalEspion &aJournal,
                                               const QString &aTitre)
{
    // Copies the matching lines, so the result stays valid whatever the journal does afterwards.
    std::vector<TypeEcritureJournal> lignes;
    for (const auto &e : aJournal.Ecritures)
        if (e.Titre == aTitre)
            lignes.push_back(e);
    return lignes;
}

TEST_F(LimitationDemandeDePresence, ASaturatedSourceIsJournaledOncePerInterval)
{
    // L was built before this journal was published and its lines still arrive, so the limiter
    // finds the journal when it writes and not when it is constructed.
    TJournalPublie journal;
    L.SetNombreSignalerPresenceParSecondeMaximum(100);
    // A flood of 100 datagrams every 100 ms for 150 s: lines at 0, 60 and 120 s.
    for (int pas = 0; pas < 1500; ++pas) {
        EnvoyerDepuis(SOURCE_A, 100);
        AvancerHorloge(100 * UneMilliseconde);
    }
    const auto lignes =
        LignesTitrees(*journal.Espion, QStringLiteral("Demandes de présence trop nombreuses"));
    ASSERT_EQ(lignes.size(), 3u);
    // The figure in the text is the share of the source, 10, and not the maximum of 100 set above.
    EXPECT_EQ(lignes[0].Message, QStringLiteral("Le poste d'adresse IP 192.168.1.5 envoie plus "
                                                "de 10 demandes de présence par seconde : les "
                                                "suivantes sont ignorées"));
    EXPECT_EQ(lignes[0].Categorie, QStringLiteral("Sécurité"));
    EXPECT_EQ(lignes[0].TypeEvenement, QStringLiteral("Avertissement"));
    EXPECT_EQ(journal.Espion->Ecritures.size(), 3u) << "the port itself was never limited";
}

TEST_F(LimitationDemandeDePresence, ALimitationIsJournaledOncePerInterval)
{
    TJournalPublie journal;
    L.SetNombreSignalerPresenceParSecondeMaximum(50);
    L.SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(0);
    // A limitation every two seconds for 100 s: lines at 0 and 60 s only.
    for (int pas = 0; pas < 50; ++pas) {
        // Each call sends 52 requests from 52 addresses, so no source exceeds its share and the
        // lines can only concern the global limit.
        Saturer();
        AvancerHorloge(2 * UneSeconde);
    }
    // Fifty limitations started, one per step. The history keeps the latest 20 while the journal
    // holds two lines: the two are bounded independently.
    EXPECT_EQ(L.TableEvenementLimitationDemandeDePresence().Nombre(), 20u);
    const auto lignes =
        LignesTitrees(*journal.Espion, QStringLiteral("Saturation du serveur sur le réseau local"));
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0].Message, QStringLiteral("Plus de 50 demandes de présence par seconde : "
                                                "le serveur n'y répond plus pendant 0 secondes"));
}

} // namespace
