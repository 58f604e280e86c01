// Answers of the main server that belong to outside clients of the partner server session:
// the partner's record is updated, its black-listing fed, and the answer carried on.
#include "test_OvClientEssai.h"

#include <QTcpSocket>

namespace
{
// The four idents all differ, so an answer that left with the wrong side's number would show. The
// pairs are 40 with 7 and 41 with 8: an answer arrives under 7 or 8 and must leave under 40 or 41.
constexpr qint32 IDENT_PRIMAIRE = 40;   // partner side, a direct connection
constexpr qint32 IDENT_SECONDAIRE = 41; // partner side, a sub-connection of 40
constexpr qint32 SERVEUR_PRIMAIRE = 7;  // main-server side idents of the two
constexpr qint32 SERVEUR_SECONDAIRE = 8;

// Sixty characters, the same length the tests expect of a key that replaces it.
const QString CLE_PRINCIPALE =
    QStringLiteral("ABCDEFHJKMNPQRSTUVWXYZ2345789abcdefhjkmnpqrstuvwxyzABCDEFHJK");

// The pointer reaches into the array's own buffer, so the array must outlive the call that reads
// it.
const quint8 *Donnees(const QByteArray &aOctets)
{
    return reinterpret_cast<const quint8 *>(aOctets.constData());
}

// Fills in the same user data whatever the result, so a refused answer also carries user 12. That
// is how the refusal tests can tell that the data of a failed answer was not stored.
QByteArray ReponseIdentification(TypeResultatReponseLogin aResultat)
{
    TypeReponseIdentification r;
    r.Resultat = aResultat;
    r.GenreUtilisateur = GU_Standard;
    r.IdentUtilisateur = 12;
    r.IdentEtendu = 3;
    r.Login = LoginDepuisTexte(QStringLiteral("MARTIN")).FValeurCryptee;
    // The key text is built from the login and the password; the authentication answer below uses
    // the same one.
    TChiffreurClientServeur cle(QStringLiteral("|MARTIN:SECRET#:|"));
    r.ChiffrerValeurServeur(cle, TypeValeurServeur{1, 2, 3});
    return r.Octets();
}

QByteArray ReponseAuthentification(TypeResultatReponseLogin aResultat)
{
    TypeReponseAuthentification r;
    r.Resultat = aResultat;
    r.GenreUtilisateur = GU_Standard;
    r.IdentUtilisateur = 12;
    r.IdentEtendu = 3;
    // The session key is present twice in the answer: here in clear, and below encrypted. Only the
    // clear copy may differ between what arrives and what is passed on.
    r.ParametresClair = TypeCleSession::DepuisTexte(CLE_PRINCIPALE);
    TChiffreurClientServeur cle(QStringLiteral("|MARTIN:SECRET#:|"));
    r.ChiffrerParametres(cle, r.ParametresClair);
    return r.Octets();
}
} // namespace

// Sets up a partner with one direct client and one sub-connection, then hands answers straight to
// the client's handlers without any network. What the partner would send is collected by its
// transport, where the tests read it back with EnvoisDe or Envois.
class OvClientRelayed : public OvClientFixture
{
protected:
    void SetUp() override
    {
        OvClientFixture::SetUp();
        ASSERT_TRUE(Partenaire.Tcp().Activer());
        Partenaire.AjouterClient(IDENT_PRIMAIRE, IDENT_PRIMAIRE, SERVEUR_PRIMAIRE);
        // The second argument is the root connection: 41 names 40 here, while 40 names itself.
        // That is what makes one primary and the other secondary.
        Partenaire.AjouterClient(IDENT_SECONDAIRE, IDENT_PRIMAIRE, SERVEUR_SECONDAIRE);
        Client->SetPartenaire(&Partenaire);
    }
    void TearDown() override
    {
        // The client was given the address of Partenaire, which is a member of this derived class
        // and so is destroyed before the base fixture's members. It must be detached while both
        // still exist.
        Client->SetPartenaire(nullptr);
        OvClientFixture::TearDown();
    }

    // The ident in the header is the main server's, 7 or 8, as it would be in an answer received
    // from there; finding the partner's own ident is the handler's work.
    void Identification(qint32 aIdentServeur, const QByteArray &aOctets)
    {
        Client->TraiterRepondreIdentification({}, {aIdentServeur, GE_Unique},
                                              CM_REPONDRE_IDENTIFICATION, Donnees(aOctets),
                                              quint32(aOctets.size()));
    }
    void Authentification(qint32 aIdentServeur, const QByteArray &aOctets)
    {
        Client->TraiterRepondreAuthentification({}, {aIdentServeur, GE_Unique},
                                                CM_REPONDRE_AUTHENTIFICATION, Donnees(aOctets),
                                                quint32(aOctets.size()));
    }

