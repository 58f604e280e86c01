/*
 * Holds the one event manager of the process, created at the first call.
 */
#include "shell/MulticastEvent.h"

TMulticastEventsManager &GestionnaireEvenementsProcessus()
{
    static TMulticastEventsManager gestionnaire;
    return gestionnaire;
}
