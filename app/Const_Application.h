/*
 * Gives the relay its texts as compile-time constants, each pairing a key with its built-in French
 * wording, which platform::Texte turns into the text shown. Being inline, they can be included in
 * several source files and still have one definition each. In the texts that contain %s, that is
 * where the rejected value goes, so a rewording has to keep it.
 */
#pragma once
// Texts and identity of the relay edition.
#include "platform/Ressources.h"

namespace ressources
{

inline constexpr TRessourceTexte Relais{"Relais", "Relais"};
// The edition's NomProduit() returns its own literal, so a change here does not alter the product
// name given to the modules or to the service group.
inline constexpr TRessourceTexte ProduitZEB{"ProduitZEB", "ZEB"};
inline constexpr TRessourceTexte ServiceDuRelaisZEB{"ServiceDuRelaisZEB", "Service du Relais ZEB"};
// Also the start of the service title and the title of the main window, so rewording it changes
// how the service is listed.
inline constexpr TRessourceTexte RelaisZEB{"RelaisZEB", "Relais ZEB"};
inline constexpr TRessourceTexte CopyrightZEB{"CopyrightZEB", "Copyright © 2011-2026 Orvane"};

// Command-line errors (the program then ends with the usage exit code).
inline constexpr TRessourceTexte LC_OptionInconnue{"LC_OptionInconnue",
                                                   "Option inconnue : %s (voir zebrelais --help)"};
// Names the --help option in its wording, as the text above does; renaming that option means
// changing both, and the help text below.
inline constexpr TRessourceTexte LC_ParametresInattendus{
    "LC_ParametresInattendus", "Paramètres inattendus : %s (voir zebrelais --help)"};
// The quotation marks show where the value begins and ends, which makes an empty one or stray
// spaces visible.
inline constexpr TRessourceTexte LC_AdresseInvalide{
    "LC_AdresseInvalide", "Adresse du serveur principal invalide : « %s »"};
// The limits are written into the text, so 0 and 65536 are both described as invalid; they do not
// follow a change made to the check itself.
inline constexpr TRessourceTexte LC_PortInvalide{
    "LC_PortInvalide", "Port invalide : « %s » (un nombre de 1 à 65535 est attendu)"};
// The level names are listed here and again in the help text; a level added or renamed has to be
// changed in both.
inline constexpr TRessourceTexte LC_NiveauJournalInconnu{
    "LC_NiveauJournalInconnu",
    "Niveau de journal inconnu : « %s » (error, warning, notice, info ou debug)"};

// Why a suspension ended, in the event journal, when the control command lifts it.
inline constexpr TRessourceTexte CT_LeveeParAdministrateur{"CT_LeveeParAdministrateur",
                                                           "Levée par l'administrateur"};
inline constexpr TRessourceTexte LC_IdentInvalide{"LC_IdentInvalide",
                                                  "Identifiant de connexion invalide : « %s »"};

// What --help prints.
inline constexpr TRessourceTexte AideLigneDeCommande{
    "AideLigneDeCommande",
    "Utilisation :\n"
    "  zebrelais\n"
    "      cherche le serveur principal par présence\n"
    "  zebrelais <adresse> <port>\n"
    "      se connecte au serveur principal donné\n"
    "  zebrelais <adresse> <port> <mot-de-passe> -svc\n"
    "      fonctionne comme le service système ; le mot de passe (forme imprimable) peut\n"
    "      être lu dans un fichier (@fichier:<chemin>) ou l'environnement (@env:<variable>)\n"
    "  zebrelais -InstallerServiceNT -Identifiant <id> -Titre <titre> -Descriptif <texte>\n"
    "            [-Groupe <groupe>] -NomApplication <nom> [<adresse> <port> [<mot-de-passe>]]\n"
    "      installe le service système du relais\n"
    "  zebrelais -DesinstallerServiceNT -Identifiant <id> -NomApplication <nom>\n"
    "      supprime ce service\n"
    "  zebrelais -DesinstallerServicesNTOrvane -Critere <texte>\n"
    "      supprime les services Orvane dont le titre contient le texte\n"
    "  zebrelais --niveau-journal <niveau> ...\n"
    "      niveau du journal d'exploitation sur la sortie d'erreur :\n"
    "      error, warning, notice (par défaut), info ou debug\n"
    "  zebrelais --verifier-configuration\n"
    "      vérifie le fichier de paramètres et signale ce qui ne sera pas utilisé tel quel\n"
    "  zebrelais --etat\n"
    "      affiche l'état du relais en marche, ses clients et les adresses suspendues\n"
    "  zebrelais --debloquer <adresse> | --debloquer-tout\n"
    "      lève la suspension d'une adresse, ou toutes\n"
    "  zebrelais --deconnecter <ident>\n"
    "      déconnecte un client du relais en marche\n"
    "  zebrelais --help\n"
    "      affiche cette aide\n"
    "  zebrelais --version\n"
    "      affiche la version\n"
    "\n"
    "Codes de sortie : 0 réussite, 1 échec de la commande, 2 ligne de commande invalide\n"
    "(option inconnue, paramètre manquant, port ou adresse invalide).\n"
    "Voir zebrelais(8).\n"};

} // namespace ressources
