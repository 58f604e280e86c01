// The epoll dispatcher, through Qt's own timers, notifiers and posted events: this program
// runs on it (see test_main.cpp).
#include "platform/RepartiteurEpoll.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{

// Runs the loop until the condition holds or the time is up.
bool TournerJusqua(const std::function<bool()> &condition, int limiteMs = 3000)
{
    // The elapsed clock counts the limit, while the 10 ms timer only makes sure that a waiting
    // pass returns often enough for that limit to be looked at.
    QElapsedTimer chrono;
    chrono.start();
    QTimer garde; // keeps the wait bounded when nothing else happens
    garde.start(10);
    // The condition is tested before each pass, so one that already holds processes no event at
    // all.
    while (!condition() && chrono.elapsed() < limiteMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Tested once more, so that an event handled in the last pass still counts even if that pass
    // went over the limit.
    return condition();
}

// Runs the loop for the given time.
void TournerPendant(int ms)
{
    // Events go on being delivered while this waits, so a handler that calls it runs a nested
    // loop. Several tests below rely on that.
    QEventLoop boucle;
    QTimer::singleShot(ms, &boucle, &QEventLoop::quit);
    boucle.exec();
}

// A connected pair of local stream sockets, closed at the end.
struct TPaire {
    // -1 marks a closed end. Fermer puts it back after each close, so calling it by hand and again
    // from the destructor never closes a number that another socket may have taken in between.
    int Fd[2] = {-1, -1};
    // Both ends are non-blocking, which Vider needs: its last read has to fail instead of waiting
    // for more data.
    TPaire() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, Fd), 0); }
    ~TPaire() { Fermer(); }
    void Fermer()
    {
        for (int &fd : Fd) {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
    }
    // A byte written to Fd[1] makes Fd[0] readable, so the notifiers under test watch Fd[0].
    void Ecrire() const { ASSERT_EQ(::write(Fd[1], "x", 1), 1); }
    void Vider() const
    {
        // Reads until the socket is empty (-1) or the other end is closed (0). Bytes left behind
        // would keep Fd[0] readable and could activate its notifier again, which would upset the
        // counts.
        char tampon[64];
        while (::read(Fd[0], tampon, sizeof tampon) > 0) {
        }
    }
};

// Checks before each test that the thread really runs on the epoll dispatcher. With another
// dispatcher the cast gives null, and the fatal failure in SetUp skips the test body, so no test
// can pass on the wrong implementation.
class EpollDispatcher : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(dynamic_cast<platform::TRepartiteurEpoll *>(QAbstractEventDispatcher::instance()),
                  nullptr);
    }
};

TEST_F(EpollDispatcher, TimersFireInDueOrderAndTiesInStartOrder)
{
    QStringList ordre;
    QObject contexte;
    // The inner function copies nom, because that parameter is gone by the time the timer fires.
    // The list is taken by reference, since it outlives the wait.
    auto noter = [&](const char *nom) {
        return [&ordre, nom] { ordre << QString::fromLatin1(nom); };
    };
    // Started out of due order on purpose: a dispatcher that fired in start order would give 40
    // first. 25a and 25b have the same delay, so their start order has to decide between them.
    QTimer::singleShot(40, Qt::PreciseTimer, &contexte, noter("40"));
    QTimer::singleShot(10, Qt::PreciseTimer, &contexte, noter("10"));
    QTimer::singleShot(25, Qt::PreciseTimer, &contexte, noter("25a"));
    QTimer::singleShot(25, Qt::PreciseTimer, &contexte, noter("25b"));
    QTimer::singleShot(1, Qt::CoarseTimer, &contexte, noter("1"));
    QElapsedTimer chrono;
    chrono.start();
    ASSERT_TRUE(TournerJusqua([&] { return ordre.size() == 5; }));
    EXPECT_EQ(ordre, (QStringList{"1", "10", "25a", "25b", "40"}));
    EXPECT_GE(chrono.elapsed(), 40);
}

TEST_F(EpollDispatcher, RepeatingTimerKeepsItsPeriodAndReportsRemainingTime)
{
    QTimer minuterie;
    minuterie.setTimerType(Qt::PreciseTimer);
    int coups = 0;
    QObject::connect(&minuterie, &QTimer::timeout, [&] { ++coups; });
    minuterie.start(20);
    // Read right after the start, so nearly the whole period is left: more than 0 and at most 20.
    const int reste = minuterie.remainingTime();
    EXPECT_GT(reste, 0);
    EXPECT_LE(reste, 20);
    // 110 ms hold five periods, due at 20, 40, 60, 80 and 100. The lower bound of 3 leaves room
    // for a busy machine, and a sixth call would mean that the period is too short.
    TournerPendant(110);
    minuterie.stop();
    EXPECT_GE(coups, 3);
    EXPECT_LE(coups, 5);
    // A stopped QTimer has no remaining time and answers -1.
    EXPECT_EQ(minuterie.remainingTime(), -1);
}

