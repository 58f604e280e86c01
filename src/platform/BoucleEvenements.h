#pragma once
// Main-loop glue: idle work run when the event loop is about to wait, and the
// "terminated" state of the platform application.
#include <QObject>
#include <exception>
#include <functional>

namespace platform
{

// Idle work. Returns true when it wants to run again at once instead of waiting for the
// next event (the loop is woken up immediately).
using TraitementInactivite = std::function<bool()>;

class TBoucleEvenements : public QObject
{
    Q_OBJECT
public:
    // The single instance, attached to the main thread's event dispatcher.
    static TBoucleEvenements &Instance();

    void DefinirTraitementInactivite(TraitementInactivite traitement);
    const TraitementInactivite &TraitementCourant() const { return FTraitement; }

    // Runs the idle work once, as the loop does before it waits. Nested calls (idle work
    // that itself runs a nested loop) do nothing.
    void ExecuterInactivite();

    // Ends the main loop (the platform application is then "terminated").
    void Terminer();
    bool Terminee() const { return FTerminee; }
    void Reinitialiser() { FTerminee = false; }

    // Handles the pending events, waiting for one when none is there, until Terminer.
    // Calls apresMessage after each pass of the loop. An exception raised by an event
    // handler goes to surException and the loop goes on.
    void Boucler(const std::function<void()> &apresMessage = {},
                 const std::function<void(const std::exception &)> &surException = {});

private:
    TBoucleEvenements();
    void Attacher();

    TraitementInactivite FTraitement;
    bool FEnCours = false;
    bool FTerminee = false;
    bool FAttache = false;
};

} // namespace platform
