/*
 * Marks, for each of the four octet positions, the values that a category's addresses can take,
 * treating a single address as a range with equal bounds.
 */
#include "security/TableHashCodingIP.h"

#include <algorithm>

void TTableHashCodingIP::Effacer()
{
    for (auto &position : FMarques)
        for (auto &valeur : position)
            valeur.fill(false);
}

void TTableHashCodingIP::MarquerAdresse(const TypeAdresseIP &aAdresse, int aCategorie)
{
    MarquerPlage(aAdresse, aAdresse, aCategorie);
}

void TTableHashCodingIP::MarquerPlage(const TypeAdresseIP &aDebut, const TypeAdresseIP &aFin,
                                      int aCategorie)
{
    if (aCategorie < 0 || aCategorie >= NombreCategories)
        return;
    bool differentes = false;
    for (int position = 1; position <= 4; ++position) {
        quint32 bas = 0, haut = 255;
        if (!differentes) {
            const quint32 a = aDebut.Octet(position) & 0xFF, b = aFin.Octet(position) & 0xFF;
            bas = std::min(a, b);
            haut = std::max(a, b);
            differentes = a != b;
        }
        for (quint32 valeur = bas; valeur <= haut; ++valeur)
            FMarques[position - 1][valeur][aCategorie] = true;
    }
}
