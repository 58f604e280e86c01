/*
 * Defines the general messages of the application, in the same name and text form as the service
 * messages. Both headers share the namespace ressources, so a constant's name must not occur in
 * both.
 */
#pragma once
// Texts of the application shell.
#include "platform/Ressources.h"

namespace ressources
{

// Like the other texts here apart from SystemeTropAncien, this one has no marker to fill.
inline constexpr TRessourceTexte ApplicationNonInitialisee{"ApplicationNonInitialisee",
                                                           "Orvane : Application non initialisée"};
inline constexpr TRessourceTexte ExecutionDistanteInterdite{"ExecutionDistanteInterdite",
                                                            "Exécution à distance interdite!"};
inline constexpr TRessourceTexte ExecutionDistanteMessage{
    "ExecutionDistanteMessage",
    "Cette application ne peut pas être exécutée à partir d'un poste distant."};
// The minimum system: the kernel release replaces the Windows service pack.
inline constexpr TRessourceTexte SystemeTropAncien{"SystemeTropAncien",
                                                   "Ce programme nécessite au minimum Linux %1"};
inline constexpr TRessourceTexte ErreurBaseDeDonnees{"ErreurBaseDeDonnees",
                                                     "Erreur Base de données"};

} // namespace ressources
