/*
 * Supplies the fixed table of black-listing events that the server session declares, as a
 * read-only view.
 */
#include "session/Const_Serveur.h"

#include "transport/I_SignalementAnomalie.h"

#include <array>

std::span<const TypeDeclarationEvenementBlackListage> EvenementsBlackListageServeur()
{
    // The array must be static because the returned span merely points to it and would dangle if
    // it were local.
    static constexpr std::array<TypeDeclarationEvenementBlackListage, 5> evenements = {{
        {evenements_blacklistage::Connexion, false, false, 25, true},
        {evenements_blacklistage::IdentificationMachine, false, false, 25, true},
        {evenements_blacklistage::Identification, false, false, 100, true},
        {evenements_blacklistage::Authentification, false, true, 330, true},
        {evenements_blacklistage::EchangeDonnees, false, false, 500, true},
    }};
    return evenements;
}
