/*
 * Picks, for writing and for reading alike, between a form specific to the mode and the whole
 * content. AForme must answer the same on both sides, or the reader would expect another layout.
 */
#include "serialization/ObjetSerialisable.h"

const TInfoClasse &TObjetSerialisable::ClasseStatique()
{
    static const TInfoClasse info{"TObjetSerialisable", nullptr,
                                  &InstancierClasse<TObjetSerialisable>, nullptr};
    return info;
}

void TObjetSerialisable::Ecrire(IFormatter &aFormatter, const TFormeSerialisation &aMode) const
{
    if (AForme(aMode))
        EcrireForme(aFormatter, aMode);
    else
        EcrireContenu(aFormatter, aMode);
}

void TObjetSerialisable::Lire(IFormatter &aFormatter, const TFormeSerialisation &aMode)
{
    if (AForme(aMode))
        LireForme(aFormatter, aMode);
    else
        LireContenu(aFormatter, aMode);
}
