#pragma once
// Texts of the command line and the service mode.
#include "platform/Ressources.h"

namespace ressources
{

inline constexpr TRessourceTexte ParametreManquant{"ParametreManquant",
                                                   "Paramètre \"%1\" manquant"};
inline constexpr TRessourceTexte PrefixeServiceOrvane{"PrefixeServiceOrvane", "Orvane - "};
inline constexpr TRessourceTexte ServiceInstalle{
    "ServiceInstalle",
    "Au prochain démarrage de l'ordinateur %1 sera exécuté comme un service Windows."};
inline constexpr TRessourceTexte ServiceDesinstalle{
    "ServiceDesinstalle",
    "Au prochain démarrage de l'ordinateur %1 ne sera plus exécuté comme un service Windows."};
inline constexpr TRessourceTexte RenouvelerOperation{"RenouvelerOperation",
                                                     "Veuillez renouveler l'opération plus tard."};

// State of a service after its removal, by state number 0 to 7.
inline constexpr TRessourceTexte EtatService[8] = {
    {"EtatService0",
     "Le service %1 a été supprimé, il n'est plus enregistré comme service Windows ..."},
    {"EtatService1", "Le service %1 est arrêté, vous devez fermer le gestionnaire des services "
                     "Windows et recommencer l'opération ou redémarrer Windows."},
    {"EtatService2", "Le service %1 est en cours de démarrage ..."},
    {"EtatService3", "Le service %1 est en cours d'arrêt ..."},
    {"EtatService4", "Le service %1 est lancé ..."},
    {"EtatService5", "Le service %1 est en cours de redémarrage ..."},
    {"EtatService6", "Le service %1 va être suspendu ..."},
    {"EtatService7", "Le service %1 est suspendu ..."},
};

} // namespace ressources
