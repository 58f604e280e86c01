#pragma once
// Spacing of the unattended relay's attempts (connecting to the main server, logging in
// again after a refusal): the first attempt goes at once, then each waits twice as long as
// the previous wait, from one second up to a minute, until Reinitialiser (in service).
// Without it a service whose main server is down retries on every idle pass.
#include "platform/Horloge.h"

class TEspacementTentatives
{
public:
    static constexpr int AttenteMinimaleSecondes = 1;
    static constexpr int AttenteMaximaleSecondes = 60;

    // Whether an attempt may go now; when not, the loop is woken when it may.
    bool Permise() const;
    // An attempt goes now: the next one waits longer.
    void Noter();
    // Back to an attempt at once.
    void Reinitialiser();
    // The wait after the attempt just noted, in seconds (0 before any).
    int AttenteSecondes() const { return FAttenteSecondes; }

private:
    TDateTime FProchaine = 0;
    mutable TDateTime FReveilPrevu = 0;
    int FAttenteSecondes = 0;
};
