/*
 * Reads and writes the fixed headers that precede a serialised order or reply. Each Lire takes the
 * fields in the order its Ecrire emits them, so a layout change must be made in both and in
 * TailleOctets. Octets wraps Ecrire and returns the header alone; the serialised object comes
 * after it.
 */
#include "transport/Type_EnveloppeOrdreReseau.h"

TypeEnteteEnvoyerOrdreReseau TypeEnteteEnvoyerOrdreReseau::Lire(const quint8 *aParametre,
                                                                quint32 aTaille)
{
    TLecteurOctets l(aParametre, aTaille);
    TypeEnteteEnvoyerOrdreReseau e;
    // Ecrire emits these two bytes as zeros; with them the header is 2 + 5 + 258 + 12 = 277 bytes.
    l.Sauter(2);
    e.Destination = TypeInfosEchange::Lire(l);
    e.NomOrdre = TypeChaineCourte128::Lire(l);
    e.AutorisationsSpeciales = l.LireI32();
    e.IdentifiantInterlocuteur = l.LireI32();
    e.Taille = l.Lire32();
    // Restant() counts what follows the header: a 300-byte parameter leaves 23 bytes, so a Taille
    // of 23 passes and 24 raises. Surplus bytes are accepted.
    if (e.Taille > quint64(l.Restant()))
        throw Exception(platform::Texte(ressources::TR_TailleOrdreErronee));
    return e;
}

void TypeEnteteEnvoyerOrdreReseau::Ecrire(TEcrivainOctets &aEcrivain) const
{
    aEcrivain.EcrireZeros(2);
    Destination.Ecrire(aEcrivain);
    NomOrdre.Ecrire(aEcrivain);
    aEcrivain.EcrireI32(AutorisationsSpeciales);
    aEcrivain.EcrireI32(IdentifiantInterlocuteur);
    aEcrivain.Ecrire32(Taille);
}

QByteArray TypeEnteteEnvoyerOrdreReseau::Octets() const
{
    QByteArray octets;
    octets.reserve(TailleOctets);
    TEcrivainOctets e(octets);
    Ecrire(e);
    return octets;
}

TypeEnteteRepondreOrdreReseau TypeEnteteRepondreOrdreReseau::Lire(const quint8 *aParametre,
                                                                  quint32 aTaille)
{
    TLecteurOctets l(aParametre, aTaille);
    TypeEnteteRepondreOrdreReseau e;
    e.NomOrdre = TypeChaineCourte128::Lire(l);
    e.Taille = l.Lire32();
    if (e.Taille > quint64(l.Restant()))
        throw Exception(platform::Texte(ressources::TR_TailleOrdreErronee));
    return e;
}

void TypeEnteteRepondreOrdreReseau::Ecrire(TEcrivainOctets &aEcrivain) const
{
    NomOrdre.Ecrire(aEcrivain);
    aEcrivain.Ecrire32(Taille);
}

QByteArray TypeEnteteRepondreOrdreReseau::Octets() const
{
    QByteArray octets;
    octets.reserve(TailleOctets);
    TEcrivainOctets e(octets);
    Ecrire(e);
    return octets;
}
