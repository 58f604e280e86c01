#pragma once
// The calling side of remote invocation: a proxy stands for a service published by an
// interlocutor and invokes it by sending a TOrdreInvocationService synchronously; a list of
// proxies creates each proxy on first use.
#include "orders/I_Interlocuteur.h"
#include "orders/I_ServiceInvocable.h"

#include <QHash>
#include <QUuid>

class TProxyServiceInvocable : public IServiceInvocable
{
public:
    TProxyServiceInvocable(const QUuid &aService,
                           const std::weak_ptr<IInterlocuteur> &aInterlocuteur);

    const QUuid &Service() const { return FService; }
    IResultatPtr Invoquer(const QString &aOperation, const TObjetSerialisablePtr &aArguments,
                          TObjetSerialisablePtr &aRetour) override;

private:
    QUuid FService;
    std::weak_ptr<IInterlocuteur> FInterlocuteur;
};

class TListeProxiesServicesInvocables
{
public:
    explicit TListeProxiesServicesInvocables(std::weak_ptr<IInterlocuteur> aInterlocuteur);

    std::shared_ptr<TProxyServiceInvocable> Proxy(const QUuid &aService);
    int Nombre() const { return FProxies.size(); }

private:
    std::weak_ptr<IInterlocuteur> FInterlocuteur;
    QHash<QUuid, std::shared_ptr<TProxyServiceInvocable>> FProxies;
};
