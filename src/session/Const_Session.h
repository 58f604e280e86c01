#pragma once
// Resource texts of the session component base, read through platform::Texte().
#include "platform/Ressources.h"

#include <QtGlobal>

// Interval of the wait timer, and the delay after which a synchronous wait shows its progress.
inline constexpr int DELAI_PROGRESSION_ATTENTE_MS = 1500;
// Default longest wait of a synchronous send for its answer: a peer that stays connected but
// never answers must not hold the program for ever.
inline constexpr int DELAI_MAX_REPONSE_SYNCHRONE_MS = 60000;

namespace ressources
{

inline constexpr TRessourceTexte TR_ReentranceEnvoiSynchrone{
    "TR_ReentranceEnvoiSynchrone", "EnvoyerOrdreReseauSynchrone : réentrance"};
inline constexpr TRessourceTexte TR_ReponseInattendueServeur{
    "TR_ReponseInattendueServeur", "Réponse inattendue du serveur \"%0:s\" au lieu de \"%1:s\""};
inline constexpr TRessourceTexte TR_ErreurReseauPerteConnexion{
    "TR_ErreurReseauPerteConnexion", "Erreur réseau : probablement dûe à une perte de connexion"};
inline constexpr TRessourceTexte TR_DelaiReponseDepasse{
    "TR_DelaiReponseDepasse", "Aucune réponse à l'ordre \"%0:s\" dans le délai de %1:s secondes"};
inline constexpr TRessourceTexte TR_MessageDuServeur{"TR_MessageDuServeur", "Message du serveur"};

} // namespace ressources
