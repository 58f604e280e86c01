// Identification and authentication answered by a server without partner: the request is
// built here as a client builds it (mask under the identification key, proof and fresh bytes
// under the authentication key), and the answers are read back with those keys.
#include "session/DecisionLoginServeur.h"
#include "session/IdentificationLocale.h"
#include "session/Type_LoginClient.h"
#include "transport/ChiffreurClientServeur.h"
#include "users/ChiffrementLogin.h"
#include "users/GestionBaseUtilisateurs.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{

// Builds a user record as the base stores it, taking the login and password through the same text
// conversions that the checks below use. The login text also serves as the user name, which keeps
// its case ("martin") while the requests are keyed with "MARTIN".
TypeUtilisateur Utilisateur(quint32 aIdent, const char *aLogin, const char *aMotDePasse,
                            TypeGenreUtilisateur aGenre)
{
    TypeUtilisateur u;
    u.Ident = aIdent;
    u.GenreUtilisateur = aGenre;
    u.NomUtilisateur = QString::fromLatin1(aLogin);
    u.LoginUtilisateur = LoginDepuisTexte(QString::fromLatin1(aLogin));
    u.MotDePasse = MotDePasseDepuisTexte(QString::fromLatin1(aMotDePasse));
    return u;
}

// Positions 31, 29, ... 1 with random-looking high bits: 16 distinct low five-bit values.
TypeMasqueCryptage MasqueFixe()
{
    // Only the low five bits of a mask byte pick a position, and the three high bits are noise the
    // server has to ignore. For i = 1, 37 & 0xE0 is 0x20 and 31 - 2 is 29, which gives 0x3D and
    // position 29; for i = 15 the byte is 0x21 and the position 1.
    TypeMasqueCryptage m;
    for (int i = 0; i < 16; ++i)
        m[i] = quint8(((i * 37) & 0xE0) | (31 - 2 * i));
    return m;
}

// Copies the bytes, so the result stays valid after the source, even a temporary mask, has gone.
QByteArray Octets(const void *aDonnees, int aTaille)
{
    return QByteArray(static_cast<const char *>(aDonnees), aTaille);
}

