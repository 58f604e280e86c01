// The classes of the serialization layer, known by name from the registry's first use on.
#include "serialization/CommandeReseauComposee.h"
#include "serialization/CommandesChargementBase.h"
#include "serialization/ExceptionSerialisable.h"
#include "serialization/MetaInfo.h"
#include "serialization/OrdreDeclencherException.h"
#include "serialization/OrdreInvocationService.h"
#include "serialization/OrdresBaseUtilisateurs.h"
#include "serialization/Resultat.h"

void RecenserClassesSerialisation()
{
    for (const TInfoClasse *classe : {
             &TObjetSerialisable::ClasseStatique(),
             &TSerializable::ClasseStatique(),
             &TResultat::ClasseStatique(),
             &TErreur::ClasseStatique(),
             &EExceptionSerialisable::ClasseStatique(),
             &TOrdreReseau::ClasseStatique(),
             &TCommandeReseau::ClasseStatique(),
             &TRequeteReseau::ClasseStatique(),
             &TNotificationReseau::ClasseStatique(),
             &TCommandeReseauComposee::ClasseStatique(),
             &TOrdreDeclencherException::ClasseStatique(),
             &TOrdreInvocationService::ClasseStatique(),
             &TCommandeReseauBaseUtilisateurs::ClasseStatique(),
             &TCommandeRecupererBaseUtilisateurs::ClasseStatique(),
             &TOrdreModificationBaseUtilisateurs::ClasseStatique(),
             &TOrdreModificationUtilisateur::ClasseStatique(),
             &TOrdreModificationGroupeUtilisateurs::ClasseStatique(),
             &TOrdreModificationProfilServeur::ClasseStatique(),
             &TOrdreModificationAffectationUtilisateur::ClasseStatique(),
             &TCommandeModificationChargementBase::ClasseStatique(),
             &TCommandeSignalerDechargementBase::ClasseStatique(),
         })
        TSingletonMetaInfo::Recenser(*classe);
}
