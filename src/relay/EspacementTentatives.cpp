#include "relay/EspacementTentatives.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cmath>

bool TEspacementTentatives::Permise() const
{
    const TDateTime maintenant = platform::Maintenant();
    if (maintenant >= FProchaine)
        return true;
    // Nothing else may wake an idle loop: a timer brings the next idle pass (one per wait,
    // however many passes ask meanwhile).
    if (FReveilPrevu == FProchaine)
        return false;
    FReveilPrevu = FProchaine;
    const int restantMs = int(std::ceil((FProchaine - maintenant) / platform::UneMilliseconde));
    if (QCoreApplication::instance())
        QTimer::singleShot(std::max(restantMs, 1), QCoreApplication::instance(), [] {});
    return false;
}

void TEspacementTentatives::Noter()
{
    FAttenteSecondes = FAttenteSecondes == 0
                           ? AttenteMinimaleSecondes
                           : std::min(2 * FAttenteSecondes, AttenteMaximaleSecondes);
    FProchaine = platform::Maintenant() + FAttenteSecondes * platform::UneSeconde;
}

void TEspacementTentatives::Reinitialiser()
{
    FProchaine = 0;
    FAttenteSecondes = 0;
}
