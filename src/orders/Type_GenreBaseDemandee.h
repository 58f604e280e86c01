#pragma once
// The base a connected client asked the main server for.
#include <QtGlobal>

enum TypeGenreBaseDemandee : quint8 {
    GBD_Nul = 0,
    GBD_BasePubliee = 1,
    GBD_BaseAnneePrecedente = 2,
    GBD_BaseArchive = 3,
    GBD_BaseSauvegarde = 4,
};
