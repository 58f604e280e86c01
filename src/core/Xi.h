#pragma once
// Record tables: TXi<T>, the program's generic in-memory table of records ("articles").
//
// Overview
//   TXi<T> table("Clients");                          // empty, with its creation-order index
//   auto *parIdent = table.DeclIndexUnique(cmp);      // cmp(gauche, droite, partiel) -> <0, 0, >0
//   auto *parGenre = table.DeclIndexNonUnique(cmp2);  // equal keys kept together
//   parGenre->Filtrer(&TypeClient::Visible);          // optional: leave out articles whose field
//   is false quint32 n = table.Ajouter(rec);                   // number from 1, 0 when a hook
//   refused table.Modifier(n, rec);  table.Supprimer(n);      // false when refused or missing
//   table.Lire(n, rec);  table.LireOuErreur(n);       // the second raises
//   EExceptionArticleInexistant table.Article(n);                                 // read-only
//   pointer, nullptr when missing table.Numeros();  table.Nombre();  table.Existe(n);
//   table.Vider(); table.DernierResultat();  table.HookRefus();      // outcome of the last change
//   (XI_xxx codes) table.AjouterHook(&hook);                         // THookXi<T>: can refuse
//   before each change table.InitTrans();  table.Commit();  table.Rollback();
//
//   Index operations (TIndexComparaison<T>, also table.Index(i); creation order: IndexCreation()):
//     Chercher(cle, partiel) -> first number with that key, 0 when none (binary search)
//     ChercherEtLire(cle, partiel, out), CompterEgaux(cle, partiel),
//     ListerEgaux(cle, partiel) (records), ListerNumerosEgaux(cle, partiel) (numbers),
//     ParRang(rang) (1-based), Rang(numero), Nombre(),
//     Iterer() -> TIterateurXi (Suivant(), Numero(), Article()), or range-for over the index.
//   Cursor: TGestionCourant<T> (XiGestionCourant.h), and TXiC<T>, a table with its own cursor.
//
// Order of equal keys: articles with equal keys are kept in creation order, so an index
// order depends only on the articles themselves; a rollback that restores the articles
// therefore restores every index order too.
#include "core/XiAllocateur.h"
#include "core/XiNumerosLibres.h"
#include "core/XiTableauBlocs.h"
#include "platform/Exception.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Outcome of the last change of a table.
enum : qint32 {
    XI_Insere = 1,
    XI_Fait = 0,
    XI_InsertionRefusee = -2,
    XI_SuppressionRefusee = -3,
    XI_ArticleInexistant = -4,
    XI_ModificationRefusee = -5,
};

class EExceptionArticleInexistant : public Exception
{
public:
    EExceptionArticleInexistant(const QString &table, quint32 numero);
    const QString &Table() const { return FTable; }
    quint32 Numero() const { return FNumero; }

private:
    QString FTable;
    quint32 FNumero;
};

