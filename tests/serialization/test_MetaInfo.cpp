/*
 * Exercises the process-wide registry that finds class descriptions by name and simple types by
 * name, alias or GUID. MetaInfo takes a static class descriptor and creates a missing entry,
 * parent included; ChercherMetaInfo only looks and gives nullptr on a miss, while MetaInfoParNom
 * raises. Entries are compared by address, since a class must have exactly one. The registry
 * outlives each test, so a class meant to be absent at first must not be used by another one.
 */
#include "ClassesTest.h"
#include "OctetsTest.h"
#include "orders/OrdresBaseUtilisateurs.h"
#include "serialization/BinaryFormatter.h"
#include "serialization/ExceptionsSerialisation.h"
#include "serialization/MetaInfo.h"
#include "serialization/Parametres.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace octets;

namespace
{
// Keep this class out of RecenserClassesTest and of other tests: its test begins by expecting the
// name to be unknown.
class TObjetJamaisRecense : public TSerializable
{
    ZEB_CLASSE_SERIALISABLE()
};
ZEB_DEFINIR_CLASSE(TObjetJamaisRecense, TSerializable, nullptr)

class TObjetConcurrentA : public TSerializable
{
    ZEB_CLASSE_SERIALISABLE()
};
ZEB_DEFINIR_CLASSE(TObjetConcurrentA, TSerializable, nullptr)

class TObjetConcurrentB : public TObjetConcurrentA
{
    ZEB_CLASSE_SERIALISABLE()
};
// B derives from a class that has no entry either, so the competing threads have to create the
// parent's entry as well as its own.
ZEB_DEFINIR_CLASSE(TObjetConcurrentB, TObjetConcurrentA, nullptr)
} // namespace

TEST(MetaInfo, ClassIsRegisteredUnderItsNameInUpperCase)
{
    const TMetaInfoClasse &metaInfo =
        TSingletonMetaInfo::MetaInfo(TCommandeRecupererBaseUtilisateurs::ClasseStatique());
    EXPECT_EQ(metaInfo.Nom(), QStringLiteral("TCOMMANDERECUPERERBASEUTILISATEURS"));
    EXPECT_EQ(
        TSingletonMetaInfo::ChercherMetaInfo(QStringLiteral("TCommandeRecupererBaseUtilisateurs")),
        &metaInfo);
    EXPECT_EQ(&metaInfo.Classe(), &TCommandeRecupererBaseUtilisateurs::ClasseStatique());
}

// Names found are remembered as received (up to a bound): every case variant, asked again
// and beyond the bound, still gives the class, and a miss stays a miss.
TEST(MetaInfo, LookupIgnoresCaseAgainAndBeyondTheRememberedNames)
{
    const TMetaInfoClasse *attendue =
        &TSingletonMetaInfo::MetaInfo(TCommandeRecupererBaseUtilisateurs::ClasseStatique());
    const QString nom = QStringLiteral("tcommanderecupererbaseutilisateurs");
    // Each bit of i puts one of the first nine letters in upper case: i = 5 (bits 0 and 2) gives
    // "TcOmmande...". Nine bits allow 512 variants, so the 300 used are all different. The second
    // pass asks for names that have been seen before.
    for (int passe = 0; passe < 2; ++passe)
        for (int i = 0; i < 300; ++i) {
            QString variante = nom;
            for (int b = 0; b < 9; ++b)
                if (i & (1 << b))
                    variante[b] = variante[b].toUpper();
            ASSERT_EQ(TSingletonMetaInfo::ChercherMetaInfo(variante), attendue)
                << variante.toStdString();
        }
    // Asked twice because the first miss must not leave behind something that the second lookup
    // would take for a hit.
    EXPECT_EQ(TSingletonMetaInfo::ChercherMetaInfo(QStringLiteral("TCommandeInconnue")), nullptr);
    EXPECT_EQ(TSingletonMetaInfo::ChercherMetaInfo(QStringLiteral("TCommandeInconnue")), nullptr);
}

TEST(MetaInfo, TheLayersOrdersAreKnownByNameWithoutBeingUsedFirst)
{
    for (const char *nom :
         {"TRESULTAT", "TERREUR", "EEXCEPTIONSERIALISABLE", "TORDREDECLENCHEREXCEPTION",
          "TCOMMANDERESEAUCOMPOSEE", "TORDREINVOCATIONSERVICE", "TORDREMODIFICATIONUTILISATEUR",
          "TORDREMODIFICATIONGROUPEUTILISATEURS", "TORDREMODIFICATIONPROFILSERVEUR",
          "TORDREMODIFICATIONAFFECTATIONUTILISATEUR", "TCOMMANDEMODIFICATIONCHARGEMENTBASE",
          "TCOMMANDESIGNALERDECHARGEMENTBASE"})
        EXPECT_TRUE(TSingletonMetaInfo::EstRecense(QString::fromLatin1(nom))) << nom;
}

TEST(MetaInfo, ClassWithoutEntryGetsOneLinkedToItsParentOnFirstUse)
{
    // This lookup has to precede the call of MetaInfo below, which creates the entry; looking a
    // name up creates nothing.
    EXPECT_EQ(TSingletonMetaInfo::ChercherMetaInfo(QStringLiteral("TOBJETJAMAISRECENSE")), nullptr);
    const TMetaInfoClasse &metaInfo =
        TSingletonMetaInfo::MetaInfo(TObjetJamaisRecense::ClasseStatique());
    EXPECT_EQ(metaInfo.Parent(), &TSingletonMetaInfo::MetaInfo(TSerializable::ClasseStatique()));
    EXPECT_EQ(TSingletonMetaInfo::ChercherMetaInfo(QStringLiteral("TObjetJamaisRecense")),
              &metaInfo);
    // An entry made on first use is complete: it can build an object as well as describe the
    // class.
    EXPECT_NE(metaInfo.Instancier(), nullptr);
}

