#pragma once
// Texts of the event journal.
#include "platform/Ressources.h"

namespace ressources
{

// Kinds of event.
inline constexpr TRessourceTexte JE_Informations{"JE_Informations", "Informations"};
inline constexpr TRessourceTexte JE_Avertissement{"JE_Avertissement", "Avertissement"};
inline constexpr TRessourceTexte JE_Anomalie{"JE_Anomalie", "Anomalie"};
inline constexpr TRessourceTexte JE_SuccesSecurite{"JE_SuccesSecurite", "SuccesSecurite"};
inline constexpr TRessourceTexte JE_EchecSecurite{"JE_EchecSecurite", "EchecSecurite"};

// Categories.
inline constexpr TRessourceTexte JE_Interne{"JE_Interne", "Interne"};
inline constexpr TRessourceTexte JE_Base{"JE_Base", "Base"};
inline constexpr TRessourceTexte JE_Securite{"JE_Securite", "Sécurité"};
inline constexpr TRessourceTexte JE_Divers{"JE_Divers", "Divers"};
inline constexpr TRessourceTexte JE_Archivage{"JE_Archivage", "Archivage"};
inline constexpr TRessourceTexte JE_Sauvegarde{"JE_Sauvegarde", "Sauvegarde"};
inline constexpr TRessourceTexte JE_Analyse{"JE_Analyse", "Analyse"};
inline constexpr TRessourceTexte JE_TacheDeFond{"JE_TacheDeFond", "TacheDeFond"};
inline constexpr TRessourceTexte JE_AntiVirus{"JE_AntiVirus", "AntiVirus"};
inline constexpr TRessourceTexte JE_Export{"JE_Export", "Export"};

// Rotation of the HTML journal.
inline constexpr TRessourceTexte JE_TailleMaximaleAtteinte{"JE_TailleMaximaleAtteinte",
                                                           "Taille maximale atteinte"};
inline constexpr TRessourceTexte JE_SauvegardeDansLeFichier{"JE_SauvegardeDansLeFichier",
                                                            "Sauvegarde dans le fichier : "};

// An HTML journal that cannot be written (placeholders: the file, the reason).
inline constexpr TRessourceTexte JE_JournalInaccessible{
    "JE_JournalInaccessible",
    "Impossible d'écrire dans le journal d'évènements \"%s\" : %s. Les évènements suivants n'y "
    "seront pas enregistrés tant qu'il restera inaccessible."};

// The HTML page.
inline constexpr TRessourceTexte JE_ChoisissezLesFiltres{
    "JE_ChoisissezLesFiltres",
    "Choisissez les filtres à appliquer sur les évènements du journal :"};
inline constexpr TRessourceTexte JE_ListeDesEvenements{
    "JE_ListeDesEvenements", "Liste des évènements correspondants aux filtres appliqués :"};
inline constexpr TRessourceTexte JE_ActiverJavascript{
    "JE_ActiverJavascript",
    "Pour afficher le journal d'évènements vous devez activer le Javascript."};

} // namespace ressources
