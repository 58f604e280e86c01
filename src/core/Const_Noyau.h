#pragma once
// Resource texts of the byte and text utilities, read through platform::Texte() so that a
// language module can replace them.
#include "platform/Ressources.h"

namespace ressources
{

inline constexpr TRessourceTexte TR_ChaineCourteAnsiTropLongue{
    "TR_ChaineCourteAnsiTropLongue", "Une chaîne courte ANSI de taille %0:d ne peut être traitée "
                                     "en tant que TypeChaineCourte%1:dAnsi"};
inline constexpr TRessourceTexte TR_ChaineCourteTropLongue{
    "TR_ChaineCourteTropLongue",
    "Une chaîne courte de taille %0:d ne peut être traitée en tant que TypeChaineCourte%1:d"};
inline constexpr TRessourceTexte TR_TailleOrdreErronee{"TR_TailleOrdreErronee", "Taille erronée !"};

} // namespace ressources
