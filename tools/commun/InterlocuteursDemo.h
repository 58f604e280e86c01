#pragma once
// The interlocutors a main server offers, by ident: 2, 8 (the users base), 4 and 16. The
// demonstration server runs the orders that arrive for them; the demonstration client runs
// what the server pushes through them.
#include "orders/GestionnaireInterlocuteurs.h"

class ICommuniquantReseau;

inline constexpr qint32 IdentsInterlocuteursServeurPrincipal[] = {2, 8, 4, 16};
// What the demonstration server pushes on its own (commands, messages) goes through this one;
// users-base changes go through 8.
inline constexpr qint32 IdentInterlocuteurDiffusion = 2;

// Registers one plain interlocutor talking through aComposant under each of those idents.
void AjouterInterlocuteursServeurPrincipal(IGestionnaireInterlocuteurs &aGestionnaire,
                                           ICommuniquantReseau *aComposant);
