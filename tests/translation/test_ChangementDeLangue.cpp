/*
 * These tests drive the static interface of TChangementDeLangue, whose folder, list of notifiables
 * and attached module outlive a single test. The fixture therefore gives each test a fresh
 * temporary folder in SetUp and undoes registrations and loading in TearDown. A test writes
 * "Config.lng" if it needs one, registers notifiables, asks for a module, then checks the result
 * through a text translated by Qt. The notifiables share one journal, so the order of questions
 * and announcements can be compared as a plain list.
 */
#include "platform/Exception.h"
#include "translation/ChangementDeLangue.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// QCoreApplication::translate returns the identifier itself when no installed translator knows it.
// "TR_Essai" thus means that no module is attached, and "Test text" that the test module is.
QString TexteEssai()
{
    return QCoreApplication::translate("ressources", "TR_Essai");
}

// Records what it is asked and told; refuses when told to.
class NotifiableEssai : public INotifiableChangementDeLangue
{
public:
    // The journal is held by reference and shared between notifiables, so a test declares it
    // before them.
    NotifiableEssai(QString nom, QStringList &journal, bool accepte = true)
        : nom_(std::move(nom)), journal_(journal), accepte_(accepte)
    {
    }
    bool Accepter(THandleModule) override
    {
        journal_ << nom_ + ":Accepter";
        return accepte_;
    }
    void Appliquer(THandleModule module) override
    {
        journal_ << nom_ + ":Appliquer";
        // The module passed must already be the current one: a notifiable may ask for either and
        // get the same handle.
        EXPECT_EQ(module, TChangementDeLangue::ModuleCourant());
        EXPECT_EQ(TexteEssai(), "Test text"); // already attached when told
    }

private:
    QString nom_;
    QStringList &journal_;
    bool accepte_;
};

// A folder standing for the executable's, with the test module and a "Config.lng".
class ChangementDeLangueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QFile::copy refuses to overwrite, which is no obstacle because the temporary folder is
        // new for each test. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZEB_MODULE_ESSAI), Dossier() + "essai.qm"));
        TChangementDeLangue::DefinirDossier(Dossier());
    }
    void TearDown() override
    {
        // The list of notifiables survives the test while the registered objects are locals of its
        // body, so each entry has to be taken out. The result is ignored: a test may have
        // unregistered one itself, or registered it twice in turn.
        for (auto *n : enregistres_)
            TChangementDeLangue::DesenregistrerNotifiable(n);
        TChangementDeLangue::DechargerModule();
    }
    QString Dossier() const { return dossier_.path() + u'/'; }
    // Replaces any earlier content, since WriteOnly truncates. The file is closed first so that
    // its bytes are on disk when DefinirDossier reads them.
    void EcrireConfig(const QByteArray &contenu)
    {
        QFile f(Dossier() + "Config.lng");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        f.close();
        TChangementDeLangue::DefinirDossier(Dossier()); // read it again
    }
    // Expects the registration to be accepted, so a notifiable still listed must be tested with
    // EnregistrerNotifiable directly.
    void Enregistrer(NotifiableEssai &n)
    {
        ASSERT_TRUE(TChangementDeLangue::EnregistrerNotifiable(&n));
        enregistres_ << &n;
    }

    QTemporaryDir dossier_;
    QList<NotifiableEssai *> enregistres_;
};

TEST_F(ChangementDeLangueTest, StartUpLoadsTheDefaultModule)
{
    // The "fr" line names a missing file and start-up gives no locale, so the module has to come
    // from the "Defaut" line.
    EcrireConfig("fr=absent.qm\r\nDefaut=essai.qm\r\n");
    QStringList traces;
    const auto resultat =
        TChangementDeLangue::ChargerModuleAuDemarrage([&](const QString &t) { traces << t; });
    EXPECT_TRUE(resultat.Charge);
    EXPECT_TRUE(resultat.Erreur.isEmpty());
    EXPECT_EQ(TexteEssai(), "Test text");
    EXPECT_EQ(traces, QStringList{"Chargement de " + Dossier() + "essai.qm"});
    TChangementDeLangue::DechargerModule();
    EXPECT_EQ(TexteEssai(), "TR_Essai");
}

