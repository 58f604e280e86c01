/*
 * Declares the parameters of the serialisable test classes and what executing the test requests
 * does. Each ZEB_DEFINIR_CLASSE ties a class to its parent and to the function that declares its
 * own parameters, or nullptr when it adds none. Executing a request either counts the call and
 * returns nil, raises a general exception, or raises one that demands a server stop.
 * RecenserClassesTest enters the classes in the registry, which makes them known by name before an
 * object of them is used.
 */
#include "ClassesTest.h"

#include "serialization/MetaInfo.h"

namespace
{
// The order of the calls fixes the index of each parameter: Cardinal is 0 and Domaine is 11, and
// tests reach them by these numbers.
void DeclarerParametres(TDeclarationParametres &d)
{
    d.Ajouter(QStringLiteral("Cardinal"), QStringLiteral("LONGWORD"));
    d.Ajouter(QStringLiteral("Integer"), QStringLiteral("Integer"));
    d.Ajouter(QStringLiteral("Int64"), QStringLiteral("INT64"));
    d.Ajouter(QStringLiteral("Booleen"), QStringLiteral("BOOLEAN"));
    d.Ajouter(QStringLiteral("Single"), QStringLiteral("SINGLE"));
    d.Ajouter(QStringLiteral("Real"), QStringLiteral("REAL"));
    d.Ajouter(QStringLiteral("Duree"), QStringLiteral("DUREE"));
    d.Ajouter(QStringLiteral("String"), QStringLiteral("STRING"));
    d.Ajouter(QStringLiteral("DateTime"), QStringLiteral("TDATETIME"));
    d.Ajouter(QStringLiteral("Object"), QStringLiteral("OBJECT"));
    d.Ajouter(QStringLiteral("Interface"), QStringLiteral("INTERFACE"));
    d.Ajouter(QStringLiteral("Domaine"), QStringLiteral("DOMAINE"));
}

// Only the added parameter is declared; the twelve inherited ones come first, so Suite gets index
// 12.
void DeclarerDerive(TDeclarationParametres &d)
{
    d.Ajouter(QStringLiteral("Suite"), QStringLiteral("UINT32"));
}

void DeclarerTexte(TDeclarationParametres &d)
{
    d.Ajouter(QStringLiteral("Texte"), QStringLiteral("STRING"));
}
} // namespace

ZEB_DEFINIR_CLASSE(TObjetTestParametres, TSerializable, &DeclarerParametres)
ZEB_DEFINIR_CLASSE(TObjetTestDerive, TObjetTestParametres, &DeclarerDerive)
ZEB_DEFINIR_CLASSE(TRequeteTest, TRequeteReseau, &DeclarerTexte)
ZEB_DEFINIR_CLASSE(TRequeteTestEchec, TRequeteReseau, nullptr)
ZEB_DEFINIR_CLASSE(EExceptionTestArret, EExceptionSerialisable, nullptr)
ZEB_DEFINIR_CLASSE(TRequeteTestArret, TRequeteReseau, nullptr)

int TRequeteTest::Executions = 0;

IResultatPtr TRequeteTest::Traiter()
{
    // The count is static and shared by all instances, and nothing here resets it, so it runs on
    // from one test to the next.
    ++Executions;
    return nullptr;
}

IResultatPtr TRequeteTestEchec::Traiter()
{
    throw Exception(QStringLiteral("Échec voulu"));
}

IResultatPtr TRequeteTestArret::Traiter()
{
    throw EExceptionTestArret(QStringLiteral("Arrêt voulu"));
}

void RecenserClassesTest()
{
    for (const TInfoClasse *classe :
         {&TObjetTestParametres::ClasseStatique(), &TObjetTestDerive::ClasseStatique(),
          &TRequeteTest::ClasseStatique(), &TRequeteTestEchec::ClasseStatique(),
          &EExceptionTestArret::ClasseStatique(), &TRequeteTestArret::ClasseStatique()})
        TSingletonMetaInfo::Recenser(*classe);
}
