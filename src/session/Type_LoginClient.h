#pragma once
// The two answers of the login conversation that a client session reads (and that a server
// which identifies locally writes): CM_REPONDRE_IDENTIFICATION and CM_REPONDRE_AUTHENTIFICATION.
// Both carry a clear head and an enciphered part (the cipher envelope of the channel, keyed by
// the client's four credentials).
#include "session/Type_LoginServeur.h"
#include "transport/Type_InfosFluxDonnees.h"
#include "transport/Type_MessageStr.h"

#include <QByteArray>
#include <array>

class TChiffreurClientServeur;

using TypeValeurServeur = std::array<quint8, 16>;

// CM_REPONDRE_IDENTIFICATION: 82-byte head, then the envelope of the server's 16-byte value.
//   0 GenreUtilisateur, 1..3 unused, 4 IdentUtilisateur, 8 Login (68 bytes),
//   76 IdentEtendu, 80 result, 81 unused, 82.. envelope (at most 500 bytes)
struct TypeReponseIdentification {
    static constexpr int TailleEntete = 82;
    static constexpr int TailleMaxEnveloppe = 500;
    static constexpr int PositionLogin = 8;

    quint8 GenreUtilisateur = 0;
    quint32 IdentUtilisateur = 0;
    TypeOctetsLoginCrypte Login{};
    quint32 IdentEtendu = 0;
    quint8 Resultat = LoginOk; // TypeResultatReponseLogin
    QByteArray Enveloppe;

    // aTaille must be at least TailleEntete (the order table guarantees it).
    static TypeReponseIdentification Lire(const quint8 *aDonnees, quint32 aTaille);
    QByteArray Octets() const;

    // The server's value; 16 zero bytes when the envelope does not decrypt to 16 bytes.
    TypeValeurServeur ValeurServeur(TChiffreurClientServeur &aChiffreur) const;
    // Puts the envelope of aValeur under aChiffreur.
    void ChiffrerValeurServeur(TChiffreurClientServeur &aChiffreur,
                               const TypeValeurServeur &aValeur);
};

// CM_REPONDRE_AUTHENTIFICATION: 172-byte head, then the envelope of the 122-byte data-flow
// parameters (the session key text as a TypeChaineCourte60).
//   0 result, 1 GenreUtilisateur, 2..3 unused, 4 IdentUtilisateur, 8 IdentEtendu,
//   12..43 unused, 44 parameters in clear (122 bytes), 166..167 unused,
//   168 length of the envelope, 172.. envelope
struct TypeReponseAuthentification {
    static constexpr int TailleEntete = 172;
    static constexpr int PositionParametres = 44;
    static constexpr int PositionTailleEnveloppe = 168;

    quint8 Resultat = LoginOk; // TypeResultatReponseLogin
    quint8 GenreUtilisateur = 0;
    quint32 IdentUtilisateur = 0;
    quint32 IdentEtendu = 0;
    // A clear part whose length field is out of range reads as an empty key text.
    TypeCleSession ParametresClair;
    // Empty when the length field announces more bytes than the answer holds.
    QByteArray Enveloppe;

    // aTaille must be at least TailleEntete.
    static TypeReponseAuthentification Lire(const quint8 *aDonnees, quint32 aTaille);
    QByteArray Octets() const;

    // The parameters in the envelope; 122 zero bytes (an empty key text) when the envelope
    // does not decrypt to a well-formed 122-byte record.
    TypeCleSession ParametresChiffres(TChiffreurClientServeur &aChiffreur) const;
    void ChiffrerParametres(TChiffreurClientServeur &aChiffreur, const TypeCleSession &aCle);
};
