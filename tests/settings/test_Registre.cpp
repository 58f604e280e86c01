/*
 * Checks how the application's settings are laid out and read in the registry store.
 * InitialiserRegistre creates the shared instance returned by Registre() and fills in one session
 * value; the LireValeur and EcrireValeur functions then work through that instance, under the root
 * built from the name and version. The tests look behind it with TRegistreStockage, which
 * addresses the user and machine scopes directly. The order matters: before the initialisation
 * session values read as empty and writes are dropped.
 */
#include "FixtureParametres.h"
#include "settings/Registre.h"

using namespace registre;

namespace
{

const TypeVersion VersionZeb{{20, 0, 1, 11}, QStringLiteral("ZEB")};
const QString Session = QStringLiteral("Software\\Orvane\\ZEB\\20.0\\Session");
const QString Client = QStringLiteral("Software\\Orvane\\ZEB\\20.0\\Client");

using RegistreApplication = FixtureParametres;

QString ValeurUtilisateur(const QString &aChemin, const QString &aNom)
{
    platform::TRegistreStockage stockage(platform::PorteeRegistre::Utilisateur);
    // The marker returned by default tells a missing value from one that is present but empty.
    return stockage.LireChaine(aChemin, aNom, QStringLiteral("<absente>"));
}

TEST_F(RegistreApplication, RootIsMadeOfTheApplicationNameAndTwoVersionNumbers)
{
    EXPECT_EQ(RacineRegistre(VersionZeb), "Software\\Orvane\\ZEB\\20.0\\");
    // A lone version number stands without a dot or an added zero: {7} gives "7", where {20, 0, 1,
    // 11} gives "20.0".
    EXPECT_EQ(RacineRegistre({{7}, "X"}), "Software\\Orvane\\X\\7\\");
}

TEST_F(RegistreApplication, InitialisationWritesHalfTheDefaultOnlyWhenEmptyOrMissing)
{
    struct Cas {
        const char *avant; // nullptr: missing
        const char *apres;
    };
    // With a default of 10 the value written is 5. Text that is not a number, such as "abc",
    // counts as present and is kept.
    for (const Cas &c : {Cas{nullptr, "5"}, Cas{"", "5"}, Cas{"8", "8"}, Cas{"abc", "abc"}}) {
        platform::TRegistreStockage stockage(platform::PorteeRegistre::Utilisateur);
        stockage.SupprimerCle(Session);
        if (c.avant)
            stockage.EcrireChaine(Session, "NombreBasesMemorisees", c.avant);
        InitialiserRegistre(VersionZeb, 10);
        ASSERT_NE(Registre(), nullptr);
        EXPECT_EQ(Registre()->Racine(), "Software\\Orvane\\ZEB\\20.0\\");
        EXPECT_EQ(ValeurUtilisateur(Session, "NombreBasesMemorisees"), c.apres)
            << (c.avant ? c.avant : "<absente>");
    }
    // The last round left "abc" in place, so starting again with another default must not write
    // half of 7 over it.
    InitialiserRegistre(VersionZeb, 7);
    EXPECT_EQ(ValeurUtilisateur(Session, "NombreBasesMemorisees"), "abc");
}

TEST_F(RegistreApplication, SessionAndClientValuesLiveUnderTheUserRoot)
{
    // These three checks have to come before InitialiserRegistre, as they describe the state
    // without an instance.
    EXPECT_EQ(LireValeurSession("MAJ Automatique"), QString()); // no instance yet
    EcrireValeurSession("MAJ Automatique", "0");                // ignored without instance
    EXPECT_EQ(ValeurUtilisateur(Session, "MAJ Automatique"), "<absente>");

    InitialiserRegistre(VersionZeb, 10);
    EcrireValeurSession("MAJ Automatique", "0");
    EXPECT_EQ(ValeurUtilisateur(Session, "MAJ Automatique"), "0");
    EXPECT_EQ(LireValeurSession("MAJ Automatique"), "0");

    EXPECT_EQ(LireValeurClient("Port UDP Envoi"), QString());
    // A missing value reads as an empty string; the error flag is what tells it from a stored
    // empty one.
    EXPECT_TRUE(Registre()->WasError());
    platform::TRegistreStockage(platform::PorteeRegistre::Utilisateur)
        .EcrireChaine(Client, "Port UDP Envoi", "55201");
    EXPECT_EQ(LireValeurClient("Port UDP Envoi"), "55201");
    // The machine scope is not consulted.
    platform::TRegistreStockage(platform::PorteeRegistre::Machine)
        .EcrireChaine(Client, "Serveur 1 AdresseIP", "srv");
    EXPECT_EQ(LireValeurClient("Serveur 1 AdresseIP"), QString());
}

TEST_F(RegistreApplication, ReadsAreLimitedToTheirBuffer)
{
    TRegistre registre;
    // 0x3FFF is 16383, so half of it is 8191 characters, or 16382 bytes in UTF-16. One character
    // more takes 16384 bytes: it can be written, but reading it back fails with an empty result.
    registre.EcrireClef("Software\\Essai", "Juste", QString(0x3FFF / 2, QLatin1Char('a')));
    registre.EcrireUserClef("Software\\Essai", "Trop", QString(0x3FFF / 2 + 1, QLatin1Char('b')));
    ASSERT_FALSE(registre.WasError());
    EXPECT_EQ(registre.LireClef("Software\\Essai", "Juste").size(), 0x3FFF / 2);
    EXPECT_FALSE(registre.WasError());
    EXPECT_EQ(registre.LireUserClef("Software\\Essai", "Trop"), QString());
    EXPECT_TRUE(registre.WasError());
    EXPECT_FALSE(registre.ErrorMessage().isEmpty());
    // Machine and user scopes are separate stores.
    EXPECT_EQ(registre.LireUserClef("Software\\Essai", "Juste"), QString());
    EXPECT_TRUE(registre.WasError());
}

} // namespace
