/*
 * Gives access to one users base, held in FBase, and passes reads, changes and whole-content
 * transfers on to it. Callers name articles by Ident while several functions of the base work with
 * table numbers, so the methods here translate between the two, a number of 0 standing for an
 * unknown article. Rights are worked out from the user, the current server profile and the group
 * that links them. A fetched block goes through ChargerBloc, which decodes it before the base is
 * touched and turns exceptions into results.
 */
#include "users/GestionBaseUtilisateurs.h"

#include "orders/BlocBaseUtilisateurs.h"
#include "serialization/Const_Serialisation.h"
#include "serialization/Resultat.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "users/Const_BaseUtilisateurs.h"

std::shared_ptr<IGestionNetBaseUtilisateurs> GestionNetBaseUtilisateurs()
{
    return TSingletonDictionnaireExtensions::Obtenir<IGestionNetBaseUtilisateurs>(
        guids::IGestionNetBaseUtilisateurs);
}

// The lambda captures mode and product by value, because Charger calls it again long after the
// constructor's arguments are gone.
TGestionBaseUtilisateurs::TGestionBaseUtilisateurs(const QString &aProduit,
                                                   TypeModeBaseUtilisateurs aMode,
                                                   const QString &aCheminFichier)
    : TGestionBaseUtilisateurs(
          [aMode, aProduit] { return std::make_unique<TBaseXiUtilisateurs>(aMode, aProduit); },
          aCheminFichier)
{
}

// The instantiator is called at once and must return a base: the other methods dereference FBase
// without testing it.
TGestionBaseUtilisateurs::TGestionBaseUtilisateurs(TInstanciateur aInstanciateur,
                                                   const QString &aCheminFichier)
    : FInstanciateur(std::move(aInstanciateur)), FCheminFichier(aCheminFichier),
      FBase(FInstanciateur())
{
}

TGestionBaseUtilisateurs::~TGestionBaseUtilisateurs() = default;

// The new base is built before the old one is released, so an exception from the instantiator
// leaves the old one in place. References obtained earlier from Base() are no longer valid
// afterwards.
void TGestionBaseUtilisateurs::Charger()
{
    // A base without file starts empty; the relay's copy is filled by the fetch.
    FBase = FInstanciateur();
}

// ---- IGestionBaseUtilisateurs ----

TContenuBaseUtilisateurs TGestionBaseUtilisateurs::ContenuATransferer(quint8 aGenre)
{
    return FBase->Contenu(aGenre);
}

void TGestionBaseUtilisateurs::ChargerBaseTransferee(const TContenuBaseUtilisateurs &aContenu)
{
    FBase->Charger(aContenu);
}

void TGestionBaseUtilisateurs::ModifierUtilisateur(TypeGenreModif aGenre, quint32 aIdent,
                                                   const TypeUtilisateur &aUtilisateur)
{
    FBase->ModifierUtilisateur(aGenre, aIdent, aUtilisateur);
}

void TGestionBaseUtilisateurs::ModifierGroupeUtilisateurs(TypeGenreModif aGenre, quint32 aIdent,
                                                          const TypeGroupeUtilisateurs &aGroupe)
{
    FBase->ModifierGroupeUtilisateurs(aGenre, aIdent, aGroupe);
}

void TGestionBaseUtilisateurs::ModifierProfilServeur(TypeGenreModif aGenre, quint32 aIdent,
                                                     const TypeProfilServeur &aProfil)
{
    FBase->ModifierProfilServeur(aGenre, aIdent, aProfil);
}

void TGestionBaseUtilisateurs::ModifierAffectationUtilisateur(
    TypeGenreModif aGenre, quint32 aIdent, const TypeAffectationUtilisateur &aAffectation)
{
    FBase->ModifierAffectationUtilisateur(aGenre, aIdent, aAffectation);
}

quint32 TGestionBaseUtilisateurs::NumeroParIdent(TypeTableBaseUtilisateurs aTable,
                                                 quint32 aIdent) const
{
    return FBase->NumeroParIdent(aTable, aIdent);
}

quint32 TGestionBaseUtilisateurs::IdentParNumero(TypeTableBaseUtilisateurs aTable,
                                                 quint32 aNumero) const
{
    return FBase->IdentParNumero(aTable, aNumero);
}

// ---- IGestionNetBaseUtilisateurs ----

TBaseXiUtilisateurs &TGestionBaseUtilisateurs::Base()
{
    return *FBase;
}

const TBaseXiUtilisateurs &TGestionBaseUtilisateurs::Base() const
{
    return *FBase;
}

TypeModeBaseUtilisateurs TGestionBaseUtilisateurs::Mode() const
{
    return FBase->Mode();
}

// Works in two steps, login to table number and number to article. The number is not tested here;
// the answer is the one Lire gives for it.
bool TGestionBaseUtilisateurs::ChercherUtilisateurParLogin(const TypeLoginCrypte &aLogin,
                                                           TypeUtilisateur &aUtilisateur) const
{
    return FBase->Utilisateurs().Lire(FBase->ChercherUtilisateurParLogin(aLogin), aUtilisateur);
}

bool TGestionBaseUtilisateurs::LireUtilisateur(quint32 aIdent, TypeUtilisateur &aUtilisateur) const
{
    return FBase->Utilisateurs().LireParIdent(aIdent, aUtilisateur);
}

