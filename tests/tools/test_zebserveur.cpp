// The demonstration main server in-process on loopback port 0, driven by client sessions:
// its users file, the login with the sample users, the echo service and the interlocutors
// it runs orders for, the pushed command and message, and the users-base changes pushed
// when the file changes.
#include "../common/TestHelpers.h"
#include "commun/EchoDemo.h"
#include "commun/OrdresDemo.h"
#include "orders/Interlocuteur.h"
#include "platform/Exception.h"
#include "serialization/Resultat.h"
#include "session/OvClient.h"
#include "transport/CommunicationTcpClient.h"
#include "users/ChiffrementLogin.h"
#include "users/GestionBaseUtilisateurs.h"
#include "zebserveur/ServeurDemo.h"

#include <QFile>
#include <QMultiHash>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <vector>

namespace
{

// Reads the sample users file through the path held in the ZEB_UTILISATEURS_EXEMPLE macro. The
// fixture below starts its server on a copy of the same file, so idents and passwords checked here
// (martin is 2 with SECRET) are also what the login tests rely on.
TEST(UsersFile, ExempleLivre)
{
    const TContenuFichierUtilisateurs c =
        LireFichierUtilisateurs(QStringLiteral(ZEB_UTILISATEURS_EXEMPLE));
    // The sizes are asserted rather than expected: a failed ASSERT leaves the test, so a shorter
    // list never reaches the indexing below it.
    ASSERT_EQ(c.Utilisateurs.size(), 4u);
    const TypeUtilisateur &martin = c.Utilisateurs[1];
    EXPECT_EQ(martin.Ident, 2u);
    EXPECT_EQ(martin.GenreUtilisateur, GU_Standard);
    EXPECT_EQ(martin.NomUtilisateur, QStringLiteral("Paul Martin"));
    // Login and password read back in capitals, while the login tests succeed with "martin" and
    // "secret" as well as "DURAND", so letter case does not count between typed text and stored
    // form.
    EXPECT_EQ(TexteLogin(martin.LoginUtilisateur), QStringLiteral("MARTIN"));
    EXPECT_EQ(TexteMotDePasse(martin.MotDePasse), QStringLiteral("SECRET"));
    EXPECT_EQ(c.Utilisateurs[0].GenreUtilisateur, GU_SuperUtilisateur);
    EXPECT_FALSE(martin.AdminPotentiel);
    // The relay's extended account: a super user, so a potential administrator.
    const TypeUtilisateur &relais = c.Utilisateurs[3];
    EXPECT_EQ(TexteLogin(relais.LoginUtilisateur), QStringLiteral("SPR"));
    EXPECT_EQ(TexteMotDePasse(relais.MotDePasse), QStringLiteral("RELAIS"));
    EXPECT_EQ(relais.GenreUtilisateur, GU_SuperUtilisateur);
    EXPECT_TRUE(relais.AdminPotentiel);
    EXPECT_EQ(relais.NomUtilisateur, QStringLiteral("Compte du relais"));
    ASSERT_EQ(c.Groupes.size(), 2u);
    EXPECT_EQ(c.Groupes[1].Autorisations, GA_Modif);
    EXPECT_EQ(c.Groupes[1].Nom, QStringLiteral("Enseignants"));
    ASSERT_EQ(c.Profils.size(), 1u);
    EXPECT_EQ(c.Profils[0].Nom, QStringLiteral("Établissement de démonstration"));
    ASSERT_EQ(c.Affectations.size(), 3u);
    // Profile 1, group 2 and user 3 are three different numbers, so a reader that swapped two of
    // the fields would fail here.
    EXPECT_EQ(c.Affectations[2].NumeroProfilServeur, 1u);
    EXPECT_EQ(c.Affectations[2].NumeroGroupeUtilisateurs, 2u);
    EXPECT_EQ(c.Affectations[2].NumeroUtilisateur, 3u);
}

TEST(UsersFile, InvalidLinesAreNamed)
{
    // Line numbers in the messages start at 1 and count comments and blank lines: "# rien" pushes
    // the faulty line to 2, and two empty lines push "classe" to 3. The first case fails for lack
    // of a kind after the password. Ident 0 is refused with the same message as a non-numeric
    // ident.
    const struct {
        const char *Texte;
        const char *Attendu;
    } cas[] = {
        {"# rien\nutilisateur 1 a b\n", "ligne 2"},
        {"utilisateur x a b standard\n", "identifiant invalide"},
        {"utilisateur 0 a b standard\n", "identifiant invalide"},
        {"utilisateur 1 a b chef\n", "genre inconnu"},
        {"groupe 1 tout\n", "autorisations inconnues"},
        {"affectation 1 1 1\n", "affectation incomplète"},
        {"\n\nclasse 1\n", "ligne 3"},
    };
    for (const auto &e : cas) {
        SCOPED_TRACE(e.Texte);
        try {
            // Reaching the next statement means the text was wrongly accepted. ADD_FAILURE records
            // that without leaving the loop, so the remaining cases still run.
            LireTexteUtilisateurs(QString::fromUtf8(e.Texte));
            ADD_FAILURE() << "aucune erreur";
        } catch (const Exception &ex) {
            EXPECT_TRUE(ex.Message().contains(QString::fromUtf8(e.Attendu)))
                << ex.Message().toStdString();
        }
    }
    // Comments, blank lines and tabs are accepted.
    const auto c =
        LireTexteUtilisateurs(QStringLiteral("\n  # x\nutilisateur\t4 a b invite # fin\n"));
    ASSERT_EQ(c.Utilisateurs.size(), 1u);
    EXPECT_EQ(c.Utilisateurs[0].GenreUtilisateur, GU_Invite);
    // With no full name on the line, the login stands in for it; the trailing "# fin" must not be
    // taken as the name.
    EXPECT_EQ(c.Utilisateurs[0].NomUtilisateur, QStringLiteral("a"));
}

TEST(VersionDemo, QuatreNombresSepares)
{
    std::array<quint32, 4> v{};
    ASSERT_TRUE(LireVersionDemo(QStringLiteral("19.0.1.11"), v));
    // The extra parentheses are needed: the preprocessor does not group on angle brackets or
    // braces, so the commas of the array would otherwise split the macro's arguments.
    EXPECT_EQ(v, (std::array<quint32, 4>{19, 0, 1, 11}));
    for (const char *refus : {"", "20.0.1", "20.0.1.11.2", "20.a.1.11", "20..1.11", "-1.0.0.0"}) {
        SCOPED_TRACE(refus);
        EXPECT_FALSE(LireVersionDemo(QString::fromLatin1(refus), v));
        EXPECT_EQ(v, (std::array<quint32, 4>{19, 0, 1, 11})); // left as it was
    }
}

// A client session that keeps the exclusive-mode answers it receives.
class TOvClientEssai : public TOvClient
{
public:
    // One entry per answer, in order of arrival: the answer byte, or -1 when the parameter is not
    // exactly one byte long.
    std::vector<int> ReponsesModeExclusif;
    bool TraiterRepondreDemModeExclusif(const TypeSockAddrIn &, const TypeInfosEchange &, quint32,
                                        const quint8 *aParametre, quint32 aTaille) override
    {
        // The size is tested before the byte is read, so an empty parameter is never dereferenced.
        // As a byte lies between 0 and 255, -1 cannot be mistaken for a real answer.
        ReponsesModeExclusif.push_back(aTaille == 1 ? aParametre[0] : -1);
        return true;
    }
};

// One client session and what reached it.
struct TClientDemo {
    std::unique_ptr<TOvClientEssai> Client = std::make_unique<TOvClientEssai>();
    bool HostRecu = false;
    TypeEnvoiHostServeur Host;
    // Empty until a disconnection is announced. The optional matters because the announced date
    // can itself be 0.0, which a plain double could not tell from "nothing received".
    std::optional<std::pair<TypeModeDeconnexionApplicatif, double>> Deconnexion;
    std::optional<TypeResultatReponseLogin> Resultat;
    quint32 IdentUtilisateur = 0;
    QStringList OrdresRecus;
    // The interlocutor ident each received order named, by order class.
    QMultiHash<QString, qint32> InterlocuteursRecus;

