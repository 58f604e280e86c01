#pragma once
// Percentiles of measured latencies (nearest-rank).
#include <QtGlobal>
#include <vector>

// The aPourcent-th percentile of aValeurs by nearest rank (sorts aValeurs); 0 when empty.
qint64 Percentile(std::vector<qint64> &aValeurs, double aPourcent);
