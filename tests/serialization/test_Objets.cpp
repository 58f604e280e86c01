/*
 * Checks the byte form of whole serialisable objects in both directions: parameters, request and
 * reply forms, nil, result trees and exceptions. Ecrire and Lire each run one TBinaryFormatter for
 * a single object, so the tests compare exact bytes or decode bytes spelled by hand. ObjetRempli
 * and FormeCompleteAttendue form a pair, the first setting the values and the second giving their
 * encoding, and a change to one calls for the same change in the other. The later tests feed cut,
 * nested or mismatched bytes and expect EReadError, or -1 when raising is switched off.
 */
#include "ClassesTest.h"
#include "OctetsTest.h"
#include "orders/OrdreReseau.h"
#include "serialization/BinaryFormatter.h"
#include "serialization/ExceptionSerialisable.h"
#include "serialization/ExceptionsSerialisation.h"
#include "serialization/Resultat.h"

#include <gtest/gtest.h>

using namespace octets;

namespace
{
class ObjectsTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, not before each test, so the tests must leave
    // the class registry as they found it.
    static void SetUpTestSuite() { RecenserClassesTest(); }
};

// Accepts null, which comes out as the string NIL. The formatter starts empty, so the result holds
// the bytes of this object and nothing before them.
QByteArray Ecrire(const TObjetSerialisable *aObjet, const TFormeSerialisation &aMode)
{
    TBinaryFormatter f;
    f.EcrireObjet(aObjet, aMode);
    return f.Octets();
}

// Reads one object from the start of aOctets and does not check for bytes left over. Raising stays
// at its default here, so malformed input reaches the test as EReadError.
TObjetSerialisablePtr Lire(const QByteArray &aOctets, const TFormeSerialisation &aMode)
{
    TBinaryFormatter f(aOctets);
    return f.LireObjet(aMode);
}

// The index passed to ParametreDe must name a parameter of that very type. Index 10, the Interface
// parameter, is deliberately not set, and the expected form has Nil in its place.
std::shared_ptr<TObjetTestParametres> ObjetRempli()
{
    auto objet = std::make_shared<TObjetTestParametres>();
    objet->ParametreDe<TParametreCardinal>(0).SetValeur(7);
    objet->Parametre(0).SetInfoOctet(3);
    // Four different bytes, so that a wrong byte order would show in the comparison.
    objet->Parametre(0).SetInfoEntier(0x01020304);
    objet->ParametreDe<TParametreInteger>(1).SetValeur(-3);
    objet->ParametreDe<TParametreInt64>(2).SetValeur(9);
    objet->ParametreDe<TParametreBooleen>(3).SetValeur(true);
    objet->ParametreDe<TParametreSingle>(4).SetValeur(0.5f);
    objet->ParametreDe<TParametreReal>(5).SetValeur(1.5);
    objet->ParametreDe<TParametreDuree>(6).SetValeur(0.25);
    // Three characters but five bytes in UTF-8 (c3 a9 74 c3 a9), so a length counted in characters
    // would not match the expected form.
    objet->ParametreDe<TParametreString>(7).SetValeur(QStringLiteral("été"));
    objet->ParametreDe<TParametreDateTime>(8).SetValeur(2.0);
    objet->ParametreDe<TParametreObject>(9).SetValeur(
        std::make_shared<TErreur>(QStringLiteral("oups")));
    // Sets bits 0, 2 and 63. Low byte first this is 05 00 00 00 00 00 00 80, which would lose its
    // last byte in a 32-bit path.
    objet->ParametreDe<TParametreDomaine>(11).SetValeur(0x8000000000000005ull);
    return objet;
}

// The whole form of ObjetRempli, spelled from the parameter encodings.
QByteArray FormeCompleteAttendue()
{
    // The parameters must follow the index order 0 to 11 used in ObjetRempli. Integers are low
    // byte first, so -3 is fd ff ff ff. The Object parameter nests a whole object: class name, a
    // child count of 0, then the message.
    return Chaine("TOBJETTESTPARAMETRES") + Parametre("Cardinal", Le32(7), 3, 0x01020304) +
           Parametre("Integer", Hex("fdffffff")) + Parametre("Int64", Hex("0900000000000000")) +
           Parametre("Booleen", Hex("01")) +
           Parametre("Single", Hex("000000000000e03f")) + // a Single travels as a Double
           Parametre("Real", Hex("000000000000f83f")) +
           Parametre("Duree", Hex("000000000000d03f")) +
           Parametre("String", Chaine("\xC3\xA9t\xC3\xA9")) +
           Parametre("DateTime", Hex("0000000000000040")) +
           Parametre("Object", Chaine("TERREUR") + Le32(0) + Chaine("oups")) +
           Parametre("Interface", Nil) + Parametre("Domaine", Hex("0500000000000080"));
}
} // namespace

TEST_F(ObjectsTest, NilObjectIsTheStringNil)
{
    EXPECT_EQ(Ecrire(nullptr, TFSComplet::Mode()), Hex("03000000 4e494c"));
    EXPECT_EQ(Lire(Hex("03000000 4e494c"), TFSComplet::Mode()), nullptr);
}

