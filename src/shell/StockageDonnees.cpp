/*
 * Stores data for services: a list of interfaces without duplicates, and one data object per
 * thread, created on first request. In the second, FVerrou guards the entries but is not held
 * while derived classes create or release data.
 */
#include "shell/StockageDonnees.h"

#include <QMutexLocker>
#include <algorithm>

bool TStockageInterfaces::Ajouter(const IInterfacePtr &aInterface)
{
    if (std::find(FListe.begin(), FListe.end(), aInterface) != FListe.end())
        return false;
    FListe.push_back(aInterface);
    return true;
}

bool TStockageInterfaces::Enlever(const IInterfacePtr &aInterface)
{
    auto it = std::find(FListe.begin(), FListe.end(), aInterface);
    if (it == FListe.end())
        return false;
    FListe.erase(it);
    return true;
}

// The objects still stored are simply freed: a derived class's Liberer can no longer run.
TStockageParThread::~TStockageParThread() = default;

void TStockageParThread::Liberer(std::unique_ptr<TDonneesThread>, bool, bool) {}

// The storage keeps ownership, so the pointer is valid until the entries are released. The check
// on Suivi rejects an entry whose thread is gone, even if a new thread has the same address.
TDonneesThread *TStockageParThread::Donnees()
{
    QThread *courant = QThread::currentThread();
    {
        QMutexLocker verrou(&FVerrou);
        for (const Entree &entree : FEntrees)
            if (entree.Thread == courant && entree.Suivi)
                return entree.Donnees.get();
    }
    // Created without the lock, so CreerDonnees may use this storage. No other thread can add an
    // entry for the current one meanwhile.
    std::unique_ptr<TDonneesThread> donnees = CreerDonnees();
    TDonneesThread *resultat = donnees.get();
    QMutexLocker verrou(&FVerrou);
    FEntrees.push_back({courant, QPointer<QThread>(courant), std::move(donnees)});
    return resultat;
}

void TStockageParThread::Nettoyer()
{
    ToutLiberer();
}

int TStockageParThread::Nombre() const
{
    QMutexLocker verrou(&FVerrou);
    return static_cast<int>(FEntrees.size());
}

void TStockageParThread::ToutLiberer()
{
    std::vector<Entree> entrees;
    {
        QMutexLocker verrou(&FVerrou);
        // Emptying the list under the lock lets Liberer run without it.
        entrees.swap(FEntrees);
    }
    QThread *courant = QThread::currentThread();
    for (Entree &entree : entrees)
        Liberer(std::move(entree.Donnees), entree.Thread == courant, entree.Suivi.isNull());
}
