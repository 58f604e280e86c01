#pragma once
// The users-base records as the wire carries them: one writer and one reader per record,
// used by the users-base block and by the modification orders. The block adds the record's
// Synchronise flag after its fields (aAvecSynchronise); the orders do not carry it.
// A user has two forms on the wire: the block's (kind first, login and password as their
// raw encrypted bytes) and the orders' (login and password as hexadecimal text, kind after
// the flags).
#include "orders/Type_BaseUtilisateurs.h"

class IFormatter;

void EcrireUtilisateurBloc(IFormatter &aFormatter, const TypeUtilisateur &aUtilisateur);
void LireUtilisateurBloc(IFormatter &aFormatter, TypeUtilisateur &aUtilisateur);
void EcrireUtilisateurOrdre(IFormatter &aFormatter, const TypeUtilisateur &aUtilisateur);
void LireUtilisateurOrdre(IFormatter &aFormatter, TypeUtilisateur &aUtilisateur);

void EcrireGroupeUtilisateurs(IFormatter &aFormatter, const TypeGroupeUtilisateurs &aGroupe,
                              bool aAvecSynchronise);
void LireGroupeUtilisateurs(IFormatter &aFormatter, TypeGroupeUtilisateurs &aGroupe,
                            bool aAvecSynchronise);

void EcrireProfilServeur(IFormatter &aFormatter, const TypeProfilServeur &aProfil,
                         bool aAvecSynchronise);
void LireProfilServeur(IFormatter &aFormatter, TypeProfilServeur &aProfil, bool aAvecSynchronise);
