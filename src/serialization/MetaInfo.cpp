/*
 * Holds one registry of classes and parameter types, created on first use and reached through the
 * static methods of TSingletonMetaInfo. Most calls go through AvecRegistre, which takes the lock,
 * runs the pending census functions once, then does the lookup or registration. Describing a class
 * first describes its parents, then resolves its own parameter type names, so parameter types must
 * be registered before the classes that use them. Entries are held by pointer and are not removed,
 * which lets callers keep the results after the lock is released.
 */
#include "serialization/MetaInfo.h"

#include "platform/Exception.h"
#include "serialization/ExceptionsSerialisation.h"
#include "serialization/Parametres.h"

#include <QHash>
#include <mutex>
#include <unordered_map>

// Registers the classes of the serialization layer (RecensementClasses.cpp).
void RecenserClassesSerialisation();

// Keeps a reference to aClasse, which must therefore outlive the registry entry;
// ZEB_DEFINIR_CLASSE ensures this with a static. The name is upper-cased here once: "TOrdreReseau"
// is registered as "TORDRERESEAU".
TMetaInfoClasse::TMetaInfoClasse(const TInfoClasse &aClasse, const TMetaInfoClasse *aParent,
                                 std::vector<TDeclarationParametre> aParametres)
    : FClasse(aClasse), FNom(QString::fromLatin1(aClasse.Nom).toUpper()), FParent(aParent),
      FParametres(std::move(aParametres))
{
}

TObjetSerialisablePtr TMetaInfoClasse::Instancier() const
{
    return FClasse.Instancier ? FClasse.Instancier() : nullptr;
}

namespace
{

template <class P> std::unique_ptr<TCustomParametre> Creer()
{
    return std::make_unique<P>();
}

class TRegistre
{
public:
    // Registers the built-in types directly on the object. Going through TSingletonMetaInfo here
    // would re-enter the initialisation of the static in Registre().
    TRegistre()
    {
        Type(guids::TypeCardinal, "CARDINAL", {"LONGWORD", "LONGCARD", "UINT32"},
             &Creer<TParametreCardinal>);
        Type(guids::TypeInteger, "INTEGER", {"LONGINT", "INT32"}, &Creer<TParametreInteger>);
        Type(guids::TypeInt64, "INT64", {}, &Creer<TParametreInt64>);
        Type(guids::TypeBooleen, "BOOLEAN", {"BOOLEEN", "BOOL"}, &Creer<TParametreBooleen>);
        Type(guids::TypeSingle, "SINGLE", {}, &Creer<TParametreSingle>);
        Type(guids::TypeReal, "REAL", {"DOUBLE"}, &Creer<TParametreReal>);
        Type(guids::TypeDuree, "DUREE", {}, &Creer<TParametreDuree>);
        Type(guids::TypeString, "STRING", {"UNICODESTRING"}, &Creer<TParametreString>);
        Type(guids::TypeDateTime, "TDATETIME", {"DATETIME"}, &Creer<TParametreDateTime>);
        Type(guids::TypeObject, "OBJECT", {"TOBJECT"}, &Creer<TParametreObject>);
        Type(guids::TypeInterface, "INTERFACE", {"IINTERFACE"}, &Creer<TParametreInterface>);
        Type(guids::TypeDomaine, "DOMAINE", {}, &Creer<TParametreDomaine>);
    }

    // Recursive because census functions run with the lock held and register their classes through
    // TSingletonMetaInfo, which locks again on the same thread.
    std::recursive_mutex Verrou;
    bool ClassesRecensees = false;
    // Census functions of the layers built on this one, run with the first use.
    std::vector<void (*)()> RecensementsAjoutes;

    const TMetaInfoClasse &MetaInfo(const TInfoClasse &aClasse)
    {
        auto it = FParClasse.find(&aClasse);
        if (it != FParClasse.end())
            return *it->second;
        // The recursion ends at the root, whose Parent is null. The parent's entry is complete
        // before its parameters are copied below.
        const TMetaInfoClasse *parent = aClasse.Parent ? &MetaInfo(*aClasse.Parent) : nullptr;
        std::vector<TDeclarationParametre> parametres;
        if (parent)
            parametres = parent->Parametres();
        if (aClasse.DeclarerParametres) {
            TDeclarationParametres declaration;
            aClasse.DeclarerParametres(declaration);
            // Own parameters are appended after the inherited ones: two from the parent and one
            // here give indexes 0, 1 and 2. A name the parent already declares is added again, not
            // merged.
            for (const auto &[nom, nomType] : declaration.Liste()) {
                const TMetaInfoTypeSimple *type = TypeSimple(nomType);
                // An unknown type name raises before anything is stored for this class, so a later
                // call tries again; parents already registered stay so.
                if (!type)
                    throw EMetaInfoManquante(nomType.toUpper());
                parametres.push_back({nom, type});
            }
        }
        auto metaInfo = std::make_unique<TMetaInfoClasse>(aClasse, parent, std::move(parametres));
        // Taken before the move below: the object stays at the same address when its unique_ptr
        // goes into the map. A class whose name is already taken is still found by its
        // TInfoClasse.
        const TMetaInfoClasse &resultat = *metaInfo;
        // The first class registered under a name keeps it.
        if (!FParNom.contains(resultat.Nom()))
            FParNom.insert(resultat.Nom(), &resultat);
        FParClasse.emplace(&aClasse, std::move(metaInfo));
        return resultat;
    }

