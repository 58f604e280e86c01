// The parameters text (reading, applying, conversion errors), its stored form in the
// parameters document, and the display text for the windows.
#include "ContexteParametresSecurite.h"
#include "security/TexteParametresSecurite.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
// Entries end with a semicolon and their fields are separated by colons. Tests use this text both
// as the expected default and to return to a known state: level 3, GererParInterdiction on,
// FiltrageDesApplications off.
const QString TexteParDefaut =
    QStringLiteral("version 1.0;NiveauSecurite:3;BOOLEAN:GererParInterdiction:1;"
                   "BOOLEAN:FiltrageDesApplications:0;");

using C_ = TContexteParametresSecurite;

TEST(SecuritySettingsText, ReadingIntegers)
{
    // Leading spaces and a plus sign are accepted, a trailing space is not. Both ends of the
    // 32-bit range are read, and one above the top is refused rather than wrapped. The minimum is
    // written as a subtraction because 2147483648 does not fit an int literal. Valeur is not used
    // when Valide is false.
    const struct {
        const char *Texte;
        bool Valide;
        qint32 Valeur;
    } cas[] = {{"3", true, 3},
               {"-2", true, -2},
               {"+4", true, 4},
               {"  4", true, 4},
               {"0", true, 0},
               {"2147483647", true, 2147483647},
               {"-2147483648", true, -2147483647 - 1},
               {"2147483648", false, 0},
               {"", false, 0},
               {"4 ", false, 0},
               {"trois", false, 0},
               {"1.0", false, 0},
               {"-", false, 0},
               {"0x1F", false, 0}};
    for (const auto &c : cas) {
        const QString texte = QString::fromUtf8(c.Texte);
        if (c.Valide) {
            EXPECT_EQ(LireEntierDecimal(texte), c.Valeur) << c.Texte;
            continue;
        }
        try {
            LireEntierDecimal(texte);
            ADD_FAILURE() << c.Texte << " was accepted";
        } catch (const EConversionEntier &e) {
            // The message quotes the text unchanged between doubled quotes, so the refused space
            // in ''4 '' stays visible.
            EXPECT_EQ(e.Message(), QStringLiteral("''") + texte +
                                       QStringLiteral("'' n'est pas une valeur entière valide"));
        }
    }
}

TEST(SecuritySettingsText, CategoryNames)
{
    // Indexed by enum value: the order must follow the enum, and a new category needs its name
    // here because the loop runs to NombreParametresSecuriteClientServeur.
    const char *noms[] = {"ParametreSecuriteClientServeur_Erreur",
                          "ParametreSecuriteClientServeur_Aucune",
                          "ParametreSecuriteClientServeur_AdresseControlee",
                          "ParametreSecuriteClientServeur_AdressePrivilegiee",
                          "ParametreSecuriteClientServeur_AdresseInderdite",
                          "ParametreSecuriteClientServeur_AdresseServeur",
                          "ParametreSecuriteClientServeur_AdresseServeurHttp",
                          "ParametreSecuriteClientServeur_AdresseRelais",
                          "ParametreSecuriteClientServeur_AdresseServiceWeb",
                          "ParametreSecuriteClientServeur_AdresseClient"};
    for (int valeur = 0; valeur < NombreParametresSecuriteClientServeur; ++valeur) {
        const auto v = TypeParametreSecuriteClientServeur(valeur);
        EXPECT_EQ(NomParametreSecuriteClientServeur(v), QLatin1String(noms[valeur]));
        EXPECT_EQ(LireParametreSecuriteClientServeur(QLatin1String(noms[valeur])), v);
    }
    // Names are matched exactly. The known form is AdresseInderdite, so AdresseInterdite is
    // unknown, as are another letter case, a number and an empty name; they give the Erreur value
    // instead of raising.
    for (const char *inconnu : {"", "ParametreSecuriteClientServeur_AdresseInterdite",
                                "parametresecuriteclientserveur_adresseprivilegiee", "3"})
        EXPECT_EQ(LireParametreSecuriteClientServeur(QLatin1String(inconnu)),
                  ParametreSecuriteClientServeur_Erreur)
            << inconnu;
}

