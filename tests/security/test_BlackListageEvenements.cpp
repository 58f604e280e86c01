// Penalty points, suspensions and their ends, record limits: one table of scenarios, each
// run on a fresh black-listing object with a frozen clock.
#include "ContexteBlackListage.h"
#include "security/BlackListageConnexions.h"

#include <functional>
#include <gtest/gtest.h>

using platform::AvancerHorloge;
using platform::Maintenant;
using platform::UneMilliseconde;
using platform::UneMinute;
using platform::UneSeconde;

namespace
{
// The two addresses differ in the last byte alone, so points that landed on a neighbouring record
// would show.
const QString A = QStringLiteral("10.0.0.7");
const QString B2 = QStringLiteral("10.0.0.8");
const QString PC = QStringLiteral("PC-1");

// Nom doubles as the GoogleTest parameter name, so it must be unique in the table and hold only
// ASCII letters, digits or underscores.
struct TypeCas {
    const char *Nom;
    std::function<void(TContexteBlackListage &)> Scenario;
};

// Each default failure costs 100 points, so three reach the 300 threshold. The clock does not move
// inside the loop, so the suspension starts at the caller's Maintenant() and callers can count its
// 59 s from there.
void Suspendre(TContexteBlackListage &c, const QString &ip)
{
    for (int i = 0; i < 3; ++i)
        c.Echec(ip);
}

// Each scenario is a void lambda, which lets it use ASSERT macros: a failed one leaves that lambda
// and the other entries still run. Scenarios get their context by reference and share no state, so
// their order does not matter.
const TypeCas Cas[] = {
    // The server asks with the numeric address on every read: same answer, same end.
    {"NumericAddressAnswersAsItsText",
     [](TContexteBlackListage &c) {
         // The empty deleter lends the context's own B to the shared_ptr without passing
         // ownership. A normal deleter would destroy a member of the context. The wrapper must
         // therefore not outlive c.
         TBlackListageConnexions connexions(
             std::shared_ptr<TClassBlackListageClientServeur>(&c.B, [](auto *) {}));
         // Starting fin at -1 shows that the call writes it in both outcomes: the end date when
         // refused, 0.0 when allowed.
         const auto numerique = [&](quint32 ip) {
             TDateTime fin = -1;
             const bool autorise = connexions.AutoriserEvenementAdresse(ip, QString(), fin);
             return std::pair(autorise, fin);
         };
         Suspendre(c, A);
         // The wrapper reports the end as an absolute date, now plus 59 s, whereas
         // B.AutoriserEvenement called directly gives the 59 s as a duration.
         const auto suspendu = std::pair(false, Maintenant() + 59 * UneSeconde);
         EXPECT_EQ(numerique(0x0A000007), suspendu); // 10.0.0.7
         TDateTime fin = -1;
         EXPECT_FALSE(connexions.AutoriserEvenement(A, QString(), fin));
         EXPECT_DOUBLE_EQ(fin, suspendu.second);
         EXPECT_EQ(numerique(0x0A000008), std::pair(true, 0.0)); // 10.0.0.8
         // This is A with its bytes reversed. It must count as a different address, which pins the
         // byte order of the numeric form.
         EXPECT_EQ(numerique(0x0700000A), std::pair(true, 0.0)); // 7.0.0.10
         AvancerHorloge(60 * UneSeconde);
         EXPECT_EQ(numerique(0x0A000007), std::pair(true, 0.0));
     }},
    {"TroisiemeEchecSuspendAuSeuil300",
     [](TContexteBlackListage &c) {
         // Two failures make 200 points, below the threshold of 300, so the address is still
         // allowed and its record already exists.
         c.Echec(A);
         c.Echec(A);
         EXPECT_TRUE(c.Autoriser(A));
         EXPECT_EQ(c.Fiche(A)->PointBlackList, 200u);
         c.Echec(A);
         const TypeBlackListageCSIP *f = c.Fiche(A);
         ASSERT_NE(f, nullptr);
         EXPECT_TRUE(f->EnBlacklist);
         EXPECT_EQ(f->PointBlackList, 300u);
         EXPECT_EQ(f->NombreEntreeEnBlackList, 1u);
         TDateTime delai = 0;
         // The delay starts at 0, so the 59 s can only come from this call. No time has passed
         // since the third failure, so the whole duration is left.
         EXPECT_FALSE(c.B.AutoriserEvenement(A, QString(), delai));
         EXPECT_DOUBLE_EQ(delai, 59 * UneSeconde);
         // One line for three failures: those that stay below the threshold write nothing to the
         // journal.
         ASSERT_EQ(c.Journal->Ecritures.size(), 1u);
         const TypeEcritureJournal &e = c.Journal->Ecritures[0];
         EXPECT_EQ(e.Categorie, QStringLiteral("Sécurité"));
         EXPECT_EQ(e.TypeEvenement, QStringLiteral("Informations"));
         EXPECT_EQ(e.Titre, QStringLiteral("Blacklistage"));
         // The message is compared to the character. The machine identifier is empty here, which
         // leaves two spaces after "poste".
         EXPECT_EQ(e.Message,
                   QStringLiteral("Login (ceci concerne le poste  d'adresse IP 10.0.0.7"));
         EXPECT_EQ(e.Niveau, 1u);
     }},
    {"RefusJusquaLaFinDuDelaiDepuisLeTroisiemeEchecPuisLevee",
     [](TContexteBlackListage &c) {
         c.Echec(A);
         AvancerHorloge(10 * UneSeconde);
         c.Echec(A);
         AvancerHorloge(10 * UneSeconde);
         c.Echec(A);
         // The failures fall at 0, 10 and 20 s. The suspension counts from the third, so it holds
         // up to and including 79 s, not 59 s.
         const TDateTime suspension = Maintenant();
         AvancerHorloge(59 * UneSeconde);
         EXPECT_FALSE(c.Autoriser(A)) << "exactly the duration has not passed yet";
         AvancerHorloge(UneMilliseconde);
         // This check does more than answer: it lifts the elapsed suspension, so the record must
         // be read after it. Lifting takes 100 points off, 300 to 200, and moves the date of the
         // last event to the moment of the check.
         EXPECT_TRUE(c.Autoriser(A));
         const TypeBlackListageCSIP *f = c.Fiche(A);
         EXPECT_FALSE(f->EnBlacklist);
         EXPECT_EQ(f->PointBlackList, 200u);
         EXPECT_DOUBLE_EQ(f->DateDeDernierEvenement,
                          suspension + 59 * UneSeconde + UneMilliseconde);
         EXPECT_EQ(c.Journal->Titres(),
                   QStringList({QStringLiteral("Blacklistage"), QStringLiteral("Déblacklistage")}));
         EXPECT_EQ(c.Journal->Ecritures[1].Message,
                   QStringLiteral("Délai de blacklistage dépassé (ceci concerne le poste  "
                                  "d'adresse IP 10.0.0.7"));
         // The points left make a single failure enough the next time.
         c.Echec(A);
         EXPECT_TRUE(c.Fiche(A)->EnBlacklist);
         EXPECT_EQ(c.Fiche(A)->NombreEntreeEnBlackList, 2u);
         EXPECT_FALSE(c.Autoriser(A));
     }},
    {"EvenementPendantUneSuspensionNeChangeRien",
     [](TContexteBlackListage &c) {
         Suspendre(c, A);
         // Fiche gives a pointer to the record, so the state is copied by value here. Keeping the
         // pointer would compare the record with itself.
         const TypeBlackListageCSIP avant = *c.Fiche(A);
         AvancerHorloge(30 * UneSeconde);
         // Outside a suspension these calls would add 100 and 500 points and take 1 off. During
         // one, neither points nor date may move, otherwise repeated attempts would prolong the
         // suspension.
         c.Echec(A);
         c.Echec(A, QString(), QStringLiteral("EchangeDonnées"));
         c.Succes(A);
         const TypeBlackListageCSIP *f = c.Fiche(A);
         EXPECT_EQ(f->PointBlackList, avant.PointBlackList);
         EXPECT_EQ(f->NombreEntreeEnBlackList, 1u);
         EXPECT_DOUBLE_EQ(f->DateDeDernierEvenement, avant.DateDeDernierEvenement);
         // The suspension still ends 59 s after the failure that started it.
         AvancerHorloge(29 * UneSeconde + UneMilliseconde);
         EXPECT_TRUE(c.Autoriser(A));
     }},
    {"AdressePrivilegieeJamaisSuspendueEtRemiseAZero",
     [](TContexteBlackListage &c) {
         c.Echec(A);
         c.Echec(A);
         EXPECT_EQ(c.Fiche(A)->PointBlackList, 200u);
         c.B.AutorisationIP(A, ParametreSecuriteClientServeur_AdressePrivilegiee);
         // Without the privilege this third failure would bring 200 points to 300 and suspend the
         // address. Instead the event puts the points back to 0.
         c.Echec(A);
         EXPECT_EQ(c.Fiche(A)->PointBlackList, 0u);
         // Counted normally, ten such failures would cost 5000 points.
         for (int i = 0; i < 10; ++i)
             c.Echec(A, QString(), QStringLiteral("EchangeDonnées"));
         EXPECT_EQ(c.Fiche(A)->PointBlackList, 0u);
         EXPECT_FALSE(c.Fiche(A)->EnBlacklist);
         EXPECT_TRUE(c.Autoriser(A));
         // Privilege wins over a forbidden list holding the same address.
         c.B.AutorisationIP(A, ParametreSecuriteClientServeur_AdresseInderdite);
         EXPECT_TRUE(c.Autoriser(A));
         EXPECT_TRUE(c.Journal->Ecritures.empty());
     }},
    {"ListeNoireDesactiveeEnregistreSansJamaisRefuser",
     [](TContexteBlackListage &c) {
         c.B.SetDesactiverLaBlackliste(true);
         // One such failure normally costs 500 points, enough to suspend. With the list disabled
         // the record is still created, but it stays at 0 points.
         for (int i = 0; i < 5; ++i)
             c.Echec(A, QString(), QStringLiteral("EchangeDonnées"));
         const TypeBlackListageCSIP *f = c.Fiche(A);
         ASSERT_NE(f, nullptr);
         EXPECT_EQ(f->PointBlackList, 0u);
         EXPECT_FALSE(f->EnBlacklist);
         EXPECT_TRUE(c.Autoriser(A));
         // The clock is not advanced in this scenario, so the 10:00:00 expected here depends on
         // the time at which the context starts.
         EXPECT_EQ(c.B.ProduireChainePourAffichageBlackListIP(),
                   QStringLiteral("No Black-Liste;10.0.0.7;;10:00:00;0;0;"));
     }},
    {"PlageSaisieALEnversRangeeDansLOrdre",
     [](TContexteBlackListage &c) {
         c.B.AutorisationPlageIP(QStringLiteral("10.0.0.20"), QStringLiteral("10.0.0.10"),
                                 ParametreSecuriteClientServeur_AdresseInderdite);
         // A range is kept as two articles, its start and its end, with the start holding the
         // number of the end. The count is asserted first because the loop below would check
         // nothing on an empty table.
         const auto &table = c.B.TableBlackListageCSPrivilegeIP();
         ASSERT_EQ(table.Nombre(), 2u);
         for (quint32 n : table.Numeros()) {
             const auto *e = table.Article(n);
             // The end is reached through NumeroFinIntervalle, so the check does not depend on the
             // order in which Numeros() lists the articles.
             if (!e->Debut)
                 continue;
             EXPECT_EQ(AdresseDe(*e).Texte(), QStringLiteral("10.0.0.10"));
             // The prohibition is carried by the start alone; the end has 0 and just closes the
             // range.
             EXPECT_EQ(e->Interdiction, 1u);
             const auto *fin = table.Article(e->NumeroFinIntervalle);
             ASSERT_NE(fin, nullptr);
             EXPECT_EQ(AdresseDe(*fin).Texte(), QStringLiteral("10.0.0.20"));
             EXPECT_TRUE(fin->Fin);
             EXPECT_EQ(fin->Interdiction, 0u);
         }
         // Both bounds belong to the range: 10 and 20 are refused like 15, while their outer
         // neighbours 9 and 21 pass.
         EXPECT_FALSE(c.Autoriser(QStringLiteral("10.0.0.15")));
         EXPECT_FALSE(c.Autoriser(QStringLiteral("10.0.0.10")));
         EXPECT_FALSE(c.Autoriser(QStringLiteral("10.0.0.20")));
         EXPECT_TRUE(c.Autoriser(QStringLiteral("10.0.0.21")));
         EXPECT_TRUE(c.Autoriser(QStringLiteral("10.0.0.9")));
     }},
    {"GestionParAutorisationSansAdresseControleeRefuseTout",
     [](TContexteBlackListage &c) {
         // In this mode an address must be declared to be accepted. With nothing declared yet,
         // each address tried is refused.
         c.B.SetGererParInterdiction(false);
         EXPECT_FALSE(c.Autoriser(A));
         EXPECT_FALSE(c.Autoriser(QStringLiteral("192.168.1.1")));
         c.B.AutorisationIP(QStringLiteral("192.168.1.1"),
                            ParametreSecuriteClientServeur_AdressePrivilegiee);
         EXPECT_TRUE(c.Autoriser(QStringLiteral("192.168.1.1")));
         c.B.AutorisationIP(A, ParametreSecuriteClientServeur_AdresseControlee);
         EXPECT_TRUE(c.Autoriser(A));
         // A controlled address is still counted and suspended.
         Suspendre(c, A);
         EXPECT_FALSE(c.Autoriser(A));
     }},
    {"Enregistrement501SupprimeLePlusAncien",
     [](TContexteBlackListage &c) {
         // The loop below fills the table exactly to this limit, so another default would make the
         // rest of the scenario meaningless.
         ASSERT_EQ(c.B.LimiteNombreEnregistrementBlackList(), 500);
         const auto adresse = [](int i) {
             return QStringLiteral("10.1.%1.%2").arg(i / 256).arg(i % 256);
         };
         for (int i = 0; i < 500; ++i) {
             c.Echec(adresse(i), QString(), QStringLiteral("Connexion"));
             // One second between records gives each its own date, so that "oldest" has one
             // answer. The 500 s in total stay well below the 31 min after which records expire.
             AvancerHorloge(UneSeconde);
         }
         EXPECT_EQ(c.Nombre(), 500u);
         c.Echec(adresse(500), QString(), QStringLiteral("Connexion"));
         EXPECT_EQ(c.Nombre(), 500u);
         EXPECT_EQ(c.Fiche(adresse(0)), nullptr);
         EXPECT_NE(c.Fiche(adresse(1)), nullptr);
         EXPECT_NE(c.Fiche(adresse(500)), nullptr);
     }},
    {"EnregistrementMachineSupprimeRendSesPointsALAdresse",
     [](TContexteBlackListage &c) {
         c.ModeMachine();
         // Room for two records is just what one failure with a machine identifier takes, so the
         // next new address forces a removal.
         c.B.SetLimiteNombreEnregistrementBlackList(2);
         c.Echec(A, PC); // the machine record comes first, then the address record
         EXPECT_EQ(c.Fiche(A, PC)->PointBlackList, 100u);
         EXPECT_EQ(c.Fiche(A)->PointBlackList, 100u);
         AvancerHorloge(UneSeconde);
         // A third record is needed, so the machine record goes. Its 100 points are taken back
         // from the address record, 100 to 0, so the address does not keep points whose origin has
         // been removed.
         c.Echec(B2, QString(), QStringLiteral("Connexion"));
         EXPECT_EQ(c.Nombre(), 2u);
         EXPECT_EQ(c.Fiche(A, PC), nullptr);
         EXPECT_EQ(c.Fiche(A)->PointBlackList, 0u);
     }},
    {"NomEvenementSansEgardALaCasse",
     [](TContexteBlackListage &c) {
         c.Echec(A, QString(), QStringLiteral("IDENTIFICATION"));
         EXPECT_EQ(c.Fiche(A)->PointBlackList, 100u);
         // The capital É must match too, so the comparison has to fold accented letters and not
         // just ASCII. The 500 points show that the right event was found.
         c.Echec(B2, QString(), QStringLiteral("ECHANGEDONNÉES"));
         EXPECT_EQ(c.Fiche(B2)->PointBlackList, 500u);
         // One extra letter makes the name unknown: the whole name must match, and an unknown
         // event leaves no record.
         c.Echec(QStringLiteral("10.0.0.9"), QString(), QStringLiteral("Identifications"));
         EXPECT_EQ(c.Fiche(QStringLiteral("10.0.0.9")), nullptr);
         // Declaring under another case replaces the event rather than adding one.
         c.B.DeclarerEvenement(QStringLiteral("connexion"), false, true, 7, 0);
         EXPECT_EQ(c.B.TableBlackListageCSEvenement().Nombre(), 5u);
         c.Echec(QStringLiteral("10.0.0.9"), QString(), QStringLiteral("Connexion"));
         EXPECT_EQ(c.Fiche(QStringLiteral("10.0.0.9"))->PointBlackList, 7u);
     }},
    {"UnEnregistrementPerimeRetireParVerification",
     [](TContexteBlackListage &c) {
         for (const char *ip : {"10.0.0.1", "10.0.0.2", "10.0.0.3"}) {
             c.Echec(QString::fromLatin1(ip), QString(), QStringLiteral("Connexion"));
             AvancerHorloge(UneSeconde);
         }
         // 10.0.0.1 and 10.0.0.2 are now older than 31 min, 10.0.0.3 is not.
         AvancerHorloge(31 * UneMinute - 1500 * UneMilliseconde);
         // The address asked about has no record and gets none, so the count moves only through
         // expiry: 3 to 2, then 1, then no further, as one check removes at most one record.
         EXPECT_TRUE(c.Autoriser(QStringLiteral("10.0.0.200")));
         EXPECT_EQ(c.Nombre(), 2u);
         EXPECT_EQ(c.Fiche(QStringLiteral("10.0.0.1")), nullptr);
         EXPECT_TRUE(c.Autoriser(QStringLiteral("10.0.0.200")));
         EXPECT_EQ(c.Nombre(), 1u);
         EXPECT_TRUE(c.Autoriser(QStringLiteral("10.0.0.200")));
         EXPECT_EQ(c.Nombre(), 1u);
         EXPECT_NE(c.Fiche(QStringLiteral("10.0.0.3")), nullptr);
     }},
    {"PurgeLeveLesSuspensionsEchuesEtRetireLesPerimes",
     [](TContexteBlackListage &c) {
         c.Echec(B2, QString(), QStringLiteral("Connexion"));
         AvancerHorloge(10 * UneMinute);
         Suspendre(c, A);
         const TDateTime suspension = Maintenant();
         // At the purge B2's record is 32 min old and expired. A's is 22 min old: too recent to
         // remove, but its 59 s suspension is long over.
         AvancerHorloge(22 * UneMinute);
         c.B.PurgerBlackList();
         EXPECT_EQ(c.Fiche(B2), nullptr);
         const TypeBlackListageCSIP *f = c.Fiche(A);
         ASSERT_NE(f, nullptr);
         EXPECT_FALSE(f->EnBlacklist);
         EXPECT_EQ(f->PointBlackList, 200u);
         // A purge keeps the date of the last event, whereas a check that lifts a suspension moves
         // it to the current time.
         EXPECT_DOUBLE_EQ(f->DateDeDernierEvenement, suspension);
         ASSERT_EQ(c.Journal->Ecritures.size(), 2u);
         EXPECT_EQ(c.Journal->Ecritures[1].Titre, QStringLiteral("Déblacklistage"));
         EXPECT_EQ(c.Journal->Ecritures[1].Message,
                   QStringLiteral("Purge de la blacklist (ceci concerne le poste  d'adresse IP "
                                  "10.0.0.7"));
     }},
    {"FinDeSuspensionMachineRendLaBaisseALAdresse",
     [](TContexteBlackListage &c) {
         c.ModeMachine();
         for (int i = 0; i < 3; ++i)
             c.Echec(A, PC);
         // Both records hold 300 points, yet only the machine is suspended: in this mode 300 is
         // not enough to suspend the address, which other machines may share.
         EXPECT_TRUE(c.Fiche(A, PC)->EnBlacklist);
         EXPECT_FALSE(c.Fiche(A)->EnBlacklist);
         EXPECT_EQ(c.Fiche(A)->PointBlackList, 300u);
         TDateTime delai = 0;
         EXPECT_FALSE(c.B.AutoriserEvenement(A, PC, delai));
         EXPECT_DOUBLE_EQ(delai, 59 * UneSeconde);
         EXPECT_TRUE(c.Autoriser(A)) << "the address itself is not suspended";
         EXPECT_TRUE(c.Autoriser(A, QStringLiteral("PC-2")));
         AvancerHorloge(59 * UneSeconde + UneMilliseconde);
         EXPECT_TRUE(c.Autoriser(A, PC));
         EXPECT_EQ(c.Fiche(A, PC)->PointBlackList, 200u);
         // The 100 points taken off the machine, 300 to 200, also come off the address, which
         // takes the date of the lifting as well. The journal still gets a single line for it.
         EXPECT_EQ(c.Fiche(A)->PointBlackList, 200u);
         EXPECT_DOUBLE_EQ(c.Fiche(A)->DateDeDernierEvenement, Maintenant());
         EXPECT_EQ(c.Journal->Titres(),
                   QStringList({QStringLiteral("Blacklistage"), QStringLiteral("Déblacklistage")}));
         EXPECT_EQ(c.Journal->Ecritures[0].Message,
                   QStringLiteral("Login (ceci concerne le poste PC-1 d'adresse IP 10.0.0.7"));
     }},
    {"AdresseSeuleIgnoreLIdentifiantMachine",
     [](TContexteBlackListage &c) {
         Suspendre(c, A);
         // Without machine mode the identifier is ignored on both paths: the points go to the
         // address, and a suspended address is refused whatever identifier comes with it.
         c.Echec(B2, PC);
         EXPECT_EQ(c.Fiche(B2, PC), nullptr);
         EXPECT_EQ(c.Fiche(B2)->PointBlackList, 100u);
         TDateTime delai = 0;
         EXPECT_FALSE(c.B.AutoriserEvenement(A, PC, delai));
     }},
    {"SansIdentifiantLaPartMachineNeRetombePasSurLAdresse",
     [](TContexteBlackListage &c) {
         c.ModeMachine();
         // With no identifier there is no machine record to charge. A machine share falling back
         // on the address would push it above the 500 points of one failure.
         c.Echec(A, QString(), QStringLiteral("EchangeDonnées"));
         EXPECT_EQ(c.Nombre(), 1u);
         EXPECT_EQ(c.Fiche(A)->PointBlackList, 500u);
     }},
    {"BonusRetireDesPointsSansDescendreSousZero",
     [](TContexteBlackListage &c) {
         c.Echec(A);
         // A success takes 1 point off, 100 to 99. For B2, which has nothing to lose, it creates a
         // record at 0 instead of going below zero.
         c.Succes(A);
         EXPECT_EQ(c.Fiche(A)->PointBlackList, 99u);
         c.Succes(B2);
         ASSERT_NE(c.Fiche(B2), nullptr);
         EXPECT_EQ(c.Fiche(B2)->PointBlackList, 0u);
     }},
    {"AdresseInterditeRefuseeSansPoints",
     [](TContexteBlackListage &c) {
         c.B.AutorisationPlageIP(QStringLiteral("172.16.0.0"), QStringLiteral("172.31.255.255"),
                                 ParametreSecuriteClientServeur_AdresseInderdite);
         EXPECT_FALSE(c.Autoriser(QStringLiteral("172.20.1.1")));
         EXPECT_TRUE(c.Autoriser(QStringLiteral("172.32.0.0")));
         EXPECT_EQ(c.Nombre(), 0u) << "a check never creates a record";
     }},
    {"JournalNonPublieRienNEstEcrit",
     [](TContexteBlackListage &c) {
         // Withdraws the publication before the first event. The journal object stays alive, so
         // the scenario can still check that nothing reached it.
         c.Publication.reset();
         Suspendre(c, A);
         AvancerHorloge(UneMinute);
         EXPECT_TRUE(c.Autoriser(A));
         EXPECT_TRUE(c.Journal->Ecritures.empty());
     }},
    {"EffacerBlacklistLeveToutesLesSuspensions",
     [](TContexteBlackListage &c) {
         Suspendre(c, A);
         c.B.EffacerBlacklist();
         EXPECT_EQ(c.Nombre(), 0u);
         // The clock has not moved, so the address is allowed because its record is gone and not
         // because the 59 s ran out.
         EXPECT_TRUE(c.Autoriser(A));
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TypeCas.
// Without it a failure would print the raw bytes of the structure.
void PrintTo(const TypeCas &cas, std::ostream *flux)
{
    *flux << cas.Nom;
}

class BlackListingCases : public ::testing::TestWithParam<TypeCas>
{
};

TEST_P(BlackListingCases, Scenario)
{
    // Built inside the test body, so each scenario starts with new records, journal and clock, and
    // nothing carries over.
    TContexteBlackListage contexte;
    GetParam().Scenario(contexte);
}

INSTANTIATE_TEST_SUITE_P(CasLimites, BlackListingCases, ::testing::ValuesIn(Cas),
                         [](const ::testing::TestParamInfo<TypeCas> &info) {
                             return std::string(info.param.Nom);
                         });

} // namespace
