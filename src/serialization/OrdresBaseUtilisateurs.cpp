/*
 * Implements the command that fetches a whole users base and the orders that change one record of
 * it. Traiter finds the base service, then either encodes the base into a block for the response
 * or passes the received record to the service through Appliquer. Requests, responses and records
 * hold bare values with no field names, so each read method must follow the sequence of its write
 * method exactly. A change order carries its kind and target identifier first, because the kind
 * decides whether a record follows.
 */
#include "serialization/OrdresBaseUtilisateurs.h"

#include "serialization/AdresseSocket.h"
#include "serialization/BlocBaseUtilisateurs.h"
#include "serialization/ConversionHexadecimale.h"
#include "serialization/ExceptionsSerialisation.h"
#include "serialization/I_Formatter.h"
#include "serialization/Resultat.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"

ZEB_DEFINIR_CLASSE(TCommandeReseauBaseUtilisateurs, TCommandeReseau, nullptr)
ZEB_DEFINIR_CLASSE(TCommandeRecupererBaseUtilisateurs, TCommandeReseauBaseUtilisateurs, nullptr)
ZEB_DEFINIR_CLASSE(TOrdreModificationBaseUtilisateurs, TCommandeReseau, nullptr)
ZEB_DEFINIR_CLASSE(TOrdreModificationUtilisateur, TOrdreModificationBaseUtilisateurs, nullptr)
ZEB_DEFINIR_CLASSE(TOrdreModificationGroupeUtilisateurs, TOrdreModificationBaseUtilisateurs,
                   nullptr)
ZEB_DEFINIR_CLASSE(TOrdreModificationProfilServeur, TOrdreModificationBaseUtilisateurs, nullptr)
ZEB_DEFINIR_CLASSE(TOrdreModificationAffectationUtilisateur, TOrdreModificationBaseUtilisateurs,
                   nullptr)

namespace
{
// Describes the byte array that holds group rights. It is built on the first call and then shared
// by the writing and the reading of Droits, which keeps both on the same element type.
const TInfoType &InfoDroits()
{
    static const TInfoType info =
        InfoTypeTableauDynamique<QByteArray>(QStringLiteral("TArray<Byte>"), &InfoTypeByte());
    return info;
}

// Lets both Traiter methods report a missing base service as a failed result instead of throwing.
IResultatPtr BaseIndisponible()
{
    return CreerErreur(platform::Texte(ressources::BaseUtilisateursIndisponible));
}
} // namespace

// Looks the service up again at each call and keeps no copy. The result can be null, so callers
// test it before use.
std::shared_ptr<IGestionBaseUtilisateurs> TCommandeReseauBaseUtilisateurs::BaseUtilisateurs()
{
    return TSingletonDictionnaireExtensions::Obtenir<IGestionBaseUtilisateurs>(
        guids::IGestionBaseUtilisateurs);
}

// ---- Fetch of the whole base ----

TCommandeRecupererBaseUtilisateurs::TCommandeRecupererBaseUtilisateurs(quint8 aGenreBase)
    : FGenreBase(aGenreBase)
{
    // The block travels in the response alone, so the command asks for one by default.
    SetReponseAttendueParDefaut(true);
}

IResultatPtr TCommandeRecupererBaseUtilisateurs::Traiter()
{
    const auto base = BaseUtilisateurs();
    if (!base)
        return BaseIndisponible();
    TContenuBaseUtilisateurs contenu = base->ContenuATransferer(FGenreBase);
    // The requested kind is set after the content is obtained and before it is encoded, so the
    // encoder sees the kind the request named, whatever the service had put there.
    contenu.Genre = FGenreBase;
    FBloc = EncoderBlocBaseUtilisateurs(contenu);
    // Null means that there is no error to report. The fetched data does not go through this
    // result: it stays in FBloc until EcrireReponse sends it.
    return nullptr;
}

// Call this once LireReponse has filled FGenreBase and FBloc, since decoding depends on both. The
// base to load is given by the caller and is not looked up here.
void TCommandeRecupererBaseUtilisateurs::AppliquerBaseRecue(IGestionBaseUtilisateurs &aBase) const
{
    aBase.ChargerBaseTransferee(DecoderBlocBaseUtilisateurs(FGenreBase, FBloc));
}

void TCommandeRecupererBaseUtilisateurs::EcrireRequete(IFormatter &aFormatter,
                                                       const TFormeSerialisation &aMode) const
{
    TCommandeReseauBaseUtilisateurs::EcrireRequete(aFormatter, aMode);
    // The kind is all that the request adds to its parent's fields; the block is absent because it
    // is not produced until Traiter runs.
    aFormatter.EcrireByte(FGenreBase);
}

