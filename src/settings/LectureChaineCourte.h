#pragma once
// Reading the short strings of a settings file. A file is not a peer: a length byte above the
// field's capacity is taken as the capacity (the characters the field holds), so a damaged
// field costs its own text and not the whole file.
#include "core/Ansi1252.h"
#include "core/FluxOctets.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>

namespace parametres
{

// A 16-bit length then NN UTF-16 units.
template <int NN> QString LireChaineCourte(TLecteurOctets &aLecteur)
{
    const int longueur = std::min<int>(aLecteur.Lire16(), NN);
    const quint8 *octets = aLecteur.Prendre(2 * NN);
    QString texte(longueur, Qt::Uninitialized);
    for (int i = 0; i < longueur; ++i)
        texte[i] = QChar(qFromLittleEndian<quint16>(octets + 2 * i));
    return texte;
}

// A length byte then NN Windows-1252 bytes.
template <int NN> QString LireChaineCourteAnsi(TLecteurOctets &aLecteur)
{
    const int longueur = std::min<int>(aLecteur.Lire8(), NN);
    const quint8 *octets = aLecteur.Prendre(NN);
    return DepuisAnsi(reinterpret_cast<const char *>(octets), longueur);
}

} // namespace parametres
