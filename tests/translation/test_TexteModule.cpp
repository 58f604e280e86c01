// The one text lookup with a language module attached: real resource texts of the windows,
// message boxes, journal and format strings come out in the module's language, those the
// module lacks stay French, and detaching the module brings the French texts back.
#include "core/FormatTexte.h"
#include "journal/Const_JournalEvenements.h"
#include "platform/Ressources.h"
#include "platform/Retraduction.h"
#include "relay/Const_Relais.h"
#include "translation/ChangementDeLangue.h"
#include "ui/Const_Fenetres.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>

namespace
{

struct CasTexte {
    const TRessourceTexte *Ressource;
    const char *Anglais; // what the test module holds; nullptr: not in the module
};

const CasTexte CAS[] = {
    {&ressources::FE_TitreRelais, "QUARIMO Relay"}, // window caption
    {&ressources::FE_Fichier, "&File"},             // menu
    {&ressources::TR_ActivationRelaisImpossible, "The relay cannot be put in service."}, // box
    {&ressources::JE_Anomalie, "Error"}, // journal entry
    {&ressources::FE_Quitter, nullptr},  // not translated
};

class ModuleTextLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TChangementDeLangue::ChargerModuleDeRessources(
            QStringLiteral(ZEB_MODULE_LANGUE_ESSAI)));
    }
    void TearDown() override { TChangementDeLangue::DechargerModule(); }
};

TEST_F(ModuleTextLookupTest, ModuleTextsReplaceTheFrenchOnesAndMissingOnesStayFrench)
{
    for (const CasTexte &cas : CAS) {
        SCOPED_TRACE(cas.Ressource->Identifiant);
        const QString attendu = cas.Anglais ? QString::fromUtf8(cas.Anglais)
                                            : QString::fromUtf8(cas.Ressource->Francais);
        EXPECT_EQ(platform::Texte(*cas.Ressource), attendu);
    }
}

TEST_F(ModuleTextLookupTest, DetachingTheModuleBringsTheFrenchTextsBack)
{
    TChangementDeLangue::DechargerModule();
    for (const CasTexte &cas : CAS) {
        SCOPED_TRACE(cas.Ressource->Identifiant);
        EXPECT_EQ(platform::Texte(*cas.Ressource), QString::fromUtf8(cas.Ressource->Francais));
    }
}

TEST_F(ModuleTextLookupTest, FormatStringsKeepTheirArguments)
{
    EXPECT_EQ(platform::Texte(ressources::UC_BaseAnnee).arg(QStringLiteral("2025")),
              QStringLiteral("Year 2025"));
    EXPECT_EQ(
        FormaterTexte(platform::Texte(ressources::TR_AppariementSansReponse),
                      {QStringLiteral("192.0.2.4"), QStringLiteral("30 s")}),
        QStringLiteral(
            "The main server opened no sub-connection for the computer at 192.0.2.4 within 30 s."));
}

// Subscribers hear of each change of language, in either direction, and no longer once
// their owner is gone.
TEST_F(ModuleTextLookupTest, SubscribersReadTheTextsAgainOnEveryChangeUntilTheirOwnerGoes)
{
    QStringList lus;
    auto proprietaire = std::make_unique<QObject>();
    platform::SurChangementDeLangue(proprietaire.get(),
                                    [&] { lus << platform::Texte(ressources::FE_TitreRelais); });
    ASSERT_EQ(lus, QStringList{QStringLiteral("QUARIMO Relay")});

    TChangementDeLangue::DechargerModule();
    EXPECT_EQ(lus.last(), QStringLiteral("QUARIMO Relais"));
    ASSERT_TRUE(
        TChangementDeLangue::ChargerModuleDeRessources(QStringLiteral(ZEB_MODULE_LANGUE_ESSAI)));
    EXPECT_EQ(lus.last(), QStringLiteral("QUARIMO Relay"));

    proprietaire.reset();
    const qsizetype avant = lus.size();
    TChangementDeLangue::DechargerModule();
    EXPECT_EQ(lus.size(), avant);
}

// Going from one module to another, open windows read the new texts at once: they never pass
// through the built-in French on the way.
TEST_F(ModuleTextLookupTest, SwitchingModulesNeverShowsTheBuiltInTexts)
{
    QStringList lus;
    QObject proprietaire;
    platform::SurChangementDeLangue(&proprietaire,
                                    [&] { lus << platform::Texte(ressources::FE_TitreRelais); });
    ASSERT_TRUE(TChangementDeLangue::ChargerModuleDeRessources(QStringLiteral(ZEB_MODULE_ANGLAIS)));
    EXPECT_FALSE(lus.contains(QStringLiteral("QUARIMO Relais")))
        << lus.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lus.last(), QStringLiteral("QUARIMO Relay"));
}

} // namespace