void TCommandeRecupererBaseUtilisateurs::LireRequete(IFormatter &aFormatter,
                                                     const TFormeSerialisation &aMode)
{
    TCommandeReseauBaseUtilisateurs::LireRequete(aFormatter, aMode);
    aFormatter.LireByte(FGenreBase);
}

void TCommandeRecupererBaseUtilisateurs::EcrireReponse(IFormatter &aFormatter,
                                                       const TFormeSerialisation &aMode) const
{
    TCommandeReseauBaseUtilisateurs::EcrireReponse(aFormatter, aMode);
    aFormatter.EcrireByte(FGenreBase);
    // The size goes before the raw bytes because the reader needs it to know where the block ends.
    // A block of 3 bytes is sent as the kind, the Cardinal 3, then those 3 bytes.
    aFormatter.EcrireCardinal(static_cast<quint32>(FBloc.size()));
    aFormatter.Ecrire(FBloc.constData(), FBloc.size());
}

void TCommandeRecupererBaseUtilisateurs::LireReponse(IFormatter &aFormatter,
                                                     const TFormeSerialisation &aMode)
{
    TCommandeReseauBaseUtilisateurs::LireReponse(aFormatter, aMode);
    aFormatter.LireByte(FGenreBase);
    quint32 taille = 0;
    aFormatter.LireCardinal(taille);
    // The announced size is checked before any memory is reserved for it. With 200 bytes left, a
    // size of 1000 throws EReadError, while a size of 200 is accepted.
    if (taille > static_cast<quint64>(aFormatter.OctetsRestants()))
        throw EReadError();
    // The buffer needs no initial fill because Lire writes over it. Reading into a local first
    // means that FBloc keeps its earlier content if Lire throws.
    QByteArray bloc(static_cast<qsizetype>(taille), Qt::Uninitialized);
    aFormatter.Lire(bloc.data(), taille);
    FBloc = std::move(bloc);
}

// ---- Modification orders ----

IResultatPtr TOrdreModificationBaseUtilisateurs::Traiter()
{
    // The call is qualified because these orders derive from TCommandeReseau and not from the
    // class that declares this static method.
    const auto base = TCommandeReseauBaseUtilisateurs::BaseUtilisateurs();
    if (!base)
        return BaseIndisponible();
    // Each concrete order supplies this step; the lookup, the null test and the success result are
    // common to all of them.
    Appliquer(*base);
    return nullptr;
}

void TOrdreModificationBaseUtilisateurs::EcrireRequete(IFormatter &aFormatter,
                                                       const TFormeSerialisation &aMode) const
{
    TCommandeReseau::EcrireRequete(aFormatter, aMode);
    aFormatter.EcrireInteger(FGenreModif);
    aFormatter.EcrireCardinal(FIdent);
    // A deletion is fully described by its identifier, so no record is written. LireRequete makes
    // the same test, and the two must stay in step or the reader would take the following bytes
    // for a record.
    if (FGenreModif != GM_Suppression)
        EcrireEnregistrement(aFormatter);
}

void TOrdreModificationBaseUtilisateurs::LireRequete(IFormatter &aFormatter,
                                                     const TFormeSerialisation &aMode)
{
    TCommandeReseau::LireRequete(aFormatter, aMode);
    qint32 genre = 0;
    aFormatter.LireInteger(genre);
    // The range test relies on GM_Creation being the lowest kind and GM_Suppression the highest. A
    // number outside that range is taken as a creation, and a record is then read after the
    // identifier.
    FGenreModif = genre >= GM_Creation && genre <= GM_Suppression
                      ? static_cast<TypeGenreModif>(genre)
                      : GM_Creation;
    aFormatter.LireCardinal(FIdent);
    if (FGenreModif != GM_Suppression)
        LireEnregistrement(aFormatter);
}

void TOrdreModificationUtilisateur::EcrireEnregistrement(IFormatter &f) const
{
    const TypeUtilisateur &u = FUtilisateur;
    f.EcrireCardinal(u.Ident);
    f.EcrireString(u.NomUtilisateur);
    // The login and the password are sent as hexadecimal text of their fixed-size byte arrays, so
    // binary values can pass through a string field. The length given is the Taille constant of
    // each type, not a text length.
    f.EcrireString(
        OctetsVersHexadecimal(u.LoginUtilisateur.FValeurCryptee.data(), TypeLoginCrypte::Taille));
    f.EcrireString(
        OctetsVersHexadecimal(u.MotDePasse.FValeurCryptee.data(), TypeMotDePasseCrypte::Taille));
    f.EcrireBoolean(u.MDPModifiable);
    f.EcrireBoolean(u.AdminPotentiel);
    f.EcrireInteger(u.GenreUtilisateur);
    f.EcrireString(u.Email);
    f.EcrireString(u.IdentifiantLDAP);
}

