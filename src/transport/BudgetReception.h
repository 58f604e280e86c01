#pragma once
// What a connection may send before it has logged in: the orders that a client needs to get
// there, each within a small size. Once logged in, the only bound is the ceiling of every
// order (users-base transfers are large).
#include "transport/Const_Transport.h"

// The most a message may inflate to before login (parameter, and separately whatever follows
// it): room for the largest order a client sends then, a host record of at most 10240 bytes.
inline constexpr quint32 TAILLE_MAX_AVANT_LOGIN = 16 * 1024;

struct TypeBudgetReception {
    quint32 TailleMessageMax = TAILLE_MAX_ORDRE;
    // Only the orders of OrdreAdmisAvantLogin may come.
    bool AvantLogin = false;
};

// Host records, the login conversation, keep-alive (0), disconnection, serialised orders (a
// relay fetches the users base before its login), free-text messages and the exclusive-mode
// requests (both ignored before login by the session).
bool OrdreAdmisAvantLogin(quint32 aOrdreID);

// The longest frame body (compressed, or encrypted) that a message within aTailleMessageMax
// can need; the ceiling stays the ceiling.
quint32 LongueurCorpsMax(quint32 aTailleMessageMax);
