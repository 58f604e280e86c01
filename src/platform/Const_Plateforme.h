/*
 * Holds the wording shown when a file cannot be saved. One sentence takes the file and a reason,
 * and the remaining texts are mostly those reasons, picked from the system's error number by
 * TexteErreurSysteme.
 */
#pragma once
// Texts of the platform layer.
#include "platform/Ressources.h"

namespace ressources
{

// A file rewritten whole that could not be saved (placeholders: the file, the reason).
inline constexpr TRessourceTexte PF_EnregistrementFichier{"PF_EnregistrementFichier",
                                                          "Enregistrement d'un fichier"};
// Placeholders are filled in order, file then reason. The reasons start in lower case and carry no
// full stop because they land inside this sentence: with "accès refusé" it ends "... : accès
// refusé."
inline constexpr TRessourceTexte PF_EnregistrementImpossible{
    "PF_EnregistrementImpossible", "Impossible d'enregistrer le fichier \"%s\" : %s."};
inline constexpr TRessourceTexte PF_VerrouImpossible{
    "PF_VerrouImpossible", "son fichier de verrou n'a pas pu être créé (%s)"};
inline constexpr TRessourceTexte PF_FichierVerrouille{"PF_FichierVerrouille",
                                                      "un autre programme le garde verrouillé"};

// Reasons given by the system (placeholders of the last one: the number, the system's text).
inline constexpr TRessourceTexte PF_DisquePlein{"PF_DisquePlein",
                                                "il n'y a plus de place sur le disque"};
inline constexpr TRessourceTexte PF_QuotaDepasse{"PF_QuotaDepasse",
                                                 "le quota d'espace disque est dépassé"};
inline constexpr TRessourceTexte PF_LectureSeule{"PF_LectureSeule",
                                                 "le système de fichiers est en lecture seule"};
// Serves both EACCES and EPERM.
inline constexpr TRessourceTexte PF_AccesRefuse{"PF_AccesRefuse", "accès refusé"};
inline constexpr TRessourceTexte PF_CheminIntrouvable{"PF_CheminIntrouvable",
                                                      "le chemin d'accès est introuvable"};
// Also the reason when a folder cannot be created because a non-folder already has its name:
// CreerDossier turns EEXIST into ENOTDIR.
inline constexpr TRessourceTexte PF_PasUnDossier{
    "PF_PasUnDossier", "un élément du chemin d'accès n'est pas un dossier"};
inline constexpr TRessourceTexte PF_EstUnDossier{"PF_EstUnDossier",
                                                 "le chemin d'accès désigne un dossier"};
// Also covers a write that accepts zero bytes, which is reported as EIO.
inline constexpr TRessourceTexte PF_ErreurEntreeSortie{"PF_ErreurEntreeSortie",
                                                       "erreur d'entrée/sortie sur le disque"};
// Fallback for error numbers without a text of their own. A translation has to keep the number
// before the system's text, since values are placed by position.
inline constexpr TRessourceTexte PF_ErreurSysteme{"PF_ErreurSysteme", "erreur système %s (%s)"};

} // namespace ressources
