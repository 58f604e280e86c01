/*
 * Pins the byte layout of the user base block and checks that decoding gives back what was
 * encoded. The same example exists twice, as a filled structure and as bytes assembled by hand,
 * and is compared in both directions. The error tests mostly start from those bytes, alter one
 * spot and look at the exception or its message. The kind is not part of the bytes, so the decoder
 * receives it as an argument: 0 expects the server profiles, 1 does without them.
 */
#include "../serialization/OctetsTest.h"
#include "orders/BlocBaseUtilisateurs.h"
#include "serialization/ExceptionsSerialisation.h"

#include <gtest/gtest.h>

using namespace octets;

namespace
{
// An empty table file: name, count 0, marker, count 0.
QByteArray FichierVide(const QByteArray &aNomTable)
{
    return Chaine(aNomTable) + Le32(0) + Hex("04030201") + Le32(0);
}

// A raw block of the size-prefixed formatter: length, then the bytes.
QByteArray Bloc(const QByteArray &aOctets)
{
    return Le32(static_cast<std::uint32_t>(aOctets.size())) + aOctets;
}

TContenuBaseUtilisateurs ContenuExemple()
{
    TContenuBaseUtilisateurs contenu;
    contenu.Genre = 1;
    TArticleBase<TypeGroupeUtilisateurs> groupe;
    groupe.Numero = 1;
    groupe.Enregistrement.Ident = 5;
    groupe.Enregistrement.Nom = QStringLiteral("Profs");
    groupe.Enregistrement.Autorisations = GA_Modif;
    groupe.Enregistrement.Droits = QByteArray("\x01\x02", 2);
    groupe.Enregistrement.DeconnexionAuto = true;
    groupe.Enregistrement.DelaiDeconnexion = 30;
    contenu.GroupesUtilisateurs << groupe;
    contenu.IdentGroupeIntegre = 5;
    return contenu;
}

// The example of the protocol notes, spelled field by field.
QByteArray BlocExemple()
{
    // The article count stands twice, before the articles and after the end marker; the decoder
    // compares the two.
    const QByteArray groupes = Chaine("TXiGroupeUtilisateurs") + Le32(1) + // one article
                               Le32(1) +                                   // article number
                               Le32(5) + Chaine("Profs") + Le32(1) +       // Ident, Nom, GA_Modif
                               Le32(2) + Hex("0102") +                     // Droits
                               Hex("01") + Le32(30) + Hex("00") + // Deconnexion..., Synchronise
                               Hex("04030201") + Le32(1);
    // The order is fixed: users, groups, assignments, then the two built-in identifiers, 0 for the
    // user left at its default and 5 for the group. Kind 1 has no profiles file.
    return Bloc(FichierVide("TXiUtilisateur")) + Bloc(groupes) +
           Bloc(FichierVide("TXiAffectationUtilisateur")) + Le32(0) + Le32(5);
}

// Puts one article in each of the four tables, so that a table lost or swapped on the way shows up
// in the comparison.
TContenuBaseUtilisateurs ContenuComplet()
{
    TContenuBaseUtilisateurs contenu = ContenuExemple();
    contenu.Genre = 0;
    TArticleBase<TypeUtilisateur> u;
    u.Numero = 3;
    u.Enregistrement.Ident = 9;
    u.Enregistrement.GenreUtilisateur = GU_SSO;
    u.Enregistrement.NomUtilisateur = QStringLiteral("Élise");
    // Login and password get different fill bytes, so exchanging them would be noticed, and the
    // login can be searched for in the encoded block.
    u.Enregistrement.LoginUtilisateur.FValeurCryptee.fill(0xA5);
    u.Enregistrement.MotDePasse.FValeurCryptee.fill(0x5A);
    u.Enregistrement.AdminPotentiel = true;
    u.Enregistrement.Email = QStringLiteral("e@x.fr");
    u.Enregistrement.Synchronise = true;
    contenu.Utilisateurs << u;
    TArticleBase<TypeProfilServeur> p;
    p.Numero = 2;
    p.Enregistrement.Ident = 7;
    p.Enregistrement.Nom = QStringLiteral("Prof");
    p.Enregistrement.AdresseHote = TypeSockAddrIn::Depuis(0x7F000001, 49500);
    // A half is exact in binary, so the value can be compared for equality after the round trip.
    p.Enregistrement.HeureActivation = 45000.5;
    contenu.ProfilsServeurs << p;
    TArticleBase<TypeAffectationUtilisateur> a;
    a.Numero = 1;
    a.Enregistrement = {11, 2, 1, 3, false};
    contenu.AffectationsUtilisateurs << a;
    contenu.IdentUtilisateurIntegre = 9;
    return contenu;
}

// Returns a text of its own when nothing is raised, so the comparison fails with a readable
// message. Exceptions not derived from Exception pass through.
QString MessageLeve(const QByteArray &aBloc, quint8 aGenre = 1)
{
    try {
        DecoderBlocBaseUtilisateurs(aGenre, aBloc);
    } catch (const Exception &e) {
        return e.Message();
    }
    return QStringLiteral("(no exception)");
}
} // namespace

