#pragma once
// Identification and authentication answered by a server session that has no partner to
// forward them to. The client's request is the one every client sends (masked
// identification, then the proof built from the server's value); the server:
//  1. identification: tries the identification key of each user of the users base (own
//     login, empty extended login), then of the guest code with each user as extended
//     account (how a relay logs in), on the enciphered mask; the key that opens it tells
//     the user and the form; answers a fresh random 16-byte value under that user's
//     authentication key, and keeps the mask and the value in the connection's record;
//  2. authentication: opens the 48-byte block with the identified user's authentication
//     key, checks that the 16 bytes of the kept value stand at the mask positions of the
//     32-byte proof (the value serves one attempt only), then answers a new session key.
// The record takes the user's login only once the authentication succeeded.
#include "session/Type_LoginServeur.h"
#include "transport/Type_ClientIP.h"
#include "transport/Type_InfosFluxDonnees.h"

#include <QByteArray>

class IGestionNetBaseUtilisateurs;

struct TypeReponseIdentificationLocale {
    TypeResultatReponseLogin Resultat = LoginInconnu;
    QByteArray Octets; // the CM_REPONDRE_IDENTIFICATION / CM_REPONDRE_AUTHENTIFICATION payload
};

class TIdentificationLocale
{
public:
    // Size of a refused authentication answer: the smallest the order accepts.
    static constexpr int TailleReponseAuthentificationRefusee = 174;

    explicit TIdentificationLocale(const IGestionNetBaseUtilisateurs &aBase) : FBase(aBase) {}

    // aClient receives, on success, the user's ident and kind, the login mode and the
    // pending mask and value; on failure the pending state is cleared.
    TypeReponseIdentificationLocale RepondreIdentification(const quint8 *aDonnees, quint32 aTaille,
                                                           TypeClientIP &aClient) const;

    // On success aClient receives the user's login and password and aCle the session key
    // text of the channel; the pending state is cleared in every case. The answer's clear
    // parameters hold the key only when aCleEnClair (the answer then travels inside a
    // channel that is already enciphered); otherwise they hold an unrelated random key.
    TypeReponseIdentificationLocale RepondreAuthentification(const quint8 *aDonnees,
                                                             quint32 aTaille, TypeClientIP &aClient,
                                                             bool aCleEnClair,
                                                             TypeCleSession &aCle) const;

    // Whether the 16 low five-bit values of a mask are distinct.
    static bool MasqueValide(const TypeMasqueCryptage &aMasque);

private:
    const IGestionNetBaseUtilisateurs &FBase;
};
