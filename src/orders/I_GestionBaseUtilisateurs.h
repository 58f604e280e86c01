#pragma once
// The users base as the replication orders reach it (published in the extension dictionary
// under guids::IGestionBaseUtilisateurs). Only the operations the orders need.
#include "orders/Type_BaseUtilisateurs.h"
#include "platform/Interface.h"

class IGestionBaseUtilisateurs : public virtual IInterface
{
public:
    // The content a fetch sends (aGenre 0: every table; 1: groups, users, assignments).
    virtual TContenuBaseUtilisateurs ContenuATransferer(quint8 aGenre) = 0;
    // Loads a fetched base into the copy (aContenu.Genre says which tables it holds).
    virtual void ChargerBaseTransferee(const TContenuBaseUtilisateurs &aContenu) = 0;

    // A change received from the reference copy: insertion for GM_Creation, replacement
    // for GM_Modification, deletion of the article with aIdent for GM_Suppression.
    virtual void ModifierUtilisateur(TypeGenreModif aGenre, quint32 aIdent,
                                     const TypeUtilisateur &aUtilisateur) = 0;
    virtual void ModifierGroupeUtilisateurs(TypeGenreModif aGenre, quint32 aIdent,
                                            const TypeGroupeUtilisateurs &aGroupe) = 0;
    virtual void ModifierProfilServeur(TypeGenreModif aGenre, quint32 aIdent,
                                       const TypeProfilServeur &aProfil) = 0;
    virtual void ModifierAffectationUtilisateur(TypeGenreModif aGenre, quint32 aIdent,
                                                const TypeAffectationUtilisateur &aAffectation) = 0;

    // The article number of the article whose Ident is aIdent (0 when none), and back.
    virtual quint32 NumeroParIdent(TypeTableBaseUtilisateurs aTable, quint32 aIdent) const = 0;
    virtual quint32 IdentParNumero(TypeTableBaseUtilisateurs aTable, quint32 aNumero) const = 0;
};
