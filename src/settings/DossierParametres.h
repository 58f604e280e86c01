#pragma once
// Folder of the relay's own settings files (the parameters document "<program>.xcfg" and the
// relay client's "Client.cfg"). The program keeps them next to its executable; an installed
// copy whose folder is not writable, and the tests, move them elsewhere:
//   DefinirDossierParametres(folder), else $ZEB_DOSSIER_PARAMETRES, else the executable's folder.
#include <QString>

namespace parametres
{

// The folder, without a trailing "/" guarantee: build paths with QDir(...).filePath().
QString DossierParametres();
// An empty folder goes back to the environment variable or the executable's folder.
void DefinirDossierParametres(const QString &aDossier);

// "<folder>/<executable name>.xcfg".
QString FichierParametresParDefaut();
// "<folder>/Client.cfg".
QString FichierConfigurationClient();

} // namespace parametres