    // Installs the callbacks that copy what the session receives into the fields above. They
    // capture this, so the object must stay at its address once built; the fixture holds it by
    // unique_ptr for that reason, and it must not be moved or copied by value.
    TClientDemo()
    {
        Client->SurReceptionHostServeur = [this](QObject *, qint32,
                                                 const TypeEnvoiHostServeur &aHost) {
            HostRecu = true;
            Host = aHost;
            return true;
        };
        Client->DeconnexionApplicatif = [this](QObject *, qint32,
                                               TypeModeDeconnexionApplicatif aCause, double aDate) {
            Deconnexion = std::make_pair(aCause, aDate);
        };
        Client->SurReponseLogin = [this](qint32, quint8, quint32 aUtilisateur, quint32,
                                         TypeStatutConnection, TypeResultatReponseLogin aResultat) {
            Resultat = aResultat;
            IdentUtilisateur = aUtilisateur;
        };
        TCommunicationTcp *tcp = Client->CommunicationTcp();
        // The handler already in place is copied before being replaced, and the lambda keeps that
        // copy. Orders are recorded first, then handed on to it; without this chaining the session
        // would note orders but no longer process them.
        auto suivant = tcp->SurReceptionOrdreReseau;
        tcp->SurReceptionOrdreReseau =
            [this, suivant](TCommunicationIp *aSender, const TypeSockAddrIn &aAdresse,
                            const TypeInfosEchange &aInfos, const QString &aNom, qint32 aAut,
                            qint32 aInterlocuteur, const quint8 *aDonnees, quint32 aTaille) {
                // Recording comes before the filter below, so the users-base changes that are held
                // back still count in OrdresRecus and InterlocuteursRecus, where
                // FileChangeBroadcastsTheModifications looks for them.
                OrdresRecus << aNom;
                InterlocuteursRecus.insert(aNom, aInterlocuteur);
                // Client and server share this process's users base: applying the change
                // here would change the server's base again and push it back forever.
                if (aNom.startsWith(QLatin1String("TOrdreModification")))
                    return;
                suivant(aSender, aAdresse, aInfos, aNom, aAut, aInterlocuteur, aDonnees, aTaille);
            };
    }
    qint32 Ident() const { return Client->IdentConnexion(); }
};

// Gives each test its own server, journal, client sessions and temporary copy of the users file,
// so rewriting the file leaves the sample untouched. Tests open sessions with Connecter or Loguer,
// act on the server or a session, then poll with AttendreQue until the effect has arrived.
class ZebServeur : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dossier.isValid());
        Fichier = Dossier.filePath(QStringLiteral("utilisateurs.txt"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZEB_UTILISATEURS_EXEMPLE), Fichier));
        // QFile::copy carries the source's permissions over, so a read-only sample would give a
        // read-only copy and EcrireFichier could not open it.
        QFile::setPermissions(Fichier, QFile::ReadOwner | QFile::WriteOwner);
        // Port 0 lets the system choose a free port, which avoids clashes with other processes.
        // The real number is known only after the start, hence PortTcp() in Connecter.
        Serveur.Demarrer({QStringLiteral("127.0.0.1"), QStringLiteral("0"), QString(), Fichier});
        ASSERT_NE(Serveur.PortTcp(), 0);
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << Journal.join(QLatin1Char('\n')).toStdString() << std::endl;
        // The sessions are destroyed while the server is still running; stopping it first would
        // leave live clients watching their connections drop.
        Clients.clear();
        Serveur.Arreter();
        // This callback is static and outlives the test. The broadcast test gives it a lambda
        // holding references to its own locals, so leaving it set would carry dangling references
        // into later tests of the process.
        TCommandeDiffuseeDemo::SurReception = nullptr;
    }

    // Returns a session that has received the host record but is not logged in. The reference
    // stays good when further sessions are added, since the vector moves its unique_ptr elements
    // and not the objects they own.
    TClientDemo &Connecter()
    {
        Clients.push_back(std::make_unique<TClientDemo>());
        TClientDemo &c = *Clients.back();
        c.Client->ConnecterServeur(QStringLiteral("127.0.0.1"), QString::number(Serveur.PortTcp()));
        // EXPECT is used because an ASSERT expands to a plain return, which does not compile in a
        // function returning a reference. After a timeout the caller still gets the session.
        EXPECT_TRUE(zebtest::AttendreQue([&] { return c.HostRecu; }));
        return c;
    }

    // Connects, then asks for identification and waits for an answer of either kind. A refused
    // login also fills Resultat, so callers must check its value before going on as a logged-in
    // client.
    TClientDemo &Loguer(const QString &aLogin, const QString &aMotDePasse)
    {
        TClientDemo &c = Connecter();
        c.Client->DefinirStatutDemande(DemandeModif);
        c.Client->DemanderIdentification(c.Ident(), ML_ModeAdministratif, LoginDepuisTexte(aLogin),
                                         MotDePasseDepuisTexte(aMotDePasse), TypeLoginCrypte{},
                                         TypeMotDePasseCrypte{});
        EXPECT_TRUE(zebtest::AttendreQue([&] { return c.Resultat.has_value(); }));
        return c;
    }

    // An interlocutor standing only for its ident on the wire: the test's sessions send
    // their orders themselves.
    static IInterlocuteurPtr Interlocuteur(qint32 aIdent)
    {
        return std::make_shared<TInterlocuteur>(aIdent);
    }

    void EcrireFichier(const QString &aTexte)
    {
        // Truncation replaces the whole content. The file is closed when f goes out of scope, so
        // the text is flushed before the caller asks the server to reload it.
        QFile f(Fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(aTexte.toUtf8());
    }

    QTemporaryDir Dossier;
    QString Fichier;
    QStringList Journal;
    // Declared after Journal because its callback appends there: members are destroyed in reverse
    // order, so the journal outlives the server that writes to it.
    TServeurDemo Serveur{[this](const QString &aLigne) { Journal << aLigne; }};
    std::vector<std::unique_ptr<TClientDemo>> Clients;
};