    TPartenaireEssai Partenaire;
};

// One relayed connection as both sides number it. Primaire selects the expected treatment of the
// forwarded bytes.
struct CasConnexion {
    const char *Nom;
    qint32 IdentServeur;
    qint32 IdentPartenaire;
    bool Primaire;
};

class OvClientRelayedConnection : public OvClientRelayed,
                                  public ::testing::WithParamInterface<CasConnexion>
{
};

TEST_P(OvClientRelayedConnection, SuccessfulIdentificationUpdatesTheClientAndMasksThePrimaryLogin)
{
    const CasConnexion &cas = GetParam();
    const QByteArray reponse = ReponseIdentification(LoginOk);
    Identification(cas.IdentServeur, reponse);

    // The record is read after the handler has run; a copy taken earlier would still show the old
    // user.
    const TypeClientIP client = Partenaire.Client(cas.IdentPartenaire);
    EXPECT_EQ(client.GenreUtilisateur, GU_Standard);
    EXPECT_EQ(client.IdentUtilisateur, 12u);
    EXPECT_EQ(client.IdentEtendu, 3u);
    EXPECT_EQ(TexteLogin(TypeLoginCrypte{client.Login}), QStringLiteral("MARTIN"));

    ASSERT_EQ(Partenaire.Signalement->Resultats.size(), 1u);
    const auto &r = Partenaire.Signalement->Resultats[0];
    EXPECT_EQ(r.Nom, QStringLiteral("Identification"));
    EXPECT_EQ(r.Ip, client.Adresse.AdresseTexte());
    EXPECT_EQ(r.Machine, QStringLiteral("poste-eleve"));
    EXPECT_FALSE(r.Echec);

    const auto envois = Partenaire.Tcp().EnvoisDe(CM_REPONDRE_IDENTIFICATION);
    ASSERT_EQ(envois.size(), 1u);
    // The answer came in under the server's ident and goes out under the partner's, for example 7
    // in and 40 out.
    EXPECT_EQ(envois[0].InfosEchange, (TypeInfosEchange{cas.IdentPartenaire, GE_Unique}));
    // The expected bytes start as the answer received. For a primary connection the 68 bytes from
    // offset 8, that is 8 to 75, become zero, while a secondary connection gets the whole answer
    // unchanged.
    QByteArray attendu = reponse;
    if (cas.Primaire)
        std::fill(attendu.begin() + 8, attendu.begin() + 8 + 68, '\0');
    EXPECT_EQ(envois[0].Parametre, attendu);
}

// Two keys have to be kept apart here. The partner's record takes the main server's key for both
// kinds of connection, but a primary client is sent a different clear key, while a secondary one
// receives the main server's key itself.
TEST_P(OvClientRelayedConnection, SuccessfulAuthenticationKeepsTheMainServerKey)
{
    const CasConnexion &cas = GetParam();
    const QByteArray reponse = ReponseAuthentification(LoginOk);
    Authentification(cas.IdentServeur, reponse);

    const auto envois = Partenaire.Tcp().EnvoisDe(CM_REPONDRE_AUTHENTIFICATION);
    ASSERT_EQ(envois.size(), 1u);
    const QByteArray &envoye = envois[0].Parametre;
    // The size is settled first because the comparisons below rely on fixed offsets.
    ASSERT_EQ(envoye.size(), reponse.size());
    // Everything but the clear key is carried unchanged.
    EXPECT_EQ(envoye.left(44), reponse.left(44));
    // Bytes 0 to 43 and those from 166 on must be identical. The 122 bytes between them, 44 to
    // 165, hold the clear key and are checked by decoding the answer instead.
    EXPECT_EQ(envoye.mid(166), reponse.mid(166));
    const TypeReponseAuthentification lue =
        TypeReponseAuthentification::Lire(Donnees(envoye), quint32(envoye.size()));
    // The replacement key cannot be predicted, so only its difference from the main key and its
    // length of 60 are checked.
    if (cas.Primaire) {
        EXPECT_NE(lue.ParametresClair.Texte(), CLE_PRINCIPALE);
        EXPECT_EQ(lue.ParametresClair.Texte().size(), 60);
    } else {
        EXPECT_EQ(lue.ParametresClair.Texte(), CLE_PRINCIPALE);
    }

    const TypeClientIP client = Partenaire.Client(cas.IdentPartenaire);
    // Both the mode and the key are checked in each half of the flow settings, so a change made to
    // just one half would fail.
    for (const TypeFormatFluxDonnees &moitie : client.InfosFluxDonnees.Format) {
        EXPECT_EQ(moitie.Mode, MODE_FLUX_CHIFFRE);
        EXPECT_EQ(moitie.Cle().Texte(), CLE_PRINCIPALE);
    }
    EXPECT_EQ(client.GenreUtilisateur, GU_Standard);
    EXPECT_EQ(client.IdentUtilisateur, 12u);
    EXPECT_EQ(client.IdentEtendu, 3u);
    // A success is recorded only when the client has points to win back.
    EXPECT_TRUE(Partenaire.Signalement->Resultats.empty());
}

