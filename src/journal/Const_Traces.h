#pragma once
// Texts written to the trace files.
#include "platform/Ressources.h"

namespace ressources
{

inline constexpr TRessourceTexte TR_CreationTrace{"TR_CreationTrace", "Création de la trace ..."};
inline constexpr TRessourceTexte TR_TraceActivee{"TR_TraceActivee", "Trace activée (%d)."};
inline constexpr TRessourceTexte TR_TraceDesactivee{"TR_TraceDesactivee", "Trace désactivée."};

} // namespace ressources