TEST_F(ObjectsTest, NilResultOfAnOrderIsWrittenAsNil)
{
    // The command is never executed, so its result is still null when the reply form is written.
    TCommandeReseau commande;
    EXPECT_EQ(Ecrire(&commande, TFSModeReponse::Mode()),
              Chaine("TCOMMANDERESEAU") + Parametre("ResultatTraiter", Hex("03000000") + "NIL"));
}

TEST_F(ObjectsTest, WholeFormIsEveryParameterInDeclarationOrder)
{
    const auto objet = ObjetRempli();
    // Compared as spaced hex so that a failure prints readable bytes.
    EXPECT_EQ(Ecrire(objet.get(), TFSComplet::Mode()).toHex(' '),
              FormeCompleteAttendue().toHex(' '));
}

TEST_F(ObjectsTest, WholeFormReadsBackEveryValueAndGivesTheSameBytes)
{
    const auto lu = std::dynamic_pointer_cast<TObjetTestParametres>(
        Lire(FormeCompleteAttendue(), TFSComplet::Mode()));
    // The cast gives null for an object of another class, and ASSERT then stops the test before lu
    // is dereferenced.
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->ParametreDe<TParametreSingle>(4).Valeur(), 0.5f);
    EXPECT_EQ(lu->ParametreDe<TParametreString>(7).Valeur(), QStringLiteral("été"));
    EXPECT_EQ(lu->Parametre(0).InfoOctet(), 3);
    EXPECT_EQ(lu->Parametre(0).InfoEntier(), 0x01020304);
    EXPECT_EQ(lu->ParametreDe<TParametreDomaine>(11).Valeur(), 0x8000000000000005ull);
    const auto erreur =
        std::dynamic_pointer_cast<TErreur>(lu->ParametreDe<TParametreObject>(9).Valeur());
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->Message(), QStringLiteral("oups"));
    // Writing the object again also covers the parameters not checked one by one above, such as
    // Int64, Duree and DateTime.
    EXPECT_EQ(Ecrire(lu.get(), TFSComplet::Mode()), FormeCompleteAttendue());
}

TEST_F(ObjectsTest, SingleParameterTakesEightBytesAndReadsBackExactly)
{
    TObjetTestParametres objet;
    objet.ParametreDe<TParametreSingle>(4).SetValeur(0.5f);
    TBinaryFormatter f;
    objet.Parametre(4).Ecrire(f, TFSComplet::Mode());
    EXPECT_EQ(f.Octets(), Parametre("Single", Hex("00000000 0000e03f")));
    // Subtracting the size of the same parameter with an empty value leaves the value alone: 8
    // bytes, although a float holds 4. Widening a float to a double is exact, so the value read
    // back can be compared with equality.
    EXPECT_EQ(f.Octets().size() - Parametre("Single", QByteArray()).size(), 8);

    TObjetTestParametres relu;
    TBinaryFormatter lecture(f.Octets());
    relu.Parametre(4).Lire(lecture, TFSComplet::Mode());
    EXPECT_EQ(relu.ParametreDe<TParametreSingle>(4).Valeur(), 0.5f);
}

TEST_F(ObjectsTest, ReadingReplacesTheParameterNameAndBookkeepingAndIgnoresTheFirstByte)
{
    QByteArray octets = FormeCompleteAttendue();
    // The search includes the byte in front of the name, because that byte is changed too, from 0
    // to 1. The new name has 9 letters against 8, which shifts the rest of the stream; the value 7
    // is still found because parameters are matched by position and not by name.
    const QByteArray ancien = Octet(0) + Chaine("Cardinal");
    const QByteArray nouveau = Octet(1) + Chaine("Autre-Nom");
    octets.replace(octets.indexOf(ancien), ancien.size(), nouveau);
    const auto lu = std::dynamic_pointer_cast<TSerializable>(Lire(octets, TFSComplet::Mode()));
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->Parametre(0).Nom(), QStringLiteral("Autre-Nom"));
    EXPECT_EQ(lu->ParametreDe<TParametreCardinal>(0).Valeur(), 7u);
}

TEST_F(ObjectsTest, RequestFormIsReplyExpectedThenTheRequestParameters)
{
    TRequeteTest requete;
    requete.ParametreDe<TParametreString>(1).SetValeur(QStringLiteral("é"));
    // The result is set before both writes: the request form must leave it out, and the reply form
    // must hold it and leave out Texte.
    requete.SetResultatTraiter(std::make_shared<TErreur>(QStringLiteral("pas dans la requête")));
    EXPECT_EQ(Ecrire(&requete, TFSModeRequete::Mode()),
              Chaine("TREQUETETEST") + Hex("01") + Parametre("Texte", Chaine("\xC3\xA9")));
    EXPECT_EQ(Ecrire(&requete, TFSModeReponse::Mode()),
              Chaine("TREQUETETEST") +
                  Parametre("ResultatTraiter",
                            Chaine("TERREUR") + Le32(0) + Chaine("pas dans la requête")));
}

