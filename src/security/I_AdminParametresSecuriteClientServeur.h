#pragma once
// Administration of the relay's security settings, published under
// guids::IAdminParametresSecuriteClientServeur for the security windows. The operations keep
// their fixed order.
#include "platform/Interface.h"

#include <QString>

class IAdminParametresSecuriteClientServeur : public virtual IInterface
{
public:
    // The full settings as a parameters text ("version 1.0;NiveauSecurite:3;...").
    virtual QString ParametresEnTexte() = 0;
    // "IPPosteConnecte?<addresses>?PosteConnecteIdentifie??DateHeureSaturation?<saturations>?"
    virtual QString ChainePourAffichage() = 0;
    // Stores the text at once, then applies it; a non-integer value raises
    // EConversionEntier, what was read before it staying applied.
    virtual void AppliquerParametres(const QString &ATexte) = 0;
    virtual bool GetModePasDeBlacklistage() = 0;
    // Forgets every counted point, applies the thresholds again and saves.
    virtual void SetModePasDeBlacklistage(bool AValeur) = 0;
    virtual bool GetModeMachine() = 0;
    // Same as SetModePasDeBlacklistage for counting per machine.
    virtual void SetModeMachine(bool AValeur) = 0;
};
