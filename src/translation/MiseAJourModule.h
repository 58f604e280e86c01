#pragma once
// Bringing a language module up to date from the web folder named by "CheminMiseAJour":
// a ".md5" file beside the module says whether the local copy is current; otherwise the module
// is downloaded and replaces the local file. Main thread only (runs a local event loop).
#include "translation/Type_Traduction.h"

#include <QString>

class TMiseAJourModule
{
public:
    // A server that stops answering must not hold the start-up forever: each request is
    // abandoned after this long.
    static constexpr int DELAI_REQUETE_MS = 30000;

    // Brings aFichier up to date from aAdresseDossier followed by the file's name. The
    // address may carry "user:password@": the requests then carry Basic authentication and
    // the traces show the address without the password. True when the file is up to date or
    // was downloaded; on any failure the local file is left as it was.
    static bool MettreAJour(const QString &aFichier, const QString &aAdresseDossier,
                            const TTraceLangue &aTrace = {}, int aDelaiMs = DELAI_REQUETE_MS);
};