TEST_F(ZebServeur, LoginWithTheSampleUsers)
{
    // The third case gives martin the password that works for DURAND, showing that a password
    // valid for someone else is refused. The user column is compared for successful logins only.
    const struct {
        const char *Login, *MotDePasse;
        TypeResultatReponseLogin Attendu;
        quint32 Utilisateur;
    } cas[] = {
        {"martin", "secret", LoginOk, 2},
        {"DURAND", "azerty", LoginOk, 3},
        {"martin", "azerty", MotDePasseIncorrect, 0},
        {"dupont", "secret", LoginInconnu, 0},
    };
    for (const auto &e : cas) {
        SCOPED_TRACE(e.Login);
        TClientDemo &c = Loguer(QString::fromLatin1(e.Login), QString::fromLatin1(e.MotDePasse));
        // Stops the test if no answer came, since dereferencing an empty optional on the next line
        // would be undefined.
        ASSERT_TRUE(c.Resultat);
        EXPECT_EQ(*c.Resultat, e.Attendu);
        if (e.Attendu == LoginOk) {
            EXPECT_EQ(c.IdentUtilisateur, e.Utilisateur);
        }
    }
}

// The echo service invoked as a client would, through the main server's interlocutor 2:
// every byte comes back, and the journal names the asking connection.
TEST_F(ZebServeur, EchoReturnsThePayloadSent)
{
    TClientDemo &c = Loguer(QStringLiteral("martin"), QStringLiteral("secret"));
    ASSERT_EQ(c.Resultat, LoginOk);
    // The sizes take in the empty payload, a single byte, and 200000 bytes, which is more than a
    // 16-bit length could count (65535).
    for (qint32 taille : {0, 1, 1024, 200000}) {
        SCOPED_TRACE(taille);
        const QByteArray charge = ChargeEchoParDefaut(taille);
        ASSERT_EQ(charge.size(), taille);
        const auto requete = CreerRequeteEcho(charge, Interlocuteur(echodemo::IdentInterlocuteur));
        IResultatPtr resultat;
        // The call blocks until the answer is in: the outcome lands in resultat and the returned
        // object in requete. A new request is built for every size, so an earlier payload cannot
        // satisfy the comparison.
        c.Client->EnvoyerOrdreReseauSynchrone(1, {c.Ident(), GE_Unique}, resultat, 0, requete);
        EXPECT_FALSE(EstEchec(resultat)) << resultat->Message().toStdString();
        // The cast yields null both for a missing return object and for one of another type, so
        // the assertion below covers the two before Octets() is used.
        const auto retour = std::dynamic_pointer_cast<TChargeEchoDemo>(requete->Retour());
        ASSERT_TRUE(retour);
        EXPECT_EQ(retour->Octets(), charge);
    }
    EXPECT_TRUE(Journal.contains(
        QStringLiteral("Écho de 1024 octets pour la connexion %1").arg(c.Ident())));
}

