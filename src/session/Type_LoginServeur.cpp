/*
 * Converts the login request and reply to and from their wire bytes; neither reader receives a
 * length, so the caller must already have checked it.
 */
#include "session/Type_LoginServeur.h"

TypeDemandeLogin TypeDemandeLogin::Lire(const quint8 *aDonnees)
{
    TLecteurOctets lecteur(aDonnees, TailleOctets);
    TypeDemandeLogin d;
    d.IdentProfilServeur = lecteur.Lire32();
    d.Statut = lecteur.Lire8();
    return d;
}

QByteArray TypeDemandeLogin::Octets() const
{
    QByteArray o;
    TEcrivainOctets ecrivain(o);
    ecrivain.Ecrire32(IdentProfilServeur);
    ecrivain.Ecrire8(Statut);
    // Brings the 4 + 1 bytes above up to the 8 of TailleOctets.
    ecrivain.EcrireZeros(3);
    return o;
}

TypeReponseLogin TypeReponseLogin::Lire(const quint8 *aDonnees)
{
    return {aDonnees[0], aDonnees[1]};
}

QByteArray TypeReponseLogin::Octets() const
{
    const char octets[TailleOctets] = {char(Statut), char(Resultat)};
    return QByteArray(octets, TailleOctets);
}
