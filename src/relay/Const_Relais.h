#pragma once
// Constants and resource texts of the relay folder. Every user-visible text of the folder
// is declared once below, verbatim, and read through platform::Texte().
#include "platform/Ressources.h"

#include <QtGlobal>

namespace relais
{
// Generic ports the server component starts with, before the edition configures its own.
inline constexpr char PORT_UDP_SERVEUR_GENERIQUE[] = "55100";
inline constexpr char PORT_TCP_SERVEUR_GENERIQUE[] = "49400";
// Application name announced by the server component until the edition sets its code.
inline constexpr char NOM_APPLICATION_GENERIQUE[] = "QUARIMO";
inline constexpr char NOM_COMPOSANT_SERVEUR[] = "FServeur";
// Where the security parameters write the daily connections journal.
inline constexpr char DOSSIER_JOURNAL_CONNEXIONS[] = "journaux";
inline constexpr char NOM_JOURNAL_CONNEXIONS[] = "connexions_relais";
// How long the box reporting a socket error of the server stays open.
inline constexpr int DELAI_BOITE_ERREUR_SOCKET_MS = 5000;
} // namespace relais

namespace ressources
{
inline constexpr TRessourceTexte TR_ActivationRelaisImpossible{
    "TR_ActivationRelaisImpossible",
    "Impossible d'activer le relais. Vérifiez vos paramètres de connexion."};
inline constexpr TRessourceTexte TR_AppariementSansReponse{
    "TR_AppariementSansReponse",
    "Le serveur principal n'a pas ouvert de sous-connexion pour le poste d'adresse IP %s en %s "
    "secondes : le poste est déconnecté."};
inline constexpr TRessourceTexte TR_ServeurPrincipalMuet{
    "TR_ServeurPrincipalMuet",
    "Le serveur principal ne répond plus depuis %s secondes : la connexion est abandonnée."};
} // namespace ressources
