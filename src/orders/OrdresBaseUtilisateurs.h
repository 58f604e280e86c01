#pragma once
// Orders that replicate the users base: the fetch of the whole base by a client after its
// login, and the modification orders that the reference copy sends to keep copies current.
#include "orders/I_GestionBaseUtilisateurs.h"
#include "orders/OrdreReseau.h"
#include "orders/Type_BaseUtilisateurs.h"

// Base of the users-base commands.
class TCommandeReseauBaseUtilisateurs : public TCommandeReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    // The users base published in the extension dictionary (nullptr when none).
    static std::shared_ptr<IGestionBaseUtilisateurs> BaseUtilisateurs();
};

// Fetch of the whole base; a reply is expected. Request form: the order's request form,
// then the kind of base asked (Byte). Reply form: the order's reply form, the same byte,
// then the block (byte count as a Cardinal, then the bytes; BlocBaseUtilisateurs.h).
class TCommandeRecupererBaseUtilisateurs : public TCommandeReseauBaseUtilisateurs
{
    ZEB_CLASSE_SERIALISABLE()

public:
    explicit TCommandeRecupererBaseUtilisateurs(quint8 aGenreBase = 0);

    quint8 GenreBase() const { return FGenreBase; }
    const QByteArray &Bloc() const { return FBloc; }
    void SetBloc(const QByteArray &aBloc) { FBloc = aBloc; }

    // Where the base is held: fills the block from the published users base.
    IResultatPtr Traiter() override;
    // Where the base was asked for: loads the received block into aBase.
    void AppliquerBaseRecue(IGestionBaseUtilisateurs &aBase) const;

protected:
    void EcrireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) const override;
    void LireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) override;
    void EcrireReponse(IFormatter &aFormatter, const TFormeSerialisation &aMode) const override;
    void LireReponse(IFormatter &aFormatter, const TFormeSerialisation &aMode) override;

private:
    quint8 FGenreBase;
    QByteArray FBloc;
};

// Base of the modification orders; no reply. Request form: the order's request form, the
// kind of change (Integer; another value than 0, 1, 2 is taken as 0) and the article's
// Ident (Cardinal); for a deletion nothing follows, otherwise the record's fields.
class TOrdreModificationBaseUtilisateurs : public TCommandeReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    TOrdreModificationBaseUtilisateurs() = default;
    TypeGenreModif GenreModif() const { return FGenreModif; }
    quint32 Ident() const { return FIdent; }

    // Applies the change to the published users base.
    IResultatPtr Traiter() override;

protected:
    TOrdreModificationBaseUtilisateurs(TypeGenreModif aGenre, quint32 aIdent)
        : FGenreModif(aGenre), FIdent(aIdent)
    {
    }

    void EcrireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) const override;
    void LireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) override;
    virtual void EcrireEnregistrement(IFormatter &) const {}
    virtual void LireEnregistrement(IFormatter &) {}
    virtual void Appliquer(IGestionBaseUtilisateurs &) {}

private:
    TypeGenreModif FGenreModif = GM_Creation;
    quint32 FIdent = 0;
};

// Fields: Ident, NomUtilisateur, LoginUtilisateur and MotDePasse as upper-case hexadecimal
// strings of the scrambled bytes, MDPModifiable, AdminPotentiel, GenreUtilisateur (Integer),
// Email, IdentifiantLDAP.
class TOrdreModificationUtilisateur : public TOrdreModificationBaseUtilisateurs
{
    ZEB_CLASSE_SERIALISABLE()

public:
    TOrdreModificationUtilisateur() = default;
    TOrdreModificationUtilisateur(TypeGenreModif aGenre, quint32 aIdent,
                                  const TypeUtilisateur &aUtilisateur)
        : TOrdreModificationBaseUtilisateurs(aGenre, aIdent), FUtilisateur(aUtilisateur)
    {
    }
    const TypeUtilisateur &Utilisateur() const { return FUtilisateur; }

protected:
    void EcrireEnregistrement(IFormatter &aFormatter) const override;
    void LireEnregistrement(IFormatter &aFormatter) override;
    void Appliquer(IGestionBaseUtilisateurs &aBase) override;

private:
    TypeUtilisateur FUtilisateur;
};

