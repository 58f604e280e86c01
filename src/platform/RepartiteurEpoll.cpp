#include "platform/RepartiteurEpoll.h"

#include "platform/Finalement.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimerEvent>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform
{

namespace
{
// Ready descriptors taken per pass; more stay ready (level-triggered) and the kernel hands
// them out in turn on the next passes.
constexpr int EvenementsParPasse = 256;

qint64 MaintenantNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// What poll() reports to each notifier type: a hang-up or an error wakes them all, so that
// the owner reads the end of the stream or the error.
constexpr std::uint32_t EvenementsDuType[3] = {
    EPOLLIN | EPOLLHUP | EPOLLERR,  // QSocketNotifier::Read
    EPOLLOUT | EPOLLHUP | EPOLLERR, // QSocketNotifier::Write
    EPOLLPRI | EPOLLHUP | EPOLLERR, // QSocketNotifier::Exception
};
constexpr std::uint32_t EvenementsDemandes[3] = {EPOLLIN, EPOLLOUT, EPOLLPRI};

struct TNotificationEnAttente {
    int Descripteur;
    int Type;
    QSocketNotifier *Notificateur;
    std::uint64_t Serie;
};
} // namespace

TRepartiteurEpoll::TRepartiteurEpoll(QObject *aParent) : QAbstractEventDispatcher(aParent)
{
    FEpoll = epoll_create1(EPOLL_CLOEXEC);
    FReveil = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (FEpoll < 0 || FReveil < 0)
        qFatal("TRepartiteurEpoll: epoll or eventfd unavailable (errno %d)", errno);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = FReveil;
    epoll_ctl(FEpoll, EPOLL_CTL_ADD, FReveil, &ev);
}

TRepartiteurEpoll::~TRepartiteurEpoll()
{
    ::close(FReveil);
    ::close(FEpoll);
}

// ---- Socket notifiers ----

void TRepartiteurEpoll::registerSocketNotifier(QSocketNotifier *notifier)
{
    const int fd = int(notifier->socket());
    const int type = int(notifier->type());
    TDescripteur &entree = FDescripteurs[fd];
    if (entree.Notificateurs[type] && entree.Notificateurs[type] != notifier)
        qWarning("TRepartiteurEpoll: multiple socket notifiers for socket %d and type %d", fd,
                 type);
    entree.Notificateurs[type] = notifier;
    entree.Series[type] = ++FSerie;
    MettreAJourSurveillance(fd, entree);
}

void TRepartiteurEpoll::unregisterSocketNotifier(QSocketNotifier *notifier)
{
    const int fd = int(notifier->socket());
    const int type = int(notifier->type());
    auto it = FDescripteurs.find(fd);
    if (it == FDescripteurs.end() || it->second.Notificateurs[type] != notifier)
        return;
    it->second.Notificateurs[type] = nullptr;
    it->second.Series[type] = 0;
    MettreAJourSurveillance(fd, it->second);
}

void TRepartiteurEpoll::MettreAJourSurveillance(int aDescripteur, TDescripteur &aEntree)
{
    std::uint32_t voulus = 0;
    for (int type = 0; type < 3; ++type)
        if (aEntree.Notificateurs[type])
            voulus |= EvenementsDemandes[type];
    if (voulus == aEntree.Surveilles && voulus != 0)
        return;
    if (voulus == 0) {
        // The descriptor may be closed already, which removed it from the set: no error then.
        if (!FToujoursPrets.erase(aDescripteur))
            epoll_ctl(FEpoll, EPOLL_CTL_DEL, aDescripteur, nullptr);
        FDescripteurs.erase(aDescripteur);
        return;
    }
    epoll_event ev{};
    ev.events = voulus;
    ev.data.fd = aDescripteur;
    // A descriptor closed and reused behind our back is no longer in the set (MOD fails), and
    // one we never saw may be there already (ADD fails): the other operation then applies.
    int operation = aEntree.Surveilles ? EPOLL_CTL_MOD : EPOLL_CTL_ADD;
    if (FToujoursPrets.count(aDescripteur) == 0 &&
        epoll_ctl(FEpoll, operation, aDescripteur, &ev) != 0) {
        if (errno == ENOENT || errno == EEXIST) {
            operation = operation == EPOLL_CTL_MOD ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
            epoll_ctl(FEpoll, operation, aDescripteur, &ev);
        } else if (errno == EPERM) {
            FToujoursPrets.insert(aDescripteur);
        } else {
            qWarning("TRepartiteurEpoll: cannot watch socket %d (errno %d)", aDescripteur, errno);
        }
    }
    aEntree.Surveilles = voulus;
}

int TRepartiteurEpoll::AttendreEtActiverNotificateurs(int aDelaiMs, bool &aReveille)
{
    epoll_event evenements[EvenementsParPasse];
    const int n = epoll_wait(FEpoll, evenements, EvenementsParPasse, aDelaiMs);
    const std::uint64_t passe = ++FPasse;
    // The notifiers to activate are taken before any is activated: a handler may disable,
    // delete or replace the others (even on a reused descriptor), and only the registrations
    // seen ready here are activated.
    std::vector<TNotificationEnAttente> enAttente;
    enAttente.reserve(std::size_t(std::max(n, 0)) + FToujoursPrets.size());
    auto noter = [&](int fd, std::uint32_t survenus) {
        auto it = FDescripteurs.find(fd);
        if (it == FDescripteurs.end())
            return;
        for (int type = 0; type < 3; ++type)
            if (it->second.Notificateurs[type] && (survenus & EvenementsDuType[type]))
                enAttente.push_back(
                    {fd, type, it->second.Notificateurs[type], it->second.Series[type]});
    };
    for (int i = 0; i < n; ++i) {
        if (evenements[i].data.fd == FReveil) {
            ViderReveil();
            aReveille = true;
        } else {
            noter(evenements[i].data.fd, evenements[i].events);
        }
    }
    for (int fd : FToujoursPrets)
        noter(fd, EPOLLIN | EPOLLOUT);

    int activations = 0;
    for (const TNotificationEnAttente &attente : enAttente) {
        auto it = FDescripteurs.find(attente.Descripteur);
        if (it == FDescripteurs.end())
            continue;
        TDescripteur &entree = it->second;
        // Still the same registration, and not already activated by a nested loop that ran
        // in an earlier handler of this pass.
        if (entree.Notificateurs[attente.Type] != attente.Notificateur ||
            entree.Series[attente.Type] != attente.Serie ||
            entree.DernierePasse[attente.Type] > passe)
            continue;
        entree.DernierePasse[attente.Type] = passe;
        QEvent evenement(QEvent::SockAct);
        QCoreApplication::sendEvent(attente.Notificateur, &evenement);
        ++activations;
    }
    return activations;
}

// ---- Wake-ups ----

bool TRepartiteurEpoll::AttendreReveilSeul(int aDelaiMs)
{
    pollfd p{FReveil, POLLIN, 0};
    if (::poll(&p, 1, aDelaiMs) > 0 && (p.revents & POLLIN)) {
        ViderReveil();
        return true;
    }
    return false;
}

void TRepartiteurEpoll::ViderReveil()
{
    eventfd_t valeur = 0;
    eventfd_read(FReveil, &valeur);
    // A wake-up asked between the read and here is not lost: the posted events it announces
    // are delivered after this point, before processEvents returns or on its next call.
    FReveilDemande.storeRelease(0);
}

void TRepartiteurEpoll::wakeUp()
{
    if (QThread::currentThread() == thread()) {
        FPosteSurPlace = true;
        return;
    }
    if (FReveilDemande.testAndSetAcquire(0, 1))
        eventfd_write(FReveil, 1);
}

void TRepartiteurEpoll::interrupt()
{
    FInterrompu.storeRelaxed(1);
    wakeUp();
}

// ---- Timers ----

void TRepartiteurEpoll::Armer(int aId, TMinuterie &aMinuterie, qint64 aEcheanceNs)
{
    aMinuterie.EcheanceNs = aEcheanceNs;
    aMinuterie.Rang = ++FRang;
    FCalendrier.emplace(TCleEcheance{aEcheanceNs, aMinuterie.Rang}, aId);
}

void TRepartiteurEpoll::OterDuCalendrier(int /*aId*/, const TMinuterie &aMinuterie)
{
    FCalendrier.erase(TCleEcheance{aMinuterie.EcheanceNs, aMinuterie.Rang});
}

void TRepartiteurEpoll::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType,
                                      QObject *object)
{
    // Every timer is kept to the millisecond: coarser kinds allow this precision too.
    TMinuterie &minuterie = FMinuteries[timerId];
    minuterie.Objet = object;
    minuterie.IntervalleMs = std::max<qint64>(interval, 0);
    minuterie.Genre = timerType;
    minuterie.EnCours = false;
    Armer(timerId, minuterie, MaintenantNs() + minuterie.IntervalleMs * 1000000);
    FMinuteriesParObjet[object].push_back(timerId);
}

