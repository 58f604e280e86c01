#pragma once
// SIGTERM and SIGINT delivered to the main loop: the handler only notes the signal and
// writes to a pipe, and the main thread reacts to it like any other event. A signal caught
// before the loop runs (or before anyone listens) waits in the pipe and is delivered once it
// does.
#include <functional>

namespace platform
{

// Catches SIGTERM and SIGINT from now on, and unblocks them when the parent left them
// blocked; needs no event loop. The first thing a program does. Calling it again keeps the
// same pipe.
void CapterSignauxArret();
// Also catches SIGHUP, the reload request, from now on: it reaches surArret like the others
// (with its own number) and is not a stop.
void CapterSignalRechargement();
// Whether SIGTERM or SIGINT was caught since CapterSignauxArret.
bool ArretRecu();

// Catches the signals (CapterSignauxArret) and hands each one, those already caught
// included, to surArret on the main thread when the event loop runs. Needs the application
// object.
void InstallerSignauxArret(std::function<void(int signal)> surArret);
// Stops handing signals to surArret; the signals are still caught and only noted, for a
// program that is stopping already.
void DetacherSignauxArret();
// DetacherSignauxArret, then the signals end the program again.
void RetirerSignauxArret();

} // namespace platform
