/*
 * Declares abstract interfaces for a journal and for its file view, so code can work on either
 * without knowing the implementation. The virtual inheritance gives a class that implements both a
 * single shared IInterface base.
 */
#pragma once
// One journal of the set, and the extra view of a journal kept in a file.
#include "journal/I_JournauxEvenements.h"

class IJournalEvenements : public virtual IInterface
{
public:
    // The parameters match those of IJournauxEvenements::Ecrire, so an event can be forwarded
    // unchanged.
    virtual void Ecrire(const QString &ACategorie, const QString &ATypeEvenement,
                        const QString &ATitre, const QString &AMessage, quint32 ANiveau) = 0;
    virtual void AjouterCategorie(const QString &AIdent, const QString &ANom,
                                  const QString &ADescription, bool AObligatoire,
                                  quint32 ANiveauActivationMax, quint32 ANiveauActivation) = 0;
    virtual void Afficher() = 0;
    virtual void ChangerNiveauActivation(const QString &AIdent, quint32 ANiveau) = 0;
};

class IJournalEvenementsFichier : public virtual IInterface
{
public:
    virtual QString NomFichier() const = 0;
    virtual QIODevice *Flux() const = 0;
    virtual quint32 NombreMaxSauvegardes() const = 0;
    virtual void SetNombreMaxSauvegardes(quint32 ANombre) = 0;
};