TEST_F(ZebServeur, MalformedEchoIsAFailedResult)
{
    TClientDemo &c = Loguer(QStringLiteral("martin"), QStringLiteral("secret"));
    ASSERT_EQ(c.Resultat, LoginOk);
    // The cases are an unknown operation with a valid argument, the right operation with an object
    // of the wrong type, and the right operation with no argument. They come back as failed
    // results, whereas an unserved interlocutor makes the same call throw.
    const struct {
        const char *Operation;
        TObjetSerialisablePtr Argument;
        const char *Message;
    } cas[] = {
        {"Renvoyer", std::make_shared<TChargeEchoDemo>("abc"),
         "Opération « Renvoyer » inconnue du service d'écho"},
        {"Echo", std::make_shared<TErreur>(QStringLiteral("abc")),
         "Argument du service d'écho incorrect"},
        {"Echo", nullptr, "Argument du service d'écho incorrect"},
    };
    for (const auto &e : cas) {
        SCOPED_TRACE(e.Message);
        auto requete = std::make_shared<TOrdreInvocationService>(
            echodemo::GuidService, QString::fromUtf8(e.Operation), e.Argument);
        requete->SetInterlocuteur(Interlocuteur(echodemo::IdentInterlocuteur));
        IResultatPtr resultat;
        c.Client->EnvoyerOrdreReseauSynchrone(1, {c.Ident(), GE_Unique}, resultat, 0, requete);
        ASSERT_TRUE(EstEchec(resultat));
        EXPECT_EQ(resultat->Message(), QString::fromUtf8(e.Message));
        EXPECT_EQ(requete->Retour(), nullptr);
    }
    // None of the refused requests may leave an echo line in the journal.
    EXPECT_FALSE(Journal.join('\n').contains(QStringLiteral("Écho de")));
}

