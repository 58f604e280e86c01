#include "platform/SignauxArret.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace platform
{

namespace
{

// [0]: written by the handler; [1]: read on the main thread. Both ends are non-blocking (a
// handler never waits on a full pipe) and closed on exec (the children never inherit them).
int g_tube[2] = {-1, -1};
volatile std::sig_atomic_t g_arretRecu = 0;
std::unique_ptr<QSocketNotifier> g_notificateur;
std::function<void(int)> g_surArret;

void GestionnaireSignal(int signal)
{
    const int erreurInterrompue = errno;
    if (signal != SIGHUP)
        g_arretRecu = 1;
    const unsigned char octet = static_cast<unsigned char>(signal);
    [[maybe_unused]] ssize_t n = ::write(g_tube[0], &octet, 1);
    errno = erreurInterrompue;
}

void Capter(int signal)
{
    struct sigaction action {
    };
    action.sa_handler = GestionnaireSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

void CapterSignauxArret()
{
    if (g_tube[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_tube) != 0)
        return;
    Capter(SIGTERM);
    Capter(SIGINT);
    // A parent (or a launcher covering the loading of the program) may have left them
    // blocked: one already pending reaches the handler now.
    sigset_t arret;
    sigemptyset(&arret);
    sigaddset(&arret, SIGTERM);
    sigaddset(&arret, SIGINT);
    sigprocmask(SIG_UNBLOCK, &arret, nullptr);
}

void CapterSignalRechargement()
{
    CapterSignauxArret();
    Capter(SIGHUP);
}

bool ArretRecu()
{
    return g_arretRecu != 0;
}

void InstallerSignauxArret(std::function<void(int)> surArret)
{
    CapterSignauxArret();
    if (g_tube[1] < 0)
        return;
    g_surArret = std::move(surArret);
    // A signal caught before now is still in the pipe: the notifier reports it at once.
    g_notificateur = std::make_unique<QSocketNotifier>(g_tube[1], QSocketNotifier::Read);
    QObject::connect(g_notificateur.get(), &QSocketNotifier::activated, [] {
        unsigned char octet = 0;
        if (::read(g_tube[1], &octet, 1) == 1 && g_surArret)
            g_surArret(octet);
    });
}

void DetacherSignauxArret()
{
    g_notificateur.reset();
    g_surArret = nullptr;
}

void RetirerSignauxArret()
{
    DetacherSignauxArret();
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

} // namespace platform
