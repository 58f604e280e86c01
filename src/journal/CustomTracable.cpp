/*
 * Assembles an object's dump as one string, from the traceur's paragraph marks and the derived
 * class's virtual methods.
 */
#include "journal/CustomTracable.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

QString TCustomTracable::NomClasse() const
{
    // Being polymorphic, *this yields the most derived class, so subclasses need no override.
    const char *brut = typeid(*this).name();
    int etat = 0;
    // The demangled buffer comes from malloc, hence std::free; on failure the raw name is used.
    std::unique_ptr<char, void (*)(void *)> nom(abi::__cxa_demangle(brut, nullptr, nullptr, &etat),
                                                std::free);
    return QString::fromUtf8(etat == 0 && nom ? nom.get() : brut);
}

QString TCustomTracable::Tracer(qint32 aNiveau, TCustomTraceur *aTraceur)
{
    if (!FTracable)
        return QString();
    TCustomTraceur &traceur = aTraceur ? *aTraceur : TCustomTraceur::ParDefaut();
    QString texte = traceur.TracerDebutParagraphe(QStringLiteral("classe"), NomClasse());
    traceur.SetIndentation(traceur.Indentation() + 1);
    texte += TracerAttributs(traceur);
    texte += TracerSousObjets(aNiveau, traceur);
    // Undoes the earlier step, since the traceur outlives this call.
    traceur.SetIndentation(traceur.Indentation() - 1);
    texte += traceur.TracerFinParagraphe(QStringLiteral("classe"));
    return texte;
}
