/*
 * Owns a TFenetrePatience carrying the given text and passes start and stop on to it.
 */
#include "ui/ProgressionPatience.h"

#include "ui/skin/FenetrePatience.h"

TProgressionPatience::TProgressionPatience(const QString &aTexte)
    : FFenetre(std::make_unique<TFenetrePatience>(aTexte))
{
}

// Defined where TFenetrePatience is complete, as its deletion requires.
TProgressionPatience::~TProgressionPatience() = default;

void TProgressionPatience::Demarrer()
{
    FFenetre->Demarrer();
}

void TProgressionPatience::Arreter()
{
    FFenetre->Arreter();
}
