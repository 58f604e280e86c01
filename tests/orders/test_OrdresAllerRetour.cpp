/*
 * Writes orders to bytes and reads them back in the request, reply and complete modes. One test
 * takes the orders built by TousLesOrdres through all three and compares the bytes of two
 * successive writes, which shows that reading loses nothing that was written but not that the
 * layout is right. The other tests therefore compare forms with bytes spelled out by hand, or read
 * altered bytes and check the reaction. Both kinds share the example records, so changing a value
 * there also changes the expected bytes further down.
 */
#include "../serialization/OctetsTest.h"
#include "orders/CommandeReseauComposee.h"
#include "orders/CommandesChargementBase.h"
#include "orders/OrdreDeclencherException.h"
#include "orders/OrdreInvocationService.h"
#include "orders/OrdresBaseUtilisateurs.h"
#include "serialization/BinaryFormatter.h"
#include "serialization/ExceptionsSerialisation.h"
#include "serialization/Resultat.h"

#include <functional>
#include <gtest/gtest.h>

using namespace octets;

namespace
{

QByteArray Ecrire(const TObjetSerialisable &aObjet, const TFormeSerialisation &aMode)
{
    TBinaryFormatter f;
    f.EcrireObjet(&aObjet, aMode);
    return f.Octets();
}

// The check on the remaining bytes does not stop the test, so the object is returned even when
// bytes are left over; callers still have to test it for null.
TObjetSerialisablePtr Lire(const QByteArray &aOctets, const TFormeSerialisation &aMode)
{
    TBinaryFormatter f(aOctets);
    TObjetSerialisablePtr objet = f.LireObjet(aMode);
    EXPECT_EQ(f.OctetsRestants(), 0) << "every byte is read back";
    return objet;
}

// A real result makes ResultatTraiter an object in the forms that carry it; left unset it would
// only be written as nil. The order is changed in place and returned with its own type.
template <class T> std::shared_ptr<T> AvecResultat(std::shared_ptr<T> aOrdre)
{
    aOrdre->SetResultatTraiter(std::make_shared<TErreur>(QStringLiteral("résultat")));
    return aOrdre;
}

TypeUtilisateur UtilisateurExemple()
{
    TypeUtilisateur u;
    u.Ident = 9;
    u.GenreUtilisateur = GU_Standard;
    u.NomUtilisateur = QStringLiteral("Dupont");
    // Login bytes run from 00 upwards and password bytes cycle from F0 to FF, so a swap or a shift
    // shows in the output. The last of the 28 password bytes has i = 27 and is 0xF0 + 11 = 0xFB.
    for (int i = 0; i < TypeLoginCrypte::Taille; ++i)
        u.LoginUtilisateur.FValeurCryptee[i] = static_cast<quint8>(i);
    for (int i = 0; i < TypeMotDePasseCrypte::Taille; ++i)
        u.MotDePasse.FValeurCryptee[i] = static_cast<quint8>(0xF0 + (i % 16));
    u.MDPModifiable = true;
    u.AdminPotentiel = false;
    u.Email = QStringLiteral("d@x.fr");
    u.IdentifiantLDAP = QStringLiteral("ldap");
    return u;
}

TypeGroupeUtilisateurs GroupeExemple()
{
    TypeGroupeUtilisateurs g;
    g.Ident = 42;
    g.Nom = QStringLiteral("Profs");
    g.Autorisations = GA_ModifRestreinte;
    g.Droits = QByteArray("\x01\x02", 2);
    g.DeconnexionAuto = true;
    g.DelaiDeconnexion = 30;
    return g;
}

TypeProfilServeur ProfilExemple()
{
    TypeProfilServeur p;
    p.Ident = 5;
    p.Nom = QStringLiteral("Prof");
    p.PortTcpEcoute = QStringLiteral("49500");
    p.BaseAssociee = QStringLiteral("Base");
    p.PosteHote = QStringLiteral("hote");
    p.AdresseHote = TypeSockAddrIn::Depuis(0xC0A8010A, 49500); // 192.168.1.10:49500
    p.Charge = true;
    p.Iconifier = true;
    p.HeureActivation = 2.0;
    return p;
}

// Creer is a factory and not a ready order, so that each mode starts from a fresh object.
struct CasOrdre {
    const char *Nom;
    std::function<std::shared_ptr<TOrdreReseau>()> Creer;
};

// Every order class, filled with values that show in its forms.
std::vector<CasOrdre> TousLesOrdres()
{
    return {
        {"TOrdreReseau", [] { return AvecResultat(std::make_shared<TOrdreReseau>()); }},
        {"TCommandeReseau", [] { return AvecResultat(std::make_shared<TCommandeReseau>()); }},
        {"TRequeteReseau", [] { return AvecResultat(std::make_shared<TRequeteReseau>()); }},
        {"TNotificationReseau",
         [] { return AvecResultat(std::make_shared<TNotificationReseau>()); }},
        {"TCommandeReseauComposee",
         [] {
             auto composee = std::make_shared<TCommandeReseauComposee>();
             composee->AjouterCommande(std::make_shared<TCommandeSignalerDechargementBase>());
             composee->AjouterCommande(std::make_shared<TCommandeModificationChargementBase>(
                 3, QStringLiteral("B"), GBD_BasePubliee));
             // The null command checks that an empty place in the list survives the round trip.
             composee->AjouterCommande(nullptr);
             return AvecResultat(composee);
         }},
        {"TOrdreDeclencherException",
         [] {
             return std::make_shared<TOrdreDeclencherException>(Exception(QStringLiteral("Échec")));
         }},
        {"TOrdreInvocationService",
         [] {
             auto ordre = std::make_shared<TOrdreInvocationService>(
                 QUuid("{01234567-89AB-CDEF-0123-456789ABCDEF}"), QStringLiteral("Operation"),
                 std::make_shared<TErreur>(QStringLiteral("arguments")));
             ordre->ParametreDe<TParametreObject>(4).SetValeur(std::make_shared<TResultat>());
             return AvecResultat(ordre);
         }},
        {"TCommandeReseauBaseUtilisateurs",
         [] { return AvecResultat(std::make_shared<TCommandeReseauBaseUtilisateurs>()); }},
        {"TCommandeRecupererBaseUtilisateurs",
         [] {
             auto ordre = std::make_shared<TCommandeRecupererBaseUtilisateurs>(1);
             // The explicit length keeps the zero byte and what follows it: 4 + 1 + 7 = 12.
             // Without it the text would end at "bloc".
             ordre->SetBloc(QByteArray("bloc\0de base", 12));
             return AvecResultat(ordre);
         }},
        {"TOrdreModificationUtilisateur",
         [] {
             return std::make_shared<TOrdreModificationUtilisateur>(GM_Creation, 9,
                                                                    UtilisateurExemple());
         }},
        {"TOrdreModificationUtilisateur (deletion)",
         [] {
             return std::make_shared<TOrdreModificationUtilisateur>(GM_Suppression, 9,
                                                                    TypeUtilisateur());
         }},
        {"TOrdreModificationGroupeUtilisateurs",
         [] {
             return std::make_shared<TOrdreModificationGroupeUtilisateurs>(GM_Modification, 42,
                                                                           GroupeExemple());
         }},
        {"TOrdreModificationProfilServeur",
         [] {
             return std::make_shared<TOrdreModificationProfilServeur>(GM_Creation, 5,
                                                                      ProfilExemple());
         }},
        {"TOrdreModificationAffectationUtilisateur",
         [] {
             return std::make_shared<TOrdreModificationAffectationUtilisateur>(GM_Modification, 11,
                                                                               11, 21, 22, 23);
         }},
        {"TCommandeModificationChargementBase",
         [] {
             return AvecResultat(std::make_shared<TCommandeModificationChargementBase>(
                 7, QStringLiteral("Base é"), GBD_BaseArchive));
         }},
        {"TCommandeSignalerDechargementBase",
         [] { return AvecResultat(std::make_shared<TCommandeSignalerDechargementBase>()); }},
    };
}

QByteArray HexMajuscule(const quint8 *aOctets, int aTaille)
{
    return QByteArray(reinterpret_cast<const char *>(aOctets), aTaille).toHex().toUpper();
}

} // namespace

