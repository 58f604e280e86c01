#include "Statistiques.h"

#include <algorithm>
#include <cmath>

qint64 Percentile(std::vector<qint64> &aValeurs, double aPourcent)
{
    if (aValeurs.empty())
        return 0;
    std::sort(aValeurs.begin(), aValeurs.end());
    const double rang = std::ceil(aPourcent / 100.0 * double(aValeurs.size()));
    const size_t index = rang < 1 ? 0 : std::min(aValeurs.size() - 1, size_t(rang) - 1);
    return aValeurs[index];
}
