#include "platform/Ressources.h"

namespace platform
{

namespace
{
QHash<QString, QString> &Traductions()
{
    static QHash<QString, QString> traductions;
    return traductions;
}
} // namespace

QString Texte(const TRessourceTexte &ressource)
{
    if (!Traductions().isEmpty()) {
        auto it = Traductions().constFind(QLatin1String(ressource.Identifiant));
        if (it != Traductions().cend())
            return it.value();
    }
    return QString::fromUtf8(ressource.Francais);
}

void DefinirTraductions(QHash<QString, QString> traductions)
{
    Traductions() = std::move(traductions);
}

} // namespace platform
