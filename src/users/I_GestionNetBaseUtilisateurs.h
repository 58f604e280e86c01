#pragma once
// The users base as the session components, the connected-user service and the
// administrator lock see it (published under guids::IGestionNetBaseUtilisateurs; the same
// object is published under guids::IGestionBaseUtilisateurs for the replication orders).
// Articles are named by their Ident; 0 means none.
#include "orders/Type_BaseUtilisateurs.h"
#include "platform/Interface.h"
#include "serialization/I_Resultat.h"
#include "users/BaseXiUtilisateurs.h"

#include <QByteArray>
#include <memory>

class ICommuniquantReseau;

class IGestionNetBaseUtilisateurs : public virtual IInterface
{
public:
    // The base itself (its tables are replaced when a fetched base is loaded).
    virtual TBaseXiUtilisateurs &Base() = 0;
    virtual const TBaseXiUtilisateurs &Base() const = 0;
    virtual TypeModeBaseUtilisateurs Mode() const = 0;

    // The user whose login equals aLogin (texts compared without regard to case).
    virtual bool ChercherUtilisateurParLogin(const TypeLoginCrypte &aLogin,
                                             TypeUtilisateur &aUtilisateur) const = 0;
    virtual bool LireUtilisateur(quint32 aIdent, TypeUtilisateur &aUtilisateur) const = 0;
    virtual bool LireGroupeUtilisateurs(quint32 aIdent, TypeGroupeUtilisateurs &aGroupe) const = 0;
    virtual bool LireProfilServeur(quint32 aIdent, TypeProfilServeur &aProfil) const = 0;
    // The built-in user (the super-user) and the built-in group.
    virtual bool LireUtilisateurIntegre(TypeUtilisateur &aUtilisateur) const = 0;
    virtual bool LireGroupeIntegre(TypeGroupeUtilisateurs &aGroupe) const = 0;

    // The group that the assignment (profile, user) gives; false when none.
    virtual bool GroupeUtilisateurPourProfil(quint32 aIdentUtilisateur, quint32 aIdentProfil,
                                             TypeGroupeUtilisateurs &aGroupe) const = 0;
    // GA_Consult for an unknown user or a user without a group for the profile; the
    // built-in group's for the built-in user.
    virtual TypeGenreAutorisation AutorisationUtilisateur(quint32 aIdentUtilisateur,
                                                          quint32 aIdentProfil) const = 0;
    // Whether the user has right number aDroit: false for an unknown user; true for the
    // built-in user and for a GA_Admin group; otherwise bit aDroit of the Droits of the
    // user's group for the current profile (bit aDroit % 8 of byte aDroit / 8).
    virtual bool ADroit(quint32 aIdentUtilisateur, quint32 aDroit) const = 0;

    // The server profile this program works for (noted after the fetch).
    virtual quint32 IdentProfilServeurCourant() const = 0;
    virtual void DefinirProfilServeurCourant(quint32 aIdentProfil) = 0;
    // Whether the profile is marked loaded (Charge), and the signal that the server
    // process serving it left: its Charge flag is cleared.
    virtual bool ProfilServeurCharge(quint32 aIdentProfil) const = 0;
    virtual void SignalerDepartServeurProfil(quint32 aIdentProfil) = 0;

    // The client session through which the base talks to the main server (not owned).
    virtual void DefinirClientPrincipal(ICommuniquantReseau *aClient) = 0;
    virtual ICommuniquantReseau *ClientPrincipal() const = 0;

    // Loads the block of a fetch reply (TCommandeRecupererBaseUtilisateurs::Bloc). nullptr
    // on success; otherwise a failed result "Erreur conversion déserialisation ..." and the
    // copy is left as it was.
    virtual IResultatPtr ChargerBloc(quint8 aGenre, const QByteArray &aBloc) = 0;
    // Empties the base.
    virtual void Vider() = 0;
};

// The users base published in the extension dictionary, nullptr when none.
std::shared_ptr<IGestionNetBaseUtilisateurs> GestionNetBaseUtilisateurs();
