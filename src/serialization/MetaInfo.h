#pragma once
// The process-wide meta-information registry: every serialisable class (found from its
// class information or from its name, which is the class name in upper case) and every
// parameter type (found from its GUID, its name or one of its aliases). Every lookup and
// every first registration runs under the registry's lock.
#include "serialization/InfoClasse.h"
#include "serialization/ObjetSerialisable.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <utility>
#include <vector>

class TCustomParametre;

// A parameter type: the parameter class it creates, under a GUID, a name and aliases.
struct TMetaInfoTypeSimple {
    QUuid Guid;
    QString Nom;       // upper case
    QStringList Alias; // upper case
    std::unique_ptr<TCustomParametre> (*CreerParametre)() = nullptr;
};

// The parameters a class declares on top of its parent's: name and type name (or alias).
class TDeclarationParametres
{
public:
    void Ajouter(const QString &aNom, const QString &aNomType)
    {
        FListe.emplace_back(aNom, aNomType);
    }
    const std::vector<std::pair<QString, QString>> &Liste() const { return FListe; }

private:
    std::vector<std::pair<QString, QString>> FListe;
};

struct TDeclarationParametre {
    QString Nom;
    const TMetaInfoTypeSimple *Type = nullptr;
};

class TMetaInfoClasse
{
public:
    TMetaInfoClasse(const TInfoClasse &aClasse, const TMetaInfoClasse *aParent,
                    std::vector<TDeclarationParametre> aParametres);

    const TInfoClasse &Classe() const { return FClasse; }
    const QString &Nom() const { return FNom; }
    const TMetaInfoClasse *Parent() const { return FParent; }
    // The parent's parameters first, then the class's own, in declaration order.
    const std::vector<TDeclarationParametre> &Parametres() const { return FParametres; }
    // An empty instance (nullptr when the class cannot be created).
    TObjetSerialisablePtr Instancier() const;

private:
    const TInfoClasse &FClasse;
    QString FNom;
    const TMetaInfoClasse *FParent;
    std::vector<TDeclarationParametre> FParametres;
};

class TSingletonMetaInfo
{
public:
    TSingletonMetaInfo() = delete;

    // The class's meta-information, created (with its parents') on first use.
    static const TMetaInfoClasse &MetaInfo(const TInfoClasse &aClasse);
    static void Recenser(const TInfoClasse &aClasse) { MetaInfo(aClasse); }
    // The meta-information registered under a name (upper-cased first); nullptr if none.
    static const TMetaInfoClasse *ChercherMetaInfo(const QString &aNom);
    // Same, raising EMetaInfoManquante when the name is not registered.
    static const TMetaInfoClasse &MetaInfoParNom(const QString &aNom);
    static bool EstRecense(const QString &aNom) { return ChercherMetaInfo(aNom) != nullptr; }
    // The name a class is written under.
    static QString NomMetaInfo(const TInfoClasse &aClasse) { return MetaInfo(aClasse).Nom(); }

    static void RecenserTypeSimple(const TMetaInfoTypeSimple &aType);
    // Adds the census of a layer built on this one: it runs at the registry's first use,
    // or at once when the registry is already in use, so its classes are known by name.
    static void AjouterRecensement(void (*aRecenser)());
    static const TMetaInfoTypeSimple *TypeSimple(const QString &aNomOuAlias);
    static const TMetaInfoTypeSimple *TypeSimple(const QUuid &aGuid);
};

// GUIDs of the parameter types registered by the serialization layer.
namespace guids
{
inline const QUuid TypeCardinal{"{3D1E6A01-5C2B-4F0E-9A61-0B7C1E2D3A01}"};
inline const QUuid TypeInteger{"{3D1E6A01-5C2B-4F0E-9A61-0B7C1E2D3A02}"};
inline const QUuid TypeInt64{"{3D1E6A01-5C2B-4F0E-9A61-0B7C1E2D3A03}"};
inline const QUuid TypeBooleen{"{3D1E6A01-5C2B-4F0E-9A61-0B7C1E2D3A04}"};
inline const QUuid TypeSingle{"{3D1E6A01-5C2B-4F0E-9A61-0B7C1E2D3A05}"};
inline const QUuid TypeReal{"{3D1E6A01-5C2B-4F0E-9A61-0B7C1E2D3A06}"};
inline const QUuid TypeDuree{"{3D1E6A01-5C2B-4F0E-9A61-0B7C1E2D3A07}"};
inline const QUuid TypeString{"{3D1E6A01-5C2B-4F0E-9A61-0B7C1E2D3A08}"};
inline const QUuid TypeDateTime{"{3D1E6A01-5C2B-4F0E-9A61-0B7C1E2D3A09}"};
inline const QUuid TypeObject{"{3D1E6A01-5C2B-4F0E-9A61-0B7C1E2D3A0A}"};
inline const QUuid TypeInterface{"{3D1E6A01-5C2B-4F0E-9A61-0B7C1E2D3A0B}"};
inline const QUuid TypeDomaine{"{3D1E6A01-5C2B-4F0E-9A61-0B7C1E2D3A0C}"};
} // namespace guids
