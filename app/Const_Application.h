#pragma once
// Texts and identity of the relay edition.
#include "platform/Ressources.h"

namespace ressources
{

inline constexpr TRessourceTexte Relais{"Relais", "Relais"};
inline constexpr TRessourceTexte ProduitZEB{"ProduitZEB", "ZEB"};
inline constexpr TRessourceTexte ServiceDuRelaisZEB{"ServiceDuRelaisZEB", "Service du Relais ZEB"};
inline constexpr TRessourceTexte RelaisZEB{"RelaisZEB", "Relais ZEB"};

// Headless launch.
inline constexpr TRessourceTexte LancementConnexion{"LancementConnexion",
                                                    "Connexion au serveur %1:%2"};
inline constexpr TRessourceTexte LancementConnecte{"LancementConnecte",
                                                   "Connecté au serveur (connexion %1)"};
inline constexpr TRessourceTexte LancementIdentification{"LancementIdentification",
                                                         "Identification de %1"};
inline constexpr TRessourceTexte LancementLoginAccepte{"LancementLoginAccepte",
                                                       "Login accepté (utilisateur %1)"};
inline constexpr TRessourceTexte LancementEcoute{"LancementEcoute",
                                                 "Relais à l'écoute sur le port %1"};
inline constexpr TRessourceTexte LancementLoginRefuse{"LancementLoginRefuse",
                                                      "Login refusé (résultat %1)"};
inline constexpr TRessourceTexte LancementServeurIntrouvable{"LancementServeurIntrouvable",
                                                             "Serveur introuvable"};
inline constexpr TRessourceTexte LancementConnexionPerdue{"LancementConnexionPerdue",
                                                          "Connexion au serveur perdue"};
inline constexpr TRessourceTexte LancementEcouteImpossible{"LancementEcouteImpossible",
                                                           "Écoute impossible sur le port %1"};
inline constexpr TRessourceTexte LancementVersionIncompatible{
    "LancementVersionIncompatible", "Version du serveur incompatible (%1)"};
inline constexpr TRessourceTexte LancementArret{"LancementArret", "Arrêt du relais"};
inline constexpr TRessourceTexte LancementOptionInconnue{"LancementOptionInconnue",
                                                         "Option inconnue : %1"};
inline constexpr TRessourceTexte LancementValeurManquante{"LancementValeurManquante",
                                                          "Valeur manquante pour %1"};
inline constexpr TRessourceTexte LancementServeurIncorrect{
    "LancementServeurIncorrect", "Serveur attendu sous la forme hôte:port : %1"};
inline constexpr TRessourceTexte LancementPortIncorrect{"LancementPortIncorrect",
                                                        "Port incorrect : %1"};
inline constexpr TRessourceTexte LancementLoginManquant{"LancementLoginManquant",
                                                        "Login manquant (--login)"};

} // namespace ressources
