// Cost of AutoriserEvenement for an address that is in no list, with many category entries
// loaded: the pre-filter must keep it independent of the number of entries.
#include "security/BlackListageClientServeur.h"

#include <benchmark/benchmark.h>

namespace
{

// Loads about aNombre entries: single forbidden addresses and privileged ranges (two entries
// each), all within 10.0.0.0/8.
void Charger(TClassBlackListageClientServeur &aListe, int aNombre)
{
    for (int i = 0; i < aNombre / 2; ++i)
        aListe.AutorisationIP(QStringLiteral("10.%1.%2.1").arg((i / 256) % 256).arg(i % 256),
                              ParametreSecuriteClientServeur_AdresseInderdite);
    for (int i = 0; i < aNombre / 4; ++i) {
        const QString base = QStringLiteral("10.200.%1.%2").arg((i / 256) % 256).arg(i % 256);
        aListe.AutorisationPlageIP(base + QStringLiteral("0"), base + QStringLiteral("9"),
                                   ParametreSecuriteClientServeur_AdressePrivilegiee);
    }
}

void BM_AutoriserAdresseHorsListes(benchmark::State &state)
{
    TClassBlackListageClientServeur liste;
    liste.SetLimiteBlackListage(false, 300);
    liste.SetLimiteBlackListage(true, 300);
    Charger(liste, int(state.range(0)));
    const QString adresse = QStringLiteral("192.168.77.5");
    TDateTime delai = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(liste.AutoriserEvenement(adresse, QString(), delai));
    state.counters["entrees"] = double(liste.TableBlackListageCSPrivilegeIP().Nombre());
}
BENCHMARK(BM_AutoriserAdresseHorsListes)->Arg(10)->Arg(1000)->Arg(10000);

// The same with 500 address records held (the check then also looks at the oldest record).
void BM_AutoriserAdresseHorsListesAvecEnregistrements(benchmark::State &state)
{
    TClassBlackListageClientServeur liste;
    liste.SetLimiteBlackListage(false, 300);
    liste.SetLimiteBlackListage(true, 300);
    liste.DeclarerEvenement(QStringLiteral("Connexion"), false, true, 1, 0);
    for (int i = 0; i < 500; ++i)
        liste.EnregistrerResultatEvenement(QStringLiteral("Connexion"),
                                           QStringLiteral("172.16.%1.%2").arg(i / 256).arg(i % 256),
                                           QString(), true, QStringLiteral("Connexion Client"));
    Charger(liste, int(state.range(0)));
    const QString adresse = QStringLiteral("192.168.77.5");
    TDateTime delai = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(liste.AutoriserEvenement(adresse, QString(), delai));
}
BENCHMARK(BM_AutoriserAdresseHorsListesAvecEnregistrements)->Arg(10)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