// Three-way comparison helper for comparison functions.
template <class V> int XiComparer(const V &a, const V &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
inline int XiComparer(const QString &a, const QString &b)
{
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

template <class T> class TXi;

// Told before and after each change; a false answer before a change refuses it.
template <class T> class THookXi
{
public:
    virtual ~THookXi() = default;
    virtual bool AvantInsertion(const T &) { return true; }
    virtual void ApresInsertion(quint32, const T &) {}
    virtual bool AvantModification(quint32, const T & /*ancien*/, const T & /*nouveau*/)
    {
        return true;
    }
    virtual void ApresModification(quint32, const T & /*ancien*/, const T & /*nouveau*/) {}
    virtual bool AvantSuppression(quint32, const T &) { return true; }
    virtual void ApresSuppression(quint32, const T &) {}
};

// One stored article: a 16-byte header (number, creation stamp) in front of the record.
template <class T> struct TArticleXi {
    quint32 Numero;
    quint32 Reserve;
    quint64 Creation;
    T Enregistrement;
};

template <class T> class TIndexXi;

// Position in an index, advanced with Suivant(); any change of the table invalidates it.
template <class T> class TIterateurXi
{
public:
    TIterateurXi(const TIndexXi<T> *index, std::size_t position)
        : FIndex(index), FPosition(position)
    {
    }
    // Moves to the next article (the first on the first call); false past the end.
    bool Suivant();
    const TIndexXi<T> *Index() const { return FIndex; }
    std::size_t Position() const { return FPosition; } // 1-based, 0 before the start
    quint32 Numero() const;
    const T &Article() const;

private:
    const TIndexXi<T> *FIndex;
    std::size_t FPosition;
};

// What a range-for over an index yields.
template <class T> struct TArticleLu {
    quint32 Numero;
    const T &Enregistrement;
};

// An ordered list of the table's articles.
template <class T> class TIndexXi
{
public:
    virtual ~TIndexXi() = default;
    TIndexXi(const TIndexXi &) = delete;
    TIndexXi &operator=(const TIndexXi &) = delete;

    std::size_t Nombre() const { return FOrdre.Taille(); }
    // Article number at a 1-based rank, 0 out of range.
    quint32 ParRang(std::size_t rang) const
    {
        return rang >= 1 && rang <= FOrdre.Taille() ? FOrdre.At(rang - 1)->Numero : 0;
    }
    // 1-based rank of an article in this index, 0 when it is not in it.
    std::size_t Rang(quint32 numero) const;
    std::vector<quint32> Numeros() const;

    TIterateurXi<T> Iterer() const { return TIterateurXi<T>(this, 0); }

    class iterator
    {
    public:
        iterator(const TIndexXi *index, std::size_t rang) : FIndex(index), FRang(rang) {}
        TArticleLu<T> operator*() const
        {
            const auto *a = FIndex->FOrdre.At(FRang);
            return {a->Numero, a->Enregistrement};
        }
        iterator &operator++()
        {
            ++FRang;
            return *this;
        }
        bool operator!=(const iterator &autre) const { return FRang != autre.FRang; }
        bool operator==(const iterator &autre) const { return FRang == autre.FRang; }

    private:
        const TIndexXi *FIndex;
        std::size_t FRang;
    };
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, FOrdre.Taille()); }

    TXi<T> &Table() const { return *FTable; }

protected:
    using Article = TArticleXi<T>;
    explicit TIndexXi(TXi<T> *table) : FTable(table) {}

    // Strict order of the articles held (ties broken by creation stamp).
    virtual bool Avant(const Article *a, const Article *b) const = 0;
    virtual bool Contient(const T &) const { return true; }

    std::size_t RangInsertion(const Article *a) const
    {
        return FOrdre.PremierNonAvant([&](const Article *e) { return Avant(e, a); });
    }
    void Inserer(const Article *a)
    {
        if (Contient(a->Enregistrement))
            FOrdre.Inserer(RangInsertion(a), a);
    }
    void Retirer(const Article *a)
    {
        if (!Contient(a->Enregistrement))
            return;
        const std::size_t r = RangInsertion(a);
        if (r < FOrdre.Taille() && FOrdre.At(r) == a)
            FOrdre.Retirer(r);
    }
    void Reconstruire();

    TXi<T> *FTable;
    TTableauBlocs<const Article *> FOrdre;

    friend class TXi<T>;
    friend class TIterateurXi<T>;
};

// Creation order: the order in which the live articles were added (a rolled-back deletion
// returns to its place).
template <class T> class TIndexCreation : public TIndexXi<T>
{
public:
    explicit TIndexCreation(TXi<T> *table) : TIndexXi<T>(table) {}

protected:
    using typename TIndexXi<T>::Article;
    bool Avant(const Article *a, const Article *b) const override
    {
        return a->Creation < b->Creation;
    }
};

