#pragma once
// Pre-filter of the address categories: for each octet position, octet value and category,
// whether some entry of the category may contain an address with that octet there. An
// address none of whose categories pass costs four array reads and no table search.
#include "security/AdresseIP.h"

#include <array>

class TTableHashCodingIP
{
public:
    TTableHashCodingIP() { Effacer(); }

    void Effacer();
    void MarquerAdresse(const TypeAdresseIP &aAdresse, int aCategorie);
    // Marks every address between the two ends (in address order, ends included). From the
    // first octet position where the ends differ, the following positions can take any
    // value (10.0.1.200-10.0.2.100 holds 10.0.1.250), so they are marked whole.
    void MarquerPlage(const TypeAdresseIP &aDebut, const TypeAdresseIP &aFin, int aCategorie);
    // False when no entry of the category can contain the address.
    bool EstCandidate(const TypeAdresseIP &aAdresse, int aCategorie) const
    {
        return FMarques[0][aAdresse.IP_1 & 0xFF][aCategorie] &&
               FMarques[1][aAdresse.IP_2 & 0xFF][aCategorie] &&
               FMarques[2][aAdresse.IP_3 & 0xFF][aCategorie] &&
               FMarques[3][aAdresse.IP_4 & 0xFF][aCategorie];
    }
    bool Marque(int aPosition, quint32 aValeur, int aCategorie) const
    {
        return FMarques[aPosition - 1][aValeur & 0xFF][aCategorie];
    }

    static constexpr int NombreCategories = 10;

private:
    std::array<std::array<std::array<bool, NombreCategories>, 256>, 4> FMarques;
};
