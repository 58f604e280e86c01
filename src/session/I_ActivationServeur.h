#pragma once
// Opening and closing the server component to its clients (published under guids::IServeur).
#include "platform/Interface.h"
#include "transport/Type_Transport.h"

class IActivationServeur : public virtual IInterface
{
public:
    // Either transport active.
    virtual bool Actif() const = 0;
    // Opens the transports that the activer flags ask for, without the request events.
    virtual void Demarrer() = 0;
    // Closes both transports, asking the deactivation query first.
    virtual void Arreter(TypeModeDeconnexionApplicatif aCause) = 0;
};
