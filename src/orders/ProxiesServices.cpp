/*
 * Makes a remote service callable through the same interface as a local one. A proxy turns each
 * call into an order, sends it synchronously and takes the returned object from that same order.
 * The list keeps one proxy per service identifier, and both hold the interlocutor weakly, so they
 * do not keep it alive.
 */
#include "orders/ProxiesServices.h"

#include "orders/OrdreInvocationService.h"
#include "serialization/Const_Serialisation.h"
#include "serialization/Resultat.h"

TProxyServiceInvocable::TProxyServiceInvocable(const QUuid &aService,
                                               const std::weak_ptr<IInterlocuteur> &aInterlocuteur)
    : FService(aService), FInterlocuteur(aInterlocuteur)
{
}

IResultatPtr TProxyServiceInvocable::Invoquer(const QString &aOperation,
                                              const TObjetSerialisablePtr &aArguments,
                                              TObjetSerialisablePtr &aRetour)
{
    auto ordre = std::make_shared<TOrdreInvocationService>(FService, aOperation, aArguments);
    // The lock keeps the interlocutor alive during the send. If it is already gone, an error is
    // returned and aRetour is left unchanged.
    const IInterlocuteurPtr interlocuteur = FInterlocuteur.lock();
    if (!interlocuteur)
        return CreerErreur(TexteFormate(ressources::OrdreSansInterlocuteur, {ordre->NomClasse()}));
    IResultatPtr resultat = interlocuteur->EnvoyerOrdreSynchrone(ordre);
    aRetour = ordre->Retour();
    return resultat;
}

TListeProxiesServicesInvocables::TListeProxiesServicesInvocables(
    std::weak_ptr<IInterlocuteur> aInterlocuteur)
    : FInterlocuteur(std::move(aInterlocuteur))
{
}

std::shared_ptr<TProxyServiceInvocable>
TListeProxiesServicesInvocables::Proxy(const QUuid &aService)
{
    // The lookup inserts an empty pointer for an unknown service, and the reference lets the new
    // proxy be stored without a second lookup.
    auto &proxy = FProxies[aService];
    if (!proxy)
        proxy = std::make_shared<TProxyServiceInvocable>(aService, FInterlocuteur);
    return proxy;
}
