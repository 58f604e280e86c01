// The language module chosen at start-up by "Config.lng" beside the executable: taken before
// any journal text is produced; a file in which no line can be taken keeps the French texts
// and is reported once in the event journal, as an error.
#include "ApplicationRelais.h"
#include "JournalEspion.h"
#include "journal/Const_JournalEvenements.h"
#include "platform/BoucleEvenements.h"
#include "platform/Environnement.h"
#include "shell/Const_Guids.h"
#include "translation/ChangementDeLangue.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// The relay started and stopped at once, its journal set recorded.
class TApplicationLangue : public TApplicationRelaisZeb
{
public:
    std::shared_ptr<TJournalEspion> Journaux = std::make_shared<TJournalEspion>();
    bool ModuleCharge = false;

protected:
    IInterfacePtr CreerService(const QUuid &aGuid) override
    {
        if (aGuid == guids::IJournauxEvenements)
            return Journaux;
        return TApplicationRelaisZeb::CreerService(aGuid);
    }
    void LancerApplication() override
    {
        TApplicationRelaisZeb::LancerApplication();
        ModuleCharge = TChangementDeLangue::ModuleCourant() != nullptr;
        QTimer::singleShot(0, [] { Terminer(); });
    }
};

struct CasDemarrage {
    const char *Nom;
    QByteArray ConfigLng; // empty: no file
    bool ModuleCharge;
    int Erreurs;               // "Fichier Config.lng incorrect" entries
    const char *CategorieBase; // the name the journal's base category was given
};

const CasDemarrage CAS[] = {
    {"NoConfigLng", {}, false, 0, "Base"},
    {"ModulePresent", "Defaut=essai.qm\r\n", true, 0, "Database"},
    {"ModuleMissing", "Defaut=absent.qm\r\n", false, 1, "Base"},
    {"NoUsableKey", "en=essai.qm\r\n", false, 1, "Base"},
};

void PrintTo(const CasDemarrage &aCas, std::ostream *aFlux)
{
    *aFlux << aCas.Nom;
}

class LanguageAtStartTest : public ::testing::TestWithParam<CasDemarrage>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier_.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZEB_MODULE_LANGUE_ESSAI), Dossier() + "essai.qm"));
        TChangementDeLangue::DefinirDossier(Dossier());
    }
    void TearDown() override
    {
        TChangementDeLangue::DechargerModule();
        TChangementDeLangue::DefinirDossier(platform::DossierExecutable());
    }
    QString Dossier() const { return dossier_.path() + u'/'; }

private:
    QTemporaryDir dossier_;
};

TEST_P(LanguageAtStartTest, ModuleTakenBeforeTheJournalAndABadFileReportedOnce)
{
    const CasDemarrage &cas = GetParam();
    if (!cas.ConfigLng.isEmpty()) {
        QFile config(Dossier() + "Config.lng");
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(cas.ConfigLng);
    }
    platform::TBoucleEvenements::Instance().Reinitialiser();
    TApplicationLangue application;
    application.Executer();

    EXPECT_EQ(application.ModuleCharge, cas.ModuleCharge);
    EXPECT_EQ(application.Journaux->Categories.value(categories_journal::Base),
              QString::fromUtf8(cas.CategorieBase));
    int erreurs = 0;
    for (const auto &entree : application.Journaux->Ecritures)
        if (entree.Message == QStringLiteral("Fichier Config.lng incorrect")) {
            ++erreurs;
            EXPECT_EQ(entree.TypeEvenement, QStringLiteral("Anomalie"));
        }
    EXPECT_EQ(erreurs, cas.Erreurs);
}

INSTANTIATE_TEST_SUITE_P(ConfigLng, LanguageAtStartTest, ::testing::ValuesIn(CAS),
                         [](const auto &aInfo) { return std::string(aInfo.param.Nom); });

} // namespace
