#pragma once
// A journal set that keeps what is written to it and the names its categories were given;
// TJournalPublie publishes one under IJournauxEvenements for its life.
#include "journal/I_JournauxEvenements.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

struct TypeEcritureJournal {
    QString Categorie, TypeEvenement, Titre, Message;
    quint32 Niveau;
};

class TJournalEspion : public IJournauxEvenements
{
public:
    void CreerJournaux() override {}
    void Ecrire(const QString &ACategorie, const QString &ATypeEvenement, const QString &ATitre,
                const QString &AMessage, quint32 ANiveau) override
    {
        Ecritures.push_back({ACategorie, ATypeEvenement, ATitre, AMessage, ANiveau});
    }
    void AjouterCategorie(const QString &AIdent, const QString &ANom, const QString &, bool,
                          quint32, quint32) override
    {
        Categories.insert(AIdent, ANom);
    }
    void ChangerNiveauActivation(const QString &, quint32) override {}
    void Activer(TypeGenreJournalEvenement, bool) override {}
    std::shared_ptr<IJournalEvenements> Journal(TypeGenreJournalEvenement) override
    {
        return nullptr;
    }
    QString NomFichier(TypeGenreJournalEvenement) override { return {}; }
    QIODevice *Flux(TypeGenreJournalEvenement) override { return nullptr; }
    void Afficher(TypeGenreJournalEvenement) override {}

    QStringList Titres() const
    {
        QStringList titres;
        for (const auto &e : Ecritures)
            titres << e.Titre;
        return titres;
    }

    // Whether a message written so far begins with aDebut.
    bool ContientMessage(const QString &aDebut) const
    {
        for (const auto &e : Ecritures)
            if (e.Message.startsWith(aDebut))
                return true;
        return false;
    }

    std::vector<TypeEcritureJournal> Ecritures;
    QHash<QString, QString> Categories; // name by category ident
};

// Publishes a spy journal while alive.
class TJournalPublie
{
public:
    TJournalPublie() : Espion(std::make_shared<TJournalEspion>())
    {
        TSingletonDictionnaireExtensions::AjouterExtension(guids::IJournauxEvenements, Espion);
    }
    ~TJournalPublie()
    {
        TSingletonDictionnaireExtensions::SupprimerExtension(guids::IJournauxEvenements);
    }
    std::shared_ptr<TJournalEspion> Espion;
};
