#include "platform/Ressources.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>

namespace platform
{

namespace
{

// The context under which a language module holds the resource texts, keyed by identifier.
constexpr char CONTEXTE_RESSOURCES[] = "ressources";

// A table of texts by identifier, installed like a language module so that Texte() has a
// single place to look: the application's translators.
class TTraducteurTable : public QTranslator
{
public:
    explicit TTraducteurTable(QHash<QString, QString> aTraductions)
        : FTraductions(std::move(aTraductions))
    {
    }
    QString translate(const char *aContexte, const char *aSource, const char *, int) const override
    {
        if (qstrcmp(aContexte, CONTEXTE_RESSOURCES) != 0)
            return {};
        return FTraductions.value(QLatin1String(aSource));
    }
    bool isEmpty() const override { return FTraductions.isEmpty(); }

private:
    QHash<QString, QString> FTraductions;
};

std::unique_ptr<TTraducteurTable> &Table()
{
    static std::unique_ptr<TTraducteurTable> table;
    return table;
}

} // namespace

QString Texte(const TRessourceTexte &ressource)
{
    // translate() answers the identifier itself when no module holds it.
    const QString traduit = QCoreApplication::translate(CONTEXTE_RESSOURCES, ressource.Identifiant);
    if (traduit != QLatin1String(ressource.Identifiant))
        return traduit;
    return QString::fromUtf8(ressource.Francais);
}

void DefinirTraductions(QHash<QString, QString> traductions)
{
    if (Table())
        QCoreApplication::removeTranslator(Table().get());
    Table().reset();
    if (traductions.isEmpty())
        return;
    Table() = std::make_unique<TTraducteurTable>(std::move(traductions));
    QCoreApplication::installTranslator(Table().get());
}

} // namespace platform
