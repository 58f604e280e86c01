/*
 * Converts the identification and authentication replies between their byte layouts and records,
 * and handles the encrypted envelope that ends each of them. Reading leaves the envelope
 * encrypted; the caller opens it later with its own cipher. When building a reply, the envelope
 * must be filled before Octets, which copies it as it stands. An envelope that can't be opened
 * gives a zeroed value or an empty key record, not an exception.
 */
#include "session/Type_LoginClient.h"

#include "platform/Exception.h"
#include "transport/ChiffreurClientServeur.h"

#include <QtEndian>
#include <cstring>

namespace
{
// Decrypts an envelope; false (and nothing in aClair) for anything that is not a well-formed
// envelope under that key.
bool Dechiffrer(TChiffreurClientServeur &aChiffreur, const QByteArray &aEnveloppe,
                QByteArray &aClair)
{
    // Failure can come as a false result or as an exception; both become false so that callers
    // have one case to handle.
    try {
        return aChiffreur.TryDechiffrer(aEnveloppe.constData(), quint64(aEnveloppe.size()), aClair);
    } catch (const std::exception &) {
        return false;
    }
}

// A key text record read without raising: an out-of-range length gives the empty record.
TypeCleSession LireCle(const quint8 *aDonnees)
{
    try {
        TLecteurOctets lecteur(aDonnees, TypeCleSession::TailleOctets);
        return TypeCleSession::Lire(lecteur);
    } catch (const Exception &) {
        return {};
    }
}

// The result must be TypeCleSession::TailleOctets long, or ParametresChiffres will reject it after
// decryption.
QByteArray OctetsCle(const TypeCleSession &aCle)
{
    QByteArray o;
    TEcrivainOctets ecrivain(o);
    aCle.Ecrire(ecrivain);
    return o;
}
} // namespace

// ---- CM_REPONDRE_IDENTIFICATION ----

TypeReponseIdentification TypeReponseIdentification::Lire(const quint8 *aDonnees, quint32 aTaille)
{
    TLecteurOctets lecteur(aDonnees, aTaille);
    TypeReponseIdentification r;
    r.GenreUtilisateur = lecteur.Lire8();
    // Three filler bytes after the one-byte kind put the identifier at offset 4; Octets writes
    // them as zeros.
    lecteur.Sauter(3);
    r.IdentUtilisateur = lecteur.Lire32();
    lecteur.LireOctets(r.Login.data(), qsizetype(r.Login.size()));
    r.IdentEtendu = lecteur.Lire32();
    r.Resultat = lecteur.Lire8();
    lecteur.Sauter(1);
    // This envelope has no length field: everything after the header belongs to it, so aTaille
    // must be the exact size of the reply.
    r.Enveloppe = QByteArray(reinterpret_cast<const char *>(aDonnees) + TailleEntete,
                             qsizetype(aTaille) - TailleEntete);
    return r;
}

QByteArray TypeReponseIdentification::Octets() const
{
    QByteArray o;
    TEcrivainOctets ecrivain(o);
    ecrivain.Ecrire8(GenreUtilisateur);
    ecrivain.EcrireZeros(3);
    ecrivain.Ecrire32(IdentUtilisateur);
    ecrivain.EcrireOctets(Login.data(), qsizetype(Login.size()));
    ecrivain.Ecrire32(IdentEtendu);
    ecrivain.Ecrire8(Resultat);
    ecrivain.EcrireZeros(1);
    ecrivain.EcrireOctets(Enveloppe.constData(), Enveloppe.size());
    return o;
}

TypeValeurServeur
TypeReponseIdentification::ValeurServeur(TChiffreurClientServeur &aChiffreur) const
{
    TypeValeurServeur valeur{};
    QByteArray clair;
    // The size must match exactly; a shorter or longer plain text leaves the value at zero rather
    // than partly filled.
    if (Dechiffrer(aChiffreur, Enveloppe, clair) && clair.size() == qsizetype(valeur.size()))
        std::memcpy(valeur.data(), clair.constData(), valeur.size());
    return valeur;
}

void TypeReponseIdentification::ChiffrerValeurServeur(TChiffreurClientServeur &aChiffreur,
                                                      const TypeValeurServeur &aValeur)
{
    Enveloppe = aChiffreur.Chiffrer(
        QByteArray(reinterpret_cast<const char *>(aValeur.data()), qsizetype(aValeur.size())));
}

// ---- CM_REPONDRE_AUTHENTIFICATION ----

TypeReponseAuthentification TypeReponseAuthentification::Lire(const quint8 *aDonnees,
                                                              quint32 aTaille)
{
    TLecteurOctets lecteur(aDonnees, aTaille);
    TypeReponseAuthentification r;
    r.Resultat = lecteur.Lire8();
    r.GenreUtilisateur = lecteur.Lire8();
    lecteur.Sauter(2);
    r.IdentUtilisateur = lecteur.Lire32();
    r.IdentEtendu = lecteur.Lire32();
    // Read by absolute position, without moving the reader, so an invalid key length empties this
    // field alone and the rest is still read.
    r.ParametresClair = LireCle(aDonnees + PositionParametres);
    lecteur.Positionner(PositionTailleEnveloppe);
    const quint32 taille = lecteur.Lire32();
    // The announced length is checked against the bytes left: 48 announced with 40 left gives an
    // empty envelope, while with 60 left the first 48 are kept and the others ignored.
    if (taille <= quint32(lecteur.Restant()))
        r.Enveloppe =
            QByteArray(reinterpret_cast<const char *>(aDonnees) + TailleEntete, qsizetype(taille));
    return r;
}

QByteArray TypeReponseAuthentification::Octets() const
{
    QByteArray o;
    TEcrivainOctets ecrivain(o);
    ecrivain.Ecrire8(Resultat);
    ecrivain.Ecrire8(GenreUtilisateur);
    ecrivain.EcrireZeros(2);
    ecrivain.Ecrire32(IdentUtilisateur);
    ecrivain.Ecrire32(IdentEtendu);
    // The fields above take 12 bytes, so this zeroed block puts the clear parameters at offset 44,
    // which PositionParametres must match. Lire does not read the block.
    ecrivain.EcrireZeros(32);
    ParametresClair.Ecrire(ecrivain);
    ecrivain.EcrireZeros(2);
    // Written from the envelope's current size, so the length and the bytes that follow agree.
    ecrivain.Ecrire32(quint32(Enveloppe.size()));
    ecrivain.EcrireOctets(Enveloppe.constData(), Enveloppe.size());
    return o;
}

TypeCleSession
TypeReponseAuthentification::ParametresChiffres(TChiffreurClientServeur &aChiffreur) const
{
    QByteArray clair;
    // The size check comes first because LireCle reads a fixed number of bytes and is given no
    // length.
    if (Dechiffrer(aChiffreur, Enveloppe, clair) && clair.size() == TypeCleSession::TailleOctets)
        return LireCle(reinterpret_cast<const quint8 *>(clair.constData()));
    return {};
}

void TypeReponseAuthentification::ChiffrerParametres(TChiffreurClientServeur &aChiffreur,
                                                     const TypeCleSession &aCle)
{
    Enveloppe = aChiffreur.Chiffrer(OctetsCle(aCle));
}
