#pragma once
// Resource texts of the language modules, read through platform::Texte() so that a language
// module can replace them.
#include "platform/Ressources.h"

namespace ressources
{

inline constexpr TRessourceTexte TR_FichierConfigLngIncorrect{"TR_FichierConfigLngIncorrect",
                                                              "Fichier Config.lng incorrect"};
inline constexpr TRessourceTexte TR_ChargementDe{"TR_ChargementDe", "Chargement de "};

} // namespace ressources
