/*
 * Computes a CRC byte by byte from a table built once, at the first call; passing one call's
 * result as the next initial value continues the same computation.
 */
#include "shell/Crc32.h"

#include <array>

namespace
{
std::array<quint32, 256> CalculerTable()
{
    std::array<quint32, 256> table{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        // One step per bit, lowest first.
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[i] = c;
    }
    return table;
}
} // namespace

quint32 Crc32SansInversion(const QByteArray &octets, quint32 valeurInitiale)
{
    static const std::array<quint32, 256> table = CalculerTable();
    quint32 crc = valeurInitiale;
    for (char octet : octets)
        crc = table[(crc ^ static_cast<quint8>(octet)) & 0xFF] ^ (crc >> 8);
    return crc;
}
