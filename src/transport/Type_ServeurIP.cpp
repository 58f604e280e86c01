/*
 * Reads and writes the presence request, one kind byte then an 11-byte name field, its length byte
 * included; bytes beyond the twelfth are left unread.
 */
#include "transport/Type_ServeurIP.h"

TypeDemandePresence TypeDemandePresence::Lire(const quint8 *aParametre, quint32 aTaille)
{
    TLecteurOctets l(aParametre, aTaille);
    TypeDemandePresence d;
    d.GenreApplication = l.Lire8();
    d.NomApplication = TypeChaineCourte10Ansi::Lire(l);
    return d;
}

QByteArray TypeDemandePresence::Octets() const
{
    QByteArray octets;
    octets.reserve(TailleOctets);
    TEcrivainOctets e(octets);
    e.Ecrire8(GenreApplication);
    NomApplication.Ecrire(e);
    return octets;
}