// The name of each case becomes the end of the test's name, so it must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Connexions, OvClientRelayedConnection,
    ::testing::Values(CasConnexion{"Primaire", SERVEUR_PRIMAIRE, IDENT_PRIMAIRE, true},
                      CasConnexion{"Secondaire", SERVEUR_SECONDAIRE, IDENT_SECONDAIRE, false}),
    [](const ::testing::TestParamInfo<CasConnexion> &aInfo) { return aInfo.param.Nom; });

// A refusal must leave the partner's record as it was, although the answer carries user 12 and a
// login. The failure is still counted, and the outside client gets the answer byte for byte.
TEST_F(OvClientRelayed, RefusedIdentificationCountsAFailureAndForwardsTheAnswer)
{
    const TypeClientIP avant = Partenaire.Client(IDENT_SECONDAIRE);
    const QByteArray reponse = ReponseIdentification(LoginInconnu);
    Identification(SERVEUR_SECONDAIRE, reponse);
    const TypeClientIP apres = Partenaire.Client(IDENT_SECONDAIRE);
    EXPECT_EQ(apres.IdentUtilisateur, avant.IdentUtilisateur);
    EXPECT_EQ(apres.Login, avant.Login);
    ASSERT_EQ(Partenaire.Signalement->Resultats.size(), 1u);
    EXPECT_TRUE(Partenaire.Signalement->Resultats[0].Echec);
    const auto envois = Partenaire.Tcp().EnvoisDe(CM_REPONDRE_IDENTIFICATION);
    ASSERT_EQ(envois.size(), 1u);
    EXPECT_EQ(envois[0].Parametre, reponse);
}

// Transmise tells whether the outside client is to receive the refusal. It says nothing about the
// failure count, which is expected in both cases.
struct CasAuthentificationRefusee {
    const char *Nom;
    TypeResultatReponseLogin Resultat;
    bool Transmise;
};

class OvClientRelayedRefusal : public OvClientRelayed,
                               public ::testing::WithParamInterface<CasAuthentificationRefusee>
{
};

