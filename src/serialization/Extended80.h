#pragma once
// The 10-byte x87 extended-precision layout: 64-bit mantissa with its explicit integer bit
// (bytes 0-7), then the sign bit and the 15-bit biased exponent (bytes 8-9), little-endian.
#include <array>
#include <cstdint>

using TypeOctetsExtended = std::array<std::uint8_t, 10>;

TypeOctetsExtended VersExtended80(long double valeur);
long double DepuisExtended80(const TypeOctetsExtended &octets);