void TOrdreModificationUtilisateur::LireEnregistrement(IFormatter &f)
{
    TypeUtilisateur &u = FUtilisateur;
    f.LireCardinal(u.Ident);
    f.LireString(u.NomUtilisateur);
    QString hexadecimal;
    f.LireString(hexadecimal);
    // The same string receives both values in turn, so the login must be converted before the next
    // read overwrites it.
    HexadecimalVersOctets(hexadecimal, u.LoginUtilisateur.FValeurCryptee.data(),
                          TypeLoginCrypte::Taille);
    f.LireString(hexadecimal);
    HexadecimalVersOctets(hexadecimal, u.MotDePasse.FValeurCryptee.data(),
                          TypeMotDePasseCrypte::Taille);
    f.LireBoolean(u.MDPModifiable);
    f.LireBoolean(u.AdminPotentiel);
    // The enumeration goes through a qint32, the type LireInteger fills, and is converted
    // afterwards.
    qint32 genre = 0;
    f.LireInteger(genre);
    u.GenreUtilisateur = static_cast<TypeGenreUtilisateur>(genre);
    f.LireString(u.Email);
    f.LireString(u.IdentifiantLDAP);
}

// The order's own identifier is passed apart from the one inside the record. For a deletion
// received from the stream no record was read, so Ident() is what designates the user.
void TOrdreModificationUtilisateur::Appliquer(IGestionBaseUtilisateurs &aBase)
{
    aBase.ModifierUtilisateur(GenreModif(), Ident(), FUtilisateur);
}

void TOrdreModificationGroupeUtilisateurs::EcrireEnregistrement(IFormatter &f) const
{
    f.EcrireCardinal(FGroupe.Ident);
    f.EcrireString(FGroupe.Nom);
    f.EcrireInteger(FGroupe.Autorisations);
    // The rights have a variable length, so they are written as a typed value described by
    // InfoDroits rather than by a simple field operation. LireEnregistrement must use the same
    // description.
    f.EcrireValeur(InfoDroits(), &FGroupe.Droits);
    f.EcrireBoolean(FGroupe.DeconnexionAuto);
    f.EcrireCardinal(FGroupe.DelaiDeconnexion);
}

void TOrdreModificationGroupeUtilisateurs::LireEnregistrement(IFormatter &f)
{
    f.LireCardinal(FGroupe.Ident);
    f.LireString(FGroupe.Nom);
    qint32 autorisations = 0;
    f.LireInteger(autorisations);
    FGroupe.Autorisations = static_cast<TypeGenreAutorisation>(autorisations);
    f.LireValeur(InfoDroits(), &FGroupe.Droits);
    f.LireBoolean(FGroupe.DeconnexionAuto);
    f.LireCardinal(FGroupe.DelaiDeconnexion);
}

// As for users, the group to change is designated by Ident(), and FGroupe supplies its content
// when the order is not a deletion.
void TOrdreModificationGroupeUtilisateurs::Appliquer(IGestionBaseUtilisateurs &aBase)
{
    aBase.ModifierGroupeUtilisateurs(GenreModif(), Ident(), FGroupe);
}

void TOrdreModificationProfilServeur::EcrireEnregistrement(IFormatter &f) const
{
    f.EcrireCardinal(FProfil.Ident);
    f.EcrireString(FProfil.Nom);
    f.EcrireString(FProfil.PortTcpEcoute);
    f.EcrireString(FProfil.BaseAssociee);
    f.EcrireString(FProfil.PosteHote);
    // The address has several possible pieces of its own, so its layout is left to the helper pair
    // EcrireAdresse and LireAdresse. Both must be called at this same place, between PosteHote and
    // Charge.
    EcrireAdresse(f, FProfil.AdresseHote);
    f.EcrireBoolean(FProfil.Charge);
    f.EcrireBoolean(FProfil.EnService);
    f.EcrireBoolean(FProfil.Iconifier);
    f.EcrireBoolean(FProfil.DemarrerEnService);
    f.EcrireDateTime(FProfil.HeureActivation);
}

