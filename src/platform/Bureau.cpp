#include "platform/Bureau.h"

#include <QProcess>

namespace platform
{

namespace
{
std::function<bool(const QString &)> &Ouvreur()
{
    static std::function<bool(const QString &)> ouvreur;
    return ouvreur;
}
} // namespace

bool OuvrirDocument(const QString &chemin)
{
    if (Ouvreur())
        return Ouvreur()(chemin);
    // xdg-open hands the file to the desktop's default program, as the "open" verb does.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {chemin});
}

void DefinirOuvreurDocument(std::function<bool(const QString &)> ouvreur)
{
    Ouvreur() = std::move(ouvreur);
}

} // namespace platform