TEST(OrdersRoundTrip, EveryOrderReadBackGivesTheSameBytesInEachMode)
{
    const TFormeSerialisation *modes[] = {&TFSModeRequete::Mode(), &TFSModeReponse::Mode(),
                                          &TFSComplet::Mode()};
    // An order class gets this check only once it has an entry in TousLesOrdres.
    for (const CasOrdre &cas : TousLesOrdres()) {
        for (const TFormeSerialisation *mode : modes) {
            SCOPED_TRACE(
                QStringLiteral("%1 in %2").arg(QLatin1String(cas.Nom), mode->Nom()).toStdString());
            const auto ordre = cas.Creer();
            const QByteArray octets = Ecrire(*ordre, *mode);
            const TObjetSerialisablePtr lu = Lire(octets, *mode);
            ASSERT_TRUE(lu);
            EXPECT_EQ(&lu->Classe(), &ordre->Classe());
            // toHex only makes a mismatch readable. A field forgotten by both writing and reading
            // would pass here.
            EXPECT_EQ(Ecrire(*lu, *mode).toHex(' '), octets.toHex(' '));
        }
    }
}

TEST(OrdersRoundTrip, RequestAndReplyFormsOfTheFetchOrder)
{
    TCommandeRecupererBaseUtilisateurs ordre(1);
    EXPECT_TRUE(ordre.ReponseAttendue());
    // The block is set before both writes, yet the request leaves it out: only the reply-expected
    // byte 01 and the kind 1 follow the name. In the reply that byte gives way to ResultatTraiter,
    // then come the kind, the length 3 and the raw bytes.
    ordre.SetBloc("abc");
    EXPECT_EQ(Ecrire(ordre, TFSModeRequete::Mode()),
              Chaine("TCOMMANDERECUPERERBASEUTILISATEURS") + Hex("01") + Hex("01"));
    EXPECT_EQ(Ecrire(ordre, TFSModeReponse::Mode()), Chaine("TCOMMANDERECUPERERBASEUTILISATEURS") +
                                                         Parametre("ResultatTraiter", Nil) +
                                                         Hex("01") + Le32(3) + "abc");
}