// Each test gets its own users base and its own client record. The mask and the server value pass
// from one step to the next through FClient, as the helpers build a new TIdentificationLocale for
// each call.
class LocalIdentification : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FGestion.Charger();
        FGestion.Base().Utilisateurs().Ajouter(
            Utilisateur(1, "ADMIN", "racine", GU_SuperUtilisateur));
        FGestion.Base().Utilisateurs().Ajouter(Utilisateur(7, "martin", "Secret", GU_Standard));
        // Equal idents make this a direct client. A test turns it into a sub-connection by
        // changing IdentConnexion alone.
        FClient.IdentConnexion = FClient.IdentConnexionParent = 3;
    }

    // CM_DEMANDER_IDENTIFICATION: login mode, then the mask under |LOGIN#|.
    static QByteArray DemandeIdentification(const QString &aLogin,
                                            const TypeMasqueCryptage &aMasque)
    {
        // The two-argument key depends on the login and not on the password, so the server can
        // open the mask before the client has proved anything.
        TChiffreurClientServeur chiffreur(aLogin, QString());
        // The mode byte travels in clear ahead of the envelope. A 16-byte mask gives a 72-byte
        // envelope, so a well-formed request has 73 bytes.
        return QByteArray(1, char(ML_ModeEnseignant)) +
               chiffreur.Chiffrer(Octets(aMasque.data(), 16));
    }

    TypeReponseIdentificationLocale Identifier(const QString &aLogin,
                                               const TypeMasqueCryptage &aMasque)
    {
        // The request is held in a local because the call receives a bare pointer into it.
        const QByteArray demande = DemandeIdentification(aLogin, aMasque);
        return TIdentificationLocale(FGestion).RepondreIdentification(
            reinterpret_cast<const quint8 *>(demande.constData()), quint32(demande.size()),
            FClient);
    }

    // CM_DEMANDER_AUTHENTIFICATION: 32-byte proof (the value at the mask positions) and 16
    // fresh bytes, under |LOGIN:MOTDEPASSE#:|.
    static QByteArray DemandeAuthentification(const QString &aLogin, const QString &aMotDePasse,
                                              const TypeMasqueCryptage &aMasque,
                                              const TypeValeurServeur &aValeur)
    {
        // The filler reaches all 48 bytes first, then the sixteen value bytes overwrite their
        // positions. With MasqueFixe, aValeur[0] goes to byte 31 and aValeur[15] to byte 1, while
        // the even bytes keep 0x5a. The & 0x1F keeps the writes below 32, so the fresh bytes at 32
        // to 47 are not touched.
        QByteArray bloc(48, '\x5a');
        for (int i = 0; i < 16; ++i)
            bloc[aMasque[i] & 0x1F] = char(aValeur[i]);
        TChiffreurClientServeur chiffreur(aLogin, aMotDePasse, QString(), QString());
        return chiffreur.Chiffrer(bloc);
    }

    // aCle is an output: it receives the session key the server has drawn, for comparison with
    // what the client reads in the answer.
    TypeReponseIdentificationLocale Authentifier(const QByteArray &aDemande, bool aCleEnClair,
                                                 TypeCleSession &aCle)
    {
        return TIdentificationLocale(FGestion).RepondreAuthentification(
            reinterpret_cast<const quint8 *>(aDemande.constData()), quint32(aDemande.size()),
            FClient, aCleEnClair, aCle);
    }

    // The server value of an identification answer, read with the user's authentication key.
    static TypeValeurServeur Valeur(const QByteArray &aReponse, const QString &aLogin,
                                    const QString &aMotDePasse)
    {
        const auto r = TypeReponseIdentification::Lire(
            reinterpret_cast<const quint8 *>(aReponse.constData()), quint32(aReponse.size()));
        // This key includes the password, so the value can be read only by a client that knows it;
        // that is what makes the later proof worth something.
        TChiffreurClientServeur chiffreur(aLogin, aMotDePasse, QString(), QString());
        return r.ValeurServeur(chiffreur);
    }

    TGestionBaseUtilisateurs FGestion{QStringLiteral("ZEB"), MBU_Reference};
    TypeClientIP FClient;
};

