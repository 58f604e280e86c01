/*
 * Answers a single named operation by copying the argument's bytes into a new object for the
 * caller, then reports their size through SurEcho. Success is a null result; both refusals return
 * before aRetour is touched.
 */
#include "ServiceEchoDemo.h"

#include "Const_ZebServeur.h"
#include "commun/EchoDemo.h"
#include "serialization/Resultat.h"

IResultatPtr TServiceEchoDemo::Invoquer(const QString &aOperation,
                                        const TObjetSerialisablePtr &aArguments,
                                        TObjetSerialisablePtr &aRetour)
{
    if (aOperation != echodemo::Operation)
        return CreerErreur(TexteZebServeur(TexteServeur::OperationEchoInconnue).arg(aOperation));
    // A null argument also fails this cast.
    const auto charge = std::dynamic_pointer_cast<TChargeEchoDemo>(aArguments);
    if (!charge)
        return CreerErreur(TexteZebServeur(TexteServeur::ArgumentEchoIncorrect));
    aRetour = std::make_shared<TChargeEchoDemo>(charge->Octets());
    if (SurEcho)
        SurEcho(charge->Octets().size());
    return nullptr;
}
