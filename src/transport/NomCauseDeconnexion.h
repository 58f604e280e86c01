#pragma once
// The English name of a disconnection cause, for the operator's log.
#include "transport/Type_Transport.h"

#include <QString>

QString NomCauseDeconnexion(TypeModeDeconnexionApplicatif aCause);