TEST_F(ObjectsTest, ResultTreeIsItsChildCountThenEachChild)
{
    TResultat arbre;
    arbre.AjouterResultat(std::make_shared<TErreur>(QStringLiteral("a")));
    // A null child is kept and counted, so the expected count is 2 and the second child is written
    // as Nil.
    arbre.AjouterResultat(nullptr);
    EXPECT_TRUE(arbre.EstErreur());
    EXPECT_EQ(arbre.Message(), QStringLiteral("a"));
    // The 0 after TERREUR is the child count of the error itself, since an error is a result too;
    // its message comes after that count.
    const QByteArray attendu =
        Chaine("TRESULTAT") + Le32(2) + Chaine("TERREUR") + Le32(0) + Chaine("a") + Nil;
    EXPECT_EQ(Ecrire(&arbre, TFSComplet::Mode()), attendu);

    const auto lu = std::dynamic_pointer_cast<TResultat>(Lire(attendu, TFSComplet::Mode()));
    ASSERT_TRUE(lu);
    ASSERT_EQ(lu->NombreResultats(), 2);
    EXPECT_TRUE(lu->Resultat(0)->EstErreur());
    EXPECT_EQ(lu->Resultat(1), nullptr);
}

TEST_F(ObjectsTest, ResultChildThatIsNotAResultIsRefused)
{
    // A command can be serialised but is not a result, so it cannot sit in a child list. The read
    // fails as a whole instead of dropping the child.
    EXPECT_THROW(Lire(Chaine("TRESULTAT") + Le32(1) + Chaine("TCOMMANDERESEAU") + Hex("00"),
                      TFSModeRequete::Mode()),
                 EReadError);
}

TEST_F(ObjectsTest, SerialisableExceptionContentIsItsMessage)
{
    EExceptionSerialisable exception(QStringLiteral("Problème"));
    // The message follows the class name directly, without the name and bookkeeping that surround
    // a parameter.
    const QByteArray attendu = Chaine("EEXCEPTIONSERIALISABLE") + Chaine("Probl\xC3\xA8me");
    EXPECT_EQ(Ecrire(&exception, TFSComplet::Mode()), attendu);
    const auto lue =
        std::dynamic_pointer_cast<EExceptionSerialisable>(Lire(attendu, TFSComplet::Mode()));
    ASSERT_TRUE(lue);
    EXPECT_EQ(lue->Message(), QStringLiteral("Problème"));
    EXPECT_STREQ(lue->what(), "Problème");
}

TEST_F(ObjectsTest, TruncatedObjectWithoutRaiseOnErrorGivesMinusOneAndNoObject)
{
    QByteArray octets = FormeCompleteAttendue();
    // The cut falls inside Domaine, the last parameter, so the failure comes after the other
    // parameters have been read.
    octets.chop(3);
    TBinaryFormatter f(octets);
    f.SetLeverExceptions(false);
    // Starts as a non-null object of another class, so that both a reset to null and a half-read
    // object would be noticed.
    TObjetSerialisablePtr objet = std::make_shared<TResultat>();
    EXPECT_EQ(f.LireObjet(objet, TFSComplet::Mode()), -1);
    EXPECT_TRUE(std::dynamic_pointer_cast<TResultat>(objet)); // left as it was
}

TEST_F(ObjectsTest, ObjectsNestedTooDeeplyAreRefusedAsMalformed)
{
    QByteArray octets;
    // Every level is a valid result announcing one child, and the innermost child is nil, so only
    // the depth can be refused. A reader that recursed without a limit would exhaust the call
    // stack here.
    for (int i = 0; i < 10000; ++i)
        octets += Chaine("TRESULTAT") + Le32(1);
    octets += Nil;
    EXPECT_THROW(Lire(octets, TFSComplet::Mode()), EReadError);
}

TEST_F(ObjectsTest, InterfaceThatIsNotSerialisableCannotBeWritten)
{
    // Derives from IInterface alone, so the formatter has no serialisable object to write.
    struct TNonSerialisable : IInterface {
    };
    TBinaryFormatter f;
    EXPECT_THROW(f.EcrireInterface(std::make_shared<TNonSerialisable>(), TFSComplet::Mode()),
                 EWriteError);
}

TEST_F(ObjectsTest, ReadingIntoAnObjectWantsItsOwnClassName)
{
    TRequeteTest requete;
    // The mixed-case name is accepted although the writer emits capitals: class names are compared
    // without regard to case.
    TBinaryFormatter ok(Chaine("TRequeteTest") + Parametre("ResultatTraiter", Nil));
    EXPECT_GT(ok.LireObjetDans(requete, TFSModeReponse::Mode()), 0);
    // This name begins with the expected one, so a comparison of prefixes would wrongly let it
    // through.
    TBinaryFormatter autre(Chaine("TREQUETETESTECHEC") + Parametre("ResultatTraiter", Nil));
    EXPECT_THROW(autre.LireObjetDans(requete, TFSModeReponse::Mode()), EReadError);
}
