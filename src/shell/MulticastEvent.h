#pragma once
// Multicast events: ordered lists of handlers called in turn, one list per event type,
// kept by a manager. A handler is identified by its object and its method, so that it can
// be removed again; the same handler may be added twice and then runs twice.
#include <QtGlobal>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

template <class... Args> class TMethode
{
public:
    TMethode() = default;

    // A method of an object: identified by the object and the method.
    template <class C> TMethode(C *objet, void (C::*methode)(Args...)) : FObjet(objet)
    {
        static_assert(sizeof(methode) <= sizeof(FCode), "method pointer too large");
        std::memcpy(FCode.data(), &methode, sizeof(methode));
        FAppel = [objet, methode](Args... args) { (objet->*methode)(args...); };
    }

    // A plain function: identified by its address.
    explicit TMethode(void (*fonction)(Args...))
    {
        std::memcpy(FCode.data(), &fonction, sizeof(fonction));
        FAppel = fonction;
    }

    // Any callable, identified by an explicit (object, key) pair chosen by the caller.
    TMethode(const void *objet, const void *cle, std::function<void(Args...)> appel)
        : FObjet(objet), FAppel(std::move(appel))
    {
        std::memcpy(FCode.data(), &cle, sizeof(cle));
    }

    bool operator==(const TMethode &autre) const
    {
        return FObjet == autre.FObjet && FCode == autre.FCode;
    }
    explicit operator bool() const { return static_cast<bool>(FAppel); }
    void operator()(Args... args) const { FAppel(args...); }

private:
    const void *FObjet = nullptr;
    std::array<unsigned char, 2 * sizeof(void *)> FCode{};
    std::function<void(Args...)> FAppel;
};

class TMulticastEventBase
{
public:
    virtual ~TMulticastEventBase() = default;
};

template <class... Args> class TMulticastEvent : public TMulticastEventBase
{
public:
    using Handler = TMethode<Args...>;

    void Add(const Handler &handler) { FHandlers.push_back(handler); }

    // Removes the first entry of the same handler; returns its position or -1.
    int Remove(const Handler &handler)
    {
        const int position = IndexOf(handler);
        if (position >= 0)
            FHandlers.erase(FHandlers.begin() + position);
        return position;
    }

    int IndexOf(const Handler &handler) const
    {
        for (std::size_t i = 0; i < FHandlers.size(); ++i)
            if (FHandlers[i] == handler)
                return static_cast<int>(i);
        return -1;
    }

    int Count() const { return static_cast<int>(FHandlers.size()); }

    // While disabled (more Disable than Enable calls), invoking does nothing.
    void Disable() { ++FDisableCount; }
    void Enable() { --FDisableCount; }

    // Calls every handler in list order; a handler may add or remove handlers meanwhile,
    // which takes effect at the next invocation.
    void Invoke(Args... args) const
    {
        if (FDisableCount > 0)
            return;
        const std::vector<Handler> copie = FHandlers;
        for (const Handler &handler : copie)
            handler(args...);
    }

private:
    qint32 FDisableCount = 0;
    std::vector<Handler> FHandlers;
};

// The events of one scope, one per event type, created the first time they are asked for.
class TMulticastEventsManager
{
public:
    template <class E> E &Evenement()
    {
        auto &emplacement = FMultiCastEventDict[std::type_index(typeid(E))];
        if (!emplacement)
            emplacement = std::make_unique<E>();
        return static_cast<E &>(*emplacement);
    }

private:
    std::unordered_map<std::type_index, std::unique_ptr<TMulticastEventBase>> FMultiCastEventDict;
};

// The process-wide manager, for the service and data-verification events.
TMulticastEventsManager &GestionnaireEvenementsProcessus();
