/*
 * Converts a long double to ten extended-precision bytes and back by working on its value with
 * frexp, ldexp and shifts, so the result does not depend on how the platform lays out a long
 * double or orders bytes. Both directions rest on the same formula, mantissa * 2^(field - bias -
 * 63), and must change together.
 */
#include "serialization/Extended80.h"

#include <cmath>
#include <limits>

namespace
{
constexpr int BiaisExposant = 16383;
}

TypeOctetsExtended VersExtended80(long double valeur)
{
    std::uint64_t mantisse = 0;
    std::uint16_t exposant = 0;
    // signbit rather than a comparison with zero, so that -0.0 keeps its sign. Zero takes none of
    // the branches below and leaves both fields at 0.
    const bool negatif = std::signbit(valeur);
    if (std::isnan(valeur)) {
        exposant = 0x7FFF;
        mantisse = 0xC000000000000000ull; // quiet NaN
    } else if (std::isinf(valeur)) {
        exposant = 0x7FFF;
        mantisse = 0x8000000000000000ull;
    } else if (valeur != 0) {
        int e = 0;
        const long double m = std::frexp(std::fabs(valeur), &e); // m in [0.5, 1)
        // The format counts from a mantissa in [1, 2), hence e - 1. For 1.0, m = 0.5 and e = 1:
        // the field is 16383 and the mantissa 0.5 * 2^64 = 0x8000000000000000.
        int champ = e - 1 + BiaisExposant;
        if (champ >= 0x7FFF) {
            exposant = 0x7FFF;
            mantisse = 0x8000000000000000ull;
        } else if (champ <= 0) {
            // Denormal: the value is mantissa * 2^(1 - bias - 63).
            mantisse =
                static_cast<std::uint64_t>(std::ldexp(std::fabs(valeur), BiaisExposant - 1 + 63));
            exposant = 0;
        } else {
            mantisse = static_cast<std::uint64_t>(std::ldexp(m, 64));
            exposant = static_cast<std::uint16_t>(champ);
        }
    }
    if (negatif)
        exposant |= 0x8000;
    TypeOctetsExtended octets{};
    for (int i = 0; i < 8; ++i)
        octets[i] = static_cast<std::uint8_t>(mantisse >> (8 * i));
    octets[8] = static_cast<std::uint8_t>(exposant);
    octets[9] = static_cast<std::uint8_t>(exposant >> 8);
    return octets;
}

long double DepuisExtended80(const TypeOctetsExtended &octets)
{
    std::uint64_t mantisse = 0;
    for (int i = 0; i < 8; ++i)
        mantisse |= static_cast<std::uint64_t>(octets[i]) << (8 * i);
    const std::uint16_t brut = static_cast<std::uint16_t>(octets[8] | (octets[9] << 8));
    const bool negatif = (brut & 0x8000) != 0;
    const int exposant = brut & 0x7FFF;
    long double valeur;
    if (exposant == 0x7FFF) {
        // The integer bit is masked out, so infinity is recognised with or without it. Other bits
        // mean a NaN, whose payload is not kept.
        if ((mantisse & 0x7FFFFFFFFFFFFFFFull) == 0)
            valeur = std::numeric_limits<long double>::infinity();
        else
            valeur = std::numeric_limits<long double>::quiet_NaN();
    } else if (exposant == 0) {
        valeur = std::ldexp(static_cast<long double>(mantisse), 1 - BiaisExposant - 63);
    } else {
        valeur = std::ldexp(static_cast<long double>(mantisse), exposant - BiaisExposant - 63);
    }
    return negatif ? -valeur : valeur;
}
