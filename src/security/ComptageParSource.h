#pragma once
// Datagrams counted per source address within one whole second of the program's clock, so
// that one address cannot use the whole presence budget by itself. The table holds only the
// sources of the current second: it is emptied when the second changes, which costs once per
// second what that second's datagrams added, never a scan per datagram. It never holds more
// than NombreMaximumSources addresses; past that, a new address is let through uncounted and
// only the global limit applies to it.
#include <QtGlobal>
#include <cstddef>
#include <unordered_map>

class TComptageParSource
{
public:
    static constexpr std::size_t NombreMaximumSources = 4096;

    // Counts one datagram from aSource within aSeconde (a whole-second number). False when
    // aSource already had aPart datagrams counted within that second: this one is not counted.
    bool Compter(quint32 aSource, qint64 aSeconde, quint32 aPart);

    std::size_t NombreSources() const { return FComptes.size(); }

private:
    qint64 FSeconde = -1;
    std::unordered_map<quint32, quint32> FComptes;
};
