// What the security settings page edits, read from a parameters text and written back:
// entries in category order, application interdictions as switches, damaged values kept
// out, and typed addresses normalised as the system reads them.
#include "security/SaisieParametresSecurite.h"

#include <gtest/gtest.h>

namespace
{

// The forbidden range stands before the privileged one, the reverse of the order in which Texte()
// writes them, so a plain echo of the input would fail the comparison. The last entry has both
// bounds empty: that is the form that becomes the InterdireRelais switch.
const QString Texte =
    QStringLiteral("version 1.0;NiveauSecurite:4;BOOLEAN:GererParInterdiction:0;"
                   "BOOLEAN:FiltrageDesApplications:1;"
                   "IP:10.0.0.9:10.0.0.9:ParametreSecuriteClientServeur_AdresseInderdite:"
                   "ParametreSecuriteClientServeur_Aucune;"
                   "IP:10.0.0.1:10.0.0.5:ParametreSecuriteClientServeur_AdressePrivilegiee:"
                   "ParametreSecuriteClientServeur_Aucune;"
                   "IP:::ParametreSecuriteClientServeur_AdresseRelais:"
                   "ParametreSecuriteClientServeur_AdresseClient;;");

TEST(SaisieParametresSecurite, ReadsBackAndWritesInCategoryOrder)
{
    TSaisieParametresSecurite saisie;
    saisie.Lire(Texte);
    EXPECT_EQ(saisie.NiveauSecurite, 4);
    EXPECT_FALSE(saisie.GererParInterdiction);
    EXPECT_TRUE(saisie.FiltrageDesApplications);
    EXPECT_TRUE(saisie.InterdireRelais);
    EXPECT_FALSE(saisie.InterdireServeurHttp);
    const QString attendu =
        QStringLiteral("version 1.0;NiveauSecurite:4;BOOLEAN:GererParInterdiction:0;"
                       "BOOLEAN:FiltrageDesApplications:1;"
                       "IP:10.0.0.1:10.0.0.5:ParametreSecuriteClientServeur_AdressePrivilegiee:"
                       "ParametreSecuriteClientServeur_Aucune;"
                       "IP:10.0.0.9:10.0.0.9:ParametreSecuriteClientServeur_AdresseInderdite:"
                       "ParametreSecuriteClientServeur_Aucune;"
                       "IP:::ParametreSecuriteClientServeur_AdresseRelais:"
                       "ParametreSecuriteClientServeur_AdresseClient;;");
    // Privileged (3) before forbidden (4); the relay interdiction is a switch, not a row.
    EXPECT_EQ(saisie.Texte(), attendu);
    EXPECT_TRUE(saisie.Plages(ParametreSecuriteClientServeur_AdresseRelais).isEmpty());

    // Clearing the switch alone has to drop the entry. "IP:::" identifies it, since the two other
    // IP entries carry addresses.
    saisie.InterdireRelais = false;
    EXPECT_FALSE(saisie.Texte().contains(QStringLiteral("IP:::")));
}

TEST(SaisieParametresSecurite, DamagedTextChangesOnlyWhatItSaysWell)
{
    TSaisieParametresSecurite saisie;
    // Set by hand so that the check after Lire proves a reset; a fresh object could hold false
    // already.
    saisie.InterdireServeurHttp = true;
    saisie.Lire(QStringLiteral("version 1.0;NiveauSecurite:x;BOOLEAN:Inconnu:1;"));
    // "x" is not a number, so the level is 3 and not a converted 0. The unknown name Inconnu is
    // passed over without an error.
    EXPECT_EQ(saisie.NiveauSecurite, 3);
    EXPECT_FALSE(saisie.InterdireServeurHttp); // cleared before reading
    // The level 1 is well formed here, so it is the version 2.0 header that keeps the whole text
    // out.
    saisie.Lire(QStringLiteral("version 2.0;NiveauSecurite:1;"));
    EXPECT_EQ(saisie.NiveauSecurite, 3);
}

TEST(SaisieParametresSecurite, RangesAddedAndRemovedByRow)
{
    TSaisieParametresSecurite saisie;
    const auto c = ParametreSecuriteClientServeur_AdresseInderdite;
    EXPECT_TRUE(saisie.AjouterPlage(c, QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.1")));
    EXPECT_TRUE(saisie.AjouterPlage(c, QStringLiteral("10.0.0.7"), QStringLiteral("10.0.0.8")));
    // The same pair of bounds in the same category is a duplicate and is refused, which leaves two
    // rows.
    EXPECT_FALSE(saisie.AjouterPlage(c, QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.1")));
    // Rows count from 0, so with two rows 2 is the first index past the end.
    EXPECT_FALSE(saisie.SupprimerPlage(c, 2));
    EXPECT_TRUE(saisie.SupprimerPlage(c, 0));
    ASSERT_EQ(saisie.Plages(c).size(), 1);
    EXPECT_EQ(saisie.Plages(c).first().Debut, QStringLiteral("10.0.0.7"));
}

TEST(SaisieParametresSecurite, AddressesAreNormalised)
{
    const struct {
        const char *Saisi;
        const char *Attendu; // nullptr: not an address
    } cas[] = {{"10.0.0.1", "10.0.0.1"},
               {" 192.168.001.010 ", "192.168.1.8"},
               {"10.1", "10.0.0.1"},
               {"0x0A.0.0.1", "10.0.0.1"},
               {"10.0.0.256", nullptr},
               {"abc", nullptr},
               {"", nullptr},
               {"10.0.0.é", nullptr}};
    for (const auto &c : cas) {
        // The input goes through UTF-8 because of the é; value_or puts "?" in the failure message
        // when an address is wrongly refused.
        const auto lu = NormaliserAdresseIP(QString::fromUtf8(c.Saisi));
        if (c.Attendu)
            EXPECT_EQ(lu.value_or(QStringLiteral("?")), QString::fromLatin1(c.Attendu)) << c.Saisi;
        else
            EXPECT_FALSE(lu.has_value()) << c.Saisi;
    }
}

} // namespace