bool TGestionBaseUtilisateurs::LireGroupeUtilisateurs(quint32 aIdent,
                                                      TypeGroupeUtilisateurs &aGroupe) const
{
    return FBase->GroupesUtilisateurs().LireParIdent(aIdent, aGroupe);
}

bool TGestionBaseUtilisateurs::LireProfilServeur(quint32 aIdent, TypeProfilServeur &aProfil) const
{
    return FBase->ProfilsServeurs().LireParIdent(aIdent, aProfil);
}

bool TGestionBaseUtilisateurs::LireUtilisateurIntegre(TypeUtilisateur &aUtilisateur) const
{
    return FBase->Utilisateurs().Lire(FBase->NumeroUtilisateurIntegre(), aUtilisateur);
}

bool TGestionBaseUtilisateurs::LireGroupeIntegre(TypeGroupeUtilisateurs &aGroupe) const
{
    return FBase->GroupesUtilisateurs().Lire(FBase->NumeroGroupeIntegre(), aGroupe);
}

bool TGestionBaseUtilisateurs::GroupeUtilisateurPourProfil(quint32 aIdentUtilisateur,
                                                           quint32 aIdentProfil,
                                                           TypeGroupeUtilisateurs &aGroupe) const
{
    // GroupeUtilisateur takes table numbers, so both Idents are translated first, and an unknown
    // user or profile ends the search before any group is looked up.
    const quint32 utilisateur = FBase->Utilisateurs().NumeroParIdent(aIdentUtilisateur);
    const quint32 profil = FBase->ProfilsServeurs().NumeroParIdent(aIdentProfil);
    if (utilisateur == 0 || profil == 0)
        return false;
    return FBase->GroupesUtilisateurs().Lire(FBase->GroupeUtilisateur(utilisateur, profil),
                                             aGroupe);
}

// Unlike GroupeUtilisateurPourProfil, this passes the numbers on even when they are 0 and leaves
// the answer for unknown articles to the base.
TypeGenreAutorisation TGestionBaseUtilisateurs::AutorisationUtilisateur(quint32 aIdentUtilisateur,
                                                                        quint32 aIdentProfil) const
{
    return FBase->AutorisationUtilisateur(FBase->Utilisateurs().NumeroParIdent(aIdentUtilisateur),
                                          FBase->ProfilsServeurs().NumeroParIdent(aIdentProfil));
}

bool TGestionBaseUtilisateurs::ADroit(quint32 aIdentUtilisateur, quint32 aDroit) const
{
    const quint32 utilisateur = FBase->Utilisateurs().NumeroParIdent(aIdentUtilisateur);
    if (utilisateur == 0)
        return false;
    // Tested before the group, so the built-in user has every right even without an assignment for
    // the current profile.
    if (utilisateur == FBase->NumeroUtilisateurIntegre())
        return true;
    TypeGroupeUtilisateurs groupe;
    // The group depends on FIdentProfilServeurCourant, so DefinirProfilServeurCourant has to come
    // first; without a group for that profile the user has no right.
    if (!GroupeUtilisateurPourProfil(aIdentUtilisateur, FIdentProfilServeurCourant, groupe))
        return false;
    if (groupe.Autorisations == GA_Admin)
        return true;
    // Right 13 is bit 5 of byte 1, since 13 / 8 = 1 and 13 % 8 = 5. Droits may be shorter than the
    // right asked for: with 2 bytes, covering rights 0 to 15, right 16 falls in byte 2 and is
    // answered false instead of being read past the end.
    const quint32 octet = aDroit / 8;
    return octet < static_cast<quint32>(groupe.Droits.size()) &&
           (static_cast<quint8>(groupe.Droits.at(octet)) >> (aDroit % 8) & 1) != 0;
}

// An unknown profile counts as not loaded.
bool TGestionBaseUtilisateurs::ProfilServeurCharge(quint32 aIdentProfil) const
{
    TypeProfilServeur profil;
    return LireProfilServeur(aIdentProfil, profil) && profil.Charge;
}

void TGestionBaseUtilisateurs::SignalerDepartServeurProfil(quint32 aIdentProfil)
{
    TXiProfilServeur &profils = FBase->ProfilsServeurs();
    const quint32 numero = profils.NumeroParIdent(aIdentProfil);
    TypeProfilServeur profil;
    // An unknown profile or one whose flag is already cleared is left alone, so a repeated
    // departure signal modifies nothing.
    if (!profils.Lire(numero, profil) || !profil.Charge)
        return;
    profil.Charge = false;
    // The article just read is written back with only Charge changed, which keeps its other
    // fields.
    profils.Modifier(numero, profil);
}

IResultatPtr TGestionBaseUtilisateurs::ChargerBloc(quint8 aGenre, const QByteArray &aBloc)
{
    // Decoding fills a local content, so a malformed block is reported while the base has not been
    // touched yet.
    TContenuBaseUtilisateurs contenu;
    try {
        contenu = DecoderBlocBaseUtilisateurs(aGenre, aBloc);
    } catch (const Exception &e) {
        return CreerErreur(
            TexteFormate(ressources::ErreurConversionDeserialisation, {e.Message()}));
    }
    // Loading has its own handler because its message is returned as it is, without the conversion
    // text. Both handlers catch Exception only; other exception types reach the caller.
    try {
        FBase->Charger(contenu);
    } catch (const Exception &e) {
        return CreerErreur(e.Message());
    }
    return nullptr;
}

void TGestionBaseUtilisateurs::Vider()
{
    FBase->Vider();
}
