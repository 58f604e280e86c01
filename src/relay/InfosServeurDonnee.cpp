#include "relay/InfosServeurDonnee.h"

// Stores the name first, so listeners read the new one; setting the same name again also raises
// the event.
void TInfosServeurDonnee::SetNomBase(const QString &aNomBase)
{
    FNomBase = aNomBase;
    if (FGestionnaire)
        FGestionnaire->Evenement<TInfosServeurDonneeChangeEvent>().Invoke(this, ISD_NomBaseChange);
}
