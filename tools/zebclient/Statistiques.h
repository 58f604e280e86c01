#pragma once
// Percentiles of measured latencies (nearest-rank), and the figures of a measured window.
#include <QtGlobal>
#include <optional>
#include <vector>

// The aPourcent-th percentile of aValeurs by nearest rank (sorts aValeurs); 0 when empty.
qint64 Percentile(std::vector<qint64> &aValeurs, double aPourcent);

// One answered request: when the reply came (monotonic clock, ns) and how long it took (µs).
struct TReponseMesuree {
    qint64 ReceptionNs = 0;
    qint64 LatenceUs = 0;
};

struct TMesureFenetre {
    qint64 Reponses = 0;
    double Secondes = 0;
    double OrdresParSeconde = 0;
    qint64 P50 = 0;
    qint64 P99 = 0;
    qint64 Max = 0;
};

// The replies received inside [aDebutNs, aFinNs] (bounds included), over every client:
// their number, their rate over the window and their latency percentiles.
TMesureFenetre MesurerFenetre(const std::vector<std::vector<TReponseMesuree>> &aParClient,
                              qint64 aDebutNs, qint64 aFinNs);

// CPU time (user and system) the process aPid has used so far, in µs, from /proc/<pid>/stat;
// nothing when it cannot be read.
std::optional<qint64> TempsCpuProcessusUs(int aPid);
