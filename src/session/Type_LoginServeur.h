#pragma once
// Results of a login step and the payloads of the login orders that a server answers.
#include "core/FluxOctets.h"
#include "transport/Type_ClientIP.h"

#include <QByteArray>
#include <QtGlobal>

// Result of an identification, authentication or login step. A peer may send other values;
// they travel as the byte they are.
enum TypeResultatReponseLogin : quint8 {
    LoginOk = 0,
    UtilisateurDejaLogue = 1,
    LoginDejaConnecte = 2,
    MotDePasseIncorrect = 3,
    LoginInconnu = 4,
    GroupeInconnu = 5,
    ConnexionInternetInterdite = 7,
    ConnexionRefusee = 8,
};

// CM_DEMANDER_LOGIN (8 bytes): profile asked for, requested status, 3 bytes of padding.
struct TypeDemandeLogin {
    static constexpr int TailleOctets = 8;

    quint32 IdentProfilServeur = 0;
    quint8 Statut = NonAutorise; // TypeStatutConnection

    static TypeDemandeLogin Lire(const quint8 *aDonnees);
    QByteArray Octets() const;
};

// CM_REPONDRE_LOGIN (2 bytes): resulting status, result code.
struct TypeReponseLogin {
    static constexpr int TailleOctets = 2;

    quint8 Statut = NonAutorise; // TypeStatutConnection
    quint8 Resultat = LoginOk;   // TypeResultatReponseLogin

    static TypeReponseLogin Lire(const quint8 *aDonnees);
    QByteArray Octets() const;
    friend bool operator==(const TypeReponseLogin &, const TypeReponseLogin &) = default;
};