TEST(SecuritySettingsText, BuildingTheEntries)
{
    EXPECT_EQ(TexteParametresSecuriteParDefaut(), TexteParDefaut);
    // Empty bounds still take their places, which gives three colons in a row after IP.
    EXPECT_EQ(EntreeIP(QString(), QString(), ParametreSecuriteClientServeur_AdresseRelais,
                       ParametreSecuriteClientServeur_AdresseClient),
              QStringLiteral("IP:::ParametreSecuriteClientServeur_AdresseRelais:"
                             "ParametreSecuriteClientServeur_AdresseClient;"));
    bool version = false;
    // The version is reported through the flag and is not among the entries. The empty entry at ;;
    // ends the reading, so NiveauSecurite:4 is not returned and two entries remain.
    const auto entrees = DecouperParametresSecurite(
        QStringLiteral("version 1.0;IP:1.2.3.4:1.2.3.9:X:Y;NiveauSecurite:2;;NiveauSecurite:4;"),
        &version);
    EXPECT_TRUE(version);
    ASSERT_EQ(entrees.size(), 2) << "reading stops at the first empty entry";
    EXPECT_EQ(entrees[0], QStringList({"IP", "1.2.3.4", "1.2.3.9", "X", "Y"}));
    EXPECT_EQ(entrees[1], QStringList({"NiveauSecurite", "2"}));
    // Another version gives no entries and must set the flag to false itself, since it is still
    // true from the call before.
    EXPECT_TRUE(
        DecouperParametresSecurite(QStringLiteral("version 1.1;NiveauSecurite:2;"), &version)
            .isEmpty());
    EXPECT_FALSE(version);
}

// ---------------------------------------------------------------------------------------
// Applying a text

class AppliedText : public ::testing::Test
{
public:
    void SetUp() override { C.Creer(); }
    // Public, like the rest of the fixture, because the lambdas of CasTextes use it from outside
    // the class.
    bool Dans(const char *ip, TypeParametreSecuriteClientServeur categorie)
    {
        return C.B.EstDansCategorie(QString::fromLatin1(ip), categorie);
    }
    TContexteParametresSecurite C;
};

// Nom becomes part of the test name, so it must be unique and made of letters, digits or
// underscores. Verifier receives the fixture and looks at the state after Texte has been applied.
struct TypeCasTexte {
    const char *Nom;
    QString Texte;
    std::function<void(AppliedText &)> Verifier;
};

class AppliedTexts : public AppliedText, public ::testing::WithParamInterface<TypeCasTexte>
{
};

