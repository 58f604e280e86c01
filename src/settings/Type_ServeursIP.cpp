/*
 * Converts a server entry between its memory form and fixed-size binary records. Lire and Ecrire
 * are mirror images and must keep the same field order, widths and padding; LireAncien reads the
 * older ANSI layout, which is never written back.
 */
#include "settings/Type_ServeursIP.h"

#include "settings/LectureChaineCourte.h"

using namespace parametres;

TypeServeursIP TypeServeursIP::Creer(bool aHorsEtablissement, quint32 aNumeroEtablissement,
                                     const QString &aNomMachine, const QString &aNomPort,
                                     const QString &aDesignation)
{
    TypeServeursIP serveur;
    serveur.HorsEtablissement = aHorsEtablissement;
    serveur.NumeroEtablissement = aNumeroEtablissement;
    serveur.NomMachine.DefinirTexte(aNomMachine);
    serveur.NomPort.DefinirTexte(aNomPort);
    serveur.Designation.DefinirTexte(aDesignation);
    return serveur;
}

TypeServeursIP TypeServeursIP::Lire(TLecteurOctets &aLecteur)
{
    TypeServeursIP serveur;
    // A non-zero byte counts as true; Ecrire stores it as 1.
    serveur.HorsEtablissement = aLecteur.Lire8() != 0;
    // These three filler bytes bring the 32-bit number to offset 4.
    aLecteur.Sauter(3);
    serveur.NumeroEtablissement = aLecteur.Lire32();
    serveur.NomMachine.DefinirTexte(LireChaineCourte<60>(aLecteur));
    serveur.NomPort.DefinirTexte(LireChaineCourte<32>(aLecteur));
    serveur.Designation.DefinirTexte(LireChaineCourte<50>(aLecteur));
    // The fields end at 8 + 122 + 66 + 102 = 298, so two bytes complete the 300. Without this skip
    // the next entry would be read from the wrong place.
    aLecteur.Sauter(2);
    return serveur;
}

TypeServeursIP TypeServeursIP::LireAncien(TLecteurOctets &aLecteur)
{
    TypeServeursIP serveur;
    serveur.HorsEtablissement = aLecteur.Lire8() != 0;
    aLecteur.Sauter(3);
    serveur.NumeroEtablissement = aLecteur.Lire32();
    serveur.NomMachine.DefinirTexte(LireChaineCourteAnsi<60>(aLecteur));
    serveur.NomPort.DefinirTexte(LireChaineCourteAnsi<32>(aLecteur));
    serveur.Designation.DefinirTexte(LireChaineCourteAnsi<50>(aLecteur));
    // One-byte characters make the fields 61, 33 and 51 bytes long: 8 + 145 = 153, and three more
    // complete the 156.
    aLecteur.Sauter(3);
    return serveur;
}

void TypeServeursIP::Ecrire(TEcrivainOctets &aEcrivain) const
{
    aEcrivain.Ecrire8(HorsEtablissement ? 1 : 0);
    aEcrivain.EcrireZeros(3);
    aEcrivain.Ecrire32(NumeroEtablissement);
    NomMachine.Ecrire(aEcrivain);
    NomPort.Ecrire(aEcrivain);
    Designation.Ecrire(aEcrivain);
    aEcrivain.EcrireZeros(2);
}
