/*
 * Moves users-base data between copies, either whole or one change at a time. A fetch order
 * encodes the published base into a block on the side that holds it, and the asking side decodes
 * that block from the reply into its own base. A modification order carries the kind of change, an
 * Ident and, except for a deletion, a record; its Traiter finds the local base and hands it to the
 * subclass's Appliquer. All of these orders reach the base through the extension dictionary and
 * return an error result when none is published.
 */
#include "orders/OrdresBaseUtilisateurs.h"

#include "orders/BlocBaseUtilisateurs.h"
#include "orders/EnregistrementsBaseUtilisateurs.h"
#include "serialization/ExceptionsSerialisation.h"
#include "serialization/I_Formatter.h"
#include "serialization/Resultat.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"

// These classes pass nullptr because they declare no parameters of their own: their fields travel
// through the overridden request and reply methods, so a new field must be added to both the
// writer and the reader.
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
IResultatPtr BaseIndisponible()
{
    return CreerErreur(platform::Texte(ressources::BaseUtilisateursIndisponible));
}
} // namespace

// Looked up at each call instead of being kept, so an order works with whatever base is published
// when it is executed.
std::shared_ptr<IGestionBaseUtilisateurs> TCommandeReseauBaseUtilisateurs::BaseUtilisateurs()
{
    return TSingletonDictionnaireExtensions::Obtenir<IGestionBaseUtilisateurs>(
        guids::IGestionBaseUtilisateurs);
}

// ---- Fetch of the whole base ----

TCommandeRecupererBaseUtilisateurs::TCommandeRecupererBaseUtilisateurs(quint8 aGenreBase)
    : FGenreBase(aGenreBase)
{
    // The class derives from a command, whose default is no reply; without this call the request
    // would announce that no reply is expected, although the block comes back in it.
    SetReponseAttendueParDefaut(true);
}

IResultatPtr TCommandeRecupererBaseUtilisateurs::Traiter()
{
    const auto base = BaseUtilisateurs();
    if (!base)
        return BaseIndisponible();
    TContenuBaseUtilisateurs contenu = base->ContenuATransferer(FGenreBase);
    // Set before encoding so that the content carries the kind that was asked for, whatever
    // ContenuATransferer put there.
    contenu.Genre = FGenreBase;
    // The block is kept in the order itself; EcrireReponse sends it later, and the null result
    // below just means that no error occurred.
    FBloc = EncoderBlocBaseUtilisateurs(contenu);
    return nullptr;
}

// Needs the reply to have been read first, since LireReponse sets both the kind and the block that
// are decoded here.
void TCommandeRecupererBaseUtilisateurs::AppliquerBaseRecue(IGestionBaseUtilisateurs &aBase) const
{
    aBase.ChargerBaseTransferee(DecoderBlocBaseUtilisateurs(FGenreBase, FBloc));
}

void TCommandeRecupererBaseUtilisateurs::EcrireRequete(IFormatter &aFormatter,
                                                       const TFormeSerialisation &aMode) const
{
    TCommandeReseauBaseUtilisateurs::EcrireRequete(aFormatter, aMode);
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
    // The count goes first because the reader needs it to size its buffer.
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
    // Checked before the allocation, so a false count cannot reserve a huge buffer: with 100 bytes
    // left, a count of 100 passes and 101 throws.
    if (taille > static_cast<quint64>(aFormatter.OctetsRestants()))
        throw EReadError();
    // The buffer need not be cleared, as the read fills it. It is a local, so FBloc keeps its
    // former content if the read throws.
    QByteArray bloc(static_cast<qsizetype>(taille), Qt::Uninitialized);
    aFormatter.Lire(bloc.data(), taille);
    FBloc = std::move(bloc);
}

// ---- Modification orders ----

IResultatPtr TOrdreModificationBaseUtilisateurs::Traiter()
{
    // The common path for every kind of record; subclasses supply just Appliquer, which runs with
    // a base that is known to exist.
    const auto base = TCommandeReseauBaseUtilisateurs::BaseUtilisateurs();
    if (!base)
        return BaseIndisponible();
    Appliquer(*base);
    return nullptr;
}

void TOrdreModificationBaseUtilisateurs::EcrireRequete(IFormatter &aFormatter,
                                                       const TFormeSerialisation &aMode) const
{
    TCommandeReseau::EcrireRequete(aFormatter, aMode);
    aFormatter.EcrireInteger(FGenreModif);
    aFormatter.EcrireCardinal(FIdent);
    // A deletion needs no more than the Ident, so the record is left out; LireRequete must make
    // the same test or it would read bytes that were never written.
    if (FGenreModif != GM_Suppression)
        EcrireEnregistrement(aFormatter);
}