// Sorted index on a comparison function; it is also a hook of its table, through which a
// unique index refuses duplicate keys.
template <class T> class TIndexComparaison : public TIndexXi<T>, public THookXi<T>
{
public:
    using TFonctionComparaison = std::function<int(const T &, const T &, bool)>;
    using TFiltreChampBool = std::function<bool(const T &)>;

    TIndexComparaison(TXi<T> *table, bool unique, TFonctionComparaison comparaison)
        : TIndexXi<T>(table), FUnique(unique), FComparaison(std::move(comparaison))
    {
    }

    bool Unique() const { return FUnique; }

    // Leaves out of the index the articles for which the filter answers false.
    void Filtrer(TFiltreChampBool filtre)
    {
        FFiltre = std::move(filtre);
        this->Reconstruire();
    }
    void Filtrer(bool T::*champ)
    {
        Filtrer([champ](const T &e) { return e.*champ; });
    }

    // Number of the first article whose key equals the key record (only the leading field
    // with partiel), 0 when none.
    quint32 Chercher(const T &cle, bool partiel = false) const
    {
        const std::size_t r = PremierRang(cle, partiel);
        return r < this->FOrdre.Taille() && Egal(r, cle, partiel) ? this->FOrdre.At(r)->Numero : 0;
    }
    // Lookup by the key alone, without building a whole record: aComparerCle(article)
    // answers < 0, 0 or > 0 as the article comes before, with or after the key, in an order
    // that agrees with this index's (on its leading fields at least). Number of the first
    // article with that key, 0 when none.
    template <class F> quint32 ChercherPar(F &&aComparerCle) const
    {
        const std::size_t r = this->FOrdre.PremierNonAvant(
            [&](const Article *e) { return aComparerCle(e->Enregistrement) < 0; });
        return r < this->FOrdre.Taille() && aComparerCle(this->FOrdre.At(r)->Enregistrement) == 0
                   ? this->FOrdre.At(r)->Numero
                   : 0;
    }
    bool ChercherEtLire(const T &cle, bool partiel, T &resultat) const
    {
        const quint32 n = Chercher(cle, partiel);
        if (n == 0)
            return false;
        resultat = this->FTable->FArticles[n - 1]->Enregistrement;
        return true;
    }
    std::size_t CompterEgaux(const T &cle, bool partiel = false) const
    {
        std::size_t r = PremierRang(cle, partiel), nombre = 0;
        while (r < this->FOrdre.Taille() && Egal(r, cle, partiel)) {
            ++nombre;
            ++r;
        }
        return nombre;
    }
    std::vector<quint32> ListerNumerosEgaux(const T &cle, bool partiel = false) const
    {
        std::vector<quint32> resultat;
        for (std::size_t r = PremierRang(cle, partiel);
             r < this->FOrdre.Taille() && Egal(r, cle, partiel); ++r)
            resultat.push_back(this->FOrdre.At(r)->Numero);
        return resultat;
    }
    std::vector<T> ListerEgaux(const T &cle, bool partiel = false) const
    {
        std::vector<T> resultat;
        for (std::size_t r = PremierRang(cle, partiel);
             r < this->FOrdre.Taille() && Egal(r, cle, partiel); ++r)
            resultat.push_back(this->FOrdre.At(r)->Enregistrement);
        return resultat;
    }
    // Iterator positioned just before the first article with that key.
    TIterateurXi<T> ItererDepuis(const T &cle, bool partiel = false) const
    {
        return TIterateurXi<T>(this, PremierRang(cle, partiel));
    }

    int Comparer(const T &a, const T &b, bool partiel = false) const
    {
        return FComparaison(a, b, partiel);
    }

    bool AvantInsertion(const T &nouveau) override
    {
        return !FUnique || !Contient(nouveau) || Chercher(nouveau) == 0;
    }
    bool AvantModification(quint32 numero, const T &, const T &nouveau) override
    {
        if (!FUnique || !Contient(nouveau))
            return true;
        const quint32 existant = Chercher(nouveau);
        return existant == 0 || existant == numero;
    }

protected:
    using typename TIndexXi<T>::Article;
    bool Avant(const Article *a, const Article *b) const override
    {
        const int c = FComparaison(a->Enregistrement, b->Enregistrement, false);
        return c < 0 || (c == 0 && a->Creation < b->Creation);
    }
    bool Contient(const T &e) const override { return !FFiltre || FFiltre(e); }

    // Whether changing an article from ancien to nouveau moves it in this index.
    bool Deplace(const T &ancien, const T &nouveau) const
    {
        const bool avant = Contient(ancien), apres = Contient(nouveau);
        return avant != apres || (avant && FComparaison(ancien, nouveau, false) != 0);
    }

private:
    std::size_t PremierRang(const T &cle, bool partiel) const
    {
        return this->FOrdre.PremierNonAvant(
            [&](const Article *e) { return FComparaison(e->Enregistrement, cle, partiel) < 0; });
    }
    bool Egal(std::size_t rang, const T &cle, bool partiel) const
    {
        return FComparaison(this->FOrdre.At(rang)->Enregistrement, cle, partiel) == 0;
    }

    bool FUnique;
    TFonctionComparaison FComparaison;
    TFiltreChampBool FFiltre;

    friend class TXi<T>;
};

