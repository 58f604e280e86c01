#pragma once
// An event dispatcher whose cost per wake-up does not grow with the number of sockets: the
// kernel keeps the watched descriptors (epoll) and reports only the ready ones, where Qt's
// default dispatchers hand every descriptor to poll() on each pass. Timers are kept in an
// ordered schedule, and wake-ups from other threads go through an eventfd. Posted events and
// the aboutToBlock signal (the idle work of TBoucleEvenements) behave as with Qt's own.
#include <QAbstractEventDispatcher>
#include <QAtomicInt>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform
{

class TRepartiteurEpoll : public QAbstractEventDispatcher
{
    Q_OBJECT
public:
    explicit TRepartiteurEpoll(QObject *aParent = nullptr);
    ~TRepartiteurEpoll() override;

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;

    void registerSocketNotifier(QSocketNotifier *notifier) override;
    void unregisterSocketNotifier(QSocketNotifier *notifier) override;

    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType,
                       QObject *object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject *object) override;
    QList<TimerInfo> registeredTimers(QObject *object) const override;
    int remainingTime(int timerId) override;

    void wakeUp() override;
    void interrupt() override;

private:
    // One watched descriptor: its notifiers by type (read, write, exception), the serial of
    // each registration (a notifier disabled and enabled again is a new registration), the
    // pass in which each was last activated, and the events epoll currently watches.
    struct TDescripteur {
        QSocketNotifier *Notificateurs[3] = {};
        std::uint64_t Series[3] = {};
        std::uint64_t DernierePasse[3] = {};
        std::uint32_t Surveilles = 0;
    };

    struct TMinuterie {
        QObject *Objet = nullptr;
        qint64 IntervalleMs = 0;
        Qt::TimerType Genre = Qt::CoarseTimer;
        qint64 EcheanceNs = 0;
        std::uint64_t Rang = 0;
        bool EnCours = false;
    };
    // Schedule key: due time, then arming order (timers due together fire in arming order).
    using TCleEcheance = std::pair<qint64, std::uint64_t>;

    void MettreAJourSurveillance(int aDescripteur, TDescripteur &aEntree);
    int AttendreEtActiverNotificateurs(int aDelaiMs, bool &aReveille);
    bool AttendreReveilSeul(int aDelaiMs);
    void ViderReveil();
    int DelaiAttenteMs() const;
    int ActiverMinuteries();
    void Armer(int aId, TMinuterie &aMinuterie, qint64 aEcheanceNs);
    void OterDuCalendrier(int aId, const TMinuterie &aMinuterie);

    int FEpoll = -1;
    int FReveil = -1;
    QAtomicInt FReveilDemande;
    QAtomicInt FInterrompu;
    // An event was posted from this dispatcher's own thread since the pass delivered the
    // posted events: that thread is not waiting (it is running), so no eventfd round trip is
    // needed; the pass only must not block before delivering it.
    bool FPosteSurPlace = false;

    std::unordered_map<int, TDescripteur> FDescripteurs;
    // Descriptors epoll refuses (regular files): always ready, as poll() reports them.
    std::unordered_set<int> FToujoursPrets;
    std::uint64_t FSerie = 0;
    std::uint64_t FPasse = 0;

    std::unordered_map<int, TMinuterie> FMinuteries;
    std::map<TCleEcheance, int> FCalendrier;
    std::unordered_map<QObject *, std::vector<int>> FMinuteriesParObjet;
    std::uint64_t FRang = 0;
};

// True when the program runs without a window system (offscreen or minimal platform).
bool PlateformeSansEcran();

// Makes TRepartiteurEpoll the main thread's dispatcher. Call before the application object
// is created; afterwards Qt keeps the dispatcher it already has.
void InstallerRepartiteurEpoll();

} // namespace platform
