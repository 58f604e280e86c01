/*
 * Keeps translations reachable in two ways: by case-folded key, which leads to the record itself,
 * and by resource identifier plus module, which leads only to that folded key. Creer, Deplacer,
 * Supprimer and Vider change both indexes together, so that a record and its resource entry come
 * and go as a pair. A refused change leaves both as they were.
 */
#include "translation/TableTraductions.h"

TTableTraductions::TCleRessource TTableTraductions::CleRessource(const QString &aIdentRessource,
                                                                 THandleModule aModule)
{
    return {aIdentRessource, reinterpret_cast<quintptr>(aModule)};
}

bool TTableTraductions::Creer(const TTraduction &aTraduction)
{
    const QString cle = aTraduction.Cle.toCaseFolded();
    const TCleRessource ressource = CleRessource(aTraduction.IdentRessource, aTraduction.Module);
    // Both indexes are tested before either is written: inserting over an existing key would
    // replace its record and strand the old resource entry.
    if (FParCle.contains(cle) || FParRessource.contains(ressource))
        return false;
    FParCle.insert(cle, aTraduction);
    FParRessource.emplace(ressource, cle);
    return true;
}

bool TTableTraductions::Deplacer(const QString &aCle, const QString &aIdentRessource,
                                 THandleModule aModule)
{
    const QString cle = aCle.toCaseFolded();
    auto it = FParCle.find(cle);
    if (it == FParCle.end())
        return false;
    const TCleRessource nouvelle = CleRessource(aIdentRessource, aModule);
    auto occupant = FParRessource.find(nouvelle);
    if (occupant != FParRessource.end())
        return occupant->second == cle; // already there, or held by another translation
    // The old pair is rebuilt from the record, so it has to be erased before the two fields are
    // overwritten.
    FParRessource.erase(CleRessource(it->IdentRessource, it->Module));
    it->IdentRessource = aIdentRessource;
    it->Module = aModule;
    FParRessource.emplace(nouvelle, cle);
    return true;
}

bool TTableTraductions::Supprimer(const QString &aCle)
{
    auto it = FParCle.find(aCle.toCaseFolded());
    if (it == FParCle.end())
        return false;
    FParRessource.erase(CleRessource(it->IdentRessource, it->Module));
    FParCle.erase(it);
    return true;
}

void TTableTraductions::Vider()
{
    FParCle.clear();
    FParRessource.clear();
}

// The pointer leads into the table's own record, so it must not be kept across a change to the
// table.
const TTraduction *TTableTraductions::ParCle(const QString &aCle) const
{
    auto it = FParCle.constFind(aCle.toCaseFolded());
    return it == FParCle.cend() ? nullptr : &it.value();
}

const TTraduction *TTableTraductions::ParRessource(const QString &aIdentRessource,
                                                   THandleModule aModule) const
{
    auto it = FParRessource.find(CleRessource(aIdentRessource, aModule));
    return it == FParRessource.end() ? nullptr : ParCle(it->second);
}
