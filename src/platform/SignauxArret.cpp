#include "platform/SignauxArret.h"

#include <QSocketNotifier>
#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace platform
{

namespace
{

int g_tube[2] = {-1, -1};
std::unique_ptr<QSocketNotifier> g_notificateur;
std::function<void(int)> g_surArret;

void GestionnaireSignal(int signal)
{
    const unsigned char octet = static_cast<unsigned char>(signal);
    [[maybe_unused]] ssize_t n = ::write(g_tube[0], &octet, 1);
}

} // namespace

void InstallerSignauxArret(std::function<void(int)> surArret)
{
    g_surArret = std::move(surArret);
    if (g_tube[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_tube) != 0)
        return;
    g_notificateur = std::make_unique<QSocketNotifier>(g_tube[1], QSocketNotifier::Read);
    QObject::connect(g_notificateur.get(), &QSocketNotifier::activated, [] {
        unsigned char octet = 0;
        if (::read(g_tube[1], &octet, 1) == 1 && g_surArret)
            g_surArret(octet);
    });
    struct sigaction action {
    };
    action.sa_handler = GestionnaireSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void RetirerSignauxArret()
{
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    g_notificateur.reset();
    g_surArret = nullptr;
}

} // namespace platform
