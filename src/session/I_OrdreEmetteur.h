#pragma once
// Implemented by an order object that wants to know, when it is executed, the component it
// arrived through and the sender's address.
#include "core/Type_SockAddrIn.h"
#include "platform/Interface.h"

class ICommuniquantReseau;

class IOrdreEmetteur : public virtual IInterface
{
public:
    virtual void DefinirEmetteur(ICommuniquantReseau *aComposant,
                                 const TypeSockAddrIn &aAdresse) = 0;
};
