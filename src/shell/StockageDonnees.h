#pragma once
// Data storage of an application service: one interface list, or one object per thread.
#include "platform/Interface.h"

#include <QMutex>
#include <QPointer>
#include <QThread>
#include <memory>
#include <vector>

class TStockageDonnees
{
public:
    explicit TStockageDonnees(void *aProprietaire = nullptr) : FProprietaire(aProprietaire) {}
    virtual ~TStockageDonnees() = default;
    void *Proprietaire() const { return FProprietaire; }
    // Called before each run of the owning service.
    virtual void Nettoyer() {}

private:
    void *FProprietaire;
};

class TStockageInterfaces : public TStockageDonnees
{
public:
    using TStockageDonnees::TStockageDonnees;
    // Adds without duplicates; returns false when it was already there.
    bool Ajouter(const IInterfacePtr &aInterface);
    bool Enlever(const IInterfacePtr &aInterface);
    const std::vector<IInterfacePtr> &Donnees() const { return FListe; }

private:
    std::vector<IInterfacePtr> FListe;
};

// An object kept per thread.
class TDonneesThread
{
public:
    virtual ~TDonneesThread() = default;
};

// One data object per calling thread, created by the factory the first time a thread asks.
class TStockageParThread : public TStockageDonnees
{
public:
    using TStockageDonnees::TStockageDonnees;
    ~TStockageParThread() override;

    TDonneesThread *Donnees();
    // Hands every stored object to Liberer and forgets them.
    void Nettoyer() override;
    int Nombre() const;

protected:
    virtual std::unique_ptr<TDonneesThread> CreerDonnees() = 0;
    // Releases one object; the flags tell whether it belongs to the calling thread and
    // whether its thread has ended. Default: free it.
    virtual void Liberer(std::unique_ptr<TDonneesThread> aDonnees, bool aDuThreadAppelant,
                         bool aThreadTermine);

private:
    struct Entree {
        QThread *Thread;
        QPointer<QThread> Suivi;
        std::unique_ptr<TDonneesThread> Donnees;
    };
    void ToutLiberer();

    mutable QMutex FVerrou;
    std::vector<Entree> FEntrees;
};
