#pragma once
// Translations kept in two maps: by key (compared after case folding) and by
// (resource ident, module), so that a text is found from either side.
#include "translation/Type_Traduction.h"

#include <QHash>
#include <map>
#include <utility>

class TTableTraductions
{
public:
    // False, and nothing changes, when the key already exists or the (resource, module) slot
    // is held by another translation.
    bool Creer(const TTraduction &aTraduction);
    // Moves the translation of aCle to another (resource ident, module). False when the key is
    // unknown or the slot is held by another translation.
    bool Deplacer(const QString &aCle, const QString &aIdentRessource, THandleModule aModule);
    bool Supprimer(const QString &aCle);
    void Vider();

    const TTraduction *ParCle(const QString &aCle) const;
    const TTraduction *ParRessource(const QString &aIdentRessource, THandleModule aModule) const;
    qsizetype Nombre() const { return FParCle.size(); }

private:
    using TCleRessource = std::pair<QString, quintptr>;
    static TCleRessource CleRessource(const QString &aIdentRessource, THandleModule aModule);

    QHash<QString, TTraduction> FParCle;            // by case-folded key
    std::map<TCleRessource, QString> FParRessource; // to the case-folded key
};
