/*
 * Turns the limiter's refusals into warnings in the security category of the event journal. Each
 * public method first asks its own interval whether a line is due, and only then formats the text
 * and looks up the journal, so a refused call costs little more than a time comparison. The two
 * intervals are independent: a line about one source does not hold back the line about the whole
 * port.
 */
#include "security/JournalSaturationPresence.h"

#include "journal/Const_JournalEvenements.h"
#include "journal/FormatTrace.h"
#include "journal/I_JournauxEvenements.h"
#include "platform/Ressources.h"
#include "security/AdresseIP.h"
#include "security/Const_Securite.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"

using platform::Texte;

namespace
{

void Ecrire(const TRessourceTexte &aTitre, const QString &aMessage)
{
    const auto journal =
        TSingletonDictionnaireExtensions::Obtenir<IJournauxEvenements>(guids::IJournauxEvenements);
    // With no journal registered, the line is dropped silently and the limiter carries on.
    if (journal)
        journal->Ecrire(categories_journal::Securite, Texte(ressources::JE_Avertissement),
                        Texte(aTitre), aMessage, 1);
}

QString TexteAdresse(quint32 aAdresse)
{
    return TypeAdresseIP{aAdresse >> 24, (aAdresse >> 16) & 0xFF, (aAdresse >> 8) & 0xFF,
                         aAdresse & 0xFF}
        .Texte();
}

} // namespace

bool TJournalSaturationPresence::TIntervalle::Ouvrir(TDateTime aMaintenant)
{
    // The time is stored only when a line is accepted, so refused calls do not push the next one
    // back: after a line at second 0, calls at 10 and 59 are refused and one at 60 passes. FEcrit
    // lets the first call through whatever the clock says.
    if (FEcrit && platform::SecondesEntre(aMaintenant, FDerniereLigne) < IntervalleSecondes)
        return false;
    FEcrit = true;
    FDerniereLigne = aMaintenant;
    return true;
}

void TJournalSaturationPresence::SignalerSourceSaturee(quint32 aSource, quint32 aPart,
                                                       TDateTime aMaintenant)
{
    // This interval is shared by all sources, so a second address saturated within the same minute
    // gets no line.
    if (!FSource.Ouvrir(aMaintenant))
        return;
    Ecrire(ressources::SEC_DemandesPresenceTropNombreuses,
           journal::FormaterTrace(Texte(ressources::SEC_MessageSaturationSource),
                                  {TexteAdresse(aSource), aPart}));
}

void TJournalSaturationPresence::SignalerLimitation(quint32 aMaximum, quint32 aDelai,
                                                    TDateTime aMaintenant)
{
    if (!FLimitation.Ouvrir(aMaintenant))
        return;
    Ecrire(ressources::SEC_SaturationServeur,
           journal::FormaterTrace(Texte(ressources::SEC_MessageSaturationServeur),
                                  {aMaximum, aDelai}));
}