// The cases cover the limits of the reading: bounds given in reverse, an entry without bounds,
// unknown names, an empty entry and another version. In EntreesInconnuesIgnorees, the value oui
// raises nothing because BOOLEAN:Autre is not a known entry, so it is not converted.
const TypeCasTexte CasTextes[] = {
    {"PlagesParCategorie",
     C_::Texte(3, false, false,
               C_::EntreeIP("10.0.0.9", "10.0.0.1", CategorieControlee) +
                   C_::EntreeIP("192.168.1.5", "192.168.1.5", CategoriePrivilegiee)),
     [](AppliedText &t) {
         EXPECT_FALSE(t.C.B.GererParInterdiction());
         EXPECT_TRUE(t.Dans("10.0.0.1", ParametreSecuriteClientServeur_AdresseControlee));
         EXPECT_TRUE(t.Dans("10.0.0.5", ParametreSecuriteClientServeur_AdresseControlee));
         EXPECT_FALSE(t.Dans("10.0.0.10", ParametreSecuriteClientServeur_AdresseControlee));
         EXPECT_TRUE(t.Dans("192.168.1.5", ParametreSecuriteClientServeur_AdressePrivilegiee));
         EXPECT_FALSE(t.Dans("192.168.1.6", ParametreSecuriteClientServeur_AdressePrivilegiee));
         // Managed by authorisation: only the controlled addresses may come.
         EXPECT_TRUE(t.C.Autoriser(QStringLiteral("10.0.0.5")));
         EXPECT_FALSE(t.C.Autoriser(QStringLiteral("10.0.0.10")));
     }},
    {"InterdictionDApplication",
     C_::Texte(3, true, true,
               C_::EntreeIP("172.16.0.1", "172.16.0.9", CategorieServeurHttp) +
                   C_::EntreeIP("", "", CategorieServeurHttp, CategorieClient)),
     [](AppliedText &t) {
         EXPECT_TRUE(t.C.P->FiltrageDesApplications());
         EXPECT_TRUE(t.C.B.FiltrageDesApplications());
         EXPECT_FALSE(t.C.B.EstUneIPClientAutorise(QStringLiteral("172.16.0.4")));
         EXPECT_TRUE(t.C.B.EstUneIPClientAutorise(QStringLiteral("172.16.0.10")));
         EXPECT_TRUE(t.C.B.EstUneIPServeurHttpAutorise(QStringLiteral("172.16.0.4")));
         EXPECT_FALSE(t.C.B.EstUneIPServeurHttpAutorise(QStringLiteral("172.16.0.10")));
     }},
    {"CategorieInconnueJamaisConsultee",
     C_::Texte(3, true, false,
               C_::EntreeIP("10.0.0.1", "10.0.0.9",
                            QStringLiteral("ParametreSecuriteClientServeur_adresseprivilegiee"))),
     [](AppliedText &t) {
         EXPECT_FALSE(t.Dans("10.0.0.5", ParametreSecuriteClientServeur_AdressePrivilegiee));
         // The range is not dropped: a name that differs by case is filed under Erreur, away from
         // the privileged addresses.
         EXPECT_TRUE(t.Dans("10.0.0.5", ParametreSecuriteClientServeur_Erreur));
     }},
    {"LectureArreteeALaPremiereEntreeVide",
     QStringLiteral("version 1.0;NiveauSecurite:2;;NiveauSecurite:4;") +
         C_::EntreeIP("10.0.0.1", "10.0.0.9", CategoriePrivilegiee),
     [](AppliedText &t) {
         EXPECT_EQ(t.C.P->NiveauSecurite(), 2);
         EXPECT_FALSE(t.Dans("10.0.0.5", ParametreSecuriteClientServeur_AdressePrivilegiee));
     }},
    {"EntreesInconnuesIgnorees",
     QStringLiteral("version 1.0;Commentaire:x;BOOLEAN:Autre:oui;Bizarre;NiveauSecurite:4;"),
     [](AppliedText &t) { EXPECT_EQ(t.C.P->NiveauSecurite(), 4); }},
    {"AutreVersionVideLesListesEtGardeLeReste",
     QStringLiteral("version 2.0;NiveauSecurite:4;BOOLEAN:GererParInterdiction:0;") +
         C_::EntreeIP("10.0.0.1", "10.0.0.9", CategoriePrivilegiee),
     [](AppliedText &t) {
         // Another version leaves level 3, GererParInterdiction and the limiter's 100 as they
         // were, though the address list is emptied.
         EXPECT_EQ(t.C.P->NiveauSecurite(), 3);
         EXPECT_TRUE(t.C.P->GererParInterdiction());
         EXPECT_EQ(t.C.B.TableBlackListageCSPrivilegeIP().Nombre(), 0u);
         EXPECT_EQ(t.C.L.NombreSignalerPresenceParSecondeMaximum(), 100u);
     }},
};

TEST_P(AppliedTexts, Application)
{
    // A privileged address from an earlier text must not survive the new one.
    C.P->AppliquerParametres(
        C_::Texte(3, true, false, C_::EntreeIP("10.9.9.9", "10.9.9.9", CategoriePrivilegiee)));
    ASSERT_TRUE(Dans("10.9.9.9", ParametreSecuriteClientServeur_AdressePrivilegiee));

    C.P->AppliquerParametres(GetParam().Texte);
    // Applying replaces the address lists rather than adding to them, even when the version of the
    // new text is not recognised.
    EXPECT_FALSE(Dans("10.9.9.9", ParametreSecuriteClientServeur_AdressePrivilegiee));
    // The text is kept and stored as given, with its unknown or unread entries, not rebuilt from
    // the values understood.
    EXPECT_EQ(C.P->ParametresEnTexte(), GetParam().Texte);
    EXPECT_EQ(C.TexteStocke("TOUSPARAMETRES"), GetParam().Texte);
    GetParam().Verifier(*this);
}

INSTANTIATE_TEST_SUITE_P(Cas, AppliedTexts, ::testing::ValuesIn(CasTextes),
                         [](const auto &info) { return std::string(info.param.Nom); });

