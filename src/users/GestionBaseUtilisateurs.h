/*
 * Declares the single object through which the replication orders and the session components share
 * one users base. Both interfaces act on the same FBase, so a change made through one is seen at
 * once through the other. The base exists from construction on, and Charger swaps in a new empty
 * one built by the same instantiator. The current profile and the main client are kept beside the
 * base, not in it, so they survive Charger, Vider and a transferred content.
 */
#pragma once
// TGestionBaseUtilisateurs: owner of the users base, published under both users-base
// GUIDs. It holds the instantiator of the base and, for a base kept in a file, the file
// path relative to the program's folder (the relay passes none: its base lives in memory).
#include "orders/I_GestionBaseUtilisateurs.h"
#include "users/I_GestionNetBaseUtilisateurs.h"

#include <QString>
#include <functional>
#include <memory>

class TGestionBaseUtilisateurs : public IGestionBaseUtilisateurs, public IGestionNetBaseUtilisateurs
{
public:
    using TInstanciateur = std::function<std::unique_ptr<TBaseXiUtilisateurs>()>;

    // A base of mode aMode for product aProduit.
    explicit TGestionBaseUtilisateurs(const QString &aProduit,
                                      TypeModeBaseUtilisateurs aMode = MBU_Client,
                                      const QString &aCheminFichier = QString());
    // Takes the instantiator directly, for a base built otherwise than from a mode and a product;
    // the other constructor delegates to this one.
    TGestionBaseUtilisateurs(TInstanciateur aInstanciateur, const QString &aCheminFichier);
    ~TGestionBaseUtilisateurs() override;

    // The path as given at construction; it is only stored and handed out here, and neither the
    // constructors nor Charger open it.
    const QString &CheminFichier() const { return FCheminFichier; }
    // Creates the base (empty: nothing is read for a base without file).
    void Charger();

    // ---- IGestionBaseUtilisateurs ----
    TContenuBaseUtilisateurs ContenuATransferer(quint8 aGenre) override;
    void ChargerBaseTransferee(const TContenuBaseUtilisateurs &aContenu) override;
    void ModifierUtilisateur(TypeGenreModif aGenre, quint32 aIdent,
                             const TypeUtilisateur &aUtilisateur) override;
    void ModifierGroupeUtilisateurs(TypeGenreModif aGenre, quint32 aIdent,
                                    const TypeGroupeUtilisateurs &aGroupe) override;
    void ModifierProfilServeur(TypeGenreModif aGenre, quint32 aIdent,
                               const TypeProfilServeur &aProfil) override;
    void ModifierAffectationUtilisateur(TypeGenreModif aGenre, quint32 aIdent,
                                        const TypeAffectationUtilisateur &aAffectation) override;
    quint32 NumeroParIdent(TypeTableBaseUtilisateurs aTable, quint32 aIdent) const override;
    quint32 IdentParNumero(TypeTableBaseUtilisateurs aTable, quint32 aNumero) const override;

    // ---- IGestionNetBaseUtilisateurs ----
    TBaseXiUtilisateurs &Base() override;
    // The reference designates the object held in FBase, so it must not be kept across a call of
    // Charger, which destroys that object.
    const TBaseXiUtilisateurs &Base() const override;
    TypeModeBaseUtilisateurs Mode() const override;
    bool ChercherUtilisateurParLogin(const TypeLoginCrypte &aLogin,
                                     TypeUtilisateur &aUtilisateur) const override;
    bool LireUtilisateur(quint32 aIdent, TypeUtilisateur &aUtilisateur) const override;
    bool LireGroupeUtilisateurs(quint32 aIdent, TypeGroupeUtilisateurs &aGroupe) const override;
    bool LireProfilServeur(quint32 aIdent, TypeProfilServeur &aProfil) const override;
    bool LireUtilisateurIntegre(TypeUtilisateur &aUtilisateur) const override;
    bool LireGroupeIntegre(TypeGroupeUtilisateurs &aGroupe) const override;
    bool GroupeUtilisateurPourProfil(quint32 aIdentUtilisateur, quint32 aIdentProfil,
                                     TypeGroupeUtilisateurs &aGroupe) const override;
    TypeGenreAutorisation AutorisationUtilisateur(quint32 aIdentUtilisateur,
                                                  quint32 aIdentProfil) const override;
    bool ADroit(quint32 aIdentUtilisateur, quint32 aDroit) const override;
    quint32 IdentProfilServeurCourant() const override { return FIdentProfilServeurCourant; }
    // ADroit looks up the user's group for this profile, so changing it changes the rights of
    // every user who depends on a group. The Ident is not checked against the profiles table.
    void DefinirProfilServeurCourant(quint32 aIdentProfil) override
    {
        FIdentProfilServeurCourant = aIdentProfil;
    }
    bool ProfilServeurCharge(quint32 aIdentProfil) const override;
    void SignalerDepartServeurProfil(quint32 aIdentProfil) override;
    void DefinirClientPrincipal(ICommuniquantReseau *aClient) override
    {
        FClientPrincipal = aClient;
    }
    ICommuniquantReseau *ClientPrincipal() const override { return FClientPrincipal; }
    IResultatPtr ChargerBloc(quint8 aGenre, const QByteArray &aBloc) override;
    void Vider() override;

private:
    // Must stay declared before FBase: members are initialised in declaration order, and FBase is
    // created by calling this function.
    TInstanciateur FInstanciateur;
    QString FCheminFichier;
    // Sole owner of the base; replaced by Charger and otherwise changed in place.
    std::unique_ptr<TBaseXiUtilisateurs> FBase;
    // 0 until DefinirProfilServeurCourant is called, which names no profile.
    quint32 FIdentProfilServeurCourant = 0;
    // Not owned and never deleted here: whoever sets it must reset it to nullptr before the client
    // is destroyed.
    ICommuniquantReseau *FClientPrincipal = nullptr;
};
