#pragma once
// The journal set published as IJournauxEvenements: the HTML journal and the system
// journal, each enabled separately. Once created, the journals also receive the files
// that could not be saved (see platform/EcritureAtomique.h), under "Base".
#include "journal/I_JournalEvenements.h"

#include <array>

class TJournaux : public IJournauxEvenements
{
public:
    // aDossier: where the HTML journal's folder goes (the application's data folder).
    explicit TJournaux(QString aDossier);
    ~TJournaux() override;
    TJournaux(const TJournaux &) = delete;
    TJournaux &operator=(const TJournaux &) = delete;

    void CreerJournaux() override;
    void Ecrire(const QString &ACategorie, const QString &ATypeEvenement, const QString &ATitre,
                const QString &AMessage, quint32 ANiveau) override;
    void AjouterCategorie(const QString &AIdent, const QString &ANom, const QString &ADescription,
                          bool AObligatoire, quint32 ANiveauActivationMax,
                          quint32 ANiveauActivation) override;
    void ChangerNiveauActivation(const QString &AIdent, quint32 ANiveau) override;
    void Activer(TypeGenreJournalEvenement AJournal, bool AActif) override;
    std::shared_ptr<IJournalEvenements> Journal(TypeGenreJournalEvenement AJournal) override;
    QString NomFichier(TypeGenreJournalEvenement AJournal) override;
    QIODevice *Flux(TypeGenreJournalEvenement AJournal) override;
    void Afficher(TypeGenreJournalEvenement AJournal) override;

    // The categories every relay declares at start: "Base" and "Sécurité".
    void DeclarerCategoriesRelais();

private:
    QString FDossier;
    std::array<std::shared_ptr<IJournalEvenements>, 2> FJournaux;
    std::array<quint8, 2> FActifs{1, 1};
};
