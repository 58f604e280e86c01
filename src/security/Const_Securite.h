#pragma once
// Texts and event names of the security policy.
#include "platform/Ressources.h"
#include "transport/I_SignalementAnomalie.h"

namespace ressources
{

// Journal titles and texts of the black-listing.
inline constexpr TRessourceTexte SEC_Blacklistage{"SEC_Blacklistage", "Blacklistage"};
inline constexpr TRessourceTexte SEC_Deblacklistage{"SEC_Deblacklistage", "Déblacklistage"};
// Reason, machine identifier, four octets (the parenthesis stays open).
inline constexpr TRessourceTexte SEC_MessageBlacklistage{
    "SEC_MessageBlacklistage", "%s (ceci concerne le poste %s d'adresse IP %d.%d.%d.%d"};
inline constexpr TRessourceTexte SEC_DelaiBlacklistageDepasse{"SEC_DelaiBlacklistageDepasse",
                                                              "Délai de blacklistage dépassé"};
inline constexpr TRessourceTexte SEC_PurgeBlacklist{"SEC_PurgeBlacklist", "Purge de la blacklist"};

// Display of the address/machine records.
inline constexpr TRessourceTexte SEC_EnBlackListe{"SEC_EnBlackListe", "En Black-Liste"};
inline constexpr TRessourceTexte SEC_NoBlackListe{"SEC_NoBlackListe", "No Black-Liste"};
inline constexpr TRessourceTexte SEC_TitreHeure{"SEC_TitreHeure", "Heure"};
inline constexpr TRessourceTexte SEC_TitreIP{"SEC_TitreIP", "IP"};
inline constexpr TRessourceTexte SEC_TitreEtat{"SEC_TitreEtat", "Etat"};
inline constexpr TRessourceTexte SEC_TitreNbSuspensions{"SEC_TitreNbSuspensions", "Nb. sus."};
inline constexpr TRessourceTexte SEC_TitrePoints{"SEC_TitrePoints", "Points"};
inline constexpr TRessourceTexte SEC_MarqueSuspendu{"SEC_MarqueSuspendu", "S"};

// Display of the presence-request limitation history.
inline constexpr TRessourceTexte SEC_SaturationServeur{"SEC_SaturationServeur",
                                                       "Saturation du serveur sur le réseau local"};
// Event journal lines of the presence limiter: an address past its share of the per-second
// maximum (address, share), and a limitation of the whole port (maximum, duration in seconds).
inline constexpr TRessourceTexte SEC_DemandesPresenceTropNombreuses{
    "SEC_DemandesPresenceTropNombreuses", "Demandes de présence trop nombreuses"};
inline constexpr TRessourceTexte SEC_MessageSaturationSource{
    "SEC_MessageSaturationSource",
    "Le poste d'adresse IP %s envoie plus de %d demandes de présence par seconde : les "
    "suivantes sont ignorées"};
inline constexpr TRessourceTexte SEC_MessageSaturationServeur{
    "SEC_MessageSaturationServeur",
    "Plus de %d demandes de présence par seconde : le serveur n'y répond plus pendant %d "
    "secondes"};

// Security parameters: conversion of the parameters text and the connections journal.
inline constexpr TRessourceTexte SEC_ValeurEntiereInvalide{
    "SEC_ValeurEntiereInvalide", "''%s'' n'est pas une valeur entière valide"};
inline constexpr TRessourceTexte SEC_CreationDossierImpossible{
    "SEC_CreationDossierImpossible", "Impossible de créer le répertoire %s"};
inline constexpr TRessourceTexte SEC_CreationFichierImpossible{"SEC_CreationFichierImpossible",
                                                               "Impossible de créer le fichier %s"};
inline constexpr TRessourceTexte SEC_OuvertureFichierImpossible{
    "SEC_OuvertureFichierImpossible", "Impossible d'ouvrir le fichier %s"};
inline constexpr TRessourceTexte SEC_EcritureFichierImpossible{
    "SEC_EcritureFichierImpossible", "Erreur d'écriture dans le fichier %s"};
inline constexpr TRessourceTexte SEC_JournalConnexions{"SEC_JournalConnexions",
                                                       "Journal des connexions"};
inline constexpr TRessourceTexte SEC_SuiviDesConnexions{"SEC_SuiviDesConnexions",
                                                        "Suivi des connexions du %s"};
inline constexpr TRessourceTexte SEC_AdressesIPConnectees{"SEC_AdressesIPConnectees",
                                                          "Adresses IP connectées"};
inline constexpr TRessourceTexte SEC_PostesConnectesIdentifies{"SEC_PostesConnectesIdentifies",
                                                               "Postes connectés identifiés"};

} // namespace ressources
