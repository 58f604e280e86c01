#pragma once
// TXiClientServeur<T>: a users-base table. On top of TXi<T> it finds an article by its
// Ident (a unique index declared after the table's own), refuses by exception what TXi
// refuses by result, refuses deleting an article that another table refers to, can give
// new articles an Ident (reference copy), and tells the process-wide notifier list of its
// table of every change. T has a quint32 field Ident.
#include "core/Xi.h"
#include "users/ExceptionsBaseUtilisateurs.h"
#include "users/NotificateursBaseUtilisateurs.h"

#include <QString>
#include <functional>
#include <vector>

template <class T> class TXiClientServeur : public TXi<T>
{
public:
    // Answers whether the article number is referred to.
    using TFonctionReference = std::function<bool(quint32 aNumero)>;

    TXiClientServeur(const QString &aNom, TypeTableBaseUtilisateurs aGenre)
        : TXi<T>(aNom), FGenre(aGenre), FNotificateur(this)
    {
        this->AjouterHook(&FNotificateur);
    }

    TypeTableBaseUtilisateurs Genre() const { return FGenre; }

    // ---- Idents ----
    // Article number of the article with that Ident, 0 when none.
    quint32 NumeroParIdent(quint32 aIdent) const
    {
        if (!FIndexIdent)
            return 0;
        T cle{};
        cle.Ident = aIdent;
        return FIndexIdent->Chercher(cle);
    }
    // Ident of an article, 0 when there is no such article.
    quint32 IdentParNumero(quint32 aNumero) const
    {
        const T *article = this->Article(aNumero);
        return article ? article->Ident : 0;
    }
    bool LireParIdent(quint32 aIdent, T &aResultat) const
    {
        const quint32 numero = NumeroParIdent(aIdent);
        return numero != 0 && this->Lire(numero, aResultat);
    }
    // The highest Ident held, 0 when the table is empty.
    quint32 IdentMaximal() const
    {
        if (!FIndexIdent || FIndexIdent->Nombre() == 0)
            return 0;
        return this->Article(FIndexIdent->ParRang(FIndexIdent->Nombre()))->Ident;
    }
    // When on, an article added with Ident 0 takes the highest Ident + 1 (reference copy).
    void DefinirAttributionIdents(bool aValeur) { FAttribuerIdents = aValeur; }

    // ---- Changes ----
    // Raises EExceptionCreationImpossible when refused.
    quint32 Ajouter(const T &aEnregistrement) override
    {
        quint32 numero;
        if (FAttribuerIdents && aEnregistrement.Ident == 0) {
            T copie = aEnregistrement;
            copie.Ident = IdentMaximal() + 1;
            numero = TXi<T>::Ajouter(copie);
        } else {
            numero = TXi<T>::Ajouter(aEnregistrement);
        }
        if (numero == 0)
            throw EExceptionCreationImpossible(this->Nom());
        return numero;
    }
    // False when there is no such article; raises EExceptionModificationImpossible when
    // refused.
    bool Modifier(quint32 aNumero, const T &aEnregistrement) override
    {
        if (TXi<T>::Modifier(aNumero, aEnregistrement))
            return true;
        if (this->DernierResultat() == XI_ModificationRefusee)
            throw EExceptionModificationImpossible(this->Nom(), aNumero);
        return false;
    }
    // False when there is no such article; raises EExceptionReferencementArticleSurSuppression
    // when another table refers to it.
    bool Supprimer(quint32 aNumero) override
    {
        if (this->Existe(aNumero))
            for (const auto &reference : FReferences)
                if (reference.EstReference(aNumero))
                    throw EExceptionReferencementArticleSurSuppression(this->Nom(), aNumero,
                                                                       reference.Table);
        return TXi<T>::Supprimer(aNumero);
    }

    // A table that refers to this one's articles.
    void AjouterReference(const QString &aTableReferencante, TFonctionReference aEstReference)
    {
        FReferences.push_back({aTableReferencante, std::move(aEstReference)});
    }
    void ViderReferences() { FReferences.clear(); }

    // Raises EExceptionCreationImpossible when two articles share the key of a unique index
    // (indexes declared after the table was filled do not check it themselves).
    void VerifierUnicite() const
    {
        for (std::size_t i = 0; i < this->NombreIndex(); ++i) {
            const TIndexComparaison<T> *index = this->Index(i);
            if (!index->Unique())
                continue;
            const T *precedent = nullptr;
            for (const TArticleLu<T> article : *index) {
                if (precedent && index->Comparer(*precedent, article.Enregistrement) == 0)
                    throw EExceptionCreationImpossible(this->Nom());
                precedent = &article.Enregistrement;
            }
        }
    }

    // While off, changes are not told to the notifier list (a table being filled).
    void DefinirNotification(bool aValeur) { FNotifier = aValeur; }

protected:
    // The Ident index, declared by the derived table after its own indexes so that these
    // keep their positions.
    void DeclarerIndexIdent()
    {
        FIndexIdent = this->DeclIndexUnique(
            [](const T &a, const T &b, bool) { return XiComparer(a.Ident, b.Ident); });
    }

private:
    class TNotificateur : public THookXi<T>
    {
    public:
        explicit TNotificateur(TXiClientServeur *aTable) : FTable(aTable) {}
        void ApresInsertion(quint32, const T &aArticle) override
        {
            FTable->Notifier(GM_Creation, aArticle.Ident);
        }
        void ApresModification(quint32, const T &, const T &aNouveau) override
        {
            FTable->Notifier(GM_Modification, aNouveau.Ident);
        }
        void ApresSuppression(quint32, const T &aArticle) override
        {
            FTable->Notifier(GM_Suppression, aArticle.Ident);
        }

    private:
        TXiClientServeur *FTable;
    };

    struct TReference {
        QString Table;
        TFonctionReference EstReference;
    };

    void Notifier(TypeGenreModif aGenre, quint32 aIdent)
    {
        if (FNotifier)
            TNotificateursBaseUtilisateurs::Liste(FGenre).Invoke(aGenre, aIdent);
    }

    TypeTableBaseUtilisateurs FGenre;
    TNotificateur FNotificateur;
    TIndexComparaison<T> *FIndexIdent = nullptr;
    std::vector<TReference> FReferences;
    bool FAttribuerIdents = false;
    bool FNotifier = true;
};
