/*
 * Keeps the registered services in lists by kind and priority and runs the active ones on request.
 * TServicesApplication chooses which services run and in what order, while TServiceOrvane wraps
 * each run: storage cleanup, the work, then the error event. Activation changes and errors are
 * published on the process-wide event manager.
 */
#include "shell/ServicesApplication.h"

#include <algorithm>

TServiceOrvane::TServiceOrvane(QString aNom, std::unique_ptr<TStockageDonnees> aStockage)
    : FNom(std::move(aNom)), FStockage(std::move(aStockage))
{
}

void TServiceOrvane::SetActif(bool aActif)
{
    if (aActif == FActif)
        return;
    FActif = aActif;
    GestionnaireEvenementsProcessus().Evenement<TActivationServiceEvent>().Invoke(this);
}

void TServiceOrvane::Invoquer()
{
    if (FEnCours)
        return;
    FEnCours = true;
    IErreurPtr erreur;
    try {
        if (FStockage)
            FStockage->Nettoyer();
        erreur = Executer();
    } catch (...) {
        // Without this reset, a service whose work threw once would ignore every later call.
        FEnCours = false;
        throw;
    }
    if (erreur)
        GestionnaireEvenementsProcessus().Evenement<TErreurServiceEvent>().Invoke(this, erreur);
    FEnCours = false;
    // FEnCours is already false here, so a handler of the activation event may invoke the service
    // again.
    if (FInvoquerUneSeuleFois)
        SetActif(false);
}

TServiceInterfaces::TServiceInterfaces(QString aNom)
    : TServiceOrvane(std::move(aNom), std::make_unique<TStockageInterfaces>(this))
{
}

std::array<std::array<TServicesApplication::Liste, 3>, 2> &TServicesApplication::Listes()
{
    static std::array<std::array<Liste, 3>, 2> listes;
    return listes;
}

// Registering again moves the service to the new list and returns false. Priorities are clamped:
// -1 becomes 0 and 5 becomes 2.
bool TServicesApplication::Ajouter(const IServiceOrvanePtr &aService,
                                   TypeGenreService aGenreService, int aPriorite,
                                   bool aActiverService)
{
    const bool dejaInscrit = Enlever(aService);
    Listes()[aGenreService][std::clamp(aPriorite, 0, 2)].push_back(aService);
    if (aActiverService)
        aService->SetActif(true);
    return !dejaInscrit;
}

bool TServicesApplication::Enlever(const IServiceOrvanePtr &aService)
{
    // A service is in one list at most, since Ajouter removes it first.
    for (auto &genre : Listes())
        for (Liste &liste : genre) {
            auto it = std::find(liste.begin(), liste.end(), aService);
            if (it != liste.end()) {
                liste.erase(it);
                return true;
            }
        }
    return false;
}

// Each priority is copied only when its turn comes, so a service added to a later priority still
// runs in this pass. Actif is read just before each call, so one switched off meanwhile is
// skipped.
void TServicesApplication::Invoquer(TypeGenreService aGenreService)
{
    for (int priorite = 0; priorite < 3; ++priorite) {
        // A copy: a service's work may register or withdraw services.
        const Liste services = Listes()[aGenreService][priorite];
        for (const IServiceOrvanePtr &service : services)
            if (service->Actif())
                service->Invoquer();
    }
}

void TServicesApplication::Arreter()
{
    for (auto &genre : Listes())
        for (Liste &liste : genre)
            for (const IServiceOrvanePtr &service : liste)
                service->SetActif(false);
}

void TServicesApplication::Vider()
{
    for (auto &genre : Listes())
        for (Liste &liste : genre)
            liste.clear();
}