template <class T> class TXi
{
public:
    using TypeArticle = TArticleXi<T>;
    using TFonctionComparaison = typename TIndexComparaison<T>::TFonctionComparaison;

    explicit TXi(QString nom = QString()) : FNom(std::move(nom)), FIndexCreation(this) {}
    virtual ~TXi() { LibererTout(); }
    TXi(const TXi &) = delete;
    TXi &operator=(const TXi &) = delete;

    const QString &Nom() const { return FNom; }

    // ---- Indexes and hooks ----
    TIndexComparaison<T> *DeclIndexUnique(TFonctionComparaison comparaison)
    {
        return DeclIndex(true, std::move(comparaison));
    }
    TIndexComparaison<T> *DeclIndexNonUnique(TFonctionComparaison comparaison)
    {
        return DeclIndex(false, std::move(comparaison));
    }
    const TIndexCreation<T> *IndexCreation() const { return &FIndexCreation; }
    // Declared comparison index at a 0-based position, nullptr out of range.
    TIndexComparaison<T> *Index(std::size_t i) const
    {
        return i < FIndex.size() ? FIndex[i].get() : nullptr;
    }
    std::size_t NombreIndex() const { return FIndex.size(); }

    // Hooks are not owned; the caller keeps them alive while they are installed.
    void AjouterHook(THookXi<T> *hook) { FHooks.push_back(hook); }
    void RetirerHook(THookXi<T> *hook) { std::erase(FHooks, hook); }

    // ---- Changes ----
    virtual quint32 Ajouter(const T &enregistrement)
    {
        FHookRefus = nullptr;
        for (THookXi<T> *h : FHooks)
            if (!h->AvantInsertion(enregistrement))
                return Refuser(XI_InsertionRefusee, h, 0u);
        const quint32 n = PrendreNumero();
        TypeArticle *a = Creer(n, ++FCompteurCreation, enregistrement);
        if (FEnTransaction)
            FJournal.push_back({Operation::Insertion, n, 0, std::nullopt});
        for (THookXi<T> *h : FHooks)
            h->ApresInsertion(n, a->Enregistrement);
        FDernierResultat = XI_Insere;
        return n;
    }

    virtual bool Modifier(quint32 numero, const T &enregistrement)
    {
        FHookRefus = nullptr;
        TypeArticle *a = ArticleVivant(numero);
        if (!a)
            return Refuser(XI_ArticleInexistant, nullptr, false);
        for (THookXi<T> *h : FHooks)
            if (!h->AvantModification(numero, a->Enregistrement, enregistrement))
                return Refuser(XI_ModificationRefusee, h, false);
        T ancien = a->Enregistrement;
        std::vector<TIndexComparaison<T> *> deplaces;
        for (auto &index : FIndex)
            if (index->Deplace(ancien, enregistrement)) {
                index->Retirer(a);
                deplaces.push_back(index.get());
            }
        a->Enregistrement = enregistrement;
        for (TIndexComparaison<T> *index : deplaces)
            index->Inserer(a);
        if (FEnTransaction)
            FJournal.push_back({Operation::Modification, numero, 0, ancien});
        for (THookXi<T> *h : FHooks)
            h->ApresModification(numero, ancien, a->Enregistrement);
        FDernierResultat = XI_Fait;
        return true;
    }

    virtual bool Supprimer(quint32 numero)
    {
        FHookRefus = nullptr;
        TypeArticle *a = ArticleVivant(numero);
        if (!a)
            return Refuser(XI_ArticleInexistant, nullptr, false);
        for (THookXi<T> *h : FHooks)
            if (!h->AvantSuppression(numero, a->Enregistrement))
                return Refuser(XI_SuppressionRefusee, h, false);
        if (FEnTransaction)
            FJournal.push_back({Operation::Suppression, numero, a->Creation, a->Enregistrement});
        Detacher(a);
        for (THookXi<T> *h : FHooks)
            h->ApresSuppression(numero, a->Enregistrement);
        Detruire(a);
        FDernierResultat = XI_Fait;
        return true;
    }

    // Deletes every article (hooks are asked as for Supprimer); false when one was refused.
    bool Vider()
    {
        bool tout = true;
        for (quint32 n = static_cast<quint32>(FArticles.size()); n >= 1; --n)
            if (FArticles[n - 1] && !Supprimer(n))
                tout = false;
        return tout;
    }

    qint32 DernierResultat() const { return FDernierResultat; }
    THookXi<T> *HookRefus() const { return FHookRefus; }

    // ---- Reading ----
    bool Existe(quint32 numero) const { return ArticleVivant(numero) != nullptr; }
    const T *Article(quint32 numero) const
    {
        const auto *a = ArticleVivant(numero);
        return a ? &a->Enregistrement : nullptr;
    }
    bool Lire(quint32 numero, T &resultat) const
    {
        const auto *a = ArticleVivant(numero);
        if (!a)
            return false;
        resultat = a->Enregistrement;
        return true;
    }
    T LireOuErreur(quint32 numero) const
    {
        const auto *a = ArticleVivant(numero);
        if (!a)
            throw EExceptionArticleInexistant(FNom, numero);
        return a->Enregistrement;
    }
    std::vector<quint32> Numeros() const
    {
        std::vector<quint32> resultat;
        resultat.reserve(FNombre);
        for (std::size_t i = 0; i < FArticles.size(); ++i)
            if (FArticles[i])
                resultat.push_back(static_cast<quint32>(i + 1));
        return resultat;
    }
    std::size_t Nombre() const { return FNombre; }
    // Free numbers, in increasing order (the next insertion takes the first).
    std::vector<quint32> NumerosLibres() const { return FLibres.Lister(); }

    // ---- Transactions ----
    // Starts recording what each change overwrites; a second call while open keeps going.
    void InitTrans()
    {
        if (FEnTransaction)
            return;
        FEnTransaction = true;
        FCompteurAuDebut = FCompteurCreation;
        FJournal.clear();
    }
    void Commit()
    {
        FEnTransaction = false;
        FJournal.clear();
    }
    // Restores the articles, free numbers and index orders of InitTrans. Hooks are not told:
    // the table goes back to a state they have already seen.
    void Rollback()
    {
        if (!FEnTransaction)
            return;
        FEnTransaction = false;
        for (auto it = FJournal.rbegin(); it != FJournal.rend(); ++it) {
            switch (it->Genre) {
            case Operation::Insertion: {
                TypeArticle *a = FArticles[it->Numero - 1];
                Detacher(a);
                Detruire(a);
                break;
            }
            case Operation::Suppression:
                ReprendreNumero(it->Numero);
                Creer(it->Numero, it->Creation, *it->Sauvegarde);
                break;
            case Operation::Modification: {
                TypeArticle *a = FArticles[it->Numero - 1];
                for (auto &index : FIndex)
                    index->Retirer(a);
                a->Enregistrement = *it->Sauvegarde;
                for (auto &index : FIndex)
                    index->Inserer(a);
                break;
            }
            }
        }
        FJournal.clear();
        FCompteurCreation = FCompteurAuDebut;
    }
    bool EnTransaction() const { return FEnTransaction; }

private:
    enum class Operation { Insertion, Suppression, Modification };
    struct TypeOperationXi {
        Operation Genre;
        quint32 Numero;
        quint64 Creation;
        std::optional<T> Sauvegarde;
    };

    TIndexComparaison<T> *DeclIndex(bool unique, TFonctionComparaison comparaison)
    {
        FIndex.push_back(
            std::make_unique<TIndexComparaison<T>>(this, unique, std::move(comparaison)));
        TIndexComparaison<T> *index = FIndex.back().get();
        index->Reconstruire();
        FHooks.push_back(index);
        return index;
    }

    template <class R> R Refuser(qint32 resultat, THookXi<T> *hook, R valeur)
    {
        FDernierResultat = resultat;
        FHookRefus = hook;
        return valeur;
    }

    TypeArticle *ArticleVivant(quint32 numero) const
    {
        return numero >= 1 && numero <= FArticles.size() ? FArticles[numero - 1] : nullptr;
    }

    // Lowest free number first, else one past the highest.
    quint32 PrendreNumero()
    {
        if (!FLibres.Vide()) {
            const quint32 n = FLibres.PlusPetit();
            FLibres.Retirer(n);
            return n;
        }
        FArticles.push_back(nullptr);
        return static_cast<quint32>(FArticles.size());
    }
    // Takes back one given number (rollback of a deletion).
    void ReprendreNumero(quint32 n)
    {
        if (n > FArticles.size()) {
            for (quint32 libre = static_cast<quint32>(FArticles.size()) + 1; libre < n; ++libre)
                FLibres.Ajouter(libre);
            FArticles.resize(n, nullptr);
        } else {
            FLibres.Retirer(n);
        }
    }
    // Frees a number; free numbers above the highest live article are dropped, so that the
    // free set only ever holds holes below it.
    void RendreNumero(quint32 n)
    {
        if (n < FArticles.size()) {
            FLibres.Ajouter(n);
            return;
        }
        while (!FArticles.empty() && !FArticles.back()) {
            FLibres.Retirer(static_cast<quint32>(FArticles.size()));
            FArticles.pop_back();
        }
    }

    TypeArticle *Creer(quint32 n, quint64 creation, const T &enregistrement)
    {
        void *place = FAllocateur.Allouer();
        TypeArticle *a;
        try {
            a = new (place) TypeArticle{n, 0, creation, enregistrement};
        } catch (...) {
            FAllocateur.Liberer(place);
            throw;
        }
        FArticles[n - 1] = a;
        ++FNombre;
        FIndexCreation.Inserer(a);
        for (auto &index : FIndex)
            index->Inserer(a);
        return a;
    }
    // Takes the article out of the indexes and the number list; the block stays valid.
    void Detacher(TypeArticle *a)
    {
        FIndexCreation.Retirer(a);
        for (auto &index : FIndex)
            index->Retirer(a);
        FArticles[a->Numero - 1] = nullptr;
        --FNombre;
        RendreNumero(a->Numero);
    }
    void Detruire(TypeArticle *a)
    {
        a->~TypeArticle();
        FAllocateur.Liberer(a);
    }
    void LibererTout()
    {
        for (TypeArticle *a : FArticles)
            if (a)
                Detruire(a);
        FArticles.clear();
        FLibres.Vider();
        FNombre = 0;
    }

    QString FNom;
    std::vector<TypeArticle *> FArticles; // by number - 1, nullptr for a free number
    TNumerosLibres FLibres;
    std::size_t FNombre = 0;
    quint64 FCompteurCreation = 0;
    TAllocateurBlocs<TypeArticle> FAllocateur;
    TIndexCreation<T> FIndexCreation;
    std::vector<std::unique_ptr<TIndexComparaison<T>>> FIndex;
    std::vector<THookXi<T> *> FHooks;
    qint32 FDernierResultat = XI_Fait;
    THookXi<T> *FHookRefus = nullptr;
    bool FEnTransaction = false;
    quint64 FCompteurAuDebut = 0;
    std::vector<TypeOperationXi> FJournal;

    friend class TIndexXi<T>;
    friend class TIndexComparaison<T>;
};