TEST(MetaInfo, ParametersOfTheParentComeFirstThenTheClassOwn)
{
    const auto &parametres =
        TSingletonMetaInfo::MetaInfo(TObjetTestDerive::ClasseStatique()).Parametres();
    // Twelve parameters come from the parent and one from the class itself. ASSERT guards front()
    // and back(), which need a list that is not empty.
    ASSERT_EQ(parametres.size(), 13u);
    EXPECT_EQ(parametres.front().Nom, QStringLiteral("Cardinal"));
    EXPECT_EQ(parametres.back().Nom, QStringLiteral("Suite"));
    // Suite was declared as UINT32; the alias leads to the same type description as CARDINAL, so
    // the pointers are equal.
    EXPECT_EQ(parametres.back().Type, TSingletonMetaInfo::TypeSimple(QStringLiteral("CARDINAL")));

    TObjetTestDerive objet;
    ASSERT_EQ(objet.NombreParametres(), 13);
    // The objects built follow the declared order: index 11 is the parent's last parameter and 12
    // the first one added.
    EXPECT_NE(dynamic_cast<TParametreCardinal *>(&objet.Parametre(12)), nullptr);
    EXPECT_NE(dynamic_cast<TParametreDomaine *>(&objet.Parametre(11)), nullptr);
    // The lower-case "suite" finds the parameter declared as "Suite", so parameter names ignore
    // case as well.
    EXPECT_EQ(objet.ParametreParNom(QStringLiteral("suite")), &objet.Parametre(12));
}

TEST(MetaInfo, SimpleTypesAreFoundByGuidNameAndAliases)
{
    const TMetaInfoTypeSimple *cardinal =
        TSingletonMetaInfo::TypeSimple(QStringLiteral("CARDINAL"));
    ASSERT_NE(cardinal, nullptr);
    // The lower-case "uint32" shows that aliases ignore case too.
    for (const char *alias : {"LONGWORD", "LONGCARD", "UINT32", "uint32"})
        EXPECT_EQ(TSingletonMetaInfo::TypeSimple(QString::fromLatin1(alias)), cardinal) << alias;
    EXPECT_EQ(TSingletonMetaInfo::TypeSimple(cardinal->Guid), cardinal);
    EXPECT_EQ(TSingletonMetaInfo::TypeSimple(QStringLiteral("INEXISTANT")), nullptr);
    EXPECT_NE(dynamic_cast<TParametreCardinal *>(cardinal->CreerParametre().get()), nullptr);
}

TEST(MetaInfo, UnregisteredNameRaisesTheMetaInformationError)
{
    try {
        TSingletonMetaInfo::MetaInfoParNom(QStringLiteral("TCLASSEINCONNUE"));
        FAIL() << "an unregistered name must raise";
    } catch (const EMetaInfoManquante &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Les méta-informations de nom \"TCLASSEINCONNUE\" "
                                              "sont incomplètes ou manquantes."));
    }
}

TEST(MetaInfo, ReadingAnObjectOfAnUnregisteredClassRaisesTheMetaInformationError)
{
    // Even with raise-on-error off: the caller must know why the object is missing.
    TBinaryFormatter f(Chaine("TClasseInconnue") + Hex("00"));
    f.SetLeverExceptions(false);
    TObjetSerialisablePtr objet;
    try {
        f.LireObjet(objet, TFSModeRequete::Mode());
        FAIL() << "an unregistered class name must raise";
    } catch (const EMetaInfoManquante &e) {
        // The message quotes the name as it was received, in mixed case, and not the upper-case
        // form under which classes are registered.
        EXPECT_EQ(e.Message(), QStringLiteral("Les méta-informations de nom \"TClasseInconnue\" "
                                              "sont incomplètes ou manquantes."));
    }
    EXPECT_FALSE(objet);
}

TEST(MetaInfo, ConcurrentFirstUseGivesOneEntryPerClass)
{
    // Each thread writes only its own slot, and the slots are read after the joins, so the vector
    // needs no lock.
    std::vector<const TMetaInfoClasse *> vus(8, nullptr);
    std::atomic<bool> depart{false};
    std::vector<std::thread> fils;
    for (int i = 0; i < 8; ++i)
        fils.emplace_back([&, i] {
            // Threads wait here until all have been created. Without this gate the first could
            // finish registering before the last one starts, and nothing would compete.
            while (!depart.load())
                std::this_thread::yield();
            vus[i] = &TSingletonMetaInfo::MetaInfo(TObjetConcurrentB::ClasseStatique());
            // These lookups by name can run while other threads are still in their first call,
            // which mixes reading the registry with adding to it.
            for (int n = 0; n < 200; ++n)
                EXPECT_EQ(TSingletonMetaInfo::ChercherMetaInfo(QStringLiteral("TOBJETCONCURRENTB")),
                          vus[i]);
        });
    depart = true;
    for (auto &f : fils)
        f.join();
    for (const TMetaInfoClasse *vu : vus)
        EXPECT_EQ(vu, vus.front());
    // The parent linked from B has to be the very entry found under its name; a second entry for A
    // made in the race would show up here.
    EXPECT_EQ(vus.front()->Parent(),
              TSingletonMetaInfo::ChercherMetaInfo(QStringLiteral("TOBJETCONCURRENTA")));
}
