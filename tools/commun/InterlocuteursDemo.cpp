/*
 * Creates a separate interlocutor for each listed ident and registers it under that ident, all
 * sharing one component.
 */
#include "InterlocuteursDemo.h"

#include "orders/Interlocuteur.h"

void AjouterInterlocuteursServeurPrincipal(IGestionnaireInterlocuteurs &aGestionnaire,
                                           ICommuniquantReseau *aComposant)
{
    for (const qint32 ident : IdentsInterlocuteursServeurPrincipal)
        aGestionnaire.Ajouter(ident, std::make_shared<TInterlocuteur>(ident, aComposant));
}