// Fields: Ident, Nom, Autorisations (Integer), Droits (Integer count, then one byte each),
// DeconnexionAuto, DelaiDeconnexion (Cardinal).
class TOrdreModificationGroupeUtilisateurs : public TOrdreModificationBaseUtilisateurs
{
    ZEB_CLASSE_SERIALISABLE()

public:
    TOrdreModificationGroupeUtilisateurs() = default;
    TOrdreModificationGroupeUtilisateurs(TypeGenreModif aGenre, quint32 aIdent,
                                         const TypeGroupeUtilisateurs &aGroupe)
        : TOrdreModificationBaseUtilisateurs(aGenre, aIdent), FGroupe(aGroupe)
    {
    }
    const TypeGroupeUtilisateurs &Groupe() const { return FGroupe; }

protected:
    void EcrireEnregistrement(IFormatter &aFormatter) const override;
    void LireEnregistrement(IFormatter &aFormatter) override;
    void Appliquer(IGestionBaseUtilisateurs &aBase) override;

private:
    TypeGroupeUtilisateurs FGroupe;
};

// Fields: Ident, Nom, PortTcpEcoute, BaseAssociee, PosteHote (strings), AdresseHote (16
// raw bytes), Charge, EnService, Iconifier, DemarrerEnService (Booleans), HeureActivation
// (TDateTime).
class TOrdreModificationProfilServeur : public TOrdreModificationBaseUtilisateurs
{
    ZEB_CLASSE_SERIALISABLE()

public:
    TOrdreModificationProfilServeur() = default;
    TOrdreModificationProfilServeur(TypeGenreModif aGenre, quint32 aIdent,
                                    const TypeProfilServeur &aProfil)
        : TOrdreModificationBaseUtilisateurs(aGenre, aIdent), FProfil(aProfil)
    {
    }
    const TypeProfilServeur &Profil() const { return FProfil; }

protected:
    void EcrireEnregistrement(IFormatter &aFormatter) const override;
    void LireEnregistrement(IFormatter &aFormatter) override;
    void Appliquer(IGestionBaseUtilisateurs &aBase) override;

private:
    TypeProfilServeur FProfil;
};

// Fields: Ident, then the Idents (not the article numbers) of the server profile, of the
// group and of the user (Cardinals). The receiving copy turns each Ident back into the
// article number of its own table when the order is applied.
class TOrdreModificationAffectationUtilisateur : public TOrdreModificationBaseUtilisateurs
{
    ZEB_CLASSE_SERIALISABLE()

public:
    TOrdreModificationAffectationUtilisateur() = default;
    // aAffectation holds article numbers of aBase; they are sent as the articles' Idents.
    TOrdreModificationAffectationUtilisateur(TypeGenreModif aGenre, quint32 aIdent,
                                             const TypeAffectationUtilisateur &aAffectation,
                                             const IGestionBaseUtilisateurs &aBase);
    TOrdreModificationAffectationUtilisateur(TypeGenreModif aGenre, quint32 aIdent,
                                             quint32 aIdentAffectation, quint32 aIdentProfil,
                                             quint32 aIdentGroupe, quint32 aIdentUtilisateur);

    quint32 IdentAffectation() const { return FIdentAffectation; }
    quint32 IdentProfilServeur() const { return FIdentProfilServeur; }
    quint32 IdentGroupeUtilisateurs() const { return FIdentGroupeUtilisateurs; }
    quint32 IdentUtilisateur() const { return FIdentUtilisateur; }

protected:
    void EcrireEnregistrement(IFormatter &aFormatter) const override;
    void LireEnregistrement(IFormatter &aFormatter) override;
    void Appliquer(IGestionBaseUtilisateurs &aBase) override;

private:
    quint32 FIdentAffectation = 0;
    quint32 FIdentProfilServeur = 0;
    quint32 FIdentGroupeUtilisateurs = 0;
    quint32 FIdentUtilisateur = 0;
};
