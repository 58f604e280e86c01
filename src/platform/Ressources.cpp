#include "platform/Ressources.h"

#include <QCoreApplication>

namespace platform
{

// The context under which a language module holds the resource texts, keyed by identifier.
static constexpr char CONTEXTE_RESSOURCES[] = "ressources";

QString Texte(const TRessourceTexte &ressource)
{
    // translate() answers the identifier itself when no module holds it.
    const QString traduit = QCoreApplication::translate(CONTEXTE_RESSOURCES, ressource.Identifiant);
    if (traduit != QLatin1String(ressource.Identifiant))
        return traduit;
    return QString::fromUtf8(ressource.Francais);
}

} // namespace platform
