#pragma once
// Helpers that spell expected bytes in the tests (hexadecimal text, little-endian integers,
// length-prefixed strings) independently of the formatter under test.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace octets
{

inline QByteArray Hex(const char *aTexte)
{
    return QByteArray::fromHex(QByteArray(aTexte).replace(' ', ""));
}

inline QByteArray Le32(std::uint32_t aValeur)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((aValeur >> (8 * i)) & 0xFF);
    return b;
}

// A string as written on the wire: 4-byte UTF-8 byte count, then the bytes.
inline QByteArray Chaine(const QByteArray &aUtf8)
{
    return Le32(static_cast<std::uint32_t>(aUtf8.size())) + aUtf8;
}

inline QByteArray Octet(int aValeur)
{
    return QByteArray(1, static_cast<char>(aValeur));
}

// A parameter in its whole form: false, name, bookkeeping byte and integer, value.
inline QByteArray Parametre(const QByteArray &aNom, const QByteArray &aValeur, int aInfoOctet = 0,
                            std::uint32_t aInfoEntier = 0)
{
    return Octet(0) + Chaine(aNom) + Octet(aInfoOctet) + Le32(aInfoEntier) + aValeur;
}

inline const QByteArray Nil = Hex("03000000") + "NIL";

} // namespace octets