// Runs both steps for a direct client and checks after each one what the answer says and what the
// client record has taken in.
TEST_F(LocalIdentification, FullConversation)
{
    const TypeMasqueCryptage masque = MasqueFixe();
    const auto identification = Identifier(QStringLiteral("MARTIN"), masque);
    // An ASSERT rather than an EXPECT, because the lines below parse an answer that has its full
    // layout only on success.
    ASSERT_EQ(identification.Resultat, LoginOk);
    const auto r = TypeReponseIdentification::Lire(
        reinterpret_cast<const quint8 *>(identification.Octets.constData()),
        quint32(identification.Octets.size()));
    EXPECT_EQ(r.Resultat, LoginOk);
    EXPECT_EQ(r.GenreUtilisateur, GU_Standard);
    EXPECT_EQ(r.IdentUtilisateur, 7u);
    EXPECT_EQ(r.IdentEtendu, 0u);
    // A direct client gets no login back; 82-byte head + envelope of 16 bytes.
    EXPECT_EQ(r.Login, TypeOctetsLoginCrypte{});
    EXPECT_EQ(identification.Octets.size(), 82 + 72);
    // The user and the mode are recorded as early as the identification, so a filled
    // IdentUtilisateur does not mean that the user is authenticated; the login is what tells.
    EXPECT_EQ(FClient.IdentUtilisateur, 7u);
    EXPECT_EQ(FClient.ModeDeLogin, ML_ModeEnseignant);
    // Logged in only once authenticated.
    EXPECT_EQ(FClient.Login, TypeOctetsLoginCrypte{});

    // The password is read back in upper case, as every client keys it.
    const TypeValeurServeur valeur =
        Valeur(identification.Octets, QStringLiteral("MARTIN"), QStringLiteral("SECRET"));
    EXPECT_NE(valeur, TypeValeurServeur{});
    TypeCleSession cle;
    const auto authentification = Authentifier(
        DemandeAuthentification(QStringLiteral("MARTIN"), QStringLiteral("SECRET"), masque, valeur),
        false, cle);
    ASSERT_EQ(authentification.Resultat, LoginOk);
    const auto a = TypeReponseAuthentification::Lire(
        reinterpret_cast<const quint8 *>(authentification.Octets.constData()),
        quint32(authentification.Octets.size()));
    EXPECT_EQ(a.Resultat, LoginOk);
    EXPECT_EQ(a.IdentUtilisateur, 7u);
    EXPECT_EQ(a.GenreUtilisateur, GU_Standard);
    TChiffreurClientServeur chiffreur(QStringLiteral("MARTIN"), QStringLiteral("SECRET"), QString(),
                                      QString());
    // The client's decrypted copy must equal the key handed to the server's caller, otherwise the
    // two ends would go on with different keys.
    EXPECT_EQ(a.ParametresChiffres(chiffreur), cle);
    EXPECT_EQ(cle.Texte().size(), 60);
    // A direct client's clear part does not carry the key.
    EXPECT_NE(a.ParametresClair, cle);
    // The clear field still has the shape of a key, 60 characters, although it differs from the
    // real one.
    EXPECT_EQ(a.ParametresClair.Texte().size(), 60);
    // 172-byte head + envelope of the 122-byte parameters.
    EXPECT_EQ(authentification.Octets.size(), 172 + 168);
    // ComparerLogins returns 0 for equal logins. The base was given "martin", so this also checks
    // that case makes no difference.
    EXPECT_TRUE(ComparerLogins(VersLoginCrypte(FClient.Login),
                               LoginDepuisTexte(QStringLiteral("MARTIN"))) == 0);
}

// Two separate conditions are at work here: the sub-connection brings the login back in the
// identification answer, and the true passed to Authentifier puts the key in the clear part.
TEST_F(LocalIdentification, ClearKeyForAnEncryptedIntermediary)
{
    FClient.IdentConnexion = 9; // a sub-connection of 3
    const TypeMasqueCryptage masque = MasqueFixe();
    const auto identification = Identifier(QStringLiteral("ADMIN"), masque);
    ASSERT_EQ(identification.Resultat, LoginOk);
    const auto r = TypeReponseIdentification::Lire(
        reinterpret_cast<const quint8 *>(identification.Octets.constData()),
        quint32(identification.Octets.size()));
    // The intermediary keeps the login for its own record of the client.
    EXPECT_EQ(TexteLogin(VersLoginCrypte(r.Login)), QStringLiteral("ADMIN"));
    const TypeValeurServeur valeur =
        Valeur(identification.Octets, QStringLiteral("ADMIN"), QStringLiteral("RACINE"));
    TypeCleSession cle;
    const auto authentification = Authentifier(
        DemandeAuthentification(QStringLiteral("ADMIN"), QStringLiteral("RACINE"), masque, valeur),
        true, cle);
    ASSERT_EQ(authentification.Resultat, LoginOk);
    const auto a = TypeReponseAuthentification::Lire(
        reinterpret_cast<const quint8 *>(authentification.Octets.constData()),
        quint32(authentification.Octets.size()));
    EXPECT_EQ(a.ParametresClair, cle);
}

