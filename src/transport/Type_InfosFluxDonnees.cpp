/*
 * Keeps each half of a channel as a mode, a key text and the AES key derived from that text, and
 * converts the halves to and from bytes. Text and AES key change together, in DefinirCle or
 * Reinitialiser, which is why the comparison can leave the derived key out. Only the text is
 * serialised, so reading derives the key again.
 */
#include "transport/Type_InfosFluxDonnees.h"

#include "transport/CryptographieMS.h"

TypeCleAES128 TypeFormatFluxDonnees::CleAESTexteVide()
{
    // MD5 of no bytes (RFC 1321): d41d8cd98f00b204e9800998ecf8427e.
    return {0xd4, 0x1d, 0x8c, 0xd9, 0x8f, 0x00, 0xb2, 0x04,
            0xe9, 0x80, 0x09, 0x98, 0xec, 0xf8, 0x42, 0x7e};
}

void TypeFormatFluxDonnees::DefinirCle(const TypeCleSession &aCle)
{
    FCle = aCle;
    FCleAES = FCle.FLongueur == 0 ? CleAESTexteVide()
                                  : TSingletonCryptographieMS::Instance().MD5(FCle.Texte());
}

void TypeFormatFluxDonnees::Reinitialiser()
{
    // These are the member defaults, so a reset half equals a new one.
    Mode = MODE_FLUX_CLAIR;
    FCle = TypeCleSession();
    FCleAES = CleAESTexteVide();
}

TypeFormatFluxDonnees TypeFormatFluxDonnees::Lire(TLecteurOctets &aLecteur)
{
    TypeFormatFluxDonnees f;
    f.Mode = aLecteur.Lire8();
    aLecteur.Sauter(1);
    f.DefinirCle(TypeCleSession::Lire(aLecteur));
    aLecteur.Sauter(4);
    return f;
}

void TypeFormatFluxDonnees::Ecrire(TEcrivainOctets &aEcrivain) const
{
    aEcrivain.Ecrire8(Mode);
    aEcrivain.EcrireZeros(1);
    FCle.Ecrire(aEcrivain);
    aEcrivain.EcrireZeros(4);
}

void TypeInfosFluxDonnees::Reinitialiser()
{
    for (auto &f : Format)
        f.Reinitialiser();
}

void TypeInfosFluxDonnees::PasserEnChiffre(const TypeCleSession &aCle)
{
    Format[0].Mode = MODE_FLUX_CHIFFRE;
    Format[0].DefinirCle(aCle);
    // Copying the whole half carries the derived AES key over, so it is not computed a second
    // time.
    Format[1] = Format[0];
}

TypeInfosFluxDonnees TypeInfosFluxDonnees::Lire(TLecteurOctets &aLecteur)
{
    TypeInfosFluxDonnees i;
    i.Format[0] = TypeFormatFluxDonnees::Lire(aLecteur);
    i.Format[1] = TypeFormatFluxDonnees::Lire(aLecteur);
    return i;
}

void TypeInfosFluxDonnees::Ecrire(TEcrivainOctets &aEcrivain) const
{
    Format[0].Ecrire(aEcrivain);
    Format[1].Ecrire(aEcrivain);
}
