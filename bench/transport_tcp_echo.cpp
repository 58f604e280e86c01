// Loopback echo between one client transport and one server transport: round trips per
// second and latency percentiles, clear and encrypted, for small and 4 KiB parameters.
#include "platform/SocketTcp.h"
#include "transport/CommunicationTcpClient.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/Type_ClientIP.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{
constexpr quint32 ORDRE_ECHO = 0x00F00001u;

// Both ends live on one thread, and the event loop that the constructor and the benchmark pump
// drives them. Recu is how the client's handler tells the timing loop that the echo is back. The
// handlers capture this, so the object must stay where it was built.
struct TEcho {
    std::unique_ptr<TCommunicationTcpServeur> Serveur;
    std::unique_ptr<TCommunicationTcpClient> Client;
    bool Recu = false;

    explicit TEcho(bool aChiffre)
    {
        platform::DefinirAdresseEcouteTcp(QHostAddress::LocalHost);
        Serveur = std::make_unique<TCommunicationTcpServeur>();
        // Port 0 lets the system pick a free port, so the real number can be read from PortEcoute
        // only after Activer.
        Serveur->DefinirPortLocal(QStringLiteral("0"));
        Serveur->SurCommunicationPrete = [this](TCommunicationTcp *, qint32 d, qint32 i) {
            if (d == 0)
                Serveur->EnvoyerIdentConnexion(i, 0, i);
        };
        Serveur->EnregistrerOrdre(
            ORDRE_ECHO, QStringLiteral("ECHO"), 0, 0x100000,
            [this](const TypeSockAddrIn &, const TypeInfosEchange &i, quint32, const quint8 *p,
                   quint32 t) {
                // The payload goes back unchanged to the connection it came from, so one round
                // trip carries it twice.
                Serveur->EnvoyerOrdre({i.IdentConnexion, GE_Unique}, ORDRE_ECHO, p, t);
                return true;
            });
        Serveur->Activer();
        Client = std::make_unique<TCommunicationTcpClient>();
        Client->DefinirAdresseServeur(QStringLiteral("127.0.0.1"));
        Client->DefinirPortServeur(QString::number(Serveur->PortEcoute()));
        Client->RemplirHostClient = [](TCommunicationIp *, qint32, TypeEnvoiHostClient &h) {
            h.Genre = GP_Client;
        };
        Client->EnregistrerOrdre(ORDRE_ECHO, QStringLiteral("ECHO"), 0, 0x100000,
                                 [this](const TypeSockAddrIn &, const TypeInfosEchange &, quint32,
                                        const quint8 *, quint32) {
                                     Recu = true;
                                     return true;
                                 });
        Client->Activer();
        // The identifier must be known before going on: the client record, the server's stream
        // state and the orders sent later are all addressed by it.
        while (Client->IdentConnexion() == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        // Before a login the server takes only the login conversation: the client is marked
        // as granted, as the session would after its login.
        quint32 cle = 0;
        TypeClientIP enregistrement;
        if (Serveur->ChercherClient(Client->IdentConnexion(), cle, enregistrement)) {
            enregistrement.Statut = AutoriseConsult;
            Serveur->ModifierClient(cle, enregistrement, false);
        }
        // Both ends get the same state and key before the first order leaves. The identifier
        // exchange above has already taken place in clear.
        if (aChiffre) {
            TypeInfosFluxDonnees etat;
            etat.PasserEnChiffre(TypeCleSession::DepuisTexte(QStringLiteral("CleDeBancDEssai")));
            Serveur->EcrireInfosFluxDonnees(Client->IdentConnexion(), etat);
            Client->EcrireInfosFluxDonnees(0, etat);
        }
    }
};

void Echo(benchmark::State &state)
{
    const bool chiffre = state.range(1) != 0;
    // Built outside the timed loop, so connecting is not measured.
    TEcho echo(chiffre);
    QByteArray parametre(int(state.range(0)), '\0');
    // Text-like content: compresses about as real orders do.
    for (int i = 0; i < parametre.size(); ++i)
        parametre[i] = char('a' + (i * 7 + i / 13) % 26);
    std::vector<double> latences;
    latences.reserve(100000);
    QElapsedTimer chrono;
    for (auto _ : state) {
        // Cleared before sending, or the previous echo would end the wait at once.
        echo.Recu = false;
        chrono.start();
        echo.Client->EnvoyerOrdre({echo.Client->IdentConnexion(), GE_Unique}, ORDRE_ECHO,
                                  parametre.constData(), quint32(parametre.size()));
        // An echo that never comes back fails the run, where waiting would hang it.
        while (!echo.Recu && chrono.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        if (!echo.Recu) {
            state.SkipWithError("no echo within 10 s");
            break;
        }
        // Nanoseconds to microseconds, for echoes that arrived only.
        latences.push_back(double(chrono.nsecsElapsed()) / 1000.0);
    }
    std::sort(latences.begin(), latences.end());
    if (!latences.empty()) {
        // Percentiles are read by index in the sorted samples: with 200 of them, p50 is index 100
        // and p99 index 198.
        state.counters["p50_us"] = latences[latences.size() / 2];
        state.counters["p99_us"] =
            latences[std::min(latences.size() - 1, latences.size() * 99 / 100)];
    }
    // One item is one round trip, so the reported item rate is round trips per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Echo)
    ->ArgsProduct({{100, 4096}, {0, 1}})
    ->ArgNames({"octets", "chiffre"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    // Must exist before the benchmarks run, since their waits pump its events.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
