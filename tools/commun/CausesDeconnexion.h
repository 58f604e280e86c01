#pragma once
// Names of the disconnection causes, for the demonstration peers' logs.
#include <QString>
#include <QtGlobal>

// "MDA_ArretFonctionServeur" for 4...; the number itself for an unknown value.
QString NomCauseDeconnexion(quint8 aCause);
