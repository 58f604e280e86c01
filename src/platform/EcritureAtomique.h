#pragma once
// Rewriting a whole file so that no failure can lose it. Every file the program rewrites
// whole (settings document, client configuration, registry store) goes through here.
//
// The new content goes to a temporary file beside the target ("<file>.XXXXXX"); every write
// is checked, the file is flushed to the disk (fsync) and only then renamed over the target,
// and the folder is flushed after (best effort) so that the rename itself survives a power
// cut. On any failure the previous file stays as it was, the temporary file is removed, the
// caller gets false, and the failure is reported on standard error and to the installed
// report (the event journal, once it is open).
#include <QByteArray>
#include <QString>
#include <functional>

namespace platform
{

// Writes aContenu as the whole of aChemin, creating its folder when missing. A symbolic
// link is followed: its target is replaced. An existing file keeps its permissions; a new
// one gets aDroits less the umask. False when the file could not be written; aRaison, when
// given, then receives the system's reason.
bool EcrireFichierAtomique(const QString &aChemin, const QByteArray &aContenu,
                           QString *aRaison = nullptr, unsigned aDroits = 0666);

// Reports that aChemin could not be saved, for aRaison, in the same way as a failed write:
// for the failures a writer meets before writing (its lock file, for one).
void SignalerEchecEnregistrement(const QString &aChemin, const QString &aRaison);

// Creates the folder and its parents when missing: 0, or the system's error number.
int CreerDossier(const QString &aDossier);

// The reason for a system error number (errno), in the program's language.
QString TexteErreurSysteme(int aErreur);

// Where failures go besides standard error. The event journal installs its report when it
// opens and removes it when it closes; aProprietaire identifies the installer, so that
// removing an older report never removes a newer one.
using RapportEchecEnregistrement =
    std::function<void(const QString &aTitre, const QString &aMessage)>;
void InstallerRapportEchecEnregistrement(const void *aProprietaire,
                                         RapportEchecEnregistrement aRapport);
void RetirerRapportEchecEnregistrement(const void *aProprietaire);

} // namespace platform
