// The order classes, known by name to the serialization registry from its first use on.
#include "orders/RecensementOrdres.h"

#include "orders/CommandeReseauComposee.h"
#include "orders/CommandesChargementBase.h"
#include "orders/OrdreDeclencherException.h"
#include "orders/OrdreInvocationService.h"
#include "orders/OrdresBaseUtilisateurs.h"
#include "serialization/MetaInfo.h"

// OrdreReseau.cpp hands this function to the registry, which runs it to learn the order classes. A
// class missing from the list is not recorded by this census, so a new order class needs a line
// here. Naming the classes also creates link references to the files that define them, which keeps
// those files in a program linked from a static library.
void RecenserClassesOrdres()
{
    // Pointers are used because an initializer list cannot hold references.
    for (const TInfoClasse *classe : {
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
