/*
 * Turns users, groups and server profiles into a sequence of formatter calls and back. No call
 * passes a field name, so position alone tells the fields apart: each reader must make the same
 * calls in the same order as its writer, and a field added to one has to be added at the same
 * place in the other. Enumerations and the byte array of rights go through type descriptions that
 * both directions share.
 */
#include "orders/EnregistrementsBaseUtilisateurs.h"

#include "serialization/AdresseSocket.h"
#include "serialization/ConversionHexadecimale.h"
#include "serialization/I_Formatter.h"
#include "serialization/InfoType.h"

namespace
{

const TInfoType &InfoGenreUtilisateur()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. C++ runs this initialisation once even when several threads arrive together.
    static const TInfoType info = InfoTypeEnumeration(QStringLiteral("TypeGenreUtilisateur"),
                                                      GU_SuperUtilisateur, GU_Standard);
    return info;
}

const TInfoType &InfoGenreAutorisation()
{
    static const TInfoType info =
        InfoTypeEnumeration(QStringLiteral("TypeGenreAutorisation"), GA_Admin, GA_Consult);
    return info;
}

const TInfoType &InfoDroits()
{
    // Describes the array by the type of its elements, which is why the address of the Byte
    // description is passed along.
    static const TInfoType info =
        InfoTypeTableauDynamique<QByteArray>(QStringLiteral("TArray<Byte>"), &InfoTypeByte());
    return info;
}

// With aAvecSynchronise false nothing is written, not even a false flag. The reader must therefore
// be called with the same value as the writer, or it would take the bytes that follow for the
// flag, or miss a flag that is there.
void EcrireSynchronise(IFormatter &f, bool aSynchronise, bool aAvecSynchronise)
{
    if (aAvecSynchronise)
        f.EcrireBoolean(aSynchronise);
}

// When the flag is not carried, aSynchronise keeps the value it had before the call.
void LireSynchronise(IFormatter &f, bool &aSynchronise, bool aAvecSynchronise)
{
    if (aAvecSynchronise)
        f.LireBoolean(aSynchronise);
}

void EcrireHexadecimal(IFormatter &f, const quint8 *aOctets, std::size_t aTaille)
{
    f.EcrireString(OctetsVersHexadecimal(aOctets, aTaille));
}

// The buffer belongs to the caller and must have room for aTaille bytes. The whole string is taken
// from the formatter before it is decoded into the buffer.
void LireHexadecimal(IFormatter &f, quint8 *aOctets, std::size_t aTaille)
{
    QString hexadecimal;
    f.LireString(hexadecimal);
    HexadecimalVersOctets(hexadecimal, aOctets, aTaille);
}

} // namespace

// Synchronise has no switch here, unlike in groups and profiles: this form is the block's alone,
// so the flag is part of it.
void EcrireUtilisateurBloc(IFormatter &f, const TypeUtilisateur &u)
{
    f.EcrireCardinal(u.Ident);
    f.EcrireValeur(InfoGenreUtilisateur(), &u.GenreUtilisateur);
    f.EcrireString(u.NomUtilisateur);
    // The size of login and password comes from the Taille constant of their types on both sides.
    // Changing either constant changes the form of the block.
    f.Ecrire(u.LoginUtilisateur.FValeurCryptee.data(), TypeLoginCrypte::Taille);
    f.Ecrire(u.MotDePasse.FValeurCryptee.data(), TypeMotDePasseCrypte::Taille);
    f.EcrireBoolean(u.MDPModifiable);
    f.EcrireBoolean(u.AdminPotentiel);
    f.EcrireString(u.Email);
    f.EcrireString(u.IdentifiantLDAP);
    f.EcrireBoolean(u.Synchronise);
}

void LireUtilisateurBloc(IFormatter &f, TypeUtilisateur &u)
{
    f.LireCardinal(u.Ident);
    f.LireValeur(InfoGenreUtilisateur(), &u.GenreUtilisateur);
    f.LireString(u.NomUtilisateur);
    f.Lire(u.LoginUtilisateur.FValeurCryptee.data(), TypeLoginCrypte::Taille);
    f.Lire(u.MotDePasse.FValeurCryptee.data(), TypeMotDePasseCrypte::Taille);
    f.LireBoolean(u.MDPModifiable);
    f.LireBoolean(u.AdminPotentiel);
    f.LireString(u.Email);
    f.LireString(u.IdentifiantLDAP);
    f.LireBoolean(u.Synchronise);
}

