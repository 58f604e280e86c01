/*
 * Sends each event to two journals, one HTML and one for the system log, held in an array indexed
 * by TypeGenreJournalEvenement. CreerJournaux fills the array; before that, writes and category
 * declarations find empty slots and are dropped, so categories have to be declared after it. The
 * switches in FActifs filter Ecrire alone: a disabled journal still receives categories and level
 * changes.
 */
#include "journal/Journaux.h"

#include "journal/Const_JournalEvenements.h"
#include "journal/JournalEvenementsHTML.h"
#include "journal/JournalEvenementsSysteme.h"
#include "platform/EcritureAtomique.h"

TJournaux::TJournaux(QString aDossier) : FDossier(std::move(aDossier)) {}

TJournaux::~TJournaux()
{
    // The callback installed by CreerJournaux captures this, so it is withdrawn under the same key
    // while the members it uses still exist.
    platform::RetirerRapportEchecEnregistrement(this);
}

void TJournaux::CreerJournaux()
{
    FJournaux[GJE_HTML] = std::make_shared<TJournalEvenementsHTML>(FDossier);
    FJournaux[GJE_Windows] = std::make_shared<TJournalEvenementsWindows>();
    // A failed save reported by the platform layer becomes an anomaly event under Base at level 1.
    // It goes through Ecrire, so it reaches the journals that are enabled at that moment.
    platform::InstallerRapportEchecEnregistrement(
        this, [this](const QString &aTitre, const QString &aMessage) {
            Ecrire(categories_journal::Base, platform::Texte(ressources::JE_Anomalie), aTitre,
                   aMessage, 1);
        });
}

void TJournaux::Ecrire(const QString &ACategorie, const QString &ATypeEvenement,
                       const QString &ATitre, const QString &AMessage, quint32 ANiveau)
{
    // The bound matches the size of both arrays. ANiveau is passed on without being tested here.
    for (int i = 0; i < 2; ++i)
        if (FJournaux[i] && FActifs[i] == 1)
            FJournaux[i]->Ecrire(ACategorie, ATypeEvenement, ATitre, AMessage, ANiveau);
}

void TJournaux::AjouterCategorie(const QString &AIdent, const QString &ANom,
                                 const QString &ADescription, bool AObligatoire,
                                 quint32 ANiveauActivationMax, quint32 ANiveauActivation)
{
    for (const auto &journal : FJournaux)
        if (journal)
            journal->AjouterCategorie(AIdent, ANom, ADescription, AObligatoire,
                                      ANiveauActivationMax, ANiveauActivation);
}

void TJournaux::ChangerNiveauActivation(const QString &AIdent, quint32 ANiveau)
{
    for (const auto &journal : FJournaux)
        if (journal)
            journal->ChangerNiveauActivation(AIdent, ANiveau);
}

void TJournaux::Activer(TypeGenreJournalEvenement AJournal, bool AActif)
{
    // The switch is stored apart from the journal, so it can be set before CreerJournaux and still
    // holds afterwards.
    FActifs[AJournal] = AActif ? 1 : 0;
}

std::shared_ptr<IJournalEvenements> TJournaux::Journal(TypeGenreJournalEvenement AJournal)
{
    return FJournaux[AJournal];
}

QString TJournaux::NomFichier(TypeGenreJournalEvenement AJournal)
{
    // The cast gives null for an empty slot and also for a journal that has no file, such as the
    // system one; both cases answer an empty name.
    const auto fichier = std::dynamic_pointer_cast<IJournalEvenementsFichier>(FJournaux[AJournal]);
    return fichier ? fichier->NomFichier() : QString();
}

QIODevice *TJournaux::Flux(TypeGenreJournalEvenement AJournal)
{
    // The HTML journal keeps ownership of the stream it returns, so callers must not delete it.
    const auto fichier = std::dynamic_pointer_cast<IJournalEvenementsFichier>(FJournaux[AJournal]);
    return fichier ? fichier->Flux() : nullptr;
}

void TJournaux::Afficher(TypeGenreJournalEvenement AJournal)
{
    if (FJournaux[AJournal])
        FJournaux[AJournal]->Afficher();
}

void TJournaux::DeclarerCategoriesRelais()
{
    AjouterCategorie(categories_journal::Base, platform::Texte(ressources::JE_Base), QString(),
                     true, 1, 1);
    AjouterCategorie(categories_journal::Securite, platform::Texte(ressources::JE_Securite),
                     QString(), false, 1, 1);
}