TEST_F(EpollDispatcher, ZeroTimerRunsEveryPassWithoutStarvingOtherEvents)
{
    QTimer zero;
    int passages = 0;
    QObject::connect(&zero, &QTimer::timeout, [&] { ++passages; });
    // A zero timer is due again as soon as it has fired. The 30 ms timer below gets its turn only
    // if a pass also looks at the other timers.
    zero.start(0);
    bool fini = false;
    QTimer::singleShot(30, [&] { fini = true; });
    ASSERT_TRUE(TournerJusqua([&] { return fini; }));
    zero.stop();
    EXPECT_GT(passages, 2);
}

TEST_F(EpollDispatcher, TimerDoesNotFireAgainInsideANestedLoopOfItsOwnHandler)
{
    QTimer zero;
    int entrees = 0;
    int entreesImbriquees = 0;
    bool dansLeGestionnaire = false;
    QObject::connect(&zero, &QTimer::timeout, [&] {
        ++entrees;
        // True only while the first call is still inside its nested loop, so an entry counted here
        // means that the timer fired again within its own handler.
        if (dansLeGestionnaire) {
            ++entreesImbriquees;
            return;
        }
        if (entrees == 1) {
            dansLeGestionnaire = true;
            // The zero timer would be due throughout these 30 ms, which gives the dispatcher every
            // chance to enter the handler again.
            TournerPendant(30);
            dansLeGestionnaire = false;
        }
    });
    zero.start(0);
    // Two more calls after the first show that the timer is held back only while its handler runs,
    // and then resumes.
    ASSERT_TRUE(TournerJusqua([&] { return entrees >= 3; }));
    zero.stop();
    EXPECT_EQ(entreesImbriquees, 0);
}

TEST_F(EpollDispatcher, TimersOfADeletedObjectAreRemoved)
{
    // The count lives outside the object, so it can still be read once the object has been
    // deleted.
    struct TCompteur : QObject {
        int *Coups;
        explicit TCompteur(int *coups) : Coups(coups) {}
        void timerEvent(QTimerEvent *) override { ++*Coups; }
    };
    int coupsSupprime = 0;
    int coupsTemoin = 0;
    auto supprime = std::make_unique<TCompteur>(&coupsSupprime);
    TCompteur temoin(&coupsTemoin);
    supprime->startTimer(5);
    supprime->startTimer(15);
    supprime->startTimer(0);
    // The witness has the same 5 ms delay as one of the removed timers. Its calls prove that the
    // loop did serve timers, so a zero for the deleted object means something.
    temoin.startTimer(5);
    auto *repartiteur = QAbstractEventDispatcher::instance();
    EXPECT_EQ(repartiteur->registeredTimers(supprime.get()).size(), 3);
    // The address alone is kept (the object is gone): the dispatcher must not know it anymore.
    volatile quintptr valeur = reinterpret_cast<quintptr>(supprime.get());
    supprime.reset();
    // The address serves as a search key and is not dereferenced in this test. Passing through a
    // volatile integer keeps the compiler from reasoning about a deleted pointer.
    QObject *adresse = reinterpret_cast<QObject *>(valeur);
    EXPECT_TRUE(repartiteur->registeredTimers(adresse).isEmpty());
    // False means that there was nothing left to remove.
    EXPECT_FALSE(repartiteur->unregisterTimers(adresse));
    TournerPendant(40);
    EXPECT_EQ(coupsSupprime, 0);
    EXPECT_GT(coupsTemoin, 0);
    EXPECT_EQ(repartiteur->registeredTimers(&temoin).size(), 1);
}

TEST_F(EpollDispatcher, TimerStoppedByAnotherDueInTheSamePassDoesNotFire)
{
    QTimer premier;
    QTimer second;
    premier.setSingleShot(true);
    second.setSingleShot(true);
    int coupsSecond = 0;
    QObject::connect(&premier, &QTimer::timeout, [&] { second.stop(); });
    QObject::connect(&second, &QTimer::timeout, [&] { ++coupsSecond; });
    // Same delay, started in this order, so premier should be handled first. The 10 ms sleep below
    // is longer than the 5 ms delay and makes both due before the loop runs.
    premier.start(5);
    second.start(5);
    // Both are due when the loop looks: the first one's handler stops the second one.
    ::usleep(10000);
    TournerPendant(20);
    EXPECT_EQ(coupsSecond, 0);
}