    const TMetaInfoClasse *ChercherMetaInfo(const QString &aNom)
    {
        // Names come from the wire for every order, in the case their sender writes them:
        // the ones found are remembered as received, which spares the upper-casing. A name
        // keeps its class once registered, and misses are not remembered, so the answers
        // stay those of the registry; the bound keeps senders from growing the memory.
        if (const auto it = FParNomRecu.constFind(aNom); it != FParNomRecu.cend())
            return it.value();
        const TMetaInfoClasse *trouvee = FParNom.value(aNom.toUpper(), nullptr);
        // Once 256 spellings are stored, a new one is still answered, but upper-cased at each
        // call.
        if (trouvee && FParNomRecu.size() < kNomsRecusMax)
            FParNomRecu.insert(aNom, trouvee);
        return trouvee;
    }

    void Type(const QUuid &aGuid, const char *aNom, std::initializer_list<const char *> aAlias,
              std::unique_ptr<TCustomParametre> (*aCreer)())
    {
        TMetaInfoTypeSimple type;
        type.Guid = aGuid;
        type.Nom = QString::fromLatin1(aNom);
        for (const char *alias : aAlias)
            type.Alias << QString::fromLatin1(alias);
        type.CreerParametre = aCreer;
        RecenserTypeSimple(type);
    }

    // Names and aliases share one table, in upper case, so "LongWord" finds the CARDINAL type.
    // Unlike class names, a later registration under the same GUID, name or alias replaces the
    // earlier one in lookups; the earlier object stays in FTypes, so parameters already pointing
    // to it remain valid.
    void RecenserTypeSimple(const TMetaInfoTypeSimple &aType)
    {
        auto type = std::make_unique<TMetaInfoTypeSimple>(aType);
        type->Nom = type->Nom.toUpper();
        for (QString &alias : type->Alias)
            alias = alias.toUpper();
        TMetaInfoTypeSimple *enregistre = type.get();
        FTypes.push_back(std::move(type));
        FTypesParGuid.insert(enregistre->Guid, enregistre);
        FTypesParNom.insert(enregistre->Nom, enregistre);
        for (const QString &alias : enregistre->Alias)
            FTypesParNom.insert(alias, enregistre);
    }

    const TMetaInfoTypeSimple *TypeSimple(const QString &aNom) const
    {
        return FTypesParNom.value(aNom.toUpper(), nullptr);
    }
    const TMetaInfoTypeSimple *TypeSimple(const QUuid &aGuid) const
    {
        return FTypesParGuid.value(aGuid, nullptr);
    }

private:
    std::unordered_map<const TInfoClasse *, std::unique_ptr<TMetaInfoClasse>> FParClasse;
    QHash<QString, const TMetaInfoClasse *> FParNom;
    static constexpr qsizetype kNomsRecusMax = 256;
    QHash<QString, const TMetaInfoClasse *> FParNomRecu;
    std::vector<std::unique_ptr<TMetaInfoTypeSimple>> FTypes;
    QHash<QUuid, const TMetaInfoTypeSimple *> FTypesParGuid;
    QHash<QString, const TMetaInfoTypeSimple *> FTypesParNom;
};

TRegistre &Registre()
{
    static TRegistre registre;
    return registre;
}

// Runs f on the registry under its lock. The layer's own classes are registered on the
// first use; registering comes back here on the same thread, which the flag lets through.
template <class F> decltype(auto) AvecRegistre(F &&f)
{
    TRegistre &registre = Registre();
    std::lock_guard<std::recursive_mutex> verrou(registre.Verrou);
    if (!registre.ClassesRecensees) {
        // Set before the census runs, otherwise the nested calls would start it again without end.
        // It also makes AjouterRecensement run a function at once during the loop below, so the
        // vector is not modified while it is iterated.
        registre.ClassesRecensees = true;
        RecenserClassesSerialisation();
        for (void (*recenser)() : registre.RecensementsAjoutes)
            recenser();
    }
    return f(registre);
}

} // namespace

const TMetaInfoClasse &TSingletonMetaInfo::MetaInfo(const TInfoClasse &aClasse)
{
    // The explicit return type matters: without it the lambda would return a copy, and the
    // reference handed to the caller would dangle.
    return AvecRegistre(
        [&](TRegistre &r) -> const TMetaInfoClasse & { return r.MetaInfo(aClasse); });
}

const TMetaInfoClasse *TSingletonMetaInfo::ChercherMetaInfo(const QString &aNom)
{
    return AvecRegistre([&](TRegistre &r) { return r.ChercherMetaInfo(aNom); });
}

const TMetaInfoClasse &TSingletonMetaInfo::MetaInfoParNom(const QString &aNom)
{
    const TMetaInfoClasse *metaInfo = ChercherMetaInfo(aNom);
    if (!metaInfo)
        throw EMetaInfoManquante(aNom);
    return *metaInfo;
}

void TSingletonMetaInfo::AjouterRecensement(void (*aRecenser)())
{
    // Takes the lock directly instead of using AvecRegistre, which would trigger the census just
    // by adding to it.
    TRegistre &registre = Registre();
    std::lock_guard<std::recursive_mutex> verrou(registre.Verrou);
    if (registre.ClassesRecensees)
        aRecenser();
    else
        registre.RecensementsAjoutes.push_back(aRecenser);
}

void TSingletonMetaInfo::RecenserTypeSimple(const TMetaInfoTypeSimple &aType)
{
    AvecRegistre([&](TRegistre &r) { r.RecenserTypeSimple(aType); });
}

const TMetaInfoTypeSimple *TSingletonMetaInfo::TypeSimple(const QString &aNomOuAlias)
{
    return AvecRegistre([&](TRegistre &r) { return r.TypeSimple(aNomOuAlias); });
}

const TMetaInfoTypeSimple *TSingletonMetaInfo::TypeSimple(const QUuid &aGuid)
{
    return AvecRegistre([&](TRegistre &r) { return r.TypeSimple(aGuid); });
}
