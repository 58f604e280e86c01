/*
 * Decides when automatic reconnection may try again, from two times: when it was switched on and
 * when the last attempt was noted.
 */
#include "settings/ImplInformationsConnexion.h"

#include <cmath>

namespace
{
// Absolute span in minutes, rounded to the millisecond first so that two spans of the same
// length compare equal whatever the times they were measured between.
double MinutesEntre(TDateTime aDebut, TDateTime aFin)
{
    // A TDateTime counts days, so dividing by the length of a millisecond gives a whole number
    // once rounded.
    const double millisecondes = std::llround(std::fabs(aFin - aDebut) / platform::UneMilliseconde);
    return millisecondes / 60000.0;
}
} // namespace

void TInformationsConnexion::DefinirReconnexionAutomatique(bool aActive)
{
    FReconnexionAutomatique = aActive;
    if (!aActive)
        return;
    FPublierApresLogin = true;
    FDebutReconnexion = platform::Maintenant();
    FDerniereTentative = FDebutReconnexion;
}

void TInformationsConnexion::NoterTentativeReconnexion()
{
    if (FReconnexionAutomatique)
        FDerniereTentative = platform::Maintenant();
}

bool TInformationsConnexion::TentativeReconnexionPermise(bool aDoubler, double aDelaiMinimum,
                                                         double aDureeMaximum)
{
    if (!FReconnexionAutomatique)
        return false;
    const TDateTime maintenant = platform::Maintenant();
    if (aDureeMaximum > 0 && MinutesEntre(FDebutReconnexion, maintenant) > aDureeMaximum) {
        // The question itself can thus change the state, and later calls stop at the first test.
        DefinirReconnexionAutomatique(false);
        return false;
    }
    const double depuisDerniere = MinutesEntre(FDerniereTentative, maintenant);
    const double avantDerniere = MinutesEntre(FDebutReconnexion, FDerniereTentative);
    // Zero means no attempt noted since the start, so the first is immediate. With doubling, an
    // attempt at minute 4 allows the next at minute 8, then 16.
    if (avantDerniere > 0) {
        if (!aDoubler && aDelaiMinimum > 0 && depuisDerniere < aDelaiMinimum)
            return false;
        if (aDoubler && depuisDerniere < avantDerniere)
            return false;
    }
    return true;
}
