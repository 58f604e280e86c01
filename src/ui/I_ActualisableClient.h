#pragma once
// What the client window asks of the frame of its current view: the client module to use,
// and the three refreshes (operations in this order).
#include <memory>

class IGestionClient;

class IAvecGestionClient
{
public:
    virtual ~IAvecGestionClient() = default;
    virtual void SetGestionClient(std::shared_ptr<IGestionClient> aGestionClient) = 0;
};

class IActualisableClient
{
public:
    virtual ~IActualisableClient() = default;
    // Everything the frame shows, read again.
    virtual void Actualiser() = 0;
    // Only what depends on the client's state (transports, connection mode).
    virtual void ActualiserEtat() = 0;
    // The list columns and the fields, rebuilt, then Actualiser.
    virtual void Recharger() = 0;
    // Ends an in-place edit of a list or a field; true when one was open.
    virtual bool TerminerSaisie() = 0;
};
