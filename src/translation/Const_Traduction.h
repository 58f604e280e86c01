#pragma once
// Resource texts of the language modules, read through platform::Texte() so that a language
// module can replace them.
#include "platform/Ressources.h"

namespace ressources
{

inline constexpr TRessourceTexte TR_FichierConfigLngIncorrect{"TR_FichierConfigLngIncorrect",
                                                              "Fichier Config.lng incorrect"};
inline constexpr TRessourceTexte TR_ChargementDe{"TR_ChargementDe", "Chargement de "};
// Bringing a module up to date: "Mise à jour de " + file + " depuis " + address, then the
// file followed by one of the outcomes, or the failure followed by the file.
inline constexpr TRessourceTexte TR_MiseAJourDe{"TR_MiseAJourDe", "Mise à jour de "};
inline constexpr TRessourceTexte TR_MiseAJourDepuis{"TR_MiseAJourDepuis", " depuis "};
inline constexpr TRessourceTexte TR_Md5Ok{"TR_Md5Ok", " MD5 OK, pas de MAJ"};
inline constexpr TRessourceTexte TR_Md5Invalide{"TR_Md5Invalide",
                                                " MD5 invalide, mise à jour nécessaire"};
inline constexpr TRessourceTexte TR_ModuleAJour{"TR_ModuleAJour", " est à jour"};
inline constexpr TRessourceTexte TR_EchecMiseAJourDe{"TR_EchecMiseAJourDe",
                                                     "Échec de la mise à jour de "};

} // namespace ressources
