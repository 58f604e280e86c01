#pragma once
// What the update service is asked and what it offers.
#include "shell/Type_Version.h"

#include <QFlags>
#include <QString>

enum TypeMajOptionRecherche {
    MajOR_VersionSuperieure = 0x1,
    MajOR_VersionExacte = 0x2,
};
Q_DECLARE_FLAGS(TypeMajOptionsRecherche, TypeMajOptionRecherche)
Q_DECLARE_OPERATORS_FOR_FLAGS(TypeMajOptionsRecherche)

// The answer document's offer; Version is empty when the answer offers nothing.
struct TypeOffreMiseAJour {
    QString UrlDetailMAJ;
    QString UrlMAJ;
    QString VersionCommerciale;
    QString DateMAJ;
    TypeVersion Version;
};
