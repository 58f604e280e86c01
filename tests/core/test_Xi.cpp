// Record tables: numbering, indexes, hooks, cursors and transactions.
#include "core/Xi.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

namespace
{

// The tests drive a record table through insertions, changes and deletions, and check the numbers
// it gives, the order of its indexes, the refusals, the cursor and the return to an earlier state.
// Most of them use TableFiches, which ties one table to a unique and a non-unique index. Photo
// captures numbers, free numbers, orders and records, so that comparing two of them shows whether
// a refused or undone change left a trace. Numbers start at 1 and 0 stands for no article. The
// last test compares a long random run with a plain map.
struct TypeFiche {
    quint32 Ident = 0;
    quint32 Genre = 0;
    QString Nom;
    bool Visible = true;
    bool operator==(const TypeFiche &) const = default;
};

// The defaults let a search key name only the fields its index compares: Fiche(6) is enough to
// look up Ident 6.
TypeFiche Fiche(quint32 ident, quint32 genre = 0, const QString &nom = QString(),
                bool visible = true)
{
    return TypeFiche{ident, genre, nom, visible};
}

// A table with a unique index on Ident and a non-unique index on (Genre, Nom), whose partial
// form compares Genre alone.
struct TableFiches {
    // The table must stay declared before the two index pointers, because members are initialised
    // in declaration order and both are obtained from it.
    TXi<TypeFiche> Table{QStringLiteral("Fiches")};
    TIndexComparaison<TypeFiche> *ParIdent = Table.DeclIndexUnique(
        [](const TypeFiche &a, const TypeFiche &b, bool) { return XiComparer(a.Ident, b.Ident); });
    TIndexComparaison<TypeFiche> *ParGenreNom =
        Table.DeclIndexNonUnique([](const TypeFiche &a, const TypeFiche &b, bool partiel) {
            // With partiel set, (2, "a") and (2, "zzz") compare equal. Without it Nom decides, but
            // only between records of the same Genre.
            const int c = XiComparer(a.Genre, b.Genre);
            return c != 0 || partiel ? c : XiComparer(a.Nom, b.Nom);
        });

