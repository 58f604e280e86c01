/*
 * Holds a category's identity, texts and activation levels; only the current level has a setter,
 * and comparing an event's level with it is left to the code that uses the object.
 */
#pragma once
// One journal category: events are written only up to its activation level.
#include <QString>

class TCategorie
{
public:
    // The maximum level comes before the current one and both are quint32, so swapped arguments
    // would compile without an error.
    TCategorie(QString AIdent, QString ANom, QString ADescription, bool AObligatoire,
               quint32 ANiveauActivationMax, quint32 ANiveauActivation)
        : FIdent(std::move(AIdent)), FNom(std::move(ANom)), FDescription(std::move(ADescription)),
          FObligatoire(AObligatoire), FNiveauActivation(ANiveauActivation),
          FNiveauActivationMax(ANiveauActivationMax)
    {
    }
    const QString &Ident() const { return FIdent; }
    const QString &Nom() const { return FNom; }
    const QString &Description() const { return FDescription; }
    bool Obligatoire() const { return FObligatoire; }
    quint32 NiveauActivation() const { return FNiveauActivation; }
    void SetNiveauActivation(quint32 ANiveau) { FNiveauActivation = ANiveau; }
    quint32 NiveauActivationMax() const { return FNiveauActivationMax; }

private:
    QString FIdent;
    QString FNom;
    QString FDescription;
    bool FObligatoire;
    quint32 FNiveauActivation;
    quint32 FNiveauActivationMax;
};
