#pragma once
// Logins and passwords are never held in clear in records: TypeLoginCrypte (68 bytes) and
// TypeMotDePasseCrypte (28 bytes) hold a 32-bit seed (little-endian, bytes 0 to 3) and then
// the text as UTF-16 little-endian units, cut to 32 (login) or 12 (password) units, padded
// with zero units, every unit combined by exclusive or with a keystream drawn from the seed.
// Keystream: s := seed; for each unit, s := s * 0x08088405 + 1 (mod 2^32), key := s >> 16.
// Reading unscrambles and stops at the first zero unit.
#include "orders/Type_BaseUtilisateurs.h"

#include <QString>

constexpr int NombreCaracteresLogin = 32;
constexpr int NombreCaracteresMotDePasse = 12;

// Low level: scrambles aTexte (cut to the room, no other change) into aOctets[0..aTaille)
// with aGraine, and reads it back.
void BrouillerTexte(quint8 *aOctets, int aTaille, quint32 aGraine, const QString &aTexte);
QString DebrouillerTexte(const quint8 *aOctets, int aTaille);

// Login from text: characters below 33 trimmed at both ends, upper case, scrambled with a
// random seed (or the seed given).
TypeLoginCrypte LoginDepuisTexte(const QString &aTexte);
TypeLoginCrypte LoginDepuisTexte(const QString &aTexte, quint32 aGraine);
QString TexteLogin(const TypeLoginCrypte &aLogin);

// Password from text: upper case (no trimming), scrambled with a random seed (or the seed
// given). Reading gives the empty text for the empty-password marker.
TypeMotDePasseCrypte MotDePasseDepuisTexte(const QString &aTexte);
TypeMotDePasseCrypte MotDePasseDepuisTexte(const QString &aTexte, quint32 aGraine);
QString TexteMotDePasse(const TypeMotDePasseCrypte &aMotDePasse);
// The stored form of the empty-password marker (what a reference copy writes for "no
// password").
TypeMotDePasseCrypte MotDePasseVide(quint32 aGraine);

// Identical bytes are equal; otherwise the texts are compared without regard to case, in
// the user's locale. Result -1, 0 or 1.
int ComparerLogins(const TypeLoginCrypte &aGauche, const TypeLoginCrypte &aDroite);
int ComparerMotsDePasse(const TypeMotDePasseCrypte &aGauche, const TypeMotDePasseCrypte &aDroite);

// Whether the typed aSaisi is the stored password, both in upper case, the typed text cut to
// the room a stored password has (as a login's scrambling cuts it). Compared unit by unit as
// the stored one is unscrambled, so that neither text is built in clear here.
bool MotDePasseCorrespond(const TypeMotDePasseCrypte &aMotDePasse, const QString &aSaisi);
