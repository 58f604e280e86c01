#pragma once
// Watches the user's keyboard and mouse activity for the administrator lock: after the
// delay without activity it raises TNotificationVerrouillageIU on the application's events
// manager and stops. The delay lives in the parameters document (element
// ControleurActiviteUtilisateur, child Delai, decimal seconds).
//
// One timer: activity only moves the time at which the lock is due; when the timer fires
// before that time it waits for the rest, so that a stream of mouse moves costs no timer
// restart each.
#include "platform/FiltreActivite.h"
#include "platform/Horloge.h"

#include <QTimer>
#include <memory>

class IPersistanceParametresApplicatif;
class TMulticastEventsManager;

class IControleurActiviteUtilisateur
{
public:
    virtual ~IControleurActiviteUtilisateur() = default;
    virtual void Arreter() = 0;
    // Watches with the current delay (a delay of 0 stops watching).
    virtual void Demarrer() = 0;
    // Sets the delay, saves it, and watches again if watching.
    virtual void DefinirDelai(quint32 aSecondes) = 0;
    virtual bool EnCours() const = 0;
    virtual quint32 Delai() const = 0;
    virtual void DefinirDelaiParDefaut() = 0;
    virtual void Enregistrer() = 0;
};

class TControleurActiviteUtilisateur : public IControleurActiviteUtilisateur
{
public:
    // Reads the delay from the document (none: the default delay, nothing saved).
    TControleurActiviteUtilisateur(std::shared_ptr<IPersistanceParametresApplicatif> aParametres,
                                   TMulticastEventsManager *aEvenements);
    ~TControleurActiviteUtilisateur() override;

    void Arreter() override;
    void Demarrer() override;
    void DefinirDelai(quint32 aSecondes) override;
    bool EnCours() const override { return FSurveille; }
    quint32 Delai() const override { return FDelai; }
    void DefinirDelaiParDefaut() override;
    void Enregistrer() override;

    // When the lock is due (program clock).
    TDateTime Echeance() const { return FEcheance; }
    // What the timer does when it fires: the lock when it is due, else a wait for the rest.
    // Tests call it after moving the program's clock.
    void VerifierEcheance();

private:
    void SurActivite();
    void Lire();

    std::shared_ptr<IPersistanceParametresApplicatif> FParametres;
    TMulticastEventsManager *FEvenements;
    platform::TFiltreActiviteUtilisateur FFiltre;
    QTimer FMinuterie;
    quint32 FDelai;
    TDateTime FEcheance = 0;
    bool FSurveille = false;
};
