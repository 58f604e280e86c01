#pragma once
// SIGTERM and SIGINT delivered to the main loop: the handler only writes to a pipe, and
// the main thread reacts to it like any other event.
#include <functional>

namespace platform
{

// Installs the handlers; surArret runs on the main thread for each signal received.
void InstallerSignauxArret(std::function<void(int signal)> surArret);
void RetirerSignauxArret();

} // namespace platform
