// Record tables: insertion, unique-index lookup and deletion for tables of 1,000 to 100,000
// articles of a connection-sized record (a few hundred bytes with string fields).
#include "core/Xi.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <numeric>
#include <random>

namespace
{

// Shaped like a connection record: idents, socket, address, texts and fixed fields.
struct TypeClientBanc {
    quint32 IdentConnexion = 0;
    quint32 IdentConnexionParent = 0;
    quint32 IdentConnexionServeur = 0;
    quint32 GenreClient = 0;
    qintptr SocketClient = 0;
    quint8 Adresse[16] = {};
    QString Login;
    QString Machine;
    QString Host;
    QString Version;
    double HeureConnexion = 0;
    // Fixed bytes that bring the record to a few hundred bytes, so that the cost of handling its
    // size shows in the figures.
    quint8 Divers[256] = {};
};

// Comparisons made by the unique index, to show that a lookup costs about log2(n) of them.
std::uint64_t ComparaisonsIdent = 0;

// Table must stay declared before the two index pointers: members are initialised in declaration
// order, and the pointers' initialisers call Table.
struct TableBanc {
    TXi<TypeClientBanc> Table;
    TIndexComparaison<TypeClientBanc> *ParIdent =
        Table.DeclIndexUnique([](const TypeClientBanc &a, const TypeClientBanc &b, bool) {
            ++ComparaisonsIdent;
            return XiComparer(a.IdentConnexion, b.IdentConnexion);
        });
    TIndexComparaison<TypeClientBanc> *ParParent = Table.DeclIndexNonUnique(
        [](const TypeClientBanc &a, const TypeClientBanc &b, bool partiel) {
            // A partial comparison stops at the parent, so all records of one parent compare
            // equal; a full one separates them by ident. Idents 4 and 5, both with parent 1, are
            // equal in the first case and differ in the second.
            const int c = XiComparer(a.IdentConnexionParent, b.IdentConnexionParent);
            return c != 0 || partiel ? c : XiComparer(a.IdentConnexion, b.IdentConnexion);
        });
};

// Gives each ident from 1 to n once, so the unique index meets no duplicate. The fixed seed
// repeats the same order from run to run.
std::vector<quint32> IdentsMelanges(std::size_t n)
{
    std::vector<quint32> idents(n);
    std::iota(idents.begin(), idents.end(), 1u);
    std::shuffle(idents.begin(), idents.end(), std::mt19937(42));
    return idents;
}

TypeClientBanc Client(quint32 ident)
{
    TypeClientBanc c;
    c.IdentConnexion = ident;
    // Integer division groups the records by four: idents 4 to 7 share parent 1, while 1 to 3 have
    // parent 0.
    c.IdentConnexionParent = ident / 4;
    c.Login = QStringLiteral("utilisateur");
    c.Machine = QStringLiteral("POSTE-%1").arg(ident);
    c.Host = QStringLiteral("host");
    c.Version = QStringLiteral("20.0.1.11");
    return c;
}

void Remplir(TableBanc &t, const std::vector<quint32> &idents)
{
    for (quint32 ident : idents)
        t.Table.Ajouter(Client(ident));
}

void BM_Insertion(benchmark::State &state)
{
    const auto idents = IdentsMelanges(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        TableBanc t;
        Remplir(t, idents);
        benchmark::DoNotOptimize(t.Table.Nombre());
        state.PauseTiming();
        // The table's destruction is measured by the deletion benchmark.
        t.Table.Vider();
        // The destructor of t runs after this, within the timed part, but on a table already
        // emptied.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RechercheUnique(benchmark::State &state)
{
    const auto idents = IdentsMelanges(static_cast<std::size_t>(state.range(0)));
    TableBanc t;
    Remplir(t, idents);
    TypeClientBanc cle;
    std::size_t i = 0;
    // Reset after the filling, so that comparisons made while inserting do not enter the average.
    ComparaisonsIdent = 0;
    for (auto _ : state) {
        // The comparison reads only this field, so the rest of the key can stay at its defaults.
        // The ident comes from the inserted ones, so lookups that find nothing are not measured.
        cle.IdentConnexion = idents[i];
        benchmark::DoNotOptimize(t.ParIdent->Chercher(cle));
        if (++i == idents.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    // Average per lookup: log2(n) is about 10 for 1,000 records and about 17 for 100,000.
    state.counters["comparaisons"] =
        static_cast<double>(ComparaisonsIdent) / static_cast<double>(state.iterations());
}

void BM_Suppression(benchmark::State &state)
{
    const auto idents = IdentsMelanges(static_cast<std::size_t>(state.range(0)));
    // Deleted in a different random order than inserted.
    std::vector<quint32> ordre(idents.size());
    std::iota(ordre.begin(), ordre.end(), 1u);
    std::shuffle(ordre.begin(), ordre.end(), std::mt19937(7));
    for (auto _ : state) {
        // Deleting uses up the table, so each iteration builds a new one with the clock stopped.
        state.PauseTiming();
        TableBanc t;
        Remplir(t, idents);
        state.ResumeTiming();
        for (quint32 numero : ordre)
            t.Table.Supprimer(numero);
        benchmark::DoNotOptimize(t.Table.Nombre());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One iteration here handles a whole table, hence milliseconds; a lookup iteration is a single
// search and keeps the default unit.
BENCHMARK(BM_Insertion)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RechercheUnique)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Suppression)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
