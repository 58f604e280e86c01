/*
 * Pairs each text with a key identical to its constant's name. The message dialog passes the
 * button captions and titles to platform::Texte when it builds a box, so a box takes its texts at
 * that moment.
 */
#pragma once
// Texts of the skinned widgets.
#include "platform/Ressources.h"

namespace ressources
{

inline constexpr TRessourceTexte SK_BoutonOk{"SK_BoutonOk", "OK"};
inline constexpr TRessourceTexte SK_BoutonAnnuler{"SK_BoutonAnnuler", "Annuler"};
inline constexpr TRessourceTexte SK_BoutonOui{"SK_BoutonOui", "Oui"};
inline constexpr TRessourceTexte SK_BoutonNon{"SK_BoutonNon", "Non"};
inline constexpr TRessourceTexte SK_Patienter{"SK_Patienter", "Veuillez patienter ..."};
inline constexpr TRessourceTexte SK_TitreInformation{"SK_TitreInformation", "Information"};
inline constexpr TRessourceTexte SK_TitreAvertissement{"SK_TitreAvertissement", "Avertissement"};
inline constexpr TRessourceTexte SK_TitreErreur{"SK_TitreErreur", "Erreur"};
inline constexpr TRessourceTexte SK_TitreConfirmation{"SK_TitreConfirmation", "Confirmation"};

} // namespace ressources