TEST(OrdersRoundTrip, FetchReplyWithABlockLongerThanTheBytesIsRefused)
{
    // The announced length is 2147483647 with three bytes left, so it has to be held against what
    // remains; EReadError is the expected end.
    const QByteArray octets = Chaine("TCOMMANDERECUPERERBASEUTILISATEURS") +
                              Parametre("ResultatTraiter", Nil) + Hex("00") + Le32(0x7FFFFFFF) +
                              "abc";
    TBinaryFormatter f(octets);
    EXPECT_THROW(f.LireObjet(TFSModeReponse::Mode()), EReadError);
}

TEST(OrdersRoundTrip, RequestFormOfTheRequestedBaseCommand)
{
    TCommandeModificationChargementBase ordre(7, QStringLiteral("Base é"), GBD_BaseArchive);
    EXPECT_FALSE(ordre.ReponseAttendue());
    // After the 00 of a command come the connection ident 7, the name in UTF-8 and the kind, which
    // takes four bytes although its values are small.
    const QByteArray attendu = Chaine("TCOMMANDEMODIFICATIONCHARGEMENTBASE") + Hex("00") + Le32(7) +
                               Chaine("Base \xC3\xA9") + Le32(3);
    EXPECT_EQ(Ecrire(ordre, TFSModeRequete::Mode()), attendu);

    // Only the low byte of the kind is kept.
    QByteArray hautsOctets = attendu;
    // The kind is the last field, so its four bytes end the form. 0x00010204 has 04 as its low
    // byte, which gives GBD_BaseSauvegarde; the higher bytes 02 and 01 are dropped and the other
    // fields stay as they were.
    hautsOctets.replace(hautsOctets.size() - 4, 4, Le32(0x00010204));
    const auto lu = std::dynamic_pointer_cast<TCommandeModificationChargementBase>(
        Lire(hautsOctets, TFSModeRequete::Mode()));
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->Genre(), GBD_BaseSauvegarde);
    EXPECT_EQ(lu->IdentConnexionServeur(), 7u);
    EXPECT_EQ(lu->NomBase(), QStringLiteral("Base é"));
}

