/*
 * Supplies the French texts of the connection parameters panel and of the password dialog, the
 * latter read by TDlgVerificationMDP through platform::Texte. Variable parts use %1. The PC_
 * prefix also serves the connections panel in the security header, within the same namespace, so a
 * new PC_ name must be unique across both headers or a source including the two will not compile.
 */
#pragma once
// Texts of the connection parameters panel and of the administrator's password dialog.
#include "platform/Ressources.h"

namespace ressources
{

// ---- Connection parameters panel ----
inline constexpr TRessourceTexte PC_ChargerBase{"PC_ChargerBase",
                                                "Charger automatiquement la dernière base lue"};
inline constexpr TRessourceTexte PC_ArretNecessaire{
    "PC_ArretNecessaire",
    "La modification des paramètres de connexion nécessite l'arrêt du relais."};
inline constexpr TRessourceTexte PC_PortEcouteUDP{"PC_PortEcouteUDP",
                                                  "Port d'écoute UDP du relais :"};
inline constexpr TRessourceTexte PC_CommentaireUDP{
    "PC_CommentaireUDP",
    "A saisir dans le client pour une recherche automatique des relais accessibles."};
inline constexpr TRessourceTexte PC_PortEcouteTCP{"PC_PortEcouteTCP",
                                                  "Port d'écoute TCP du relais :"};
inline constexpr TRessourceTexte PC_AdresseIP{"PC_AdresseIP", "Adresse IP :"};
// The plural counterpart of PC_AdresseIP, for several addresses. Both already contain their colon,
// so nothing should be appended.
inline constexpr TRessourceTexte PC_AdressesIP{"PC_AdressesIP", "Adresses IP :"};
inline constexpr TRessourceTexte PC_PortTCP{"PC_PortTCP", "Port TCP :"};
inline constexpr TRessourceTexte PC_CommentaireTCP{
    "PC_CommentaireTCP",
    "A saisir dans le client pour une connexion directe au relais (réseau EOLE ou connexion à "
    "l'extérieur de l'établissement)."};
inline constexpr TRessourceTexte PC_Reinitialiser{"PC_Reinitialiser",
                                                  "Réinitialiser les paramètres"};
inline constexpr TRessourceTexte PC_Options{"PC_Options", "Options"};
// Same sentence as EC_ServiceIntrouvable, but with %1 instead of %s. The two are filled
// differently and cannot replace each other.
inline constexpr TRessourceTexte PC_ServiceIntrouvable{
    "PC_ServiceIntrouvable",
    "Impossible de trouver le service %1. Vérifier l'orthographe ou définir le service."};
inline constexpr TRessourceTexte PC_PortReserve{
    "PC_PortReserve",
    "%1 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de "
    "compatibilité avec d'autres applications."};
inline constexpr TRessourceTexte PC_PortInvalide{"PC_PortInvalide",
                                                 "%1 n'est pas un numéro de port valide."};

// ---- Password dialog ----
inline constexpr TRessourceTexte MDP_Titre{"MDP_Titre", "Connexion"};
// Written without a colon because TDlgVerificationMDP::showEvent appends " :" to this label and to
// MDP_MotDePasse; adding one here would display it twice.
inline constexpr TRessourceTexte MDP_Identifiant{"MDP_Identifiant", "Identifiant de connexion"};
inline constexpr TRessourceTexte MDP_MotDePasse{"MDP_MotDePasse", "Mot de passe"};
inline constexpr TRessourceTexte MDP_Valider{"MDP_Valider", "Valider"};
inline constexpr TRessourceTexte MDP_Annuler{"MDP_Annuler", "Annuler"};

} // namespace ressources
