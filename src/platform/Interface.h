#pragma once
// Base of every interface. Shared objects are held through std::shared_ptr; an object
// implementing several interfaces derives from each of them, and each interface derives
// virtually from IInterface, so that the IInterface address is the object's identity.
#include <memory>

class IInterface
{
public:
    virtual ~IInterface() = default;
};

using IInterfacePtr = std::shared_ptr<IInterface>;

// Casts a service reference to the interface a caller needs (nil when not implemented).
template <class I> std::shared_ptr<I> Supports(const IInterfacePtr &objet)
{
    return std::dynamic_pointer_cast<I>(objet);
}
