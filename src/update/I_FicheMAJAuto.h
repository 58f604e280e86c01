#pragma once
// The update window as the update attempt drives it: shown modally over its controller,
// closed when the controller asks.
#include <functional>
#include <memory>

class TControleurMAJAuto;

class IFicheMAJAuto
{
public:
    virtual ~IFicheMAJAuto() = default;
    // Shows the window (the controller's Montrer), waits until the controller's Fermeture,
    // and answers whether it closed with acceptance.
    virtual bool AfficherModal() = 0;
};

// Makes the window of one update attempt over its controller.
using TFabriqueFicheMAJAuto =
    std::function<std::unique_ptr<IFicheMAJAuto>(TControleurMAJAuto &aControleur)>;
