#pragma once
// Serialisable classes that exist only for the tests.
#include "orders/I_ArretServeurNecessaire.h"
#include "orders/OrdreReseau.h"
#include "serialization/ExceptionSerialisable.h"
#include "serialization/Serializable.h"

// One parameter of every type, in this order: Cardinal, Integer, Int64, Booleen, Single,
// Real, Duree, String, DateTime, Object, Interface, Domaine.
class TObjetTestParametres : public TSerializable
{
    ZEB_CLASSE_SERIALISABLE()
};

// A derived class adds its own parameter after its parent's.
class TObjetTestDerive : public TObjetTestParametres
{
    ZEB_CLASSE_SERIALISABLE()
};

// A request with one string parameter "Texte"; executing it returns nil and notes the call.
class TRequeteTest : public TRequeteReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    IResultatPtr Traiter() override;
    static int Executions;
};

// A request whose execution raises an exception of the general class.
class TRequeteTestEchec : public TRequeteReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    IResultatPtr Traiter() override;
};

// An exception that demands that the server stop.
class EExceptionTestArret : public EExceptionSerialisable, public IArretServeurNecessaire
{
    ZEB_CLASSE_SERIALISABLE()

public:
    using EExceptionSerialisable::EExceptionSerialisable;
    [[noreturn]] void Lever() const override { throw *this; }
    std::shared_ptr<EExceptionSerialisable> Cloner() const override
    {
        return std::make_shared<EExceptionTestArret>(*this);
    }
};

// A request whose execution raises EExceptionTestArret.
class TRequeteTestArret : public TRequeteReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    IResultatPtr Traiter() override;
};

// Registers the test classes by name.
void RecenserClassesTest();