    // Everything a change may touch, to compare before and after.
    struct Etat {
        std::vector<quint32> Numeros, Libres, OrdreCreation, OrdreIdent, OrdreGenreNom;
        std::vector<TypeFiche> Fiches;
        bool operator==(const Etat &) const = default;
    };
    Etat Photo() const
    {
        // The empty braces stand for Fiches, filled below in the order of Numeros, so that records
        // are compared number by number.
        Etat e{Table.Numeros(),     Table.NumerosLibres(),  Table.IndexCreation()->Numeros(),
               ParIdent->Numeros(), ParGenreNom->Numeros(), {}};
        for (quint32 n : e.Numeros)
            e.Fiches.push_back(Table.LireOuErreur(n));
        return e;
    }
};

// ---- Numbering ----

struct CasNumerotation {
    const char *Nom;
    int Inseres;                         // articles 1..Inseres inserted first
    std::vector<quint32> Supprimes;      // then deleted in this order
    std::vector<quint32> LibresAttendus; // free set after the deletions
    std::vector<quint32> Suivants;       // numbers the next insertions must take
};

void PrintTo(const CasNumerotation &cas, std::ostream *os)
{
    *os << cas.Nom;
}

class Numbering : public ::testing::TestWithParam<CasNumerotation>
{
};

TEST_P(Numbering, ReusesTheSmallestFreeNumber)
{
    const CasNumerotation &cas = GetParam();
    TableFiches t;
    // Idents run from 101 here and from 1000 below, so the unique index refuses none of them and
    // only the numbering is under test.
    for (int i = 1; i <= cas.Inseres; ++i)
        ASSERT_EQ(t.Table.Ajouter(Fiche(static_cast<quint32>(100 + i))), static_cast<quint32>(i));
    for (quint32 n : cas.Supprimes)
        ASSERT_TRUE(t.Table.Supprimer(n));
    // The free set is checked before the next insertions, because these consume it.
    EXPECT_EQ(t.Table.NumerosLibres(), cas.LibresAttendus);
    EXPECT_EQ(t.Table.Nombre(), static_cast<std::size_t>(cas.Inseres) - cas.Supprimes.size());
    for (std::size_t i = 0; i < cas.Suivants.size(); ++i)
        EXPECT_EQ(t.Table.Ajouter(Fiche(static_cast<quint32>(1000 + i))), cas.Suivants[i])
            << "insertion " << i;
}

// In TrouJusteSousLeDernierAbandonne, deleting 2 and 4 leaves two holes, and deleting 6 makes 5
// the last article. Deleting 5 then moves the last back to 3, since 4 is itself a hole; 4 is
// dropped from the free set and only 2 remains. The next numbers are thus 2, then 4 and 5 as fresh
// ones.
INSTANTIATE_TEST_SUITE_P(
    Xi, Numbering,
    ::testing::Values(
        CasNumerotation{"SansTrou", 3, {}, {}, {4, 5}},
        CasNumerotation{"TrousReprisDansLOrdre", 5, {4, 2}, {2, 4}, {2, 4, 6}},
        // The highest number goes, but a lower hole exists: the hole is taken first.
        CasNumerotation{"DernierSupprimePuisTrouPlusBas", 5, {2, 5}, {2}, {2, 5, 6}},
        // Deleting the last drops the holes that end up above the new last article.
        CasNumerotation{"TrousAuDessusDuDernierAbandonnes", 5, {3, 4, 5}, {}, {3, 4}},
        CasNumerotation{"TrousAuDessousConserves", 6, {2, 4, 6}, {2, 4}, {2, 4, 6, 7}},
        CasNumerotation{"TrouJusteSousLeDernierAbandonne", 6, {2, 4, 6, 5}, {2}, {2, 4, 5}},
        CasNumerotation{"TableVidee", 3, {2, 1, 3}, {}, {1, 2}}),
    [](const auto &info) { return std::string(info.param.Nom); });

// ---- Unique index and refusals ----

TEST(Xi, UniqueIndexRefusesADuplicateAndChangesNothing)
{
    TableFiches t;
    t.Table.Ajouter(Fiche(10, 1, "a"));
    const quint32 deux = t.Table.Ajouter(Fiche(20, 1, "b"));
    t.Table.Ajouter(Fiche(30, 2, "c"));
    // The hole at 2 matters: a refused insertion that had already taken a free number would show
    // in the comparison with avant.
    t.Table.Supprimer(deux);
    const auto avant = t.Photo();

    // Ident 30 already belongs to article 3, so the answer is 0, and HookRefus names the index
    // that objected.
    EXPECT_EQ(t.Table.Ajouter(Fiche(30, 9, "x")), 0u);
    EXPECT_EQ(t.Table.DernierResultat(), XI_InsertionRefusee);
    EXPECT_EQ(t.Table.HookRefus(), t.ParIdent);
    EXPECT_EQ(t.Photo(), avant);

    // Giving an article another's key is refused too, and keeps its record.
    EXPECT_FALSE(t.Table.Modifier(1, Fiche(30, 1, "a")));
    // Article 1 asks for Ident 30 with its own Genre and Nom, so the unique index alone can
    // object.
    EXPECT_EQ(t.Table.DernierResultat(), XI_ModificationRefusee);
    EXPECT_EQ(t.Table.HookRefus(), t.ParIdent);
    EXPECT_EQ(t.Photo(), avant);

    // Keeping its own key is no conflict.
    EXPECT_TRUE(t.Table.Modifier(1, Fiche(10, 3, "z")));
    EXPECT_EQ(t.Table.DernierResultat(), XI_Fait);
    EXPECT_EQ(t.Table.HookRefus(), nullptr);
    // And the freed number is still the next one.
    EXPECT_EQ(t.Table.Ajouter(Fiche(40)), deux);
    EXPECT_EQ(t.Table.DernierResultat(), XI_Insere);
}

// ---- Searches ----

TEST(Xi, PartialSearchGivesTheFirstOfTheRun)
{
    TableFiches t;
    t.Table.Ajouter(Fiche(1, 2, "c"));
    t.Table.Ajouter(Fiche(2, 1, "z"));
    const quint32 a = t.Table.Ajouter(Fiche(3, 2, "a"));
    const quint32 b = t.Table.Ajouter(Fiche(4, 2, "b"));
    t.Table.Ajouter(Fiche(5, 3, "a"));

    // By Genre then Nom the index reads 2, 3, 4, 1, 5. The run for Genre 2 is therefore 3, 4, 1,
    // and the partial search must return 3, the first of the run and not simply one of it.
    const TypeFiche cleGenre2 = Fiche(0, 2, "zzz"); // Nom ignored by the partial search
    EXPECT_EQ(t.ParGenreNom->Chercher(cleGenre2, true), a);
    EXPECT_EQ(t.ParGenreNom->CompterEgaux(cleGenre2, true), 3u);
    EXPECT_EQ(t.ParGenreNom->ListerNumerosEgaux(cleGenre2, true), (std::vector<quint32>{a, b, 1}));
    const auto fiches = t.ParGenreNom->ListerEgaux(cleGenre2, true);
    ASSERT_EQ(fiches.size(), 3u);
    EXPECT_EQ(fiches[0].Nom, "a");
    EXPECT_EQ(fiches[2].Nom, "c");

    // Full key.
    EXPECT_EQ(t.ParGenreNom->Chercher(Fiche(0, 2, "b")), b);
    // The same key searched in full finds nothing, because Nom now counts and no record has "zzz".
    EXPECT_EQ(t.ParGenreNom->Chercher(cleGenre2), 0u);
    EXPECT_EQ(t.ParGenreNom->Chercher(Fiche(0, 4), true), 0u);
    EXPECT_EQ(t.ParGenreNom->CompterEgaux(Fiche(0, 4), true), 0u);

    TypeFiche lu;
    EXPECT_TRUE(t.ParIdent->ChercherEtLire(Fiche(5), false, lu));
    EXPECT_EQ(lu, Fiche(5, 3, "a"));
    // A search that fails leaves the output record as it was, here still Ident 5.
    EXPECT_FALSE(t.ParIdent->ChercherEtLire(Fiche(6), false, lu));
    EXPECT_EQ(lu, Fiche(5, 3, "a"));
}

// The key-only lookup must agree with the record-key search: first of a run of equal keys,
// misses between and beyond the keys, and no longer finds what was deleted or moved.
TEST(Xi, KeyOnlySearchAgreesWithRecordSearch)
{
    TableFiches t;
    // Idents are the even numbers 2 to 400, so odd ones fall between two keys, and 0, 401 and 402
    // fall outside. Genres cover 0 to 6, each shared by many records, which leaves 7 and 8 as
    // misses.
    for (quint32 i = 1; i <= 200; ++i)
        t.Table.Ajouter(Fiche(i * 2, i % 7, QString::number(i)));
    // The callback gets a record and compares it with the key, record first. It must agree with
    // the order of the index, here on Genre, the leading part of its key.
    const auto parGenre = [&](quint32 genre) {
        return t.ParGenreNom->ChercherPar(
            [genre](const TypeFiche &f) { return XiComparer(f.Genre, genre); });
    };
    const auto parIdent = [&](quint32 ident) {
        return t.ParIdent->ChercherPar(
            [ident](const TypeFiche &f) { return XiComparer(f.Ident, ident); });
    };
    for (quint32 genre = 0; genre <= 8; ++genre)
        EXPECT_EQ(parGenre(genre), t.ParGenreNom->Chercher(Fiche(0, genre), true)) << genre;
    for (quint32 ident = 0; ident <= 402; ++ident)
        EXPECT_EQ(parIdent(ident), t.ParIdent->Chercher(Fiche(ident))) << ident;
    EXPECT_EQ(parIdent(3), 0u);
    EXPECT_EQ(parIdent(401), 0u);

    const quint32 n = parIdent(100);
    ASSERT_NE(n, 0u);
    ASSERT_TRUE(t.Table.Supprimer(n));
    EXPECT_EQ(parIdent(100), 0u);
    // Changing Ident from 102 to 1001 and Genre to 8 must move the article in both indexes. Genre
    // 8 had no record before, so it can only find this one.
    const quint32 m = parIdent(102);
    ASSERT_TRUE(t.Table.Modifier(m, Fiche(1001, 8)));
    EXPECT_EQ(parIdent(102), 0u);
    EXPECT_EQ(parIdent(1001), m);
    EXPECT_EQ(parGenre(8), m);
}

TEST(Xi, EqualKeysStayInCreationOrderAndModificationMoves)
{
    TableFiches t;
    const quint32 x = t.Table.Ajouter(Fiche(1, 5, "m"));
    const quint32 y = t.Table.Ajouter(Fiche(2, 5, "m"));
    const quint32 z = t.Table.Ajouter(Fiche(3, 5, "m"));
    EXPECT_EQ(t.ParGenreNom->Numeros(), (std::vector<quint32>{x, y, z}));

    // Changing the key moves the article; changing it back returns it among the equals.
    ASSERT_TRUE(t.Table.Modifier(x, Fiche(1, 5, "n")));
    EXPECT_EQ(t.ParGenreNom->Numeros(), (std::vector<quint32>{y, z, x}));
    EXPECT_EQ(t.ParGenreNom->Rang(x), 3u);
    // Genre 4 sorts before 5, which puts x first whatever its name.
    ASSERT_TRUE(t.Table.Modifier(x, Fiche(1, 4, "n")));
    EXPECT_EQ(t.ParGenreNom->Numeros(), (std::vector<quint32>{x, y, z}));
    // Ranks count from 1, so with three articles 0 and 4 are both out of range and give 0.
    EXPECT_EQ(t.ParGenreNom->ParRang(2), y);
    EXPECT_EQ(t.ParGenreNom->ParRang(0), 0u);
    EXPECT_EQ(t.ParGenreNom->ParRang(4), 0u);
}

TEST(Xi, BooleanFilterLeavesOutOfTheIndex)
{
    TableFiches t;
    auto *visibles = t.Table.DeclIndexUnique(
        [](const TypeFiche &a, const TypeFiche &b, bool) { return XiComparer(a.Nom, b.Nom); });
    // The filter names a boolean field: records where it is false stay out of this index, though
    // the table still holds them.
    visibles->Filtrer(&TypeFiche::Visible);
    const quint32 a = t.Table.Ajouter(Fiche(1, 0, "a", true));
    const quint32 b = t.Table.Ajouter(Fiche(2, 0, "b", false));
    // A hidden article does not take part in the uniqueness either.
    const quint32 b2 = t.Table.Ajouter(Fiche(3, 0, "b", false));
    ASSERT_NE(b2, 0u);
    EXPECT_EQ(visibles->Numeros(), (std::vector<quint32>{a}));
    EXPECT_EQ(visibles->Chercher(Fiche(0, 0, "b")), 0u);

    // Showing b brings it into the index and makes "b" taken, which is why the same change to b2
    // is refused just after.
    ASSERT_TRUE(t.Table.Modifier(b, Fiche(2, 0, "b", true)));
    EXPECT_EQ(visibles->Numeros(), (std::vector<quint32>{a, b}));
    EXPECT_FALSE(t.Table.Modifier(b2, Fiche(3, 0, "b", true)));
    // Hiding an article takes it out of the index without deleting it, and its rank becomes 0.
    ASSERT_TRUE(t.Table.Modifier(a, Fiche(1, 0, "a", false)));
    EXPECT_EQ(visibles->Numeros(), (std::vector<quint32>{b}));
    EXPECT_EQ(visibles->Rang(a), 0u);

    // An index declared (or filtered) on a filled table is built from its articles.
    auto *tard = t.Table.DeclIndexNonUnique(
        [](const TypeFiche &x, const TypeFiche &y, bool) { return XiComparer(y.Ident, x.Ident); });
    // The comparison has its two records swapped, which sorts by falling Ident: 3, 2, 1. This
    // index has no filter, so hidden articles are in it too.
    EXPECT_EQ(tard->Numeros(), (std::vector<quint32>{b2, b, a}));
}

// ---- Hooks ----

class HookRefusant : public THookXi<TypeFiche>
{
public:
    // An Avant method returns whether the change may go on, so a flag set to true makes it answer
    // false.
    bool RefuseInsertion = false, RefuseModification = false, RefuseSuppression = false;
    // Only the Apres methods write here, so a refused change must leave it empty. An entry holds a
    // letter, the number and the names, as in "M1:a>b".
    std::vector<std::string> Journal;
    bool AvantInsertion(const TypeFiche &) override { return !RefuseInsertion; }
    void ApresInsertion(quint32 n, const TypeFiche &) override
    {
        Journal.push_back("I" + std::to_string(n));
    }
    bool AvantModification(quint32, const TypeFiche &, const TypeFiche &) override
    {
        return !RefuseModification;
    }
    void ApresModification(quint32 n, const TypeFiche &ancien, const TypeFiche &nouveau) override
    {
        Journal.push_back("M" + std::to_string(n) + ":" + ancien.Nom.toStdString() + ">" +
                          nouveau.Nom.toStdString());
    }
    bool AvantSuppression(quint32, const TypeFiche &) override { return !RefuseSuppression; }
    void ApresSuppression(quint32 n, const TypeFiche &e) override
    {
        Journal.push_back("S" + std::to_string(n) + ":" + e.Nom.toStdString());
    }
};

// Numero is not used by an insertion. HookRefuse is false in the cases where the refusal must come
// from the missing article alone.
struct CasRefus {
    const char *Nom;
    int Operation; // 0 insert, 1 modify, 2 delete
    bool HookRefuse;
    quint32 Numero;
    qint32 Resultat;
};

void PrintTo(const CasRefus &cas, std::ostream *os)
{
    *os << cas.Nom;
}

class RefusingHooks : public ::testing::TestWithParam<CasRefus>
{
};

TEST_P(RefusingHooks, ResultAndUnchangedTable)
{
    const CasRefus &cas = GetParam();
    TableFiches t;
    HookRefusant hook;
    t.Table.Ajouter(Fiche(1, 0, "a"));
    t.Table.Ajouter(Fiche(2, 0, "b"));
    t.Table.Ajouter(Fiche(3, 0, "c"));
    // This leaves articles 1 and 3 with a hole at 2, used by the cases on an absent article. The
    // hook is added afterwards, so the preparation neither meets a refusal nor fills its journal.
    t.Table.Supprimer(2);
    t.Table.AjouterHook(&hook);
    hook.RefuseInsertion = hook.RefuseModification = hook.RefuseSuppression = cas.HookRefuse;
    const auto avant = t.Photo();

    bool accepte = false;
    switch (cas.Operation) {
    case 0:
        // Ident 9 is free, so the unique index has no reason to object and the hook is the only
        // one that can.
        accepte = t.Table.Ajouter(Fiche(9, 0, "x")) != 0;
        break;
    case 1:
        accepte = t.Table.Modifier(cas.Numero, Fiche(9, 0, "x"));
        break;
    case 2:
        accepte = t.Table.Supprimer(cas.Numero);
        break;
    }
    EXPECT_FALSE(accepte);
    EXPECT_EQ(t.Table.DernierResultat(), cas.Resultat);
    // A missing article is nobody's refusal: the result code says so and HookRefus stays null.
    EXPECT_EQ(t.Table.HookRefus(), cas.HookRefuse ? &hook : nullptr);
    EXPECT_EQ(t.Photo(), avant);
    EXPECT_TRUE(hook.Journal.empty());
}

// An absent number is tried in three forms: 2 was deleted, 0 is not given to an article, and 7
// lies beyond the last one.
INSTANTIATE_TEST_SUITE_P(
    Xi, RefusingHooks,
    ::testing::Values(CasRefus{"InsertionRefusee", 0, true, 0, XI_InsertionRefusee},
                      CasRefus{"ModificationRefusee", 1, true, 1, XI_ModificationRefusee},
                      CasRefus{"SuppressionRefusee", 2, true, 3, XI_SuppressionRefusee},
                      CasRefus{"ModificationArticleAbsent", 1, false, 2, XI_ArticleInexistant},
                      CasRefus{"SuppressionArticleAbsent", 2, false, 2, XI_ArticleInexistant},
                      CasRefus{"SuppressionNumeroZero", 2, false, 0, XI_ArticleInexistant},
                      CasRefus{"ModificationAuDelaDuDernier", 1, false, 7, XI_ArticleInexistant}),
    [](const auto &info) { return std::string(info.param.Nom); });

TEST(Xi, HooksAreToldAfterEachChange)
{
    TableFiches t;
    HookRefusant hook;
    t.Table.AjouterHook(&hook);
    const quint32 n = t.Table.Ajouter(Fiche(1, 0, "a"));
    t.Table.Modifier(n, Fiche(1, 0, "b"));
    t.Table.Supprimer(n);
    EXPECT_EQ(hook.Journal, (std::vector<std::string>{"I1", "M1:a>b", "S1:b"}));
    // Once the hook is removed, the next insertion adds no entry and the journal keeps its three.
    t.Table.RetirerHook(&hook);
    t.Table.Ajouter(Fiche(2));
    EXPECT_EQ(hook.Journal.size(), 3u);
}

// ---- Reading ----

TEST(Xi, ReadingAMissingNumber)
{
    TableFiches t;
    t.Table.Ajouter(Fiche(1, 0, "a"));
    t.Table.Ajouter(Fiche(2, 0, "b"));
    t.Table.Supprimer(1);
    // Ident 77 is a marker: it must still be there after the failed reads below.
    TypeFiche lu = Fiche(77);
    for (quint32 n : {0u, 1u, 3u}) {
        EXPECT_FALSE(t.Table.Lire(n, lu)) << n;
        EXPECT_EQ(t.Table.Article(n), nullptr);
        // The exception is caught by hand because its number and table name are checked too.
        // ADD_FAILURE is reached only if nothing was thrown.
        try {
            t.Table.LireOuErreur(n);
            ADD_FAILURE() << "no exception for " << n;
        } catch (const EExceptionArticleInexistant &e) {
            EXPECT_EQ(e.Numero(), n);
            EXPECT_EQ(e.Table(), "Fiches");
        }
    }
    EXPECT_EQ(lu, Fiche(77));
    EXPECT_TRUE(t.Table.Lire(2, lu));
    EXPECT_EQ(lu.Nom, "b");
}

TEST(Xi, RecordIsCopiedByValue)
{
    TableFiches t;
    TypeFiche f = Fiche(1, 0, "original");
    const quint32 n = t.Table.Ajouter(f);
    // QString shares its data between copies until one is written to. Changing f here, and lu
    // below, must therefore leave the stored record alone.
    f.Nom[0] = QChar('X');
    TypeFiche lu = t.Table.LireOuErreur(n);
    EXPECT_EQ(lu.Nom, "original");
    lu.Nom.append("!");
    EXPECT_EQ(t.Table.Article(n)->Nom, "original");
}

TEST(Xi, IterationInIndexOrder)
{
    TableFiches t;
    for (quint32 ident : {5u, 3u, 9u, 1u})
        t.Table.Ajouter(Fiche(ident));
    t.Table.Supprimer(1);      // ident 5
    t.Table.Ajouter(Fiche(7)); // takes number 1, last in creation order
    std::vector<quint32> idents, numeros;
    for (const auto &lu : *t.ParIdent) {
        idents.push_back(lu.Enregistrement.Ident);
        numeros.push_back(lu.Numero);
    }
    EXPECT_EQ(idents, (std::vector<quint32>{1, 3, 7, 9}));
    EXPECT_EQ(numeros, (std::vector<quint32>{4, 2, 1, 3}));

    std::vector<quint32> creation;
    // The iterator starts before the first article, so Suivant has to succeed before Article is
    // read. After the end it keeps answering false.
    auto it = t.Table.IndexCreation()->Iterer();
    while (it.Suivant())
        creation.push_back(it.Article().Ident);
    EXPECT_EQ(creation, (std::vector<quint32>{3, 9, 1, 7}));
    EXPECT_FALSE(it.Suivant());

    // No record has Ident 4, so the iteration begins at the next greater key, 7.
    auto depuis = t.ParIdent->ItererDepuis(Fiche(4));
    ASSERT_TRUE(depuis.Suivant());
    EXPECT_EQ(depuis.Article().Ident, 7u);
}

// ---- Cursor ----

TEST(Xi, CursorMovesThroughTheIndex)
{
    TableFiches t;
    // Idents 20, 10 and 30 get numbers 1, 2 and 3, so ParIdent visits the numbers in the order 2,
    // 1, 3.
    for (quint32 ident : {20u, 10u, 30u})
        t.Table.Ajouter(Fiche(ident, 0, QString::number(ident)));
    TGestionCourant<TypeFiche> c(t.Table);

    EXPECT_FALSE(c.Avancer(*t.ParIdent)); // no current article yet
    ASSERT_TRUE(c.AccederAuPremier(*t.ParIdent));
    EXPECT_EQ(c.Enregistrement.Ident, 10u);
    ASSERT_TRUE(c.Avancer(*t.ParIdent));
    EXPECT_EQ(c.Numero(), 1u);
    // The position saved is article 1, Ident 20.
    c.Sauver();
    ASSERT_TRUE(c.Avancer(*t.ParIdent));
    EXPECT_EQ(c.Enregistrement.Ident, 30u);
    // At the end of the index Avancer fails and the cursor stays on the last article.
    EXPECT_FALSE(c.Avancer(*t.ParIdent));
    EXPECT_EQ(c.Numero(), 3u);
    // One Sauver serves one Restaurer: the first goes back to Ident 20 and the second has nothing
    // left to restore.
    ASSERT_TRUE(c.Restaurer());
    EXPECT_EQ(c.Enregistrement.Ident, 20u);
    EXPECT_FALSE(c.Restaurer());
    ASSERT_TRUE(c.Reculer(*t.ParIdent));
    EXPECT_FALSE(c.Reculer(*t.ParIdent));
    EXPECT_EQ(c.Enregistrement.Ident, 10u);
    ASSERT_TRUE(c.AccederAuDernier(*t.Table.IndexCreation()));
    EXPECT_EQ(c.Enregistrement.Ident, 30u);
    // There are three articles, so rank 4 and number 9 both fail. The cursor keeps Ident 30, which
    // the next checks rely on.
    EXPECT_FALSE(c.AccederParRang(*t.ParIdent, 4));
    EXPECT_FALSE(c.Acceder(9));

    // Working record: changes are seen, cancelled, written.
    EXPECT_TRUE(c.NonModifie());
    // Enregistrement is a working copy: the table sees the change only after Ecrire, and
    // AnnulerModifications reloads the stored record.
    c.Enregistrement.Nom = "changé";
    EXPECT_FALSE(c.NonModifie());
    ASSERT_TRUE(c.AnnulerModifications());
    EXPECT_EQ(c.Enregistrement.Nom, "30");
    c.Enregistrement.Nom = "écrit";
    ASSERT_TRUE(c.Ecrire());
    EXPECT_EQ(t.Table.Article(3)->Nom, "écrit");

    // Search by the working record, then insert it.
    c.Enregistrement = Fiche(10);
    // Chercher returns the number of the match, 2, without moving there. Ident 10 being taken, the
    // creation that follows is refused.
    EXPECT_EQ(c.Chercher(*t.ParIdent), 2u);
    EXPECT_FALSE(c.CreerEtAcceder());
    c.Enregistrement = Fiche(40, 0, "neuf");
    ASSERT_TRUE(c.CreerEtAcceder());
    EXPECT_EQ(c.Numero(), 4u);
    EXPECT_EQ(t.ParIdent->Rang(4), 4u);

    // A saved article deleted meanwhile leaves the cursor without one.
    c.Sauver();
    ASSERT_TRUE(c.Supprimer());
    EXPECT_EQ(c.Numero(), 0u);
    // Restaurer answers true because a saved position existed, although its article is gone. A
    // caller has to look at Numero to know whether there is a current article.
    EXPECT_TRUE(c.Restaurer());
    EXPECT_EQ(c.Numero(), 0u);
}

TEST(Xi, TableWithCursor)
{
    TXiC<TypeFiche> t;
    t.Ajouter(Fiche(1, 0, "a"));
    ASSERT_TRUE(t.Courant().AccederAuPremier(*t.IndexCreation()));
    EXPECT_EQ(t.Courant().Enregistrement.Nom, "a");
}

// ---- Transactions ----

struct OperationTest {
    // An insertion ignores Numero and a deletion reads nothing else. Genre2 is what goes into the
    // Genre of the record, since Genre here holds the operation.
    char Genre; // 'I' insert (ident), 'M' modify (numero, ident/genre/nom), 'S' delete (numero)
    quint32 Numero;
    quint32 Ident;
    quint32 Genre2;
    const char *Nom;
};

struct CasRollback {
    const char *Nom;
    std::vector<OperationTest> Operations;
};

void PrintTo(const CasRollback &cas, std::ostream *os)
{
    *os << cas.Nom;
}

class RollbackTable : public ::testing::TestWithParam<CasRollback>
{
};

TEST_P(RollbackTable, RestoresNumbersAndOrders)
{
    TableFiches t;
    // Starting state with a hole, equal keys in the non-unique index and a reused number.
    t.Table.Ajouter(Fiche(50, 2, "m"));
    // Six insertions take 1 to 6, then 2 and 1 are deleted and the last insertion takes 1 again.
    // Articles 1, 3, 4, 5 and 6 remain with a hole at 2, and article 1 is now the youngest.
    t.Table.Ajouter(Fiche(40, 1, "b"));
    t.Table.Ajouter(Fiche(30, 2, "m"));
    t.Table.Ajouter(Fiche(20, 1, "a"));
    t.Table.Ajouter(Fiche(10, 3, "z"));
    t.Table.Ajouter(Fiche(60, 2, "m"));
    t.Table.Supprimer(2);
    t.Table.Supprimer(1);
    t.Table.Ajouter(Fiche(45, 2, "m")); // takes 1, last in creation order
    const auto avant = t.Photo();
    const quint32 prochainAvant = 2;

    // The transaction opens after the preparation, so that Rollback stops at avant and not at an
    // empty table.
    t.Table.InitTrans();
    for (const auto &op : GetParam().Operations) {
        switch (op.Genre) {
        case 'I':
            ASSERT_NE(t.Table.Ajouter(Fiche(op.Ident, op.Genre2, op.Nom)), 0u);
            break;
        case 'M':
            ASSERT_TRUE(t.Table.Modifier(op.Numero, Fiche(op.Ident, op.Genre2, op.Nom)));
            break;
        case 'S':
            ASSERT_TRUE(t.Table.Supprimer(op.Numero));
            break;
        }
    }
    // A refused change inside the transaction leaves nothing to undo.
    EXPECT_FALSE(t.Table.Modifier(99, Fiche(99)));
    // Without a real difference here, equality after Rollback would prove nothing.
    ASSERT_NE(t.Photo(), avant);
    t.Table.Rollback();
    EXPECT_FALSE(t.Table.EnTransaction());
    EXPECT_EQ(t.Photo(), avant);
    EXPECT_EQ(t.Table.Nombre(), avant.Numeros.size());
    // The table goes on as if nothing happened: same next number, same place in the orders.
    EXPECT_EQ(t.Table.Ajouter(Fiche(15, 2, "m")), prochainAvant);
    // The order is 4 with (1, "a"), then the equal keys (2, "m") by age: 3, 6, 1 and the new
    // article, hence rank 5. Had Rollback lost the creation order, this rank could differ.
    EXPECT_EQ(t.ParGenreNom->Rang(prochainAvant), 5u);
    EXPECT_EQ(t.Table.IndexCreation()->ParRang(t.Table.Nombre()), prochainAvant);
}

// In Modifications, article 3 is changed twice, from Ident 30 to 31 and then 32, so undoing must
// run backwards to end on 30. Insertions fills the hole at 2 and then takes 7 and 8, so its
// undoing has to restore the hole and drop the two numbers at the end.
INSTANTIATE_TEST_SUITE_P(
    Xi, RollbackTable,
    ::testing::Values(
        CasRollback{"Insertions", {{'I', 0, 1, 2, "m"}, {'I', 0, 2, 0, "a"}, {'I', 0, 3, 9, "q"}}},
        CasRollback{
            "Suppressions",
            {{'S', 3, 0, 0, ""}, {'S', 6, 0, 0, ""}, {'S', 5, 0, 0, ""}, {'S', 1, 0, 0, ""}}},
        CasRollback{"ToutSupprimer",
                    {{'S', 1, 0, 0, ""},
                     {'S', 3, 0, 0, ""},
                     {'S', 4, 0, 0, ""},
                     {'S', 5, 0, 0, ""},
                     {'S', 6, 0, 0, ""}}},
        CasRollback{"Modifications",
                    {{'M', 3, 31, 0, "a"}, {'M', 1, 45, 2, "a"}, {'M', 3, 32, 2, "m"}}},
        CasRollback{"Melange",
                    {{'I', 0, 1, 2, "m"}, // takes 2
                     {'M', 6, 61, 1, "c"},
                     {'S', 3, 0, 0, ""},
                     {'I', 0, 2, 2, "m"}, // takes 3 again, new creation stamp
                     {'S', 6, 0, 0, ""},  // the highest goes: its hole is dropped
                     {'I', 0, 3, 0, "x"}, // takes 6 again
                     {'M', 2, 70, 2, "m"},
                     {'S', 2, 0, 0, ""},
                     {'S', 1, 0, 0, ""}}}),
    [](const auto &info) { return std::string(info.param.Nom); });

TEST(Xi, CommitKeepsTheChanges)
{
    TableFiches t;
    t.Table.Ajouter(Fiche(1));
    t.Table.InitTrans();
    // The two changes differ on purpose: the commit must keep both the new article 2 and the hole
    // left by article 1.
    t.Table.Ajouter(Fiche(2));
    t.Table.Supprimer(1);
    t.Table.Commit();
    t.Table.Rollback(); // nothing open: no effect
    EXPECT_EQ(t.Table.Numeros(), (std::vector<quint32>{2}));
    EXPECT_EQ(t.Table.NumerosLibres(), (std::vector<quint32>{1}));
}

// ---- Larger tables against a simple model ----

TEST(Xi, RandomModelOverSeveralBlocks)
{
    TableFiches t;
    std::map<quint32, TypeFiche> modele; // number -> record
    // The seed is fixed so that a failing run can be repeated.
    std::mt19937 alea(12345);
    for (int pas = 0; pas < 20000; ++pas) {
        // Six draws in ten insert and the others delete, so the table grows while holes keep
        // opening and being reused.
        const int choix = static_cast<int>(alea() % 10);
        if (choix < 6 || modele.empty()) {
            const TypeFiche f = Fiche(alea() % 5000, alea() % 7, QString::number(alea() % 50));
            // The duplicate is looked for by scanning the map, which keeps the expected answer
            // independent of the index under test.
            bool doublon = false;
            for (const auto &[n, e] : modele)
                doublon = doublon || e.Ident == f.Ident;
            const quint32 n = t.Table.Ajouter(f);
            ASSERT_EQ(n == 0, doublon);
            if (n) {
                // A number that is handed out must not belong to a living article.
                ASSERT_EQ(modele.count(n), 0u);
                modele[n] = f;
            }
        } else {
            auto it = modele.begin();
            std::advance(it, static_cast<long>(alea() % modele.size()));
            // The table is changed before the map, because erasing the entry would invalidate the
            // iterator that holds the number.
            ASSERT_TRUE(t.Table.Supprimer(it->first));
            modele.erase(it);
        }
    }
    ASSERT_EQ(t.Table.Nombre(), modele.size());
    ASSERT_GT(modele.size(), 1000u); // several blocks per index
    // Every number below the highest is either live or free, and the next one is the lowest.
    std::vector<quint32> libres;
    // The scan stops at the highest living number, since holes above it are dropped and not kept
    // as free.
    for (quint32 n = 1; n < modele.rbegin()->first; ++n)
        if (!modele.count(n))
            libres.push_back(n);
    EXPECT_EQ(t.Table.NumerosLibres(), libres);
    // Index orders match a sort of the model, and every search finds its article.
    std::vector<std::pair<quint32, quint32>> parIdent;
    for (const auto &[n, e] : modele)
        parIdent.push_back({e.Ident, n});
    // Pairs sort by Ident first, and as Idents are unique here the number never has to decide.
    std::sort(parIdent.begin(), parIdent.end());
    std::vector<quint32> attendu;
    for (const auto &p : parIdent)
        attendu.push_back(p.second);
    EXPECT_EQ(t.ParIdent->Numeros(), attendu);
    for (const auto &[n, e] : modele) {
        ASSERT_EQ(t.ParIdent->Chercher(e), n);
        // Rang and ParRang must undo each other, in both indexes.
        ASSERT_EQ(t.ParIdent->ParRang(t.ParIdent->Rang(n)), n);
        ASSERT_EQ(t.ParGenreNom->ParRang(t.ParGenreNom->Rang(n)), n);
    }
    const auto ordre = t.ParGenreNom->Numeros();
    // Equal sizes are needed before the loop, which compares neighbours only and would not notice
    // a missing article.
    ASSERT_EQ(ordre.size(), modele.size());
    for (std::size_t i = 1; i < ordre.size(); ++i) {
        const TypeFiche &a = modele[ordre[i - 1]], &b = modele[ordre[i]];
        // Nom may be equal between neighbours, so the order among equal keys is not checked here.
        ASSERT_TRUE(a.Genre < b.Genre || (a.Genre == b.Genre && a.Nom <= b.Nom));
    }
    EXPECT_TRUE(t.Table.Vider());
    EXPECT_EQ(t.Table.Nombre(), 0u);
    EXPECT_TRUE(t.Table.NumerosLibres().empty());
    EXPECT_EQ(t.ParIdent->Nombre(), 0u);
    // Emptying the table also clears the free numbers and starts the numbering again at 1.
    EXPECT_EQ(t.Table.Ajouter(Fiche(1)), 1u);
}

} // namespace
