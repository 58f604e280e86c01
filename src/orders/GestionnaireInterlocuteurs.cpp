/*
 * Keeps a table of interlocutors by ident and makes one such table reachable through the extension
 * dictionary. Publier has to run before InterlocuteurPublie can find anything, and the
 * interlocutors are then added to the manager it returns.
 */
#include "orders/GestionnaireInterlocuteurs.h"

#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"

void TGestionnaireInterlocuteurs::Ajouter(qint32 aIdent, const IInterlocuteurPtr &aInterlocuteur)
{
    FInterlocuteurs.insert(aIdent, aInterlocuteur);
}

IInterlocuteurPtr TGestionnaireInterlocuteurs::Interlocuteur(qint32 aIdent) const
{
    // An unknown ident gives a null pointer and, unlike operator[], adds no entry.
    return FInterlocuteurs.value(aIdent);
}

void TGestionnaireInterlocuteurs::Supprimer(qint32 aIdent)
{
    FInterlocuteurs.remove(aIdent);
}

IGestionnaireInterlocuteursPtr TGestionnaireInterlocuteurs::Publier()
{
    auto gestionnaire = std::make_shared<TGestionnaireInterlocuteurs>();
    TSingletonDictionnaireExtensions::AjouterExtension(guids::IGestionnaireInterlocuteurs,
                                                       gestionnaire);
    return gestionnaire;
}

void TGestionnaireInterlocuteurs::Retirer()
{
    // Callers that still hold the shared pointer keep the manager alive.
    TSingletonDictionnaireExtensions::SupprimerExtension(guids::IGestionnaireInterlocuteurs);
}

IGestionnaireInterlocuteursPtr TGestionnaireInterlocuteurs::Publie()
{
    return TSingletonDictionnaireExtensions::Obtenir<IGestionnaireInterlocuteurs>(
        guids::IGestionnaireInterlocuteurs);
}

IInterlocuteurPtr TGestionnaireInterlocuteurs::InterlocuteurPublie(qint32 aIdent)
{
    const IGestionnaireInterlocuteursPtr gestionnaire = Publie();
    return gestionnaire ? gestionnaire->Interlocuteur(aIdent) : nullptr;
}