TEST_F(ChangementDeLangueTest, StartUpKeepsBuiltInTextsWhenNothingCanBeTaken)
{
    // Without "Config.lng", start-up loads nothing and reports no error: the file is optional.
    const auto sansFichier = TChangementDeLangue::ChargerModuleAuDemarrage();
    EXPECT_FALSE(sansFichier.Charge);
    EXPECT_TRUE(sansFichier.Erreur.isEmpty());

    // essai.qm exists, but start-up has no locale to match "fr" and there is no "Defaut" line. The
    // file is then incorrect, and start-up returns the error text instead of throwing.
    EcrireConfig("fr=essai.qm\r\n");
    const auto incorrect = TChangementDeLangue::ChargerModuleAuDemarrage();
    EXPECT_FALSE(incorrect.Charge);
    EXPECT_EQ(incorrect.Erreur, "Fichier Config.lng incorrect");
    EXPECT_EQ(TChangementDeLangue::ModuleCourant(), nullptr);
    EXPECT_EQ(TexteEssai(), "TR_Essai");
    // Asked by locale, the error reaches the caller.
    EXPECT_THROW(TChangementDeLangue::ChargerModuleDeRessources(QLocale(QLocale::German)),
                 Exception);
}

TEST_F(ChangementDeLangueTest, LocaleChoosesByLanguageAndCountryTags)
{
    // The "de" line does not match and "fr-FR" does. The menu line closes the text without a line
    // break and is still recognised.
    EcrireConfig("de=absent.qm\r\nfr-FR=essai.qm\r\nMenuChangementDeLangue=Visible");
    EXPECT_EQ(
        TChangementDeLangue::NomModulePourLaLocale(QLocale(QLocale::French, QLocale::France), true),
        Dossier() + "essai.qm");
    EXPECT_TRUE(TChangementDeLangue::MenuChangementDeLangueAutorise());
    EXPECT_TRUE(
        TChangementDeLangue::ChargerModuleDeRessources(QLocale(QLocale::French, QLocale::France)));
    EXPECT_EQ(TChangementDeLangue::FichierModuleCourant(), Dossier() + "essai.qm");
}

TEST_F(ChangementDeLangueTest, NotifiablesAreAskedThenToldInOrder)
{
    QStringList journal;
    NotifiableEssai a("A", journal), b("B", journal);
    Enregistrer(a);
    Enregistrer(b);
    // A second registration is refused, so A appears once per phase in the journal below.
    EXPECT_FALSE(TChangementDeLangue::EnregistrerNotifiable(&a)); // listed once
    ASSERT_TRUE(TChangementDeLangue::ChargerModuleDeRessources(Dossier() + "essai.qm"));
    EXPECT_EQ(journal, (QStringList{"A:Accepter", "B:Accepter", "A:Appliquer", "B:Appliquer"}));
}

TEST_F(ChangementDeLangueTest, ARefusalKeepsThePreviousTextsForEverybody)
{
    QStringList journal;
    NotifiableEssai a("A", journal), refus("R", journal, false), c("C", journal);
    Enregistrer(a);
    Enregistrer(refus);
    Enregistrer(c);
    QStringList traces;
    EXPECT_FALSE(TChangementDeLangue::ChargerModuleDeRessources(
        Dossier() + "essai.qm", [&](const QString &t) { traces << t; }));
    // The first refusal ends the questions: C is not asked, and A, which had accepted, is told
    // nothing.
    EXPECT_EQ(journal, (QStringList{"A:Accepter", "R:Accepter"}));
    // No loading line is traced, because the refusal comes before the module is attached.
    EXPECT_TRUE(traces.isEmpty());
    EXPECT_EQ(TChangementDeLangue::ModuleCourant(), nullptr);
    EXPECT_EQ(TexteEssai(), "TR_Essai");

    // With a module attached, a refused one leaves it in place.
    ASSERT_TRUE(TChangementDeLangue::DesenregistrerNotifiable(&refus));
    ASSERT_TRUE(TChangementDeLangue::ChargerModuleDeRessources(Dossier() + "essai.qm"));
    const THandleModule attache = TChangementDeLangue::ModuleCourant();
    // The refusing notifiable had to be absent for the load above to succeed; it returns now that
    // a module is attached.
    Enregistrer(refus);
    EXPECT_FALSE(TChangementDeLangue::ChargerModuleDeRessources(Dossier() + "essai.qm"));
    EXPECT_EQ(TChangementDeLangue::ModuleCourant(), attache);
    EXPECT_EQ(TexteEssai(), "Test text");
}

TEST_F(ChangementDeLangueTest, AFileThatIsNoModuleIsNotLoadedNorOffered)
{
    QStringList journal;
    NotifiableEssai a("A", journal);
    Enregistrer(a);
    QFile f(Dossier() + "faux.qm");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a translation file");
    f.close();
    EXPECT_FALSE(TChangementDeLangue::ChargerModuleDeRessources(Dossier() + "faux.qm"));
    EXPECT_FALSE(TChangementDeLangue::ChargerModuleDeRessources(Dossier() + "absent.qm"));
    // The file is checked before the notifiables are asked, so they are not disturbed for a module
    // that cannot be loaded.
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(TChangementDeLangue::ModuleCourant(), nullptr);
}

} // namespace