TEST_F(AppliedText, NonIntegerValueRaisesAndKeepsWhatWasRead)
{
    const struct {
        QString Texte;
        const char *Valeur;
    } cas[] = {
        {QStringLiteral("version 1.0;BOOLEAN:GererParInterdiction:0;") +
             C_::EntreeIP("10.0.0.1", "10.0.0.3", CategorieControlee) +
             QStringLiteral("NiveauSecurite:trois;BOOLEAN:FiltrageDesApplications:1;"),
         "trois"},
        {QStringLiteral("version 1.0;BOOLEAN:GererParInterdiction:0;") +
             C_::EntreeIP("10.0.0.1", "10.0.0.3", CategorieControlee) +
             QStringLiteral("BOOLEAN:FiltrageDesApplications:oui;NiveauSecurite:4;"),
         "oui"},
    };
    for (const auto &c : cas) {
        // Both cases share one context, so the default text first restores GererParInterdiction,
        // which the previous case turned off.
        C.P->AppliquerParametres(TexteParDefaut);
        try {
            C.P->AppliquerParametres(c.Texte);
            ADD_FAILURE() << c.Valeur << " was accepted";
        } catch (const EConversionEntier &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("''") + QLatin1String(c.Valeur) +
                                       QStringLiteral("'' n'est pas une valeur entière valide"));
        }
        // What was read before the bad value stays applied; nothing after it is.
        EXPECT_FALSE(C.P->GererParInterdiction()) << c.Valeur;
        EXPECT_FALSE(C.B.GererParInterdiction()) << c.Valeur;
        EXPECT_TRUE(Dans("10.0.0.2", ParametreSecuriteClientServeur_AdresseControlee));
        EXPECT_FALSE(C.P->FiltrageDesApplications()) << c.Valeur;
        // 3 is the level from the default text: trois was refused, and in the second case
        // NiveauSecurite:4 comes after oui and is not reached.
        EXPECT_EQ(C.P->NiveauSecurite(), 3) << c.Valeur;
        // The refused text is still kept and stored whole, even though it was applied in part.
        EXPECT_EQ(C.P->ParametresEnTexte(), c.Texte);
        EXPECT_EQ(C.TexteStocke("TOUSPARAMETRES"), c.Texte);
    }
}

TEST_F(AppliedText, TheLevelReadSetsTheLimiterAtOnce)
{
    try {
        C.P->AppliquerParametres(
            QStringLiteral("version 1.0;NiveauSecurite:4;BOOLEAN:GererParInterdiction:x;"));
        ADD_FAILURE();
    } catch (const EConversionEntier &) {
    }
    // The bad value directly follows the level, so finding level 4's 50 and 30 here shows that the
    // limiter is set while the text is read, not once at the end.
    EXPECT_EQ(C.L.NombreSignalerPresenceParSecondeMaximum(), 50u);
    EXPECT_EQ(C.L.DelaiLimitationPourLesDemandesDePresenceEnSecondes(), 30u);
}

// ---------------------------------------------------------------------------------------
// Stored form

TEST(StoredForm, WritingReplacesTheElementAndSaves)
{
    TContexteParametresSecurite c;
    c.Creer();
    c.P->SetModePasDeBlacklistage(true);
    const int avant = c.Persistance->NombreEnregistrements;
    const QString texte = C_::Texte(4, false, true);
    c.P->AppliquerParametres(texte);
    // Counted from after the setup and the mode change, so one application must cost exactly one
    // save.
    EXPECT_EQ(c.Persistance->NombreEnregistrements, avant + 1);

    const QDomElement racine = c.Persistance->DocumentElement();
    EXPECT_EQ(racine.elementsByTagName(QStringLiteral("PARAMETRESSECURITECLIENTSERVEUR")).size(),
              1);
    // Walks the children in document order, which pins their order as well as their names and
    // values.
    QStringList enfants;
    for (QDomElement e = c.ElementStocke().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement())
        enfants << e.tagName() + QLatin1Char('=') + e.text();
    EXPECT_EQ(enfants, QStringList({QStringLiteral("TOUSPARAMETRES=") + texte,
                                    QStringLiteral("MODEPASDEBLACKLISTAGE=true"),
                                    QStringLiteral("MODEMACHINE=false")}));
}

