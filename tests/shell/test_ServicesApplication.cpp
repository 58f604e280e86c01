/*
 * Drives the process-wide service registry through its static calls: adding, invoking by genre,
 * stopping and removing. The test service appends its name to a journal when it runs, so a list of
 * strings shows which services ran, how often and in what order. The registry outlives a single
 * test, so the fixture empties it after each one. The end of the file checks per-thread storage on
 * its own, with a subclass that records how each object was released.
 */
#include "shell/ServicesApplication.h"

#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

namespace
{

class TErreurEssai : public IErreur
{
public:
    QString Message() const override { return QStringLiteral("échec"); }
};

class TServiceEssai : public TServiceOrvane
{
public:
    // The journal is borrowed, not owned: it must outlive each run of the service.
    TServiceEssai(QString nom, QStringList *journal) : TServiceOrvane(nom), FJournal(journal) {}
    std::function<void()> Pendant;
    bool RendreErreur = false;

protected:
    IErreurPtr Executer() override
    {
        *FJournal << Nom();
        // Calling an empty std::function throws, and most tests leave this hook unset.
        if (Pendant)
            Pendant();
        // A null pointer means the run succeeded; an error object is what leads to the error
        // event.
        return RendreErreur ? std::make_shared<TErreurEssai>() : nullptr;
    }

private:
    QStringList *FJournal;
};

class ServicesApplication : public ::testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so the registry lets go of its services
    // while their journal still exists.
    void TearDown() override { TServicesApplication::Vider(); }
    QStringList journal;
};

} // namespace

TEST_F(ServicesApplication, ServiceInvokedFromItsOwnWorkReturnsAtOnce)
{
    auto service = std::make_shared<TServiceEssai>("s", &journal);
    int appelsImbriques = 0;
    // Captured by reference: a copied shared_ptr would make the service own itself through its
    // hook and never be freed.
    service->Pendant = [&] {
        ++appelsImbriques;
        // Called while Executer is still on the stack. The nested call must return without running
        // the work again, otherwise this would recurse without end; hence one journal entry and
        // one nested call.
        service->Invoquer();
    };
    TServicesApplication::Ajouter(service, S_Defaut, 0, true);
    TServicesApplication::Invoquer(S_Defaut);
    EXPECT_EQ(journal, QStringList({"s"}));
    EXPECT_EQ(appelsImbriques, 1);
    EXPECT_FALSE(service->EnCours());
}

TEST_F(ServicesApplication, InvokeOnceDeactivatesAfterTheFirstRun)
{
    auto service = std::make_shared<TServiceEssai>("once", &journal);
    service->SetInvoquerUneSeuleFois(true);
    TServicesApplication::Ajouter(service, S_OnIdle, 1, true);
    TServicesApplication::Invoquer(S_OnIdle);
    TServicesApplication::Invoquer(S_OnIdle);
    EXPECT_EQ(journal, QStringList({"once"}));
    EXPECT_FALSE(service->Actif());
}

TEST_F(ServicesApplication, PrioritiesRunInOrderAndGenresStaySeparate)
{
    auto p2 = std::make_shared<TServiceEssai>("p2", &journal);
    auto p0 = std::make_shared<TServiceEssai>("p0", &journal);
    auto p1 = std::make_shared<TServiceEssai>("p1", &journal);
    auto inactif = std::make_shared<TServiceEssai>("inactif", &journal);
    auto autreGenre = std::make_shared<TServiceEssai>("idle", &journal);
    // Added as 2, 0, 1 so that the expected order cannot come from insertion order. The inactive
    // service shares priority 0 with p0, so only its state keeps it out.
    TServicesApplication::Ajouter(p2, S_Defaut, 2, true);
    TServicesApplication::Ajouter(p0, S_Defaut, 0, true);
    TServicesApplication::Ajouter(p1, S_Defaut, 1, true);
    TServicesApplication::Ajouter(inactif, S_Defaut, 0, false);
    TServicesApplication::Ajouter(autreGenre, S_OnIdle, 0, true);
    TServicesApplication::Invoquer(S_Defaut);
    EXPECT_EQ(journal, QStringList({"p0", "p1", "p2"}));
}

