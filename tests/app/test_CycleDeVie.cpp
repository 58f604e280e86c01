/*
 * Runs the relay application inside the test process, with replaceable steps, and checks what its
 * start, loop and end publish, withdraw or report. Executer drives the steps; the tests observe
 * them through the recorded step names, the initialisation counter and the process-wide extension
 * dictionary. The event loop and the message box are shared too, so the loop is reset before each
 * application runs. Two further tests cover the real executable stopped by SIGTERM and a start
 * error written to the journal.
 */
#include "ApplicationRelais.h"
#include "BoiteMessageEssai.h"
#include "ProcessusEssai.h"
#include "platform/Exception.h"
#include "platform/I_BoiteMessage.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

class IEssai : public virtual IInterface
{
};
// Has no behaviour: the tests only ask whether a service is published and whether two GUIDs lead
// to the same object.
class TServiceEssai : public IEssai
{
};

// A relay application whose steps can be made to fail and whose services are test objects.
class TApplicationEssai : public TApplicationRelaisZeb
{
public:
    // Set before Executer: true makes the run end as if the command line had held a service
    // command.
    bool CommandeService = false;
    bool EchecCreerModules = false;
    QStringList Etapes;
    // Stays at -1 if CreerModules never ran, which a real counter value of 0 could not tell apart.
    int CompteurVuParModules = -1;

protected:
    bool TraiterCommandesService() override { return CommandeService; }
    // Supplies the two services the tests look up and null for any other GUID. The user database
    // is created under one GUID here, yet must also be found under IGestionNetBaseUtilisateurs.
    IInterfacePtr CreerService(const QUuid &guid) override
    {
        if (guid == guids::IJournauxEvenements || guid == guids::IGestionBaseUtilisateurs)
            return std::make_shared<TServiceEssai>();
        return nullptr;
    }
    void CreerModules() override
    {
        // Recorded before the possible throw, so a failed start still shows that this step was
        // reached.
        Etapes << "CreerModules";
        CompteurVuParModules = CompteurInitialisation();
        if (EchecCreerModules)
            throw Exception(QStringLiteral("modules impossibles"));
        // A started application ends its loop by itself here.
        QTimer::singleShot(0, [] { Terminer(); });
    }
    void DetruireModules() override { Etapes << "DetruireModules"; }
};

using TBoiteEssai = zebtest::TBoiteMessageEssai;

class LifeCycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The loop is a single instance for the whole process; resetting it keeps an earlier
        // test's end request from affecting this one.
        platform::TBoucleEvenements::Instance().Reinitialiser();
        platform::InstallerBoiteMessage(boite);
    }
    // Takes the test box out again, so that later tests in this process do not report to it.
    void TearDown() override { platform::InstallerBoiteMessage(nullptr); }
    std::shared_ptr<TBoiteEssai> boite = std::make_shared<TBoiteEssai>();
};

IInterfacePtr Service(const QUuid &guid)
{
    return TSingletonDictionnaireExtensions::GetExtension(guid);
}

} // namespace

// The information service is there from construction, before Executer, and outlasts the run; the
// others are withdrawn by the time Executer returns. The inner block exists to destroy the
// application before the last two checks.
TEST_F(LifeCycle, NormalRunPublishesDuringTheRunAndWithdrawsEverythingAtTheEnd)
{
    {
        TApplicationEssai application;
        EXPECT_NE(Service(guids::IInformationApplicationZEB), nullptr);
        application.Executer();
        EXPECT_EQ(application.Etapes, QStringList({"CreerModules", "DetruireModules"}));
        // The counter is 1 while the modules are created and back to 0 after the run, so each
        // initialisation is matched by one finalisation.
        EXPECT_EQ(application.CompteurVuParModules, 1);
        EXPECT_EQ(application.CompteurInitialisation(), 0);
        for (const QUuid &guid : {guids::IJournauxEvenements, guids::IGestionBaseUtilisateurs,
                                  guids::IGestionNetBaseUtilisateurs, guids::IModeCommit})
            EXPECT_EQ(Service(guid), nullptr);
        EXPECT_TRUE(boite->Textes.isEmpty());
    }
    // Destroying the application withdraws both GUIDs of its information service.
    EXPECT_EQ(Service(guids::IInformationApplication), nullptr);
    EXPECT_EQ(Service(guids::IInformationApplicationZEB), nullptr);
}

// The exception must not leave Executer: its text goes to the message box. DetruireModules runs
// even though CreerModules threw, so it has to cope with modules that were never completed.
TEST_F(LifeCycle, FailureDuringStartIsShownAndFinaliserStillRuns)
{
    TApplicationEssai application;
    application.EchecCreerModules = true;
    application.Executer();
    EXPECT_EQ(boite->Textes, QStringList({"modules impossibles"}));
    EXPECT_EQ(application.Etapes, QStringList({"CreerModules", "DetruireModules"}));
    EXPECT_EQ(application.CompteurInitialisation(), 0);
    EXPECT_EQ(Service(guids::IJournauxEvenements), nullptr);
}

