#pragma once
// Resource texts: every user-visible text is declared once, in its folder's Const_ file, as
// a TRessourceTexte, and always read through Texte(), so that a language module can replace
// every text by its identifier without touching the callers.
#include <QString>

struct TRessourceTexte {
    const char *Identifiant;
    const char *Francais; // UTF-8
};

namespace platform
{

QString Texte(const TRessourceTexte &ressource);

} // namespace platform
