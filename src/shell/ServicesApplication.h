#pragma once
// Application services: units of work that the message loop runs when it has nothing
// else to do (S_Defaut) or at each idle pass (S_OnIdle), by priority 0, 1, 2.
#include "shell/I_Erreur.h"
#include "shell/MulticastEvent.h"
#include "shell/StockageDonnees.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

enum TypeGenreService { S_Defaut = 0, S_OnIdle = 1 };

class IServiceOrvane : public virtual IInterface
{
public:
    virtual QString Nom() const = 0;
    virtual bool Actif() const = 0;
    virtual void SetActif(bool aActif) = 0;
    virtual bool InvoquerUneSeuleFois() const = 0;
    virtual void SetInvoquerUneSeuleFois(bool aValeur) = 0;
    virtual void Invoquer() = 0;
};
using IServiceOrvanePtr = std::shared_ptr<IServiceOrvane>;

// Raised on the process-wide manager when a service changes its active state.
class TActivationServiceEvent : public TMulticastEvent<IServiceOrvane *>
{
};
// Raised on the process-wide manager when a service's work returns an error.
class TErreurServiceEvent : public TMulticastEvent<IServiceOrvane *, IErreurPtr>
{
};

class TServiceOrvane : public IServiceOrvane
{
public:
    explicit TServiceOrvane(QString aNom, std::unique_ptr<TStockageDonnees> aStockage = nullptr);

    QString Nom() const override { return FNom; }
    bool Actif() const override { return FActif; }
    void SetActif(bool aActif) override;
    bool InvoquerUneSeuleFois() const override { return FInvoquerUneSeuleFois; }
    void SetInvoquerUneSeuleFois(bool aValeur) override { FInvoquerUneSeuleFois = aValeur; }
    // Runs the work unless it is already running (re-entrant calls do nothing).
    void Invoquer() override;
    bool EnCours() const { return FEnCours; }
    TStockageDonnees *Stockage() const { return FStockage.get(); }

protected:
    virtual IErreurPtr Executer() = 0;

private:
    QString FNom;
    std::unique_ptr<TStockageDonnees> FStockage;
    bool FActif = false;
    bool FInvoquerUneSeuleFois = false;
    bool FEnCours = false;
};

// A service whose storage is a list of interfaces.
class TServiceInterfaces : public TServiceOrvane
{
public:
    explicit TServiceInterfaces(QString aNom);
    TStockageInterfaces &Interfaces() const
    {
        return *static_cast<TStockageInterfaces *>(Stockage());
    }
};

class TServicesApplication
{
public:
    TServicesApplication() = delete;

    static bool Ajouter(const IServiceOrvanePtr &aService, TypeGenreService aGenreService,
                        int aPriorite, bool aActiverService);
    static bool Enlever(const IServiceOrvanePtr &aService);
    static void Invoquer(TypeGenreService aGenreService);
    static void Arreter();
    // Forgets every registered service (end of the program, tests).
    static void Vider();

private:
    using Liste = std::vector<IServiceOrvanePtr>;
    static std::array<std::array<Liste, 3>, 2> &Listes();
};
