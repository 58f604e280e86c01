/*
 * Compares each parameter exactly, so "--version=1" is passed over, and returns text that main
 * prints as it stands, which is why the version line carries its own newline.
 */
#include "OptionsInformation.h"

#include "Const_Application.h"
#include "InformationApplicationZeb.h"

std::optional<QString> TexteOptionInformation(const QStringList &aParametres)
{
    for (const QString &parametre : aParametres) {
        if (parametre == QLatin1String("--"))
            break;
        if (parametre == QLatin1String("--version"))
            return QStringLiteral("zebrelais ") + TInformationApplicationZeb().Version().Texte() +
                   QLatin1Char('\n');
        if (parametre == QLatin1String("--help"))
            return platform::Texte(ressources::AideLigneDeCommande);
    }
    return std::nullopt;
}
