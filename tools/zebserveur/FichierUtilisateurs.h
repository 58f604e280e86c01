#pragma once
// The demonstration users file: one record per line, fields separated by spaces or tabs,
// '#' starts a comment, empty lines are skipped. The last field of a line with a name
// may hold spaces (everything after the fixed fields).
//
//   utilisateur <ident> <login> <mot de passe> <genre> [nom]
//       genre: super | standard | invite (a super user may be a relay's extended account)
//   groupe      <ident> <autorisations> [nom]
//       autorisations: admin | modif | modif-restreinte | consult
//   profil      <ident> [nom]
//   affectation <ident> <ident profil> <ident groupe> <ident utilisateur>
//
// Passwords are in clear in this file: it is a demonstration fixture, never a real base.
#include "orders/Type_BaseUtilisateurs.h"

#include <QString>
#include <vector>

struct TContenuFichierUtilisateurs {
    std::vector<TypeUtilisateur> Utilisateurs;
    std::vector<TypeGroupeUtilisateurs> Groupes;
    std::vector<TypeProfilServeur> Profils;
    // Idents of profile, group and user (not record numbers) in the three Numero fields.
    std::vector<TypeAffectationUtilisateur> Affectations;
};

// Reads aTexte; raises Exception naming the line for a malformed one.
TContenuFichierUtilisateurs LireTexteUtilisateurs(const QString &aTexte);
// Reads the file at aChemin; raises Exception when it cannot be read.
TContenuFichierUtilisateurs LireFichierUtilisateurs(const QString &aChemin);