// Orders run here only for the interlocutors a main server offers; for any other ident the
// server, having no partner to pass them to, answers that it cannot.
TEST_F(ZebServeur, OnlyTheMainServerInterlocutorsAreServed)
{
    TClientDemo &c = Loguer(QStringLiteral("martin"), QStringLiteral("secret"));
    ASSERT_EQ(c.Resultat, LoginOk);
    const QByteArray charge = ChargeEchoParDefaut(64);
    // The first four idents are served, the last four are not. The value 3 shows that idents are
    // compared whole: a bit mask of the served ones, 2+4+8+16 = 30, would let it through, since 3
    // & 30 gives 2.
    for (qint32 ident : {2, 8, 4, 16, 0, 1, 3, 32}) {
        SCOPED_TRACE(ident);
        const bool servi = ident == 2 || ident == 8 || ident == 4 || ident == 16;
        const auto requete = CreerRequeteEcho(charge, Interlocuteur(ident));
        IResultatPtr resultat;
        // A refusal surfaces as an exception from the synchronous call. Returning normally for an
        // unserved ident fails on the first check inside the block, and throwing for a served one
        // fails in the handler.
        try {
            c.Client->EnvoyerOrdreReseauSynchrone(1, {c.Ident(), GE_Unique}, resultat, 0, requete);
            EXPECT_TRUE(servi);
            const auto retour = std::dynamic_pointer_cast<TChargeEchoDemo>(requete->Retour());
            ASSERT_TRUE(retour);
            EXPECT_EQ(retour->Octets(), charge);
        } catch (const Exception &e) {
            EXPECT_FALSE(servi) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Impossible de retransmettre")))
                << e.Message().toStdString();
        }
    }
}

TEST_F(ZebServeur, CommandIsBroadcastOnlyToLoggedInClients)
{
    std::vector<std::pair<quint32, QString>> recues;
    TCommandeDiffuseeDemo::SurReception = [&](const TCommandeDiffuseeDemo &aCommande) {
        recues.emplace_back(aCommande.Numero(), aCommande.Texte());
    };
    // Connected before the broadcasts are sent, so its count of zero at the end comes from not
    // being logged in and not from arriving late.
    TClientDemo &nonLogue = Connecter();
    TClientDemo &logue = Loguer(QStringLiteral("martin"), QStringLiteral("secret"));
    ASSERT_EQ(logue.Resultat, LoginOk);
    // What follows the command word is the text sent. The console command and the direct Diffuser
    // call share one numbering, hence numbers 1 and 2 below.
    ASSERT_TRUE(Serveur.ExecuterCommande(QStringLiteral("diffuser Cours annulé")));
    Serveur.Diffuser(QStringLiteral("Salle 12"));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return recues.size() == 2; }));
    EXPECT_EQ(recues[0], std::make_pair(1u, QStringLiteral("Cours annulé")));
    EXPECT_EQ(recues[1], std::make_pair(2u, QStringLiteral("Salle 12")));
    EXPECT_EQ(logue.OrdresRecus.count(QStringLiteral("TCommandeDiffuseeDemo")), 2);
    EXPECT_EQ(logue.InterlocuteursRecus.values(QStringLiteral("TCommandeDiffuseeDemo")),
              QList<qint32>({2, 2}));
    EXPECT_EQ(nonLogue.OrdresRecus.count(QStringLiteral("TCommandeDiffuseeDemo")), 0);
    EXPECT_FALSE(Serveur.ExecuterCommande(QStringLiteral("inconnue")));
}