bool TRepartiteurEpoll::unregisterTimer(int timerId)
{
    auto it = FMinuteries.find(timerId);
    if (it == FMinuteries.end())
        return false;
    OterDuCalendrier(timerId, it->second);
    auto parObjet = FMinuteriesParObjet.find(it->second.Objet);
    if (parObjet != FMinuteriesParObjet.end()) {
        std::erase(parObjet->second, timerId);
        if (parObjet->second.empty())
            FMinuteriesParObjet.erase(parObjet);
    }
    FMinuteries.erase(it);
    return true;
}

bool TRepartiteurEpoll::unregisterTimers(QObject *object)
{
    auto parObjet = FMinuteriesParObjet.find(object);
    if (parObjet == FMinuteriesParObjet.end())
        return false;
    for (int id : parObjet->second) {
        auto it = FMinuteries.find(id);
        if (it == FMinuteries.end())
            continue;
        OterDuCalendrier(id, it->second);
        FMinuteries.erase(it);
    }
    FMinuteriesParObjet.erase(parObjet);
    return true;
}

QList<QAbstractEventDispatcher::TimerInfo>
TRepartiteurEpoll::registeredTimers(QObject *object) const
{
    QList<TimerInfo> liste;
    auto parObjet = FMinuteriesParObjet.find(object);
    if (parObjet == FMinuteriesParObjet.end())
        return liste;
    for (int id : parObjet->second) {
        const TMinuterie &minuterie = FMinuteries.at(id);
        liste.append(TimerInfo(id, int(minuterie.IntervalleMs), minuterie.Genre));
    }
    return liste;
}