TEST_F(LocalIdentification, IdentificationRefused)
{
    TypeMasqueCryptage doublons = MasqueFixe();
    // Gives entry 5 the position of entry 4 and keeps its own high bits: 0xB5 becomes 0xB7, so
    // position 23 appears twice. The bytes still differ from each other (0x97 and 0xB7), so the
    // check has to compare the low five bits.
    doublons[5] = quint8((doublons[5] & 0xE0) | (doublons[4] & 0x1F));
    const struct {
        const char *Nom;
        QByteArray Demande;
    } cas[] = {
        {"login inconnu", DemandeIdentification(QStringLiteral("DUPONT"), MasqueFixe())},
        {"clé d'un login étendu",
         [] {
             // The envelope is well formed but its key also takes in a second login, so the key
             // made from MARTIN alone must not open it.
             TChiffreurClientServeur c(QStringLiteral("MARTIN"), QStringLiteral("ETAB"));
             return QByteArray(1, '\0') + c.Chiffrer(Octets(MasqueFixe().data(), 16));
         }()},
        {"positions répétées", DemandeIdentification(QStringLiteral("MARTIN"), doublons)},
        {"mode seul", QByteArray(1, '\0')},
        {"enveloppe tronquée",
         DemandeIdentification(QStringLiteral("MARTIN"), MasqueFixe()).chopped(1)},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.Nom);
        // Without a mask set beforehand, the last check of the loop would hold even if the refusal
        // cleared nothing.
        FClient.Masque = MasqueFixe(); // a previous identification is forgotten
        const auto reponse = TIdentificationLocale(FGestion).RepondreIdentification(
            reinterpret_cast<const quint8 *>(c.Demande.constData()), quint32(c.Demande.size()),
            FClient);
        EXPECT_EQ(reponse.Resultat, LoginInconnu);
        // A refusal is the 82-byte head with no envelope after it. The size is asserted before
        // byte 80 is indexed.
        ASSERT_EQ(reponse.Octets.size(), 82);
        EXPECT_EQ(quint8(reponse.Octets[80]), LoginInconnu);
        EXPECT_EQ(FClient.Masque, TypeMasqueCryptage{});
    }
}

TEST_F(LocalIdentification, AuthenticationRefused)
{
    const TypeMasqueCryptage masque = MasqueFixe();
    // The request is a function of the server value because that value is drawn by the
    // identification made inside the loop.
    struct Cas {
        const char *Nom;
        std::function<QByteArray(const TypeValeurServeur &)> Demande;
    };
    const Cas cas[] = {
        {"mauvais mot de passe",
         [&](const TypeValeurServeur &v) {
             return DemandeAuthentification(QStringLiteral("MARTIN"), QStringLiteral("AUTRE"),
                                            masque, v);
         }},
        {"preuve fausse d'un octet",
         [&](const TypeValeurServeur &v) {
             TypeValeurServeur faux = v;
             // Flipping one bit leaves an envelope that opens correctly, so this case reaches the
             // comparison of the proof itself.
             faux[11] ^= 1;
             return DemandeAuthentification(QStringLiteral("MARTIN"), QStringLiteral("SECRET"),
                                            masque, faux);
         }},
        {"autre masque",
         [&](const TypeValeurServeur &v) {
             TypeMasqueCryptage autre = masque;
             // The set of positions stays the same, but the first value byte now goes to 29 and
             // the second to 31: the order of the mask counts too.
             std::swap(autre[0], autre[1]);
             return DemandeAuthentification(QStringLiteral("MARTIN"), QStringLiteral("SECRET"),
                                            autre, v);
         }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.Nom);
        // Each case starts from a new identification, since a server value serves for a single
        // attempt.
        const auto identification = Identifier(QStringLiteral("MARTIN"), masque);
        ASSERT_EQ(identification.Resultat, LoginOk);
        const TypeValeurServeur valeur =
            Valeur(identification.Octets, QStringLiteral("MARTIN"), QStringLiteral("SECRET"));
        TypeCleSession cle;
        const auto reponse = Authentifier(c.Demande(valeur), false, cle);
        EXPECT_EQ(reponse.Resultat, MotDePasseIncorrect);
        // The smallest answer the order accepts, result first, nothing else.
        ASSERT_EQ(reponse.Octets.size(), 174);
        // All three cases expect these same bytes, so the answer does not tell whether the key or
        // the proof was wrong.
        EXPECT_EQ(reponse.Octets, QByteArray(1, char(MotDePasseIncorrect)) + QByteArray(173, '\0'));
        EXPECT_EQ(FClient.Login, TypeOctetsLoginCrypte{});
    }
}