// A wrong password is passed on to the client, while a refused connection is kept back and sends
// nothing. In both cases one failure is recorded, the flow stays in clear and no user is stored.
TEST_P(OvClientRelayedRefusal, RefusedAuthenticationLeavesTheChannelClear)
{
    const auto &cas = GetParam();
    const QByteArray reponse = ReponseAuthentification(cas.Resultat);
    Authentification(SERVEUR_PRIMAIRE, reponse);
    const auto envois = Partenaire.Tcp().EnvoisDe(CM_REPONDRE_AUTHENTIFICATION);
    // The number of sends is asserted before envois[0] is read, which is valid only when the case
    // expects a send.
    ASSERT_EQ(envois.size(), cas.Transmise ? 1u : 0u);
    if (cas.Transmise) {
        EXPECT_EQ(envois[0].Parametre, reponse);
    }
    ASSERT_EQ(Partenaire.Signalement->Resultats.size(), 1u);
    EXPECT_EQ(Partenaire.Signalement->Resultats[0].Nom, QStringLiteral("Authentification"));
    EXPECT_TRUE(Partenaire.Signalement->Resultats[0].Echec);
    const TypeClientIP client = Partenaire.Client(IDENT_PRIMAIRE);
    EXPECT_EQ(client.InfosFluxDonnees.Emission().Mode, MODE_FLUX_CLAIR);
    // The answer names user 12, so 0 shows that the refused answer did not reach the record.
    EXPECT_EQ(client.IdentUtilisateur, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Refus, OvClientRelayedRefusal,
    ::testing::Values(CasAuthentificationRefusee{"MotDePasseIncorrect", MotDePasseIncorrect, true},
                      CasAuthentificationRefusee{"ConnexionRefusee", ConnexionRefusee, false}),
    [](const auto &aInfo) { return aInfo.param.Nom; });

// With the flag set, a success is recorded once and the flag is then cleared. The parameterised
// success test covers the other side: without the flag, nothing is recorded.
TEST_F(OvClientRelayed, SuccessfulAuthenticationGivesTheExpectedPoints)
{
    TypeClientIP client = Partenaire.Client(IDENT_PRIMAIRE);
    client.PointsBlackListageConnexionARecuperer = true;
    // The flag was set on a local copy, so the record has to be written back before the answer is
    // handled.
    Partenaire.ModifierClient(client);
    Authentification(SERVEUR_PRIMAIRE, ReponseAuthentification(LoginOk));
    ASSERT_EQ(Partenaire.Signalement->Resultats.size(), 1u);
    EXPECT_EQ(Partenaire.Signalement->Resultats[0].Nom, QStringLiteral("Authentification"));
    EXPECT_FALSE(Partenaire.Signalement->Resultats[0].Echec);
    EXPECT_FALSE(Partenaire.Client(IDENT_PRIMAIRE).PointsBlackListageConnexionARecuperer);
}

// The answer takes two bytes, hence the literal size 2. It goes on unchanged under ident 40, and
// its status is kept in that client's record.
TEST_F(OvClientRelayed, LoginAnswerForwardedAndStatusStored)
{
    const QByteArray reponse = TypeReponseLogin{AutoriseConsult, LoginOk}.Octets();
    Client->TraiterRepondreLogin({}, {SERVEUR_PRIMAIRE, GE_Unique}, CM_REPONDRE_LOGIN,
                                 Donnees(reponse), 2);
    const auto envois = Partenaire.Tcp().EnvoisDe(CM_REPONDRE_LOGIN);
    ASSERT_EQ(envois.size(), 1u);
    EXPECT_EQ(envois[0].InfosEchange, (TypeInfosEchange{IDENT_PRIMAIRE, GE_Unique}));
    EXPECT_EQ(envois[0].Parametre, reponse);
    EXPECT_EQ(Partenaire.Client(IDENT_PRIMAIRE).Statut, AutoriseConsult);
    // Not the own login: the owner hears nothing.
    EXPECT_TRUE(Reponses.empty());
}

// Ident 99 belongs to no client of the partner. Each of the three handlers must return quietly: no
// send, no result recorded and no call to the owner, even though all the answers report success.
TEST_F(OvClientRelayed, AnswerForAnIdentWithoutClientIsDropped)
{
    Identification(99, ReponseIdentification(LoginOk));
    Authentification(99, ReponseAuthentification(LoginOk));
    const QByteArray login = TypeReponseLogin{AutoriseModif, LoginOk}.Octets();
    Client->TraiterRepondreLogin({}, {99, GE_Unique}, CM_REPONDRE_LOGIN, Donnees(login), 2);
    EXPECT_TRUE(Partenaire.Tcp().Envois.empty());
    EXPECT_TRUE(Partenaire.Signalement->Resultats.empty());
    EXPECT_TRUE(Reponses.empty());
}

// A message that arrives on the client's own connection is spread by user, while one that arrives
// on a relayed connection goes to that connection alone. Connections 40 and 42 belong to MARTIN
// and 41 to DURAND.
TEST_F(OvClientRelayed, MessagesToThePartnersClients)
{
    // 42 is MARTIN again under another scrambling: the same user.
    for (auto [ident, login] :
         {std::pair{IDENT_PRIMAIRE, "MARTIN"}, std::pair{IDENT_SECONDAIRE, "DURAND"}}) {
        TypeClientIP c = Partenaire.Client(ident);
        c.Login = LoginDepuisTexte(QString::fromLatin1(login)).FValeurCryptee;
        Partenaire.ModifierClient(c);
    }
    Partenaire.AjouterClient(42, 42, 9);
    TypeClientIP autre = Partenaire.Client(42);
    autre.Login = LoginDepuisTexte(QStringLiteral("martin")).FValeurCryptee;
    Partenaire.ModifierClient(autre);

    TypeMessageStr message;
    message.UtilisateurDest = LoginDepuisTexte(QStringLiteral("MARTIN")).FValeurCryptee;
    message.Msg.DefinirTexte(QStringLiteral("Réunion à 10 h"));
    // The ident in the header, not the content of the message, chooses between the two routes.
    const auto envoyer = [this](qint32 aIdent, const TypeMessageStr &aMessage) {
        const QByteArray o = aMessage.Octets();
        Client->TraiterEnvoyerMessage({}, {aIdent, GE_Unique}, CM_ENVOYER_MESSAGE, Donnees(o),
                                      quint32(o.size()));
    };

    // To the own connection, for everybody: every connection of the user.
    envoyer(Client->IdentConnexion(), message);
    auto envois = Partenaire.Tcp().EnvoisDe(CM_ENVOYER_MESSAGE);
    // 40 and 42 receive it, in that order, although the login of 42 was given in lower case. 41
    // belongs to another user and is left out.
    ASSERT_EQ(envois.size(), 2u);
    EXPECT_EQ(envois[0].InfosEchange.IdentConnexion, IDENT_PRIMAIRE);
    EXPECT_EQ(envois[1].InfosEchange.IdentConnexion, 42);
    EXPECT_EQ(envois[0].Parametre, message.Octets());

    // To the own connection for one recipient: nothing.
    Partenaire.Tcp().Envois.clear();
    message.Destinataire = 5;
    envoyer(Client->IdentConnexion(), message);
    EXPECT_TRUE(Partenaire.Tcp().Envois.empty());

    // To a relayed connection: carried on unchanged to its outside client.
    envoyer(SERVEUR_SECONDAIRE, message);
    envois = Partenaire.Tcp().EnvoisDe(CM_ENVOYER_MESSAGE);
    ASSERT_EQ(envois.size(), 1u);
    EXPECT_EQ(envois[0].InfosEchange, (TypeInfosEchange{IDENT_SECONDAIRE, GE_Unique}));
    EXPECT_EQ(envois[0].Parametre, message.Octets());
}

// Three outcomes are compared: 40 has a socket of its own, 41 relies on the socket of its root 40,
// and 50 has none and is removed instead of being given an ident.
TEST_F(OvClientRelayed, ServerIdentAssignedAccordingToTheSocket)
{
    // Never connected: only its address matters, as a non-null socket.
    QTcpSocket socket;
    TypeClientIP primaire = Partenaire.Client(IDENT_PRIMAIRE);
    primaire.SocketClient = &socket;
    Partenaire.ModifierClient(primaire);
    Partenaire.AjouterClient(50, 50, 0); // left: no socket any more

    Client->AffecterIdentConnexionServeur(IDENT_PRIMAIRE, 70);
    Client->AffecterIdentConnexionServeur(IDENT_SECONDAIRE, 71);
    Client->AffecterIdentConnexionServeur(50, 72);

    EXPECT_EQ(Partenaire.Client(IDENT_PRIMAIRE).IdentConnexionServeur, 70);
    EXPECT_TRUE(Partenaire.Client(IDENT_PRIMAIRE).ConnexionPrete);
    // A sub-connection lives on its root connection's socket.
    EXPECT_EQ(Partenaire.Client(IDENT_SECONDAIRE).IdentConnexionServeur, 71);
    EXPECT_TRUE(Partenaire.Client(IDENT_SECONDAIRE).ConnexionPrete);
    quint32 cle;
    TypeClientIP parti;
    // The lookup must fail, so cle and parti are only places for its output and are not read.
    EXPECT_FALSE(Partenaire.Tcp().ChercherClient(50, cle, parti));
    // The new ident can be used at once for the way back: 70 leads to 40, while 72 was given to
    // nobody and yields 0.
    EXPECT_EQ(Client->IdentConnexionPartenaire(70), IDENT_PRIMAIRE);
    EXPECT_EQ(Client->IdentConnexionPartenaire(72), 0);

    primaire = Partenaire.Client(IDENT_PRIMAIRE);
    // The socket is a local variable and the partner outlives this function, so its address must
    // be taken out of the record before the test ends.
    primaire.SocketClient = nullptr;
    Partenaire.ModifierClient(primaire);
}

// Of three calls only the first may send. The client's own ident and the unknown 99 have no
// outside client behind them.
TEST_F(OvClientRelayed, OrderUtilAnswerForwardedToThePartnersClient)
{
    Client->TransmettreAuPartenaire(SERVEUR_PRIMAIRE, 4, -2);
    Client->TransmettreAuPartenaire(Client->IdentConnexion(), 4, -2);
    Client->TransmettreAuPartenaire(99, 4, -2);
    const auto envois = Partenaire.Tcp().EnvoisDe(CM_REPONDRE_ORDRE_UTIL);
    ASSERT_EQ(envois.size(), 1u);
    EXPECT_EQ(envois[0].InfosEchange, (TypeInfosEchange{IDENT_PRIMAIRE, GE_Unique}));
    // Five bytes: 04 is the value 4, and fe ff ff ff is -2 as a 32-bit number with its lowest byte
    // first.
    EXPECT_EQ(envois[0].Parametre, QByteArray::fromHex("04feffffff"));
}
