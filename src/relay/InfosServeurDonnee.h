#pragma once
// The main server's base information kept by the relay client module.
#include "relay/I_InfosServeurDonnee.h"

class TInfosServeurDonnee : public IInfosServeurDonnee
{
public:
    QString NomBase() const override { return FNomBase; }
    // Raises TInfosServeurDonneeChangeEvent (ISD_NomBaseChange) on the manager, if any.
    void SetNomBase(const QString &aNomBase) override;
    QString IdentifiantBase() const override { return FIdentifiantBase; }
    void SetIdentifiantBase(const QString &aIdentifiantBase) override
    {
        FIdentifiantBase = aIdentifiantBase;
    }
    void SetGestionnaireEvenements(TMulticastEventsManager *aGestionnaire) override
    {
        FGestionnaire = aGestionnaire;
    }

private:
    QString FNomBase;
    QString FIdentifiantBase;
    TMulticastEventsManager *FGestionnaire = nullptr;
};
