#pragma once
// Implemented by an order object that wants to know, when it is executed, the component it
// arrived through and the sender's address.
#include "platform/Interface.h"
#include "transport/Type_SockAddrIn.h"

class ICommuniquantReseau;

class IOrdreEmetteur : public virtual IInterface
{
public:
    virtual void DefinirEmetteur(ICommuniquantReseau *aComposant,
                                 const TypeSockAddrIn &aAdresse) = 0;
};
