/*
 * Converts an IPv4 socket address between host values and wire bytes, mixing a little-endian
 * family with a big-endian port and address.
 */
#include "core/Type_SockAddrIn.h"

QString TypeSockAddrIn::AdresseTexte() const
{
    // The highest byte comes first: 0x7F000001 gives 127.0.0.1.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(Adresse >> 24)
        .arg((Adresse >> 16) & 0xFF)
        .arg((Adresse >> 8) & 0xFF)
        .arg(Adresse & 0xFF);
}

TypeSockAddrIn TypeSockAddrIn::Lire(TLecteurOctets &aLecteur)
{
    TypeSockAddrIn a;
    a.sin_family = aLecteur.Lire16();
    a.Port = qFromBigEndian<quint16>(aLecteur.Prendre(2));
    a.Adresse = qFromBigEndian<quint32>(aLecteur.Prendre(4));
    // The padding is skipped unchecked; Ecrire puts zeros back in its place.
    aLecteur.Sauter(8);
    return a;
}

void TypeSockAddrIn::Ecrire(TEcrivainOctets &aEcrivain) const
{
    aEcrivain.Ecrire16(sin_family);
    char octets[6];
    qToBigEndian(Port, octets);
    qToBigEndian(Adresse, octets + 2);
    aEcrivain.EcrireOctets(octets, 6);
    aEcrivain.EcrireZeros(8);
}