// Not interchangeable with the block form: the second field here is the name, where
// LireUtilisateurBloc expects the kind.
void EcrireUtilisateurOrdre(IFormatter &f, const TypeUtilisateur &u)
{
    f.EcrireCardinal(u.Ident);
    f.EcrireString(u.NomUtilisateur);
    EcrireHexadecimal(f, u.LoginUtilisateur.FValeurCryptee.data(), TypeLoginCrypte::Taille);
    EcrireHexadecimal(f, u.MotDePasse.FValeurCryptee.data(), TypeMotDePasseCrypte::Taille);
    f.EcrireBoolean(u.MDPModifiable);
    f.EcrireBoolean(u.AdminPotentiel);
    // The kind goes out as a plain Integer, not through InfoGenreUtilisateur as in the block, so
    // LireUtilisateurOrdre has to fetch it with LireInteger.
    f.EcrireInteger(u.GenreUtilisateur);
    f.EcrireString(u.Email);
    f.EcrireString(u.IdentifiantLDAP);
}

// Synchronise is not touched: the record keeps whatever value the caller had put there.
void LireUtilisateurOrdre(IFormatter &f, TypeUtilisateur &u)
{
    f.LireCardinal(u.Ident);
    f.LireString(u.NomUtilisateur);
    LireHexadecimal(f, u.LoginUtilisateur.FValeurCryptee.data(), TypeLoginCrypte::Taille);
    LireHexadecimal(f, u.MotDePasse.FValeurCryptee.data(), TypeMotDePasseCrypte::Taille);
    f.LireBoolean(u.MDPModifiable);
    f.LireBoolean(u.AdminPotentiel);
    qint32 genre = 0;
    f.LireInteger(genre);
    u.GenreUtilisateur = static_cast<TypeGenreUtilisateur>(genre);
    f.LireString(u.Email);
    f.LireString(u.IdentifiantLDAP);
}

// The kind of authorisation is an enumeration: a Cardinal, the same bytes as the Integer
// the orders were once written with, and a value outside the enumeration is refused.
void EcrireGroupeUtilisateurs(IFormatter &f, const TypeGroupeUtilisateurs &g, bool aAvecSynchronise)
{
    f.EcrireCardinal(g.Ident);
    f.EcrireString(g.Nom);
    f.EcrireValeur(InfoGenreAutorisation(), &g.Autorisations);
    // Droits is a QByteArray whose length can vary, hence the dynamic array description in place
    // of a fixed size as used for the encrypted login.
    f.EcrireValeur(InfoDroits(), &g.Droits);
    f.EcrireBoolean(g.DeconnexionAuto);
    f.EcrireCardinal(g.DelaiDeconnexion);
    EcrireSynchronise(f, g.Synchronise, aAvecSynchronise);
}

void LireGroupeUtilisateurs(IFormatter &f, TypeGroupeUtilisateurs &g, bool aAvecSynchronise)
{
    f.LireCardinal(g.Ident);
    f.LireString(g.Nom);
    f.LireValeur(InfoGenreAutorisation(), &g.Autorisations);
    f.LireValeur(InfoDroits(), &g.Droits);
    f.LireBoolean(g.DeconnexionAuto);
    f.LireCardinal(g.DelaiDeconnexion);
    LireSynchronise(f, g.Synchronise, aAvecSynchronise);
}

void EcrireProfilServeur(IFormatter &f, const TypeProfilServeur &p, bool aAvecSynchronise)
{
    f.EcrireCardinal(p.Ident);
    f.EcrireString(p.Nom);
    f.EcrireString(p.PortTcpEcoute);
    f.EcrireString(p.BaseAssociee);
    f.EcrireString(p.PosteHote);
    EcrireAdresse(f, p.AdresseHote);
    f.EcrireBoolean(p.Charge);
    f.EcrireBoolean(p.EnService);
    f.EcrireBoolean(p.Iconifier);
    f.EcrireBoolean(p.DemarrerEnService);
    f.EcrireDateTime(p.HeureActivation);
    EcrireSynchronise(f, p.Synchronise, aAvecSynchronise);
}

void LireProfilServeur(IFormatter &f, TypeProfilServeur &p, bool aAvecSynchronise)
{
    f.LireCardinal(p.Ident);
    f.LireString(p.Nom);
    f.LireString(p.PortTcpEcoute);
    f.LireString(p.BaseAssociee);
    f.LireString(p.PosteHote);
    // LireAdresse returns the address where the other reads fill a reference, but it still
    // consumes its part of the stream, so it must stay between PosteHote and Charge.
    p.AdresseHote = LireAdresse(f);
    f.LireBoolean(p.Charge);
    f.LireBoolean(p.EnService);
    f.LireBoolean(p.Iconifier);
    f.LireBoolean(p.DemarrerEnService);
    f.LireDateTime(p.HeureActivation);
    LireSynchronise(f, p.Synchronise, aAvecSynchronise);
}