TEST_F(EpollDispatcher, DisabledNotifierStaysQuietUntilEnabledAgain)
{
    TPaire paire;
    QSocketNotifier lecture(paire.Fd[0], QSocketNotifier::Read);
    int activations = 0;
    QObject::connect(&lecture, &QSocketNotifier::activated, [&] {
        ++activations;
        // Emptying the socket makes one written byte count as one activation.
        paire.Vider();
    });
    paire.Ecrire();
    ASSERT_TRUE(TournerJusqua([&] { return activations == 1; }));

    lecture.setEnabled(false);
    // This byte stays unread in the socket while the notifier is off.
    paire.Ecrire();
    TournerPendant(30);
    EXPECT_EQ(activations, 1);

    // Nothing new is written here: enabling the notifier must be enough to report the byte already
    // waiting.
    lecture.setEnabled(true);
    EXPECT_TRUE(TournerJusqua([&] { return activations == 2; }));
}

TEST_F(EpollDispatcher, ReadAndWriteNotifiersShareOneSocket)
{
    TPaire paire;
    // epoll keeps a single registration for a descriptor, so the two notifiers have to share it,
    // and turning one off must leave the other watched.
    QSocketNotifier lecture(paire.Fd[0], QSocketNotifier::Read);
    QSocketNotifier ecriture(paire.Fd[0], QSocketNotifier::Write);
    int lectures = 0;
    int ecritures = 0;
    QObject::connect(&lecture, &QSocketNotifier::activated, [&] {
        ++lectures;
        paire.Vider();
    });
    QObject::connect(&ecriture, &QSocketNotifier::activated, [&] {
        ++ecritures;
        ecriture.setEnabled(false); // as a socket does once its output is written
    });
    // A new socket has room for output but nothing to read, so the write notifier comes first.
    ASSERT_TRUE(TournerJusqua([&] { return ecritures == 1; }));
    paire.Ecrire();
    ASSERT_TRUE(TournerJusqua([&] { return lectures == 1; }));
    // The read went through the same registration and must not have brought the disabled write
    // notifier back.
    EXPECT_EQ(ecritures, 1);
    ecriture.setEnabled(true);
    EXPECT_TRUE(TournerJusqua([&] { return ecritures == 2; }));
}

TEST_F(EpollDispatcher, NotifierRemovedDuringDispatchIsNotActivated)
{
    // Two sockets ready in the same pass; whichever is activated first deletes the other's
    // notifier, closes its socket and watches a new, quiet socket that may reuse the same
    // descriptor number. Nothing else may be activated.
    auto premiere = std::make_unique<TPaire>();
    auto seconde = std::make_unique<TPaire>();
    auto notifA = std::make_unique<QSocketNotifier>(premiere->Fd[0], QSocketNotifier::Read);
    auto notifB = std::make_unique<QSocketNotifier>(seconde->Fd[0], QSocketNotifier::Read);
    std::unique_ptr<TPaire> remplacante;
    std::unique_ptr<QSocketNotifier> notifRemplacant;
    int activations = 0;
    int activationsRemplacant = 0;
    // Builds one handler per notifier, given the other's notifier and pair, so the test does not
    // depend on which socket epoll reports first.
    auto gestionnaire = [&](std::unique_ptr<QSocketNotifier> &autre,
                            std::unique_ptr<TPaire> &paire) {
        return [&] {
            ++activations;
            // On a later activation of the survivor the other is already gone: it is counted and
            // nothing more is done.
            if (!autre)
                return;
            // The notifier goes before its descriptor is closed, so it never watches a closed
            // number. The new pair comes right after the close because the system hands out the
            // lowest free number, which makes reuse likely.
            autre.reset();
            paire->Fermer();
            remplacante = std::make_unique<TPaire>();
            notifRemplacant =
                std::make_unique<QSocketNotifier>(remplacante->Fd[0], QSocketNotifier::Read);
            QObject::connect(notifRemplacant.get(), &QSocketNotifier::activated,
                             [&] { ++activationsRemplacant; });
        };
    };
    QObject::connect(notifA.get(), &QSocketNotifier::activated, gestionnaire(notifB, seconde));
    QObject::connect(notifB.get(), &QSocketNotifier::activated, gestionnaire(notifA, premiere));
    premiere->Ecrire();
    seconde->Ecrire();
    ::usleep(1000);
    // One pass that does not wait, with both sockets already readable.
    QCoreApplication::processEvents();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(activationsRemplacant, 0);
    // The survivor still works, and so does the new socket's notifier.
    if (notifA)
        premiere->Vider();
    else
        seconde->Vider();
    // The survivor's handler left its byte unread, so it is emptied first. What follows then
    // depends on the new socket alone.
    remplacante->Ecrire();
    EXPECT_TRUE(TournerJusqua([&] { return activationsRemplacant == 1; }));
}

