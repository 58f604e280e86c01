#pragma once
// The main server's base as the relay last heard of it: its file name and identifier.
// Setting the name raises TInfosServeurDonneeChangeEvent (ISD_NomBaseChange) on the events
// manager the object was given; setting the identifier raises nothing, so it is written
// first and the listeners of the name change already see it.
#include "platform/Interface.h"
#include "shell/MulticastEvent.h"

#include <QString>
#include <memory>

enum TypeEventInfosServeurDonnee : quint8 {
    ISD_NomBaseChange = 0,
};

class IInfosServeurDonnee : public virtual IInterface
{
public:
    virtual QString NomBase() const = 0;
    virtual void SetNomBase(const QString &aNomBase) = 0;
    virtual QString IdentifiantBase() const = 0;
    virtual void SetIdentifiantBase(const QString &aIdentifiantBase) = 0;
    // The manager whose TInfosServeurDonneeChangeEvent is raised (none: nothing raised).
    virtual void SetGestionnaireEvenements(TMulticastEventsManager *aGestionnaire) = 0;
};

class TInfosServeurDonneeChangeEvent
    : public TMulticastEvent<IInfosServeurDonnee *, TypeEventInfosServeurDonnee>
{
};