TEST(BlocBaseUtilisateurs, ExampleOfTheProtocolNotes)
{
    // Compared as spaced hexadecimal, so that a failure shows which byte differs.
    EXPECT_EQ(EncoderBlocBaseUtilisateurs(ContenuExemple()).toHex(' '), BlocExemple().toHex(' '));
    EXPECT_EQ(DecoderBlocBaseUtilisateurs(1, BlocExemple()), ContenuExemple());
}

TEST(BlocBaseUtilisateurs, EveryTableCrossesForKindZero)
{
    const TContenuBaseUtilisateurs contenu = ContenuComplet();
    const QByteArray bloc = EncoderBlocBaseUtilisateurs(contenu);
    EXPECT_EQ(DecoderBlocBaseUtilisateurs(0, bloc), contenu);
    // A login is one 68-byte raw block of the size-prefixed formatter.
    EXPECT_TRUE(bloc.contains(Le32(68) + QByteArray(68, '\xA5')));
}

TEST(BlocBaseUtilisateurs, KindOneLeavesTheServerProfilesOut)
{
    TContenuBaseUtilisateurs contenu = ContenuComplet();
    contenu.Genre = 1;
    const QByteArray bloc = EncoderBlocBaseUtilisateurs(contenu);
    EXPECT_FALSE(bloc.contains("TXiProfilServeur"));
    // The decoder cannot return what the block leaves out, so the profiles are removed from the
    // expected content too.
    contenu.ProfilsServeurs.clear();
    EXPECT_EQ(DecoderBlocBaseUtilisateurs(1, bloc), contenu);
}

TEST(BlocBaseUtilisateurs, MissingTableEndMarkerIsAShift)
{
    QByteArray bloc = BlocExemple();
    // Hits the first marker, that of the empty user table. The length is unchanged, so the size
    // prefixes still hold and only the marker is wrong.
    bloc.replace(bloc.indexOf(Hex("04030201")), 4, Hex("04030205"));
    EXPECT_EQ(MessageLeve(bloc), QStringLiteral("décalage"));
}

TEST(BlocBaseUtilisateurs, ArticleCountAfterTheMarkerMustMatch)
{
    QByteArray bloc = BlocExemple();
    // The marker followed by 1 occurs only at the end of the groups, as the other tables end with
    // 0.
    const QByteArray finGroupes = Hex("04030201") + Le32(1);
    bloc.replace(bloc.indexOf(finGroupes), finGroupes.size(), Hex("04030201") + Le32(2));
    EXPECT_EQ(MessageLeve(bloc), QStringLiteral("décalage entre nombre d'articles"));
}

TEST(BlocBaseUtilisateurs, TableFileInTheWrongPlaceIsAShift)
{
    // Each file is well formed; only the first two have changed places, so the table name alone
    // gives the error away.
    const QByteArray bloc = Bloc(FichierVide("TXiGroupeUtilisateurs")) +
                            Bloc(FichierVide("TXiUtilisateur")) +
                            Bloc(FichierVide("TXiAffectationUtilisateur")) + Le32(0) + Le32(0);
    EXPECT_EQ(MessageLeve(bloc), QStringLiteral("décalage"));
}

TEST(BlocBaseUtilisateurs, MalformedBlocksAreReadErrors)
{
    QByteArray tronque = BlocExemple();
    // Leaves half of the last identifier, so the data ends in the middle of a number.
    tronque.chop(2);
    EXPECT_THROW(DecoderBlocBaseUtilisateurs(1, tronque), EReadError);
    EXPECT_THROW(DecoderBlocBaseUtilisateurs(0, BlocExemple()), Exception); // no profiles file

    // Two articles under the same number.
    TContenuBaseUtilisateurs double_ = ContenuExemple();
    double_.GroupesUtilisateurs << double_.GroupesUtilisateurs.first();
    EXPECT_THROW(DecoderBlocBaseUtilisateurs(1, EncoderBlocBaseUtilisateurs(double_)), EReadError);

    // An authorisation outside its enumeration.
    QByteArray horsBornes = BlocExemple();
    // The number 1 occurs several times in the block; searching for it together with the name
    // singles out the authorisation.
    const QByteArray autorisation = Chaine("Profs") + Le32(1);
    horsBornes.replace(horsBornes.indexOf(autorisation), autorisation.size(),
                       Chaine("Profs") + Le32(4));
    EXPECT_THROW(DecoderBlocBaseUtilisateurs(1, horsBornes), EReadError);
}
