/*
 * Works out the settings folder afresh on each call and builds the two file paths from it, so a
 * change of folder affects the next path requested but not those already handed out.
 */
#include "settings/DossierParametres.h"

#include "platform/Environnement.h"
#include "settings/Const_Parametres.h"

#include <QDir>
#include <mutex>

namespace parametres
{

namespace
{
std::mutex VerrouDossier;
QString DossierDefini;
} // namespace

QString DossierParametres()
{
    {
        // The lock covers the test and the copy together, so another thread cannot change the text
        // between them.
        std::lock_guard<std::mutex> verrou(VerrouDossier);
        if (!DossierDefini.isEmpty())
            return DossierDefini;
    }
    const QString variable = qEnvironmentVariable("ZEB_DOSSIER_PARAMETRES");
    if (!variable.isEmpty())
        return variable;
    return platform::DossierExecutable();
}

void DefinirDossierParametres(const QString &aDossier)
{
    std::lock_guard<std::mutex> verrou(VerrouDossier);
    DossierDefini = aDossier;
}

QString FichierParametresParDefaut()
{
    return QDir(DossierParametres()).filePath(platform::NomExecutable() + ExtensionDocument);
}

QString FichierConfigurationClient()
{
    return QDir(DossierParametres()).filePath(NomFichierConfigurationClient);
}

} // namespace parametres
