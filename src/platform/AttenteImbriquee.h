#pragma once
// The one way a synchronous call waits: nested passes of the event loop until the awaited
// condition holds, bounded by a deadline, and refused past a depth of nested waits so that
// waits started from within waits cannot pile up without end.
#include <functional>

namespace platform
{

enum class TypeFinAttente {
    Atteinte,            // the condition holds
    DelaiDepasse,        // the deadline came first
    ApplicationTerminee, // the application is ending
    TropImbriquee,       // too many waits were already running: this one did not start
};

struct TypeOptionsAttente {
    // Deadline in milliseconds; values <= 0 take DelaiMaxAttenteMs.
    int DelaiMs = 0;
    // Keeps user input out of the nested loop (windows are disabled meanwhile).
    bool SansSaisieUtilisateur = false;
    // Run after each pass of the loop (progress display, for example).
    std::function<void()> ApresPassage;
};

// The longest any wait may last, and how many may run one inside the other.
inline constexpr int DelaiMaxAttenteMs = 60000;
inline constexpr int ProfondeurMaxAttentes = 8;

// Runs the loop until aAtteinte() is true. The condition is checked before the first pass.
TypeFinAttente AttendreImbrique(const std::function<bool()> &aAtteinte,
                                const TypeOptionsAttente &aOptions = {});

// Number of waits running now, the innermost included.
int ProfondeurAttentes();

} // namespace platform
