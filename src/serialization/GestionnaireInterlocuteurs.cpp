/*
 * Keeps interlocutors in one container under an integer identifier, the key by which they are
 * added, looked up and removed.
 */
#include "serialization/GestionnaireInterlocuteurs.h"

void TGestionnaireInterlocuteurs::Ajouter(qint32 aIdent, const IInterlocuteurPtr &aInterlocuteur)
{
    FInterlocuteurs.insert(aIdent, aInterlocuteur);
}

IInterlocuteurPtr TGestionnaireInterlocuteurs::Interlocuteur(qint32 aIdent) const
{
    return FInterlocuteurs.value(aIdent);
}

void TGestionnaireInterlocuteurs::Supprimer(qint32 aIdent)
{
    FInterlocuteurs.remove(aIdent);
}