int TRepartiteurEpoll::remainingTime(int timerId)
{
    auto it = FMinuteries.find(timerId);
    if (it == FMinuteries.end())
        return -1;
    const qint64 reste = it->second.EcheanceNs - MaintenantNs();
    return reste <= 0 ? 0 : int((reste + 999999) / 1000000);
}

int TRepartiteurEpoll::DelaiAttenteMs() const
{
    // A timer whose handler is running (it started a nested loop) does not fire again
    // inside it, so it does not shorten the wait either.
    for (const auto &[cle, id] : FCalendrier) {
        if (FMinuteries.at(id).EnCours)
            continue;
        const qint64 reste = cle.first - MaintenantNs();
        if (reste <= 0)
            return 0;
        return int(std::min<qint64>((reste + 999999) / 1000000, INT_MAX));
    }
    return -1;
}

int TRepartiteurEpoll::ActiverMinuteries()
{
    if (FCalendrier.empty())
        return 0;
    const qint64 maintenant = MaintenantNs();
    // The timers due now, each at most once in this pass: those armed again below, or
    // started by a handler, wait for the next pass.
    std::vector<std::pair<int, std::uint64_t>> dues;
    for (const auto &[cle, id] : FCalendrier) {
        if (cle.first > maintenant)
            break;
        dues.emplace_back(id, cle.second);
    }
    int activations = 0;
    for (const auto &[id, rang] : dues) {
        auto it = FMinuteries.find(id);
        if (it == FMinuteries.end() || it->second.Rang != rang)
            continue; // stopped, or fired by a nested loop meanwhile
        TMinuterie &minuterie = it->second;
        OterDuCalendrier(id, minuterie);
        qint64 suivante = minuterie.EcheanceNs + minuterie.IntervalleMs * 1000000;
        if (suivante < maintenant)
            suivante = maintenant + minuterie.IntervalleMs * 1000000;
        Armer(id, minuterie, suivante);
        if (minuterie.IntervalleMs > 0)
            ++activations;
        if (minuterie.EnCours)
            continue;
        minuterie.EnCours = true;
        QObject *objet = minuterie.Objet;
        // The handler may stop the timer, delete its object or throw: look it up again.
        TFinalement fin([this, id = id] {
            auto encore = FMinuteries.find(id);
            if (encore != FMinuteries.end())
                encore->second.EnCours = false;
        });
        QTimerEvent evenement(id);
        QCoreApplication::sendEvent(objet, &evenement);
    }
    return activations;
}

// ---- The pass ----

bool TRepartiteurEpoll::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    FInterrompu.storeRelaxed(0);
    emit awake();
    FPosteSurPlace = false; // what was posted so far is delivered here
    QCoreApplication::sendPostedEvents();

    const bool avecMinuteries = !(flags & QEventLoop::X11ExcludeTimers);
    const bool avecNotificateurs = !(flags & QEventLoop::ExcludeSocketNotifiers);
    const bool attendre = (flags & QEventLoop::WaitForMoreEvents) && !FInterrompu.loadRelaxed();
    if (attendre)
        emit aboutToBlock();
    if (FInterrompu.loadRelaxed())
        return false;

    int delai = 0;
    if (attendre)
        delai = avecMinuteries ? DelaiAttenteMs() : -1;
    if ((avecNotificateurs && !FToujoursPrets.empty()) || FPosteSurPlace)
        delai = 0;

    bool reveille = false;
    int evenements = 0;
    if (avecNotificateurs)
        evenements += AttendreEtActiverNotificateurs(delai, reveille);
    else
        reveille = AttendreReveilSeul(delai);
    if (avecMinuteries)
        evenements += ActiverMinuteries();
    // Events posted while waiting, or by this pass's handlers, are delivered in the same
    // pass, so that one processEvents(WaitForMoreEvents) returns having handled what woke it.
    if ((reveille || FPosteSurPlace) && !FInterrompu.loadRelaxed()) {
        FPosteSurPlace = false;
        QCoreApplication::sendPostedEvents();
        ++evenements;
    }
    return evenements > 0;
}

bool PlateformeSansEcran()
{
    const QByteArray plateforme = qgetenv("QT_QPA_PLATFORM");
    return plateforme == "offscreen" || plateforme == "minimal";
}

void InstallerRepartiteurEpoll()
{
    QCoreApplication::setEventDispatcher(new TRepartiteurEpoll());
}

} // namespace platform
