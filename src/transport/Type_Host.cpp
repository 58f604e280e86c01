/*
 * Serialises the host records that both ends exchange and brings older layouts into the current
 * structures. Lire and Ecrire mirror each other field by field, with TypeNetVersion nested in both
 * host records. The two Convertir functions choose a layout from the byte count alone, so two
 * layouts of one record cannot share a size. They clear the output first and fill it last, which
 * leaves an empty record after a refusal.
 */
#include "transport/Type_Host.h"

TypeNetVersion TypeNetVersion::Lire(TLecteurOctets &aLecteur)
{
    TypeNetVersion v;
    v.NomApplication = TypeChaineCourte255Ansi::Lire(aLecteur);
    v.NoVersion = aLecteur.Lire32();
    v.NoSousVersion = aLecteur.Lire32();
    v.NoRelease = aLecteur.Lire32();
    v.NoSousRelease = aLecteur.Lire32();
    return v;
}

void TypeNetVersion::Ecrire(TEcrivainOctets &aEcrivain) const
{
    NomApplication.Ecrire(aEcrivain);
    aEcrivain.Ecrire32(NoVersion);
    aEcrivain.Ecrire32(NoSousVersion);
    aEcrivain.Ecrire32(NoRelease);
    aEcrivain.Ecrire32(NoSousRelease);
}

TypeEnvoiHostClient TypeEnvoiHostClient::Lire(TLecteurOctets &aLecteur)
{
    TypeEnvoiHostClient h;
    // One byte of Genre, 32 of Host and 272 of Version make up the 305 bytes.
    h.Genre = aLecteur.Lire8();
    h.Host = TypeChaineCourte31Ansi::Lire(aLecteur);
    h.Version = TypeNetVersion::Lire(aLecteur);
    return h;
}

void TypeEnvoiHostClient::Ecrire(TEcrivainOctets &aEcrivain) const
{
    aEcrivain.Ecrire8(Genre);
    Host.Ecrire(aEcrivain);
    Version.Ecrire(aEcrivain);
}

QByteArray TypeEnvoiHostClient::Octets() const
{
    QByteArray octets;
    octets.reserve(TailleOctets);
    TEcrivainOctets e(octets);
    Ecrire(e);
    return octets;
}

TypeEnvoiHostServeur TypeEnvoiHostServeur::Lire(TLecteurOctets &aLecteur)
{
    TypeEnvoiHostServeur h;
    // The port falls at 83, the version at 85, the profile at 357 and the base identifier at
    // 361..401. Everything before IdentifiantBase matches the 361-byte form.
    h.NomFichier = TypeChaineCourte50Ansi::Lire(aLecteur);
    h.Host = TypeChaineCourte31Ansi::Lire(aLecteur);
    h.PortTCP = aLecteur.Lire16();
    h.VersionBase = TypeNetVersion::Lire(aLecteur);
    h.IdentProfilServeur = aLecteur.Lire32();
    h.IdentifiantBase = TypeChaineCourte40Ansi::Lire(aLecteur);
    return h;
}

void TypeEnvoiHostServeur::Ecrire(TEcrivainOctets &aEcrivain) const
{
    NomFichier.Ecrire(aEcrivain);
    Host.Ecrire(aEcrivain);
    aEcrivain.Ecrire16(PortTCP);
    VersionBase.Ecrire(aEcrivain);
    aEcrivain.Ecrire32(IdentProfilServeur);
    IdentifiantBase.Ecrire(aEcrivain);
}

QByteArray TypeEnvoiHostServeur::Octets() const
{
    QByteArray octets;
    octets.reserve(TailleOctets);
    TEcrivainOctets e(octets);
    Ecrire(e);
    return octets;
}

