/*
 * Converts a message record to and from its 424-byte layout, with Lire and Ecrire following the
 * same field order; bytes skipped on reading are written as zeros.
 */
#include "transport/Type_MessageStr.h"

TypeMessageStr TypeMessageStr::Lire(TLecteurOctets &aLecteur)
{
    TypeMessageStr m;
    m.Genre = aLecteur.Lire8();
    aLecteur.Sauter(3);
    m.Emetteur = aLecteur.LireI32();
    m.Destinataire = aLecteur.LireI32();
    aLecteur.LireOctets(m.UtilisateurEmet.data(), m.UtilisateurEmet.size());
    aLecteur.LireOctets(m.UtilisateurDest.data(), m.UtilisateurDest.size());
    // The two logins end at 147; these four bytes put Heure at 152, a multiple of 8.
    aLecteur.Sauter(4);
    m.Heure = aLecteur.LireDouble();
    m.Msg = TypeChaineCourte255Ansi::Lire(aLecteur);
    m.PrmCard1 = aLecteur.Lire32();
    aLecteur.Sauter(4);
    return m;
}

void TypeMessageStr::Ecrire(TEcrivainOctets &aEcrivain) const
{
    aEcrivain.Ecrire8(Genre);
    aEcrivain.EcrireZeros(3);
    aEcrivain.EcrireI32(Emetteur);
    aEcrivain.EcrireI32(Destinataire);
    aEcrivain.EcrireOctets(UtilisateurEmet.data(), UtilisateurEmet.size());
    aEcrivain.EcrireOctets(UtilisateurDest.data(), UtilisateurDest.size());
    aEcrivain.EcrireZeros(4);
    aEcrivain.EcrireDouble(Heure);
    Msg.Ecrire(aEcrivain);
    aEcrivain.Ecrire32(PrmCard1);
    // PrmCard1 ends at 419; the last four bytes bring the total to 424, also a multiple of 8.
    aEcrivain.EcrireZeros(4);
}

QByteArray TypeMessageStr::Octets() const
{
    QByteArray octets;
    octets.reserve(TailleOctets);
    TEcrivainOctets e(octets);
    Ecrire(e);
    return octets;
}
