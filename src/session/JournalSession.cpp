/*
 * Looks the journal up in the extension dictionary at every call instead of keeping a pointer, so
 * publishing or withdrawing the journal takes effect from the next anomaly on.
 */
#include "session/JournalSession.h"

#include "journal/I_JournauxEvenements.h"
#include "session/Const_Serveur.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "transport/Const_TransportTcp.h"

void JournaliserAnomalieBase(const QString &aTitre, const QString &aMessage)
{
    if (const auto journaux = TSingletonDictionnaireExtensions::Obtenir<IJournauxEvenements>(
            guids::IJournauxEvenements))
        journaux->Ecrire(QString::fromLatin1(CATEGORIE_JOURNAL_BASE),
                         platform::Texte(ressources::TR_Anomalie), aTitre, aMessage, 0);
}