// ---- Out-of-class members ----

template <class T> bool TIterateurXi<T>::Suivant()
{
    if (FPosition >= FIndex->FOrdre.Taille())
        return false;
    ++FPosition;
    return FPosition <= FIndex->FOrdre.Taille();
}

template <class T> quint32 TIterateurXi<T>::Numero() const
{
    return FIndex->ParRang(FPosition);
}

template <class T> const T &TIterateurXi<T>::Article() const
{
    return FIndex->FOrdre.At(FPosition - 1)->Enregistrement;
}

template <class T> std::size_t TIndexXi<T>::Rang(quint32 numero) const
{
    const Article *a = FTable->ArticleVivant(numero);
    if (!a || !Contient(a->Enregistrement))
        return 0;
    const std::size_t r = RangInsertion(a);
    return r < FOrdre.Taille() && FOrdre.At(r) == a ? r + 1 : 0;
}

template <class T> std::vector<quint32> TIndexXi<T>::Numeros() const
{
    std::vector<quint32> resultat;
    resultat.reserve(FOrdre.Taille());
    for (std::size_t r = 0; r < FOrdre.Taille(); ++r)
        resultat.push_back(FOrdre.At(r)->Numero);
    return resultat;
}

template <class T> void TIndexXi<T>::Reconstruire()
{
    std::vector<const Article *> articles;
    articles.reserve(FTable->FNombre);
    for (const Article *a : FTable->FArticles)
        if (a && Contient(a->Enregistrement))
            articles.push_back(a);
    std::sort(articles.begin(), articles.end(),
              [this](const Article *x, const Article *y) { return Avant(x, y); });
    FOrdre.Remplir(articles);
}

// A table with its own cursor.
#include "core/XiGestionCourant.h"

template <class T> class TXiC : public TXi<T>
{
public:
    explicit TXiC(QString nom = QString()) : TXi<T>(std::move(nom)), FCourant(*this) {}
    TGestionCourant<T> &Courant() { return FCourant; }

private:
    TGestionCourant<T> FCourant;
};
