#pragma once
// What a class reference is for the serialization layer: every serialisable class has one
// static TInfoClasse naming it, its parent, how to create an empty instance and which
// parameters it declares on top of its parent's.
#include <memory>

class TObjetSerialisable;
class TDeclarationParametres;

struct TInfoClasse {
    const char *Nom;           // the class name as written in the code ("TOrdreReseau")
    const TInfoClasse *Parent; // nullptr for the root
    std::shared_ptr<TObjetSerialisable> (*Instancier)();  // nullptr: no empty instance
    void (*DeclarerParametres)(TDeclarationParametres &); // own parameters; may be nullptr

    bool HeriteDe(const TInfoClasse &ancetre) const
    {
        for (const TInfoClasse *c = this; c; c = c->Parent)
            if (c == &ancetre)
                return true;
        return false;
    }
};

template <class T> std::shared_ptr<TObjetSerialisable> InstancierClasse()
{
    return std::make_shared<T>();
}

// In the class body: the class's static information and its virtual accessor.
#define ZEB_CLASSE_SERIALISABLE()                                                                  \
public:                                                                                            \
    static const TInfoClasse &ClasseStatique();                                                    \
    const TInfoClasse &Classe() const override                                                     \
    {                                                                                              \
        return ClasseStatique();                                                                   \
    }

// In one source file: the definition of that information.
#define ZEB_DEFINIR_CLASSE(Classe, Parent, Declaration)                                            \
    const TInfoClasse &Classe::ClasseStatique()                                                    \
    {                                                                                              \
        static const TInfoClasse info{#Classe, &Parent::ClasseStatique(),                          \
                                      &InstancierClasse<Classe>, Declaration};                     \
        return info;                                                                               \
    }