TEST(OrdersRoundTrip, RequestFormOfTheReleasedBaseCommandIsTheOrderFormOnly)
{
    TCommandeSignalerDechargementBase ordre;
    EXPECT_EQ(Ecrire(ordre, TFSModeRequete::Mode()),
              Chaine("TCOMMANDESIGNALERDECHARGEMENTBASE") + Hex("00"));
}

TEST(OrdersRoundTrip, UserModificationCarriesLoginAndPasswordAsUpperCaseHexadecimal)
{
    const TypeUtilisateur u = UtilisateurExemple();
    TOrdreModificationUtilisateur ordre(GM_Creation, 9, u);
    const QByteArray login = HexMajuscule(u.LoginUtilisateur.FValeurCryptee.data(), 68);
    const QByteArray motDePasse = HexMajuscule(u.MotDePasse.FValeurCryptee.data(), 28);
    ASSERT_EQ(login.size(), 136);
    ASSERT_EQ(motDePasse.size(), 56);
    // Le32(0) is the kind of change, the first 9 the ident it applies to and the second the
    // record's own. The bytes 01 00 are MDPModifiable and AdminPotentiel, ahead of the user kind
    // 4.
    EXPECT_EQ(Ecrire(ordre, TFSModeRequete::Mode()),
              Chaine("TORDREMODIFICATIONUTILISATEUR") + Hex("00") + Le32(0) + Le32(9) + Le32(9) +
                  Chaine("Dupont") + Chaine(login) + Chaine(motDePasse) + Hex("01 00") + Le32(4) +
                  Chaine("d@x.fr") + Chaine("ldap"));

    const auto lu = std::dynamic_pointer_cast<TOrdreModificationUtilisateur>(
        Lire(Ecrire(ordre, TFSModeRequete::Mode()), TFSModeRequete::Mode()));
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->Utilisateur(), u);
}

TEST(OrdersRoundTrip, MalformedHexadecimalLoginOrPasswordRaisesEConvertError)
{
    const TypeUtilisateur u = UtilisateurExemple();
    const QByteArray login = HexMajuscule(u.LoginUtilisateur.FValeurCryptee.data(), 68);
    const QByteArray motDePasse = HexMajuscule(u.MotDePasse.FValeurCryptee.data(), 28);
    const QByteArray octets =
        Ecrire(TOrdreModificationUtilisateur(GM_Creation, 9, u), TFSModeRequete::Mode());

    // Each pair swaps a whole string, length included, so the framing remains valid and only the
    // hexadecimal text is wrong. 134 digits make 67 bytes and 138 make 69 instead of 68; the G and
    // the final space keep the right length and fail on the character.
    const std::pair<QByteArray, QByteArray> remplacements[] = {
        {Chaine(login), Chaine(login.toLower())},                // lower-case digits
        {Chaine(login), Chaine(login.left(134))},                // one byte short
        {Chaine(login), Chaine(login + "00")},                   // one byte too many
        {Chaine(login), Chaine("G" + login.mid(1))},             // not a digit
        {Chaine(motDePasse), Chaine(motDePasse.left(55) + " ")}, // password too
    };
    for (const auto &[avant, apres] : remplacements) {
        SCOPED_TRACE(apres.mid(4, 8).constData());
        // A new copy each time, so a case holds one defect and not those of the cases before it.
        QByteArray altere = octets;
        altere.replace(altere.indexOf(avant), avant.size(), apres);
        TBinaryFormatter f(altere);
        try {
            f.LireObjet(TFSModeRequete::Mode());
            FAIL() << "a malformed hexadecimal text must raise";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Valeur héxadécimale incorrecte"));
        }
    }
}

