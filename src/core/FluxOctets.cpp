/*
 * Moves the position only after checking it against the byte range, so a refused read or jump
 * leaves the reader where it was.
 */
#include "core/FluxOctets.h"

#include "core/Const_Noyau.h"
#include "platform/Exception.h"

const quint8 *TLecteurOctets::Avancer(qsizetype aTaille)
{
    // Comparing with what remains, instead of adding to the position, cannot overflow on a huge
    // size.
    if (aTaille < 0 || aTaille > FTaille - FPosition)
        throw Exception(platform::Texte(ressources::TR_TailleOrdreErronee));
    const quint8 *p = FDonnees + FPosition;
    FPosition += aTaille;
    return p;
}

void TLecteurOctets::Positionner(qsizetype aPosition)
{
    // The end itself is accepted: nothing remains to read there.
    if (aPosition < 0 || aPosition > FTaille)
        throw Exception(platform::Texte(ressources::TR_TailleOrdreErronee));
    FPosition = aPosition;
}
