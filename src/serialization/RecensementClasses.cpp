// The classes of the serialization layer, known by name from the registry's first use on.
#include "serialization/ExceptionSerialisable.h"
#include "serialization/MetaInfo.h"
#include "serialization/Resultat.h"
#include "serialization/Serializable.h"

void RecenserClassesSerialisation()
{
    for (const TInfoClasse *classe : {
             &TObjetSerialisable::ClasseStatique(),
             &TSerializable::ClasseStatique(),
             &TResultat::ClasseStatique(),
             &TErreur::ClasseStatique(),
             &EExceptionSerialisable::ClasseStatique(),
         })
        TSingletonMetaInfo::Recenser(*classe);
}
