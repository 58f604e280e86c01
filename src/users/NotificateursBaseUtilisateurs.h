#pragma once
// The four process-wide lists of handlers told of every change of the users base: users,
// groups, server profiles, assignments. A handler is registered by (object, method) and
// removed by the same pair; handlers run in registration order with (kind, Ident).
//
//   TNotificateursBaseUtilisateurs::Liste(TypeTableBaseUtilisateurs::Utilisateurs)
//       .Add(TOnModificationBaseUtilisateurs(this, &TMaClasse::SurModificationUtilisateur));
//   ... .Remove(TOnModificationBaseUtilisateurs(this, &TMaClasse::SurModificationUtilisateur));
#include "orders/Type_BaseUtilisateurs.h"
#include "shell/MulticastEvent.h"

using TOnModificationBaseUtilisateurs = TMethode<TypeGenreModif, quint32>;
using TListeNotificateursBaseUtilisateurs = TMulticastEvent<TypeGenreModif, quint32>;

class TNotificateursBaseUtilisateurs
{
public:
    TNotificateursBaseUtilisateurs() = delete;
    static TListeNotificateursBaseUtilisateurs &Liste(TypeTableBaseUtilisateurs aTable);
    static TListeNotificateursBaseUtilisateurs &Utilisateurs()
    {
        return Liste(TypeTableBaseUtilisateurs::Utilisateurs);
    }
    static TListeNotificateursBaseUtilisateurs &GroupesUtilisateurs()
    {
        return Liste(TypeTableBaseUtilisateurs::GroupesUtilisateurs);
    }
    static TListeNotificateursBaseUtilisateurs &ProfilsServeurs()
    {
        return Liste(TypeTableBaseUtilisateurs::ProfilsServeurs);
    }
    static TListeNotificateursBaseUtilisateurs &AffectationsUtilisateurs()
    {
        return Liste(TypeTableBaseUtilisateurs::AffectationsUtilisateurs);
    }
};
