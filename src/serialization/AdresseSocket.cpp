/*
 * Passes a socket address through a local fixed-size buffer, so that the formatter sees one raw
 * block and a size-prefixing formatter adds a single length.
 */
#include "serialization/AdresseSocket.h"

void EcrireAdresse(IFormatter &aFormatter, const TypeSockAddrIn &aAdresse)
{
    QByteArray octets;
    TEcrivainOctets ecrivain(octets);
    aAdresse.Ecrire(ecrivain);
    aFormatter.Ecrire(octets.constData(), octets.size());
}

TypeSockAddrIn LireAdresse(IFormatter &aFormatter)
{
    char octets[TypeSockAddrIn::TailleOctets] = {};
    aFormatter.Lire(octets, TypeSockAddrIn::TailleOctets);
    TLecteurOctets lecteur(octets, TypeSockAddrIn::TailleOctets);
    return TypeSockAddrIn::Lire(lecteur);
}
