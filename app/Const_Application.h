#pragma once
// Texts and identity of the relay edition.
#include "platform/Ressources.h"

namespace ressources
{

inline constexpr TRessourceTexte Relais{"Relais", "Relais"};
inline constexpr TRessourceTexte ProduitZEB{"ProduitZEB", "ZEB"};
inline constexpr TRessourceTexte ServiceDuRelaisZEB{"ServiceDuRelaisZEB", "Service du Relais ZEB"};
inline constexpr TRessourceTexte RelaisZEB{"RelaisZEB", "Relais ZEB"};

} // namespace ressources