void TOrdreModificationBaseUtilisateurs::LireRequete(IFormatter &aFormatter,
                                                     const TFormeSerialisation &aMode)
{
    TCommandeReseau::LireRequete(aFormatter, aMode);
    qint32 genre = 0;
    aFormatter.LireInteger(genre);
    // Checked as an integer before the cast, so FGenreModif holds one of the known kinds: 2 stays
    // a deletion, while 3 or -1 becomes GM_Creation and a record is then read.
    FGenreModif = genre >= GM_Creation && genre <= GM_Suppression
                      ? static_cast<TypeGenreModif>(genre)
                      : GM_Creation;
    aFormatter.LireCardinal(FIdent);
    if (FGenreModif != GM_Suppression)
        LireEnregistrement(aFormatter);
}

void TOrdreModificationUtilisateur::EcrireEnregistrement(IFormatter &f) const
{
    EcrireUtilisateurOrdre(f, FUtilisateur);
}

void TOrdreModificationUtilisateur::LireEnregistrement(IFormatter &f)
{
    LireUtilisateurOrdre(f, FUtilisateur);
}

// For a deletion that was received, FUtilisateur still has its default content, because no record
// was read; Ident() is what designates the user. The group and profile orders work the same way.
void TOrdreModificationUtilisateur::Appliquer(IGestionBaseUtilisateurs &aBase)
{
    aBase.ModifierUtilisateur(GenreModif(), Ident(), FUtilisateur);
}

void TOrdreModificationGroupeUtilisateurs::EcrireEnregistrement(IFormatter &f) const
{
    // The last argument must be the same here and in LireEnregistrement, so that both use one
    // layout.
    EcrireGroupeUtilisateurs(f, FGroupe, false);
}

void TOrdreModificationGroupeUtilisateurs::LireEnregistrement(IFormatter &f)
{
    LireGroupeUtilisateurs(f, FGroupe, false);
}

void TOrdreModificationGroupeUtilisateurs::Appliquer(IGestionBaseUtilisateurs &aBase)
{
    aBase.ModifierGroupeUtilisateurs(GenreModif(), Ident(), FGroupe);
}

void TOrdreModificationProfilServeur::EcrireEnregistrement(IFormatter &f) const
{
    EcrireProfilServeur(f, FProfil, false);
}

void TOrdreModificationProfilServeur::LireEnregistrement(IFormatter &f)
{
    LireProfilServeur(f, FProfil, false);
}

void TOrdreModificationProfilServeur::Appliquer(IGestionBaseUtilisateurs &aBase)
{
    aBase.ModifierProfilServeur(GenreModif(), Ident(), FProfil);
}

// Article numbers are local to one copy of the base, so they are turned into Idents here, while
// the sender's base is at hand; the base is not kept. For example, a user with Ident 40 may be
// number 3 here and number 7 in the receiving copy: 40 is sent, and Appliquer there turns it into
// 7.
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

// For callers that already hold the Idents; no base is needed.
TOrdreModificationAffectationUtilisateur::TOrdreModificationAffectationUtilisateur(
    TypeGenreModif aGenre, quint32 aIdent, quint32 aIdentAffectation, quint32 aIdentProfil,
    quint32 aIdentGroupe, quint32 aIdentUtilisateur)
    : TOrdreModificationBaseUtilisateurs(aGenre, aIdent), FIdentAffectation(aIdentAffectation),
      FIdentProfilServeur(aIdentProfil), FIdentGroupeUtilisateurs(aIdentGroupe),
      FIdentUtilisateur(aIdentUtilisateur)
{
}

void TOrdreModificationAffectationUtilisateur::EcrireEnregistrement(IFormatter &f) const
{
    // Four values of the same type, so nothing in the data would reveal a swap: the order must
    // match LireEnregistrement exactly.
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
    // A received deletion carries no record and its Idents are still 0, so there is nothing to
    // translate and the article numbers keep their defaults.
    if (GenreModif() != GM_Suppression) {
        affectation.NumeroProfilServeur =
            aBase.NumeroParIdent(TypeTableBaseUtilisateurs::ProfilsServeurs, FIdentProfilServeur);
        affectation.NumeroGroupeUtilisateurs = aBase.NumeroParIdent(
            TypeTableBaseUtilisateurs::GroupesUtilisateurs, FIdentGroupeUtilisateurs);
        affectation.NumeroUtilisateur =
            aBase.NumeroParIdent(TypeTableBaseUtilisateurs::Utilisateurs, FIdentUtilisateur);
    }
    // Ident() comes from the order's header fields, whereas affectation.Ident comes from the
    // record.
    aBase.ModifierAffectationUtilisateur(GenreModif(), Ident(), affectation);
}