// Sends the four version numbers without NomApplication and leaves out IdentifiantBase;
// ConvertirHostServeur reads this form in its case 109.
QByteArray TypeEnvoiHostServeur::OctetsHerites109() const
{
    QByteArray octets;
    octets.reserve(TailleHeritee109);
    TEcrivainOctets e(octets);
    NomFichier.Ecrire(e);
    Host.Ecrire(e);
    e.Ecrire16(PortTCP); // 83
    e.EcrireZeros(4);    // 85..88
    e.Ecrire32(VersionBase.NoVersion);
    e.Ecrire32(VersionBase.NoSousVersion);
    e.Ecrire32(VersionBase.NoRelease);
    e.Ecrire32(VersionBase.NoSousRelease);
    e.Ecrire32(IdentProfilServeur); // 105
    return octets;
}

namespace
{

// The short legacy forms carry no application name, so NomApplication stays empty for both
// callers.
void LireQuatreNumeros(TLecteurOctets &aLecteur, TypeNetVersion &aVersion)
{
    aVersion.NoVersion = aLecteur.Lire32();
    aVersion.NoSousVersion = aLecteur.Lire32();
    aVersion.NoRelease = aLecteur.Lire32();
    aVersion.NoSousRelease = aLecteur.Lire32();
}

} // namespace

bool ConvertirHostServeur(const quint8 *aParametre, quint32 aTaille, TypeEnvoiHostServeur &aHost)
{
    aHost = TypeEnvoiHostServeur();
    if (aTaille != 108 && aTaille != 109 && aTaille != 360 && aTaille != 361 &&
        aTaille != TypeEnvoiHostServeur::TailleOctets)
        return false;
    TLecteurOctets l(aParametre, aTaille);
    // Filled apart from aHost, so an exception raised midway leaves the caller with the cleared
    // record.
    TypeEnvoiHostServeur h;
    h.NomFichier = TypeChaineCourte50Ansi::Lire(l); // 0..50
    h.Host = TypeChaineCourte31Ansi::Lire(l);       // 51..82
    switch (aTaille) {
    case 108: // port at 84, numbers at 92..107
        // The host ends at 82, so byte 83 is a gap before the port. This form has no profile, and
        // IdentProfilServeur stays 0.
        l.Positionner(84);
        h.PortTCP = l.Lire16();
        l.Positionner(92);
        LireQuatreNumeros(l, h.VersionBase);
        break;
    case 109: // port at 83, numbers at 89..104, profile at 105
        h.PortTCP = l.Lire16();
        // The port ends at 84; 85..88 are the four bytes that OctetsHerites109 writes as zeros.
        l.Positionner(89);
        LireQuatreNumeros(l, h.VersionBase);
        h.IdentProfilServeur = l.Lire32();
        break;
    case 360: // port at 84, version at 88..359
        l.Positionner(84);
        h.PortTCP = l.Lire16();
        // The port takes 84..85 and two bytes are passed over; 88 + 272 reaches 360 exactly,
        // leaving no room for a profile.
        l.Positionner(88);
        h.VersionBase = TypeNetVersion::Lire(l);
        break;
    case 361: // port at 83, version at 85..356, profile at 357
        h.PortTCP = l.Lire16();
        h.VersionBase = TypeNetVersion::Lire(l);
        h.IdentProfilServeur = l.Lire32();
        break;
    default: // 402
        // Back to the start, because Lire reads the name and host again itself.
        l.Positionner(0);
        h = TypeEnvoiHostServeur::Lire(l);
        break;
    }
    aHost = h;
    return true;
}

bool ConvertirHostClient(const quint8 *aParametre, quint32 aTaille, TypeEnvoiHostClient &aHost)
{
    aHost = TypeEnvoiHostClient();
    TLecteurOctets l(aParametre, aTaille);
    if (aTaille == TypeEnvoiHostClient::TailleOctets) {
        aHost = TypeEnvoiHostClient::Lire(l);
        return true;
    }
    if (aTaille != TypeEnvoiHostClient::TailleHeritee)
        return false;
    TypeEnvoiHostClient h;
    h.Genre = l.Lire8();
    h.Host = TypeChaineCourte31Ansi::Lire(l);
    l.Sauter(4); // 33..36
    // The numbers fill 37..52, the end of the legacy form: 1 + 32 + 4 + 16 = 53.
    LireQuatreNumeros(l, h.Version);
    aHost = h;
    return true;
}
