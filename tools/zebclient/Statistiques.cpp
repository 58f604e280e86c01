/*
 * Reduces raw latency samples to the figures of one measured window, and reads the CPU time of a
 * process from /proc. MesurerFenetre merges the replies of the clients into one vector and hands
 * it to Percentile, which sorts it in place; the maximum relies on that sorted order.
 */
#include "Statistiques.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <cmath>
#include <unistd.h>

qint64 Percentile(std::vector<qint64> &aValeurs, double aPourcent)
{
    if (aValeurs.empty())
        return 0;
    std::sort(aValeurs.begin(), aValeurs.end());
    // Nearest rank counts from 1: for 50 % of 5 values, 2.5 rounds up to rank 3, which is index 2.
    // A percentage of 0 gives rank 0 and falls back to the first value.
    const double rang = std::ceil(aPourcent / 100.0 * double(aValeurs.size()));
    const size_t index = rang < 1 ? 0 : std::min(aValeurs.size() - 1, size_t(rang) - 1);
    return aValeurs[index];
}

TMesureFenetre MesurerFenetre(const std::vector<std::vector<TReponseMesuree>> &aParClient,
                              qint64 aDebutNs, qint64 aFinNs)
{
    TMesureFenetre mesure;
    std::vector<qint64> latences;
    for (const auto &reponses : aParClient)
        for (const TReponseMesuree &reponse : reponses)
            if (reponse.ReceptionNs >= aDebutNs && reponse.ReceptionNs <= aFinNs)
                latences.push_back(reponse.LatenceUs);
    mesure.Reponses = qint64(latences.size());
    mesure.Secondes = aFinNs > aDebutNs ? double(aFinNs - aDebutNs) / 1e9 : 0;
    mesure.OrdresParSeconde = mesure.Secondes > 0 ? double(mesure.Reponses) / mesure.Secondes : 0;
    mesure.P50 = Percentile(latences, 50);
    mesure.P99 = Percentile(latences, 99);
    // The Percentile calls above left latences sorted, so its last element is the largest; this
    // line must stay after them.
    mesure.Max = latences.empty() ? 0 : latences.back();
    return mesure;
}

std::optional<qint64> TempsCpuProcessusUs(int aPid)
{
    QFile fichier(QStringLiteral("/proc/%1/stat").arg(aPid));
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray ligne = fichier.readAll();
    // The command name, in parentheses, may hold spaces: the fields are counted after it.
    const qsizetype fin = ligne.lastIndexOf(')');
    if (fin < 0)
        return std::nullopt;
    // Skipping the parenthesis and the space after it makes champs[0] field 3, hence field 14 at
    // index 11.
    const QList<QByteArray> champs = ligne.mid(fin + 2).split(' ');
    // Fields 14 and 15 of the line (utime, stime), the state being field 3.
    if (champs.size() < 13)
        return std::nullopt;
    bool ok1 = false;
    bool ok2 = false;
    const qint64 tops = champs[11].toLongLong(&ok1) + champs[12].toLongLong(&ok2);
    const long parSeconde = sysconf(_SC_CLK_TCK);
    if (!ok1 || !ok2 || parSeconde <= 0)
        return std::nullopt;
    // Ticks become microseconds: 250 ticks at 100 per second give 2500000.
    return tops * 1000000 / parSeconde;
}
