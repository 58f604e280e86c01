/*
 * Fetches the resource's text through platform::Texte, then formats the arguments into it.
 */
#include "serialization/Const_Serialisation.h"

#include "core/FormatTexte.h"

QString TexteFormate(const TRessourceTexte &ressource, std::initializer_list<QVariant> arguments)
{
    return FormaterTexte(platform::Texte(ressource), arguments);
}