TEST(StoredForm, WithoutElementTheDefaultTextIsAppliedAndStored)
{
    TContexteParametresSecurite c;
    c.Creer();
    EXPECT_EQ(c.P->ParametresEnTexte(), TexteParDefaut);
    EXPECT_EQ(c.TexteStocke("TOUSPARAMETRES"), TexteParDefaut);
    EXPECT_EQ(c.P->NiveauSecurite(), 3);
    EXPECT_FALSE(c.P->GetModeMachine());
    EXPECT_FALSE(c.P->GetModePasDeBlacklistage());
}

TEST(StoredForm, ReadAtConstructionThenAppliedByChargerEtAppliquer)
{
    TContexteParametresSecurite c;
    const QString texte =
        C_::Texte(4, true, false, C_::EntreeIP("10.0.0.1", "10.0.0.1", CategoriePrivilegiee));
    // Has to come before the constructor, which is where the stored form is read.
    c.Persistance->Stocker(texte, QStringLiteral("TRUE"), QStringLiteral("True"));
    TParametreSecuriteClientServeur p(c.Persistance);
    EXPECT_EQ(p.ParametresEnTexte(), texte);
    EXPECT_TRUE(p.GetModePasDeBlacklistage());
    EXPECT_TRUE(p.GetModeMachine());
    EXPECT_EQ(p.NiveauSecurite(), 3) << "reading the stored form applies nothing";

    p.Brancher(&c.B, &c.L);
    // Brancher passes on the two modes at once: 300 x 1000 for machines, then x 100 for addresses.
    // The stored level is not yet applied, so the limiter is still at level 3's 100.
    EXPECT_EQ(c.B.LimiteBlackListage(true), 300000u);
    EXPECT_EQ(c.B.LimiteBlackListage(false), 30000000u);
    EXPECT_EQ(c.L.NombreSignalerPresenceParSecondeMaximum(), 100u);

    p.ChargerEtAppliquer();
    EXPECT_EQ(p.NiveauSecurite(), 4);
    EXPECT_EQ(c.L.NombreSignalerPresenceParSecondeMaximum(), 50u);
    EXPECT_TRUE(c.B.EstDansCategorie(QStringLiteral("10.0.0.1"),
                                     ParametreSecuriteClientServeur_AdressePrivilegiee));
    EXPECT_TRUE(p.TimerJournal().isActive());
    EXPECT_EQ(p.TimerJournal().interval(), 600000);
}

TEST(StoredForm, OnlyTrueInAnyCaseIsTrue)
{
    // 1 counts as false here, unlike in the BOOLEAN entries of the parameters text, and truee
    // shows that the whole word is compared.
    for (const char *texte : {"yes", "1", "", "vrai", "truee"}) {
        TContexteParametresSecurite c;
        c.Persistance->Stocker(TexteParDefaut, QLatin1String(texte), QLatin1String(texte));
        TParametreSecuriteClientServeur p(c.Persistance);
        EXPECT_FALSE(p.GetModePasDeBlacklistage()) << texte;
        EXPECT_FALSE(p.GetModeMachine()) << texte;
    }
}

// ---------------------------------------------------------------------------------------
// Display text

TEST_F(AppliedText, DisplayString)
{
    // Each section is a name, a question mark, its rows and a closing question mark, so an empty
    // one ends in two.
    EXPECT_EQ(C.P->ChainePourAffichage(),
              QStringLiteral("IPPosteConnecte??PosteConnecteIdentifie??DateHeureSaturation??"));
    C.Echec(QStringLiteral("10.0.0.7"));
    // The 100 is the penalty of one failure. That failure carries no machine identifier, so the
    // field after the address and the second section stay empty.
    EXPECT_EQ(C.P->ChainePourAffichage(),
              QStringLiteral("IPPosteConnecte?No Black-Liste;10.0.0.7;;10:00:00;0;100;"
                             "?PosteConnecteIdentifie??DateHeureSaturation??"));
}

TEST(DisplayString, WithoutConnectedObjectsTheSectionsAreEmpty)
{
    TContexteParametresSecurite c;
    TParametreSecuriteClientServeur p(c.Persistance);
    EXPECT_EQ(p.ChainePourAffichage(),
              QStringLiteral("IPPosteConnecte??PosteConnecteIdentifie??DateHeureSaturation??"));
    // Brancher was not called: applying must do without the two objects and still record the
    // level.
    EXPECT_NO_THROW(p.AppliquerParametres(C_::Texte(4)));
    EXPECT_EQ(p.NiveauSecurite(), 4);
}

} // namespace