TEST_F(EpollDispatcher, NestedLoopInAHandlerDoesNotActivateTheOuterPassTwice)
{
    TPaire premiere;
    TPaire seconde;
    QSocketNotifier notifA(premiere.Fd[0], QSocketNotifier::Read);
    QSocketNotifier notifB(seconde.Fd[0], QSocketNotifier::Read);
    int activationsA = 0;
    int activationsB = 0;
    // Whichever comes first runs a nested loop, which activates the other one; the outer
    // pass must not activate that one again once its data has been read.
    bool imbrique = false;
    auto gestionnaire = [&](int &compte, TPaire &paire) {
        return [&] {
            ++compte;
            // Emptied before the nested loop, or this same socket would still be readable there
            // and be activated a second time.
            paire.Vider();
            // Only the first handler nests, so the loops go one level deep.
            if (!imbrique) {
                imbrique = true;
                TournerPendant(20);
            }
        };
    };
    QObject::connect(&notifA, &QSocketNotifier::activated, gestionnaire(activationsA, premiere));
    QObject::connect(&notifB, &QSocketNotifier::activated, gestionnaire(activationsB, seconde));
    premiere.Ecrire();
    seconde.Ecrire();
    ::usleep(1000);
    // If A comes first, A goes to 1, its nested loop brings B to 1 and empties it, and the outer
    // pass comes back with B still in its list of ready sockets. That stale entry must be dropped,
    // or B would reach 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(activationsA, 1);
    EXPECT_EQ(activationsB, 1);
}

TEST_F(EpollDispatcher, EventPostedFromAnotherThreadWakesTheWaitingLoop)
{
    bool recu = false;
    QObject contexte;
    // The 30 ms pause lets the main thread reach its wait first. The queued call runs in the
    // thread of contexte, the main one, so recu is written and read by the same thread.
    std::thread autre([&] {
        ::usleep(30000);
        QMetaObject::invokeMethod(
            &contexte, [&] { recu = true; }, Qt::QueuedConnection);
    });
    // These passes clear events left from before, which could otherwise end the measured wait
    // early.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QElapsedTimer chrono;
    chrono.start();
    // No timer and no socket: only the wake-up can end this wait.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    autre.join();
    EXPECT_TRUE(recu);
    // 25 and not 30, because the clock starts slightly after the other thread has begun its pause.
    EXPECT_GE(chrono.elapsed(), 25);
}

// An event posted by the loop's own thread needs no wake-up, but the pass must not block
// before delivering it: one posted by the idle work, just before the wait, and one posted by a
// notifier's handler are both delivered by the pass that saw them posted.
TEST_F(EpollDispatcher, EventPostedByItsOwnThreadIsDeliveredWithoutWaiting)
{
    QObject contexte;
    int recus = 0;
    const auto poster = [&] {
        QMetaObject::invokeMethod(
            &contexte, [&] { ++recus; }, Qt::QueuedConnection);
    };
    bool posteAvantAttente = false;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &contexte, [&] {
                         if (!posteAvantAttente) {
                             posteAvantAttente = true;
                             poster();
                         }
                     });
    TPaire paire;
    QSocketNotifier notif(paire.Fd[0], QSocketNotifier::Read);
    QObject::connect(&notif, &QSocketNotifier::activated, &contexte, [&] {
        paire.Vider();
        poster();
    });
    // Should a pass block all the same, this ends its wait instead of hanging the test.
    std::atomic<bool> fini{false};
    std::thread garde([&] {
        for (int i = 0; i < 300 && !fini; ++i)
            ::usleep(10000);
        QMetaObject::invokeMethod(
            &contexte, [] {}, Qt::QueuedConnection);
    });
    QElapsedTimer chrono;
    chrono.start();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(recus, 1);
    paire.Ecrire();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(recus, 2);
    EXPECT_LT(chrono.elapsed(), 2000);
    fini = true;
    garde.join();
}

TEST_F(EpollDispatcher, LoopExitFromAnotherThreadEndsExec)
{
    QEventLoop boucle;
    // The 20 ms pause gives exec time to start, since an exit asked for before that would be
    // forgotten. The join below keeps the loop alive until the thread is done with it.
    std::thread autre([&] {
        ::usleep(20000);
        boucle.exit(7);
    });
    const int code = boucle.exec();
    autre.join();
    EXPECT_EQ(code, 7);
}

TEST_F(EpollDispatcher, ProcessEventsWithoutWaitingReturnsAtOnce)
{
    QTimer lointaine;
    // With a timer due in 10 s, a pass that waited would last far beyond the 1 s bound, which
    // itself leaves a wide margin for a slow machine.
    lointaine.start(10000);
    QElapsedTimer chrono;
    chrono.start();
    QCoreApplication::processEvents();
    EXPECT_LT(chrono.elapsed(), 1000);
}

} // namespace
