#pragma once
// The upper-case hexadecimal text of raw bytes (two characters per byte, high nibble
// first), and back. Reading wants exactly twice the expected size in "0"-"9" / "A"-"F" and
// raises EConvertError "Valeur héxadécimale incorrecte" otherwise.
#include <QString>
#include <cstddef>

QString OctetsVersHexadecimal(const quint8 *aOctets, std::size_t aTaille);
void HexadecimalVersOctets(const QString &aTexte, quint8 *aOctets, std::size_t aTaille);