TEST_F(ServicesApplication, AddingAgainMovesTheServiceAndReportsItWasKnown)
{
    auto service = std::make_shared<TServiceEssai>("s", &journal);
    EXPECT_TRUE(TServicesApplication::Ajouter(service, S_Defaut, 0, true));
    // False means already known. The last argument is also false, yet the service still runs once
    // below: adding again does not switch it off.
    EXPECT_FALSE(TServicesApplication::Ajouter(service, S_OnIdle, 2, false));
    TServicesApplication::Invoquer(S_Defaut);
    TServicesApplication::Invoquer(S_OnIdle);
    EXPECT_EQ(journal, QStringList({"s"})); // registered once, under the new genre only
    EXPECT_TRUE(TServicesApplication::Enlever(service));
    EXPECT_FALSE(TServicesApplication::Enlever(service));
}

TEST_F(ServicesApplication, ErrorsAndActivationChangesAreRaisedOnTheProcessWideManager)
{
    auto service = std::make_shared<TServiceEssai>("s", &journal);
    service->RendreErreur = true;
    QStringList evenements;
    auto &activation = GestionnaireEvenementsProcessus().Evenement<TActivationServiceEvent>();
    auto &erreurs = GestionnaireEvenementsProcessus().Evenement<TErreurServiceEvent>();
    int cle = 0;
    TActivationServiceEvent::Handler surActivation(&cle, &cle, [&](IServiceOrvane *s) {
        evenements << "actif=" + QString::number(s->Actif());
    });
    TErreurServiceEvent::Handler surErreur(&cle, &cle, [&](IServiceOrvane *, IErreurPtr e) {
        evenements << "erreur=" + e->Message();
    });
    activation.Add(surActivation);
    erreurs.Add(surErreur);

    // The handlers are already in place, because adding an active service raises the first event,
    // actif=1.
    TServicesApplication::Ajouter(service, S_Defaut, 0, true);
    service->SetActif(true); // no change, no event
    TServicesApplication::Invoquer(S_Defaut);
    TServicesApplication::Arreter();

    // The manager outlives this test and the handlers write to its locals, so they are removed
    // before those go out of scope.
    activation.Remove(surActivation);
    erreurs.Remove(surErreur);
    EXPECT_EQ(evenements, QStringList({"actif=1", "erreur=échec", "actif=0"}));
}

namespace
{
struct TCompteur : TDonneesThread {
    QThread *Thread = QThread::currentThread();
};
class TStockageEssai : public TStockageParThread
{
public:
    QList<bool> DuThreadAppelant;

protected:
    std::unique_ptr<TDonneesThread> CreerDonnees() override
    {
        return std::make_unique<TCompteur>();
    }
    // The pointer is taken by value, so the object is destroyed when this call ends; only the flag
    // is kept.
    void Liberer(std::unique_ptr<TDonneesThread>, bool duThreadAppelant, bool) override
    {
        DuThreadAppelant << duThreadAppelant;
    }
};
} // namespace

TEST(PerThreadStorage, EachThreadGetsItsOwnObjectAndCleaningReleasesThemAll)
{
    TStockageEssai stockage;
    TDonneesThread *principal = stockage.Donnees();
    EXPECT_EQ(stockage.Donnees(), principal);
    TDonneesThread *autre = nullptr;
    std::unique_ptr<QThread> thread(QThread::create([&] { autre = stockage.Donnees(); }));
    thread->start();
    // Joining the thread makes it possible to read autre here. Its object outlives it: the count
    // is still 2 afterwards.
    thread->wait();
    EXPECT_NE(autre, principal);
    EXPECT_EQ(stockage.Nombre(), 2);
    stockage.Nettoyer();
    EXPECT_EQ(stockage.Nombre(), 0);
    // Nettoyer runs on the main thread, so one object belongs to the caller and the other does
    // not.
    EXPECT_EQ(stockage.DuThreadAppelant.count(true), 1);
    EXPECT_EQ(stockage.DuThreadAppelant.count(false), 1);
}