TEST(OrdersRoundTrip, GroupModificationFields)
{
    TOrdreModificationGroupeUtilisateurs ordre(GM_Modification, 42, GroupeExemple());
    // The first Le32(2) after the name is the authorisation, the second the length of the rights
    // bytes 01 02; then come the automatic disconnection flag and its delay of 30.
    EXPECT_EQ(Ecrire(ordre, TFSModeRequete::Mode()),
              Chaine("TORDREMODIFICATIONGROUPEUTILISATEURS") + Hex("00") + Le32(1) + Le32(42) +
                  Le32(42) + Chaine("Profs") + Le32(2) + Le32(2) + Hex("0102") + Hex("01") +
                  Le32(30));
}

TEST(OrdersRoundTrip, GroupModificationWithAnAuthorisationOutOfRangeIsARefusedRead)
{
    // Same layout with 4 as authorisation and no rights, so Le32(0) is a length with no bytes
    // after it. Only the 4 is out of place.
    const QByteArray octets = Chaine("TORDREMODIFICATIONGROUPEUTILISATEURS") + Hex("00") + Le32(1) +
                              Le32(42) + Le32(42) + Chaine("Profs") + Le32(4) + Le32(0) +
                              Hex("01") + Le32(30);
    TBinaryFormatter f(octets);
    f.SetLeverExceptions(true);
    EXPECT_THROW(f.LireObjet(TFSModeRequete::Mode()), EReadError);
}

TEST(OrdersRoundTrip, DeletionCarriesNoRecord)
{
    TOrdreModificationGroupeUtilisateurs ordre(GM_Suppression, 42, GroupeExemple());
    // The order was built with a full record, but the bytes end after the ident: a reader that
    // sees kind 2 must not expect a record.
    EXPECT_EQ(Ecrire(ordre, TFSModeRequete::Mode()),
              Chaine("TORDREMODIFICATIONGROUPEUTILISATEURS") + Hex("00") + Le32(2) + Le32(42));
}

TEST(OrdersRoundTrip, UnknownKindOfChangeIsTakenAsCreation)
{
    // 7 is no known kind of change and is taken as creation instead of being refused. A creation
    // has a record, so the idents after it are still read in place.
    const QByteArray octets = Chaine("TORDREMODIFICATIONAFFECTATIONUTILISATEUR") + Hex("00") +
                              Le32(7) + Le32(11) + Le32(11) + Le32(21) + Le32(22) + Le32(23);
    const auto lu = std::dynamic_pointer_cast<TOrdreModificationAffectationUtilisateur>(
        Lire(octets, TFSModeRequete::Mode()));
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->GenreModif(), GM_Creation);
    EXPECT_EQ(lu->IdentProfilServeur(), 21u);
    EXPECT_EQ(lu->IdentGroupeUtilisateurs(), 22u);
    EXPECT_EQ(lu->IdentUtilisateur(), 23u);
}

TEST(OrdersRoundTrip, ServerProfileModificationFields)
{
    TOrdreModificationProfilServeur ordre(GM_Creation, 5, ProfilExemple());
    // 0200c15c holds the address family 2, low byte first, and port 49500 = 0xC15C, high byte
    // first. The address and eight zero bytes follow. Two of the four flags are set, and the last
    // field is the double 2.0, whose only non-zero byte, 40, comes last.
    EXPECT_EQ(Ecrire(ordre, TFSModeRequete::Mode()),
              Chaine("TORDREMODIFICATIONPROFILSERVEUR") + Hex("00") + Le32(0) + Le32(5) + Le32(5) +
                  Chaine("Prof") + Chaine("49500") + Chaine("Base") + Chaine("hote") +
                  Hex("0200c15c c0a8010a 0000000000000000") + Hex("01 00 01 00") +
                  Hex("0000000000000040"));
}
