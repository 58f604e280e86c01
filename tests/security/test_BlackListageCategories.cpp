// Address categories: reading addresses, ranges (including ranges whose ends differ in
// several octets), the pre-filter, the management modes and the application kinds.
#include "ContexteBlackListage.h"
#include "security/AdresseIP.h"
#include "security/TableHashCodingIP.h"

#include <gtest/gtest.h>
#include <random>

namespace
{

// Spaces around the parts are dropped, and a short form spreads its last part over the remaining
// octets. Any invalid text gives the all-zero address, so a caller cannot tell a reading failure
// from that address itself.
TEST(IpAddress, ReadsAcceptedFormsAndRejectsInvalidTexts)
{
    const struct {
        const char *Texte;
        const char *Attendu;
    } cas[] = {
        {"10.0.1.2", "10.0.1.2"},
        {" 10. 0.1 .2 ", "10.0.1.2"},
        {"10.1", "10.0.0.1"}, // short form: last part fills the low octets
        {"10.1.2", "10.1.0.2"},
        {"0x0A.0.0.1", "10.0.0.1"}, // hexadecimal part
        {"255.255.255.255", "255.255.255.255"},
        {"", "0.0.0.0"},
        {"abc", "0.0.0.0"},
        {"300.1.1.1", "0.0.0.0"},
        {"1.2.3.4.5", "0.0.0.0"},
        {"1.2.3.4x", "0.0.0.0"},
        {"1.2.3.é", "0.0.0.0"},
    };
    // Read as UTF-8 so that the accented case reaches the parser as one non-ASCII character.
    for (const auto &c : cas)
        EXPECT_EQ(LireAdresseIP(QString::fromUtf8(c.Texte)).Texte(), QString::fromLatin1(c.Attendu))
            << c.Texte;
}

TEST(IpAddress, ByteByByteComparison)
{
    // The third octet decides, 1 against 2, although the last octet is larger on the left.
    EXPECT_LT(ComparerAdresses(LireAdresseIP("10.0.1.250"), LireAdresseIP("10.0.2.1")), 0);
    EXPECT_GT(ComparerAdresses(LireAdresseIP("11.0.0.0"), LireAdresseIP("10.255.255.255")), 0);
    EXPECT_EQ(ComparerAdresses(LireAdresseIP("1.2.3.4"), LireAdresseIP("1.2.3.4")), 0);
}

// Ranges whose ends differ in one or several octets: an address belongs exactly when it lies
// between the ends in address order.
TEST(BlackListageCategories, RangesWithOrWithoutByteChange)
{
    // The outside addresses include ones that share the leading octets of an end. For the first
    // range, a last octet of 199 under third octet 1 has every octet marked by the pre-filter, yet
    // lies just below the start, so the exact comparison has to reject it.
    const struct {
        const char *Debut, *Fin;
        std::vector<const char *> Dedans, Dehors;
    } plages[] = {
        {"10.0.1.200",
         "10.0.2.100",
         {"10.0.1.250", "10.0.1.200", "10.0.2.100", "10.0.2.0", "10.0.1.255", "10.0.2.50"},
         {"10.0.1.199", "10.0.2.101", "10.0.0.250", "10.0.3.0", "10.1.1.250"}},
        {"9.255.255.250",
         "10.0.0.5",
         {"9.255.255.255", "10.0.0.0", "9.255.255.250", "10.0.0.5"},
         {"9.255.255.249", "10.0.0.6", "9.0.0.0", "10.255.255.255"}},
        {"172.16.0.0",
         "172.31.255.255",
         {"172.20.5.5", "172.16.0.0", "172.31.255.255"},
         {"172.15.255.255", "172.32.0.0", "173.20.5.5"}},
        {"192.168.1.10", "192.168.1.20", {"192.168.1.15"}, {"192.168.1.21", "192.168.1.9"}},
        {"1.2.250.3",
         "1.3.5.1",
         {"1.2.255.255", "1.3.0.200", "1.2.251.0"},
         {"1.2.250.2", "1.3.5.2"}},
    };
    for (const auto &p : plages) {
        // A new context for each range, so an address forbidden by an earlier range cannot disturb
        // this one.
        TContexteBlackListage c;
        c.B.AutorisationPlageIP(QString::fromLatin1(p.Debut), QString::fromLatin1(p.Fin),
                                ParametreSecuriteClientServeur_AdresseInderdite);
        for (const char *ip : p.Dedans) {
            EXPECT_TRUE(c.B.EstDansCategorie(QString::fromLatin1(ip),
                                             ParametreSecuriteClientServeur_AdresseInderdite))
                << ip << " in " << p.Debut << "-" << p.Fin;
            // Membership of the forbidden category alone refuses the address; no failure has been
            // recorded for it.
            EXPECT_FALSE(c.Autoriser(QString::fromLatin1(ip))) << ip;
        }
        for (const char *ip : p.Dehors) {
            EXPECT_FALSE(c.B.EstDansCategorie(QString::fromLatin1(ip),
                                              ParametreSecuriteClientServeur_AdresseInderdite))
                << ip << " outside " << p.Debut << "-" << p.Fin;
            // Addresses outside are accepted because the object starts in management by
            // interdiction, where an unlisted address is not forbidden.
            EXPECT_TRUE(c.Autoriser(QString::fromLatin1(ip))) << ip;
        }
    }
}

// Many random ranges and addresses near their ends, compared with the plain order test.
TEST(BlackListageCategories, MembershipMatchesAddressOrder)
{
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 alea(1234);
    std::uniform_int_distribution<quint32> tout;
    std::uniform_int_distribution<int> ecart(-300, 300);
    TContexteBlackListage c;
    std::vector<std::pair<quint32, quint32>> plages;
    // Writes the highest byte first, so comparing the numbers gives the same order as comparing
    // the addresses octet by octet.
    const auto texte = [](quint32 v) {
        return QStringLiteral("%1.%2.%3.%4")
            .arg(v >> 24)
            .arg((v >> 16) & 0xFF)
            .arg((v >> 8) & 0xFF)
            .arg(v & 0xFF);
    };
    for (int i = 0; i < 40; ++i) {
        const quint32 debut = tout(alea);
        // The width limit cycles through 16, 4096, 2^20 and 2^28 addresses, so the ends can first
        // differ in the last, third, second or first octet.
        const quint32 fin = debut + (tout(alea) % (1u << (8 * (i % 4) + 4)));
        // The unsigned sum wraps past the highest address; such a range would have its ends
        // reversed and is left out, so there may be fewer than 40.
        if (fin < debut)
            continue;
        plages.emplace_back(debut, fin);
        c.B.AutorisationPlageIP(texte(debut), texte(fin),
                                ParametreSecuriteClientServeur_AdresseServeurHttp);
    }
    // The checks start after all ranges are in the same object, so the marks of one range can let
    // through addresses near another, which the exact comparison must sort out.
    for (const auto &[debut, fin] : plages)
        for (quint32 base : {debut, fin})
            for (int k = 0; k < 20; ++k) {
                // A negative offset wraps on conversion and therefore subtracts. Offsets of up to
                // 300 exceed one octet, so some addresses also change their third octet.
                const quint32 adresse = base + quint32(ecart(alea));
                bool attendu = false;
                // Tested against every range, since an address just outside one may lie inside
                // another.
                for (const auto &[d, f] : plages)
                    attendu = attendu || (d <= adresse && adresse <= f);
                EXPECT_EQ(c.B.EstDansCategorie(texte(adresse),
                                               ParametreSecuriteClientServeur_AdresseServeurHttp),
                          attendu)
                    << texte(adresse).toStdString();
            }
}

TEST(TableHashCodingIP, MarksOfARangeThatChangesByte)
{
    TTableHashCodingIP table;
    // The ends first differ at the third octet, 1 against 2. Marque takes the octet's position
    // from 1 to 4, then its value and the category.
    table.MarquerPlage(LireAdresseIP("10.0.1.200"), LireAdresseIP("10.0.2.100"), 4);
    // Before the first differing octet: the shared value only.
    EXPECT_TRUE(table.Marque(1, 10, 4));
    EXPECT_FALSE(table.Marque(1, 11, 4));
    EXPECT_TRUE(table.Marque(2, 0, 4));
    EXPECT_FALSE(table.Marque(2, 1, 4));
    // At it: the span of the two ends; after it: every value.
    EXPECT_TRUE(table.Marque(3, 1, 4));
    EXPECT_TRUE(table.Marque(3, 2, 4));
    EXPECT_FALSE(table.Marque(3, 3, 4));
    // Every last octet has to be marked, because the range runs through 255 under third octet 1
    // and starts again from 0 under 2.
    EXPECT_TRUE(table.Marque(4, 0, 4));
    EXPECT_TRUE(table.Marque(4, 255, 4));
    // Other categories untouched.
    EXPECT_FALSE(table.Marque(1, 10, 3));
    // One unmarked octet, here 192 in first position, is enough to rule the address out. The
    // reverse does not hold: marks alone do not prove membership.
    EXPECT_FALSE(table.EstCandidate(LireAdresseIP("192.168.0.1"), 4));
    table.Effacer();
    EXPECT_FALSE(table.Marque(1, 10, 4));
}

TEST(BlackListageCategories, SingleAddressAndSeparateCategories)
{
    TContexteBlackListage c;
    c.B.AutorisationIP(QStringLiteral("1.2.3.4"),
                       ParametreSecuriteClientServeur_AdressePrivilegiee);
    EXPECT_TRUE(c.B.EstDansCategorie(QStringLiteral("1.2.3.4"),
                                     ParametreSecuriteClientServeur_AdressePrivilegiee));
    EXPECT_FALSE(c.B.EstDansCategorie(QStringLiteral("1.2.3.5"),
                                      ParametreSecuriteClientServeur_AdressePrivilegiee));
    EXPECT_FALSE(c.B.EstDansCategorie(QStringLiteral("1.2.3.4"),
                                      ParametreSecuriteClientServeur_AdresseInderdite));
    // Clearing must empty the list and also end membership, which is why both are checked.
    c.B.EffacerIP();
    EXPECT_EQ(c.B.TableBlackListageCSPrivilegeIP().Nombre(), 0u);
    EXPECT_FALSE(c.B.EstDansCategorie(QStringLiteral("1.2.3.4"),
                                      ParametreSecuriteClientServeur_AdressePrivilegiee));
}

// The address is in no list, so its category comes from the mode alone: controlled when managing
// by interdiction, forbidden otherwise.
TEST(BlackListageCategories, ControlledAndForbiddenFollowTheManagementMode)
{
    TContexteBlackListage c;
    const QString ip = QStringLiteral("8.8.8.8");
    // Stops here if the default mode differs, as the next two checks depend on it.
    ASSERT_TRUE(c.B.GererParInterdiction());
    EXPECT_TRUE(c.B.EstDansCategorie(ip, ParametreSecuriteClientServeur_AdresseControlee));
    EXPECT_FALSE(c.B.EstDansCategorie(ip, ParametreSecuriteClientServeur_AdresseInderdite));
    c.B.SetGererParInterdiction(false);
    EXPECT_FALSE(c.B.EstDansCategorie(ip, ParametreSecuriteClientServeur_AdresseControlee));
    EXPECT_TRUE(c.B.EstDansCategorie(ip, ParametreSecuriteClientServeur_AdresseInderdite));
}

TEST(BlackListageCategories, ApplicationKinds)
{
    TContexteBlackListage c;
    // The first address is listed as a relay below; the second stays outside every list and range.
    const QString relais = QStringLiteral("10.9.0.1"), autre = QStringLiteral("10.9.1.1");
    c.B.AutorisationIP(relais, ParametreSecuriteClientServeur_AdresseRelais);
    c.B.AutorisationPlageIP(QStringLiteral("10.5.0.0"), QStringLiteral("10.5.0.255"),
                            ParametreSecuriteClientServeur_AdresseServeurHttp);
    // Refuses the client kind to addresses of the relay category. It has no effect until filtering
    // is switched on.
    c.B.InterdictionApplication(ParametreSecuriteClientServeur_AdresseRelais,
                                ParametreSecuriteClientServeur_AdresseClient);

    // Without filtering every kind is allowed from everywhere.
    EXPECT_TRUE(c.B.EstUneIPClientAutorise(relais));
    EXPECT_TRUE(c.B.EstUneIPServeurHttpAutorise(autre));

    c.B.SetFiltrageDesApplications(true);
    // The same question was answered yes before filtering; the interdiction now applies to the
    // relay address, while the unlisted one remains accepted as a client.
    EXPECT_FALSE(c.B.EstUneIPClientAutorise(relais));
    EXPECT_TRUE(c.B.EstUneIPClientAutorise(autre));
    EXPECT_TRUE(c.B.EstUneIPServeurHttpAutorise(QStringLiteral("10.5.0.77")));
    // This address lies outside the range declared for HTTP servers and is refused as one.
    EXPECT_FALSE(c.B.EstUneIPServeurHttpAutorise(autre));
    // Listing one address as a relay does not reserve that kind for it: the unlisted address is
    // accepted as a relay too, unlike what happens for HTTP servers.
    for (const QString &ip : {relais, autre}) {
        EXPECT_TRUE(c.B.EstUneIPServeurAutorise(ip));
        EXPECT_TRUE(c.B.EstUneIPRelaisAutorise(ip));
        EXPECT_TRUE(c.B.EstUneIPServiceWebAutorise(ip));
    }
    // An interdiction on the controlled category refuses clients from every address while
    // addresses are managed by interdiction.
    c.B.InterdictionApplication(ParametreSecuriteClientServeur_AdresseControlee,
                                ParametreSecuriteClientServeur_AdresseClient);
    // Accepted as a client a few checks earlier, this unlisted address is now refused because the
    // default mode counts it as controlled.
    EXPECT_FALSE(c.B.EstUneIPClientAutorise(autre));
}

} // namespace