void TOrdreModificationProfilServeur::LireEnregistrement(IFormatter &f)
{
    f.LireCardinal(FProfil.Ident);
    f.LireString(FProfil.Nom);
    f.LireString(FProfil.PortTcpEcoute);
    f.LireString(FProfil.BaseAssociee);
    f.LireString(FProfil.PosteHote);
    FProfil.AdresseHote = LireAdresse(f);
    f.LireBoolean(FProfil.Charge);
    f.LireBoolean(FProfil.EnService);
    f.LireBoolean(FProfil.Iconifier);
    f.LireBoolean(FProfil.DemarrerEnService);
    f.LireDateTime(FProfil.HeureActivation);
}

void TOrdreModificationProfilServeur::Appliquer(IGestionBaseUtilisateurs &aBase)
{
    aBase.ModifierProfilServeur(GenreModif(), Ident(), FProfil);
}

// Converts the three numbers of the assignment into identifiers with the sender's base, and
// Appliquer does the reverse with the receiver's. If profile number 3 has identifier 17 here, 17
// is sent, and the receiver may find it under number 5.
TOrdreModificationAffectationUtilisateur::TOrdreModificationAffectationUtilisateur(
    TypeGenreModif aGenre, quint32 aIdent, const TypeAffectationUtilisateur &aAffectation,
    const IGestionBaseUtilisateurs &aBase)
    : TOrdreModificationBaseUtilisateurs(aGenre, aIdent), FIdentAffectation(aAffectation.Ident),
      FIdentProfilServeur(aBase.IdentParNumero(TypeTableBaseUtilisateurs::ProfilsServeurs,
                                               aAffectation.NumeroProfilServeur)),
      FIdentGroupeUtilisateurs(aBase.IdentParNumero(TypeTableBaseUtilisateurs::GroupesUtilisateurs,
                                                    aAffectation.NumeroGroupeUtilisateurs)),
      FIdentUtilisateur(aBase.IdentParNumero(TypeTableBaseUtilisateurs::Utilisateurs,
                                             aAffectation.NumeroUtilisateur))
{
}

// Takes identifiers that are already resolved, so no base is needed to build the order.
TOrdreModificationAffectationUtilisateur::TOrdreModificationAffectationUtilisateur(
    TypeGenreModif aGenre, quint32 aIdent, quint32 aIdentAffectation, quint32 aIdentProfil,
    quint32 aIdentGroupe, quint32 aIdentUtilisateur)
    : TOrdreModificationBaseUtilisateurs(aGenre, aIdent), FIdentAffectation(aIdentAffectation),
      FIdentProfilServeur(aIdentProfil), FIdentGroupeUtilisateurs(aIdentGroupe),
      FIdentUtilisateur(aIdentUtilisateur)
{
}

// Four Cardinals of the same type follow one another, so a swap on one side alone would still read
// without error but link the wrong records.
void TOrdreModificationAffectationUtilisateur::EcrireEnregistrement(IFormatter &f) const
{
    f.EcrireCardinal(FIdentAffectation);
    f.EcrireCardinal(FIdentProfilServeur);
    f.EcrireCardinal(FIdentGroupeUtilisateurs);
    f.EcrireCardinal(FIdentUtilisateur);
}

void TOrdreModificationAffectationUtilisateur::LireEnregistrement(IFormatter &f)
{
    f.LireCardinal(FIdentAffectation);
    f.LireCardinal(FIdentProfilServeur);
    f.LireCardinal(FIdentGroupeUtilisateurs);
    f.LireCardinal(FIdentUtilisateur);
}

void TOrdreModificationAffectationUtilisateur::Appliquer(IGestionBaseUtilisateurs &aBase)
{
    TypeAffectationUtilisateur affectation;
    affectation.Ident = FIdentAffectation;
    // A deletion carries no record, so there are no received identifiers to look up and the three
    // numbers keep their initial values. For the other kinds, the numbers must come from aBase
    // because it is the base being changed.
    if (GenreModif() != GM_Suppression) {
        affectation.NumeroProfilServeur =
            aBase.NumeroParIdent(TypeTableBaseUtilisateurs::ProfilsServeurs, FIdentProfilServeur);
        affectation.NumeroGroupeUtilisateurs = aBase.NumeroParIdent(
            TypeTableBaseUtilisateurs::GroupesUtilisateurs, FIdentGroupeUtilisateurs);
        affectation.NumeroUtilisateur =
            aBase.NumeroParIdent(TypeTableBaseUtilisateurs::Utilisateurs, FIdentUtilisateur);
    }
    aBase.ModifierAffectationUtilisateur(GenreModif(), Ident(), affectation);
}