TEST_F(ZebServeur, FileChangeBroadcastsTheModifications)
{
    TClientDemo &c = Loguer(QStringLiteral("martin"), QStringLiteral("secret"));
    ASSERT_EQ(c.Resultat, LoginOk);
    // Only the names are cleared. InterlocuteursRecus keeps what came in since the connection, so
    // the ident loop further down also covers orders received before the file changed.
    c.OrdresRecus.clear();
    // durand goes, martin is renamed, leroy comes.
    EcrireFichier(
        QStringLiteral("utilisateur 1 admin racine super Administrateur\n"
                       "utilisateur 2 martin secret standard Paul Martin-Leroy\n"
                       "utilisateur 4 leroy mdp standard Anne Leroy\n"
                       "groupe 1 admin Administrateurs\n"
                       "groupe 2 modif Enseignants\n"
                       "profil 1 Établissement de démonstration\n"
                       "affectation 1 1 1 1\naffectation 2 1 2 2\naffectation 4 1 2 4\n"));
    // The base is read straight after this call without any wait, so the reload must have been
    // applied when it returns. Only the pushed orders need polling.
    Serveur.RechargerUtilisateurs();
    TypeUtilisateur u;
    EXPECT_FALSE(Serveur.Base().LireUtilisateur(3, u));
    ASSERT_TRUE(Serveur.Base().LireUtilisateur(2, u));
    EXPECT_EQ(u.NomUtilisateur, QStringLiteral("Paul Martin-Leroy"));
    ASSERT_TRUE(Serveur.Base().LireUtilisateur(4, u));
    // Three user changes and two assignment changes (one gone, one new) reach the client.
    ASSERT_TRUE(zebtest::AttendreQue([&] {
        return c.OrdresRecus.count(QStringLiteral("TOrdreModificationUtilisateur")) == 3 &&
               c.OrdresRecus.count(QStringLiteral("TOrdreModificationAffectationUtilisateur")) == 2;
    })) << c.OrdresRecus.join(QLatin1Char(',')).toStdString();
    // The group lines were rewritten with unchanged values, so nothing is sent for them: a reload
    // pushes differences, not the whole base.
    EXPECT_EQ(c.OrdresRecus.count(QStringLiteral("TOrdreModificationGroupeUtilisateurs")), 0);
    // Users-base changes go through the users-base interlocutor.
    for (const qint32 ident : c.InterlocuteursRecus)
        EXPECT_EQ(ident, 8);
    // A file that no longer reads leaves the base as it was.
    c.OrdresRecus.clear();
    EcrireFichier(QStringLiteral("utilisateur x\n"));
    // The reading error must not escape from the reload; it ends up in the journal with its line
    // number. User 4, who came with the previous file, must still be there.
    Serveur.RechargerUtilisateurs();
    EXPECT_TRUE(Serveur.Base().LireUtilisateur(4, u));
    EXPECT_TRUE(Journal.last().contains(QStringLiteral("ligne 1")));
}

// The host record carries the relay's own version by default.
TEST_F(ZebServeur, HostAnnouncesTheRelayVersion)
{
    // No login is needed, as the host record arrives on connection and Connecter has already
    // waited for it.
    TClientDemo &c = Connecter();
    const TypeNetVersion &v = c.Host.VersionBase;
    EXPECT_EQ((std::array<quint32, 4>{v.NoVersion, v.NoSousVersion, v.NoRelease, v.NoSousRelease}),
              (std::array<quint32, 4>{20, 0, 1, 11}));
}

