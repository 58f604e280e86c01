#pragma once
// Texts and identity of the relay edition.
#include "platform/Ressources.h"

namespace ressources
{

inline constexpr TRessourceTexte Relais{"Relais", "Relais"};
inline constexpr TRessourceTexte ProduitZEB{"ProduitZEB", "ZEB"};
inline constexpr TRessourceTexte ServiceDuRelaisZEB{"ServiceDuRelaisZEB", "Service du Relais ZEB"};
inline constexpr TRessourceTexte RelaisZEB{"RelaisZEB", "Relais ZEB"};

// What --help prints.
inline constexpr TRessourceTexte AideLigneDeCommande{
    "AideLigneDeCommande",
    "Utilisation :\n"
    "  zebrelais\n"
    "      cherche le serveur principal par présence\n"
    "  zebrelais <adresse> <port>\n"
    "      se connecte au serveur principal donné\n"
    "  zebrelais <adresse> <port> <mot-de-passe> -svc\n"
    "      fonctionne comme le service système\n"
    "  zebrelais -InstallerServiceNT -Identifiant <id> -Titre <titre> -Descriptif <texte>\n"
    "            [-Groupe <groupe>] -NomApplication <nom> [<adresse> <port> [<mot-de-passe>]]\n"
    "      installe le service système du relais\n"
    "  zebrelais -DesinstallerServiceNT -Identifiant <id> -NomApplication <nom>\n"
    "      supprime ce service\n"
    "  zebrelais -DesinstallerServicesNTOrvane -Critere <texte>\n"
    "      supprime les services Orvane dont le titre contient le texte\n"
    "  zebrelais --help\n"
    "      affiche cette aide\n"
    "  zebrelais --version\n"
    "      affiche la version\n"
    "\n"
    "Codes de sortie : 0 réussite, 1 échec de la commande, 2 paramètre manquant.\n"
    "Voir zebrelais(8).\n"};

} // namespace ressources