TEST_F(LifeCycle, ServiceCommandEndsTheRunBeforeAnythingIsPublished)
{
    TApplicationEssai application;
    application.CommandeService = true;
    bool publieEntreTemps = false;
    application.Executer();
    publieEntreTemps = Service(guids::IModeCommit) || Service(guids::IJournauxEvenements);
    EXPECT_FALSE(publieEntreTemps);
    // DetruireModules is not called either, unlike after a failed start: nothing had been created.
    EXPECT_TRUE(application.Etapes.isEmpty());
    EXPECT_EQ(application.CompteurInitialisation(), 0);
}

TEST_F(LifeCycle, ServicesArePublishedWhileTheLoopRuns)
{
    TApplicationEssai application;
    bool journauxPublies = false, baseSousDeuxGuids = false, interlocuteursPublies = false;
    // This handler runs inside Executer, the only time these services can be seen, as they are
    // withdrawn before it returns. Capturing locals by reference works because Executer returns
    // before they go out of scope.
    application.PremiereBoucle().Add(
        {&application, &application, [&](void *) {
             journauxPublies = Service(guids::IJournauxEvenements) != nullptr;
             interlocuteursPublies = Service(guids::IGestionnaireInterlocuteurs) != nullptr;
             // The first test is needed: if neither GUID were published, the two null results
             // would compare equal and pass.
             baseSousDeuxGuids = Service(guids::IGestionBaseUtilisateurs) &&
                                 Service(guids::IGestionBaseUtilisateurs) ==
                                     Service(guids::IGestionNetBaseUtilisateurs);
         }});
    application.Executer();
    EXPECT_TRUE(journauxPublies);
    EXPECT_TRUE(interlocuteursPublies);
    EXPECT_TRUE(baseSousDeuxGuids);
    EXPECT_EQ(Service(guids::IGestionnaireInterlocuteurs), nullptr);
}

TEST(InstanceApplication, AskingBeforeRegistrationRaises)
{
    // An application created earlier in this process may have registered itself; releasing it
    // makes the outcome independent of test order.
    TInstanceApplicationOrvane::Liberer();
    try {
        TInstanceApplicationOrvane::Instance();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Orvane : Application non initialisée"));
    }
}

TEST(Executable, StopsCleanlyOnSigterm)
{
    QTemporaryDir dossier;
    QProcess relais;
    relais.setProcessEnvironment(essai::EnvironnementRelais(dossier.filePath("relais")));
    relais.start(ZEBRELAIS_EXE, {});
    ASSERT_TRUE(relais.waitForStarted(10000));
    // Give it time to enter its loop, then ask it to stop.
    ASSERT_FALSE(relais.waitForFinished(500));
    // On Unix, terminate sends SIGTERM.
    relais.terminate();
    ASSERT_TRUE(relais.waitForFinished(30000));
    // A process killed by the signal's default action would give CrashExit; NormalExit shows that
    // the relay handled it.
    EXPECT_EQ(relais.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(relais.exitCode(), 0);
}

namespace
{
class TApplicationEchecModules : public TApplicationRelaisZeb
{
protected:
    // The quotes in the message are deliberate: the journal puts its fields between quotes, so
    // they have to be escaped there.
    void CreerModules() override { throw Exception(QStringLiteral("démarrage \"impossible\"")); }
};
} // namespace

TEST(LifeCycleJournal, HeadlessStartErrorLandsInTheEventJournal)
{
    QTemporaryDir donnees;
    // Set before the application exists, so that the data folder it works out lies in the
    // temporary one and the user's real journal is left alone.
    qputenv("XDG_DATA_HOME", donnees.path().toUtf8());
    platform::TBoucleEvenements::Instance().Reinitialiser();
    QString fichierJournal;
    {
        TApplicationEchecModules application;
        // Read while the application still exists; the file itself is opened only after its
        // destruction.
        fichierJournal = application.DossierDonneesApplication() + "JournalEvenements/Journal.log";
        application.Executer();
    }
    qunsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(fichierJournal.startsWith(donnees.path() + "/Orvane/"));
    EXPECT_TRUE(fichierJournal.contains("-20.0-TApplicationRelaisZeb/"));
    QFile journal(fichierJournal);
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QString contenu = QString::fromUtf8(journal.readAll());
    // Each quote of the message must appear with a backslash in the journal, otherwise the field
    // would seem to end at "démarrage ".
    EXPECT_TRUE(contenu.contains("\"Base\", \"Anomalie\", \"\", \"démarrage \\\"impossible\\\"\""))
        << contenu.right(300).toStdString();
}