TEST_F(ZebServeur, ClientsListedThenDisconnectedByTheAdministrator)
{
    TClientDemo &logue = Loguer(QStringLiteral("martin"), QStringLiteral("secret"));
    ASSERT_EQ(logue.Resultat, LoginOk);
    TClientDemo &autre = Connecter();
    // Emptied so that the checks below see the listing alone and not the lines written while the
    // sessions connected.
    Journal.clear();
    ASSERT_TRUE(Serveur.ExecuterCommande(QStringLiteral("clients")));
    EXPECT_TRUE(Journal.contains(QStringLiteral("Client %1 : 127.0.0.1, client, directe, loguée "
                                                "(utilisateur 2)")
                                     .arg(logue.Ident())))
        << Journal.join('\n').toStdString();
    EXPECT_TRUE(Journal.contains(
        QStringLiteral("Client %1 : 127.0.0.1, client, directe, non loguée").arg(autre.Ident())))
        << Journal.join('\n').toStdString();
    EXPECT_EQ(Journal.last(), QStringLiteral("Clients : 2 connexions"));

    // The client learns why, with a zero date; its record goes, the other stays.
    ASSERT_TRUE(Serveur.ExecuterCommande(QStringLiteral("deconnecter %1").arg(logue.Ident())));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return logue.Deconnexion.has_value(); }));
    EXPECT_EQ(logue.Deconnexion->first, MDA_DeconnexionParAdministrateur);
    EXPECT_EQ(logue.Deconnexion->second, 0.0);
    TypeClientIP client;
    // The server's record is polled separately, because the client hearing of its disconnection
    // does not prove that the server has already dropped the entry.
    EXPECT_TRUE(zebtest::AttendreQue(
        [&] { return !Serveur.Serveur().LireClientConnecte(logue.Ident(), client); }));
    EXPECT_TRUE(Serveur.Serveur().LireClientConnecte(autre.Ident(), client));
    EXPECT_FALSE(autre.Deconnexion.has_value());

    // An unknown ident is still a well-formed command: it returns true and is reported in the
    // journal. An argument that is not a number makes the command itself refused, with false.
    ASSERT_TRUE(Serveur.ExecuterCommande(QStringLiteral("deconnecter 999")));
    EXPECT_EQ(Journal.last(), QStringLiteral("Connexion 999 inconnue"));
    EXPECT_FALSE(Serveur.ExecuterCommande(QStringLiteral("deconnecter tout")));
}

// Exclusive mode is logged with the asking ident and granted to logged-in connections only.
TEST_F(ZebServeur, ExclusiveModeJournaledAndAnswered)
{
    TClientDemo &logue = Loguer(QStringLiteral("martin"), QStringLiteral("secret"));
    ASSERT_EQ(logue.Resultat, LoginOk);
    TClientDemo &autre = Connecter();
    for (TClientDemo *c : {&logue, &autre})
        c->Client->CommunicationTcpClient()->EnvoyerDemandeModeExclusif({c->Ident(), GE_Unique}, 1);
    // Waits for exactly one answer per session; the values are compared afterwards, so a wrong
    // answer shows as a mismatch and not as a timeout.
    ASSERT_TRUE(zebtest::AttendreQue([&] {
        return logue.Client->ReponsesModeExclusif.size() == 1 &&
               autre.Client->ReponsesModeExclusif.size() == 1;
    }));
    // 1 is a grant and 0 a refusal. The refused request is journaled as well, as the checks below
    // show for both connections.
    EXPECT_EQ(logue.Client->ReponsesModeExclusif[0], 1);
    EXPECT_EQ(autre.Client->ReponsesModeExclusif[0], 0);
    EXPECT_TRUE(Journal.contains(
        QStringLiteral("Demande de mode exclusif de la connexion %1").arg(logue.Ident())));
    EXPECT_TRUE(Journal.contains(
        QStringLiteral("Demande de mode exclusif de la connexion %1").arg(autre.Ident())));

    // The test looks for no answer to this message, so the journal line is what shows that the
    // server has handled it.
    logue.Client->CommunicationTcpClient()->EnvoyerQuitterModeExclusif({logue.Ident(), GE_Unique},
                                                                       0, 0, false);
    EXPECT_TRUE(zebtest::AttendreQue([&] {
        return Journal.contains(
            QStringLiteral("Fin de mode exclusif demandée par la connexion %1").arg(logue.Ident()));
    }));
}

} // namespace
