#pragma once
// The event journal set, published in the extension dictionary under
// guids::IJournauxEvenements. Writers ask the dictionary for it each time and write nothing
// when it is not published. Operations keep their fixed order.
#include "platform/Interface.h"

#include <QString>
#include <QtGlobal>
#include <memory>

class QIODevice;
class IJournalEvenements;

// Positions of the two journals in the set.
enum TypeGenreJournalEvenement : quint8 {
    GJE_HTML = 0,
    GJE_Windows = 1,
};

class IJournauxEvenements : public virtual IInterface
{
public:
    // Creates the HTML journal with its defaults and the system journal.
    virtual void CreerJournaux() = 0;
    // Passes the event to each enabled journal; ATypeEvenement is one of the event kind
    // texts ("Informations", "Avertissement", "Anomalie", "SuccesSecurite", "EchecSecurite").
    virtual void Ecrire(const QString &ACategorie, const QString &ATypeEvenement,
                        const QString &ATitre, const QString &AMessage, quint32 ANiveau) = 0;
    virtual void AjouterCategorie(const QString &AIdent, const QString &ANom,
                                  const QString &ADescription, bool AObligatoire,
                                  quint32 ANiveauActivationMax, quint32 ANiveauActivation) = 0;
    virtual void ChangerNiveauActivation(const QString &AIdent, quint32 ANiveau) = 0;
    virtual void Activer(TypeGenreJournalEvenement AJournal, bool AActif) = 0;
    // nullptr when that journal was not created.
    virtual std::shared_ptr<IJournalEvenements> Journal(TypeGenreJournalEvenement AJournal) = 0;
    // The file of a file-backed journal; empty otherwise.
    virtual QString NomFichier(TypeGenreJournalEvenement AJournal) = 0;
    // The open file of a file-backed journal (owned by the journal); nullptr otherwise.
    virtual QIODevice *Flux(TypeGenreJournalEvenement AJournal) = 0;
    virtual void Afficher(TypeGenreJournalEvenement AJournal) = 0;
};