TEST_F(LocalIdentification, AServerValueServesOnlyOnce)
{
    const TypeMasqueCryptage masque = MasqueFixe();
    const auto identification = Identifier(QStringLiteral("MARTIN"), masque);
    const TypeValeurServeur valeur =
        Valeur(identification.Octets, QStringLiteral("MARTIN"), QStringLiteral("SECRET"));
    // The very same bytes are sent twice. The second sending fails although its envelope and proof
    // were right a moment before.
    const QByteArray demande =
        DemandeAuthentification(QStringLiteral("MARTIN"), QStringLiteral("SECRET"), masque, valeur);
    TypeCleSession cle;
    EXPECT_EQ(Authentifier(demande, false, cle).Resultat, LoginOk);
    EXPECT_EQ(Authentifier(demande, false, cle).Resultat, MotDePasseIncorrect);
    // Nor without any identification at all.
    TypeClientIP neuf;
    // The new record has neither mask nor server value from an identification, so a request that
    // was once valid is refused.
    EXPECT_EQ(TIdentificationLocale(FGestion)
                  .RepondreAuthentification(reinterpret_cast<const quint8 *>(demande.constData()),
                                            quint32(demande.size()), neuf, false, cle)
                  .Resultat,
              MotDePasseIncorrect);
}

// The worked example of the protocol notes (bytes built with OpenSSL apart from this code).
TEST_F(LocalIdentification, ProtocolNotesExample)
{
    const QByteArray identification = QByteArray::fromHex(
        "00000102030405060708090a0b0c0d0e0fb8c6988ed2c4d67bacbbc9a0583075c1480000001000000046"
        "3ca2e6540de855c908a66d4a5775ed1096b2873d98913788cc9376141298d8");
    const auto reponse = TIdentificationLocale(FGestion).RepondreIdentification(
        reinterpret_cast<const quint8 *>(identification.constData()),
        quint32(identification.size()), FClient);
    ASSERT_EQ(reponse.Resultat, LoginOk);
    // These are the bytes MasqueFixe produces, so the mask of the example and that of the other
    // tests are one and the same.
    EXPECT_EQ(Octets(FClient.Masque.data(), 16),
              QByteArray::fromHex("1f3d5b7997b5d3112f4d6b89a7e50321"));
    EXPECT_EQ(reponse.Octets.left(8), QByteArray::fromHex("0400000007000000"));

    // The example's server value stands in for the drawn one.
    const QByteArray valeur = QByteArray::fromHex("a1b2c3d4e5f60718293a4b5c6d7e8f90");
    // This has to come after the identification, which draws its own value, and before the
    // authentication, whose fixed proof was computed for this one.
    std::memcpy(FClient.Challenge.data(), valeur.constData(), 16);
    const QByteArray authentification = QByteArray::fromHex(
        "202122232425262728292a2b2c2d2e2fd07ed7a85b284f0cb27e946a64a20aae68000000300000001"
        "9ce6cb9085096d03c5f79e3e33e36d436c246d1153ac3b7b98f05f6a96dc1d56b796329d64ddfbc8264"
        "82a1dc67d5b0126652482f9cf880990950ebf27bb034");
    TypeCleSession cle;
    EXPECT_EQ(Authentifier(authentification, false, cle).Resultat, LoginOk);
}

} // namespace
