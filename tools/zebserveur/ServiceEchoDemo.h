#pragma once
// The demonstration server's echo service (EchoDemo.h): the operation "Echo" returns its
// argument's bytes.
#include "orders/I_ServiceInvocable.h"

#include <functional>

class TServiceEchoDemo : public IServiceInvocable
{
public:
    // A failed result for an unknown operation or an argument that is not a TChargeEchoDemo.
    IResultatPtr Invoquer(const QString &aOperation, const TObjetSerialisablePtr &aArguments,
                          TObjetSerialisablePtr &aRetour) override;

    // Told of each echo, with its size in bytes.
    std::function<void(qsizetype aTaille)> SurEcho;
};
