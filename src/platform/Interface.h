#pragma once
// Base of every interface. Shared objects are held through std::shared_ptr; an object
// implementing several interfaces derives from each of them, and each interface derives
// virtually from IInterface, so that the IInterface address is the object's identity.
#include <memory>
#include <tuple>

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

// One component seen through several of its interfaces, for a caller that needs more than
// one: built from anything that implements them all (a null pointer gives no facet), from a
// published service (no facet unless it implements them all), or from a wider set of facets.
template <class... I> class TFacettes
{
public:
    TFacettes() = default;
    template <class T> TFacettes(T *aObjet) : FFacettes{static_cast<I *>(aObjet)...} {}
    template <class... J>
    TFacettes(const TFacettes<J...> &aAutres) : FFacettes{aAutres.template Facette<I>()...}
    {
    }
    static TFacettes De(const IInterfacePtr &aService)
    {
        TFacettes facettes;
        facettes.FFacettes = {dynamic_cast<I *>(aService.get())...};
        if (!(std::get<I *>(facettes.FFacettes) && ...))
            return {};
        return facettes;
    }

    template <class J> J *Facette() const { return std::get<J *>(FFacettes); }
    explicit operator bool() const { return (std::get<I *>(FFacettes) && ...); }

private:
    std::tuple<I *...> FFacettes{};
};
