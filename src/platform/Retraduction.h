#pragma once
// Telling windows and models that the language changed (a module applied or removed), so
// that they read their texts again through Texte().
#include "platform/Ressources.h"

#include <functional>

class QObject;

namespace platform
{

// Runs aRetraduire now and again after every change of language, for as long as
// aProprietaire lives. Needs the application object.
void SurChangementDeLangue(QObject *aProprietaire, std::function<void()> aRetraduire);

// A label or button that shows one resource text, in the current language from now on.
template <class W> W *TexteTraduit(W *aWidget, const TRessourceTexte &aTexte)
{
    SurChangementDeLangue(aWidget, [aWidget, texte = &aTexte] { aWidget->setText(Texte(*texte)); });
    return aWidget;
}

} // namespace platform
