#include "session/Const_Serveur.h"

#include <array>

std::span<const TypeDeclarationEvenementBlackListage> EvenementsBlackListageServeur()
{
    static constexpr std::array<TypeDeclarationEvenementBlackListage, 5> evenements = {{
        {"Connexion", false, false, 25, true},
        {"IdentificationMachine", false, false, 25, true},
        {"Identification", false, false, 100, true},
        {"Authentification", false, true, 330, true},
        {"EchangeDonnées", false, false, 500, true},
    }};
    return evenements;
}
