/*
 * SetUp fills an in-memory users base, publishes it with two interlocutors in the process-wide
 * extension dictionary, then starts Serveur. Connecter reads the listening port back from the
 * server and waits for the host record. Loguer builds on it and waits for the login answer.
 * Callbacks set in TClientEssai store what arrives, and the waits poll those fields. TearDown
 * undoes this in reverse: clients first, then the server, then the dictionary entries.
 */
#pragma once
// A server session without partner on loopback port 0, a users base published for it, and
// client sessions that connect to it and log in.
#include "../common/TestHelpers.h"
#include "orders/GestionnaireInterlocuteurs.h"
#include "orders/Interlocuteur.h"
#include "security/BlackListageClientServeur.h"
#include "session/OvClient.h"
#include "session/OvServeur.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "transport/CommunicationTcpClient.h"
#include "transport/CommunicationTcpServeur.h"
#include "users/ChiffrementLogin.h"
#include "users/GestionBaseUtilisateurs.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

void RecenserClassesSerialisation();

// The defaults, LoginOk beside NonAutorise, are no real answer. TClientEssai keeps this struct in
// an optional and fills all five fields at once, so test has_value before reading it.
struct TReponseLoginRecue {
    qint32 IdentConnexion = 0;
    quint8 GenreUtilisateur = 0;
    quint32 IdentUtilisateur = 0;
    TypeStatutConnection Statut = NonAutorise;
    TypeResultatReponseLogin Resultat = LoginOk;
};

// One client session and what reached it.
struct TClientEssai {
    std::unique_ptr<TOvClient> Client;
    // Empty until a login answer arrives; a later answer replaces the earlier one.
    std::optional<TReponseLoginRecue> Reponse;
    std::vector<TypeMessageStr> Messages;
    std::optional<TypeEnvoiHostServeur> HostServeur;

    // The callbacks capture this, so the object must stay at its address once built; FClients
    // holds it through a unique_ptr for that reason. aClient must not be null, and a test may pass
    // a derived client to observe more.
    explicit TClientEssai(std::unique_ptr<TOvClient> aClient = std::make_unique<TOvClient>())
        : Client(std::move(aClient))
    {
        Client->SurReponseLogin = [this](qint32 aIdent, quint8 aGenre, quint32 aUtilisateur,
                                         quint32, TypeStatutConnection aStatut,
                                         TypeResultatReponseLogin aResultat) {
            Reponse = TReponseLoginRecue{aIdent, aGenre, aUtilisateur, aStatut, aResultat};
        };
        Client->SurReceptionMessage = [this](const TypeMessageStr &aMessage) {
            Messages.push_back(aMessage);
            return true;
        };
        // Connecter takes the arrival of this record as the sign that the connection is ready for
        // use.
        Client->SurReceptionHostServeur = [this](QObject *, qint32,
                                                 const TypeEnvoiHostServeur &aHost) {
            HostServeur = aHost;
            return true;
        };
    }
    qint32 Ident() const { return Client->IdentConnexion(); }
};

class OvServeurFixture : public ::testing::Test
{
protected:
    // Runs once per suite, before the first SetUp, so the registration is not repeated for each
    // test.
    static void SetUpTestSuite() { RecenserClassesSerialisation(); }

    void SetUp() override
    {
        FBase->Charger();
        TBaseXiUtilisateurs &base = FBase->Base();
        base.Utilisateurs().Ajouter(Utilisateur(1, "ADMIN", "racine", GU_SuperUtilisateur));
        base.Utilisateurs().Ajouter(Utilisateur(7, "martin", "secret", GU_Standard));
        base.DefinirUtilisateurIntegre(1);
        // One object is published under two identifiers, and TearDown has to remove both. The
        // dictionary outlives the fixture, so an entry left behind would reach the next test.
        TSingletonDictionnaireExtensions::AjouterExtension(
            {guids::IGestionNetBaseUtilisateurs, guids::IGestionBaseUtilisateurs}, FBase);
        // Orders sent without an interlocutor carry ident 0; users-base orders ident 8.
        for (const qint32 ident : {0, 8})
            FInterlocuteurs->Ajouter(ident, std::make_shared<TInterlocuteur>(ident, &Serveur));
        TSingletonDictionnaireExtensions::AjouterExtension(guids::IGestionnaireInterlocuteurs,
                                                           FInterlocuteurs);
        // Loopback connects often: keep 127.0.0.1 clear of suspensions unless a test says.
        Serveur.BlackListage().SetLimiteBlackListage(false, 100000);
        // The limit is set for both values of the flag. A failed authentication costs 330 points
        // in the login tests, so 100000 leaves room for about 300 of them.
        Serveur.BlackListage().SetLimiteBlackListage(true, 100000);
        Serveur.DefinirActiverUdp(false);
        // Port 0 lets the system pick a free port, so parallel runs do not collide. The real
        // number is known only after Demarrer, through PortEcoute.
        Serveur.DefinirPortLocalTcp(QStringLiteral("0"));
        Serveur.Demarrer();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(Serveur.TcpActif());
    }

    void TearDown() override
    {
        FClients.clear();
        Serveur.Arreter(MDA_Aucun);
        for (const QUuid &g : {guids::IGestionNetBaseUtilisateurs, guids::IGestionBaseUtilisateurs,
                               guids::IGestionnaireInterlocuteurs})
            TSingletonDictionnaireExtensions::SupprimerExtension(g);
    }

    // Loguer converts its login and password with the same two functions, so stored and sent
    // values are comparable. Other fields keep their defaults; a test that needs one, such as
    // AdminPotentiel, sets it on the returned copy before adding it.
    static TypeUtilisateur Utilisateur(quint32 aIdent, const char *aLogin, const char *aMotDePasse,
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

    // A client connected to the server, its ident known and its host record exchanged.
    TClientEssai &Connecter(std::unique_ptr<TOvClient> aClient = std::make_unique<TOvClient>())
    {
        // The vector may reallocate when another client is added, but only the pointers move, so
        // references returned earlier stay valid until TearDown.
        FClients.push_back(std::make_unique<TClientEssai>(std::move(aClient)));
        TClientEssai &c = *FClients.back();
        c.Client->ConnecterServeur(
            QStringLiteral("127.0.0.1"),
            QString::number(Serveur.CommunicationTcpServeur()->PortEcoute()));
        // ASSERT needs a function returning void, so a timeout is only recorded here and the
        // caller still gets the client.
        EXPECT_TRUE(zebtest::AttendreQue([&] { return c.HostServeur.has_value(); }));
        return c;
    }

    // Identification, authentication and login; waits for the answer.
    TClientEssai &Loguer(const char *aLogin, const char *aMotDePasse,
                         TypeStatutConnection aStatut = DemandeModif,
                         std::unique_ptr<TOvClient> aClient = std::make_unique<TOvClient>())
    {
        TClientEssai &c = Connecter(std::move(aClient));
        // The requested status is set before the exchange starts, since no later call here passes
        // it.
        c.Client->DefinirStatutDemande(aStatut);
        c.Client->DemanderIdentification(c.Ident(), ML_ModeAdministratif,
                                         LoginDepuisTexte(QString::fromLatin1(aLogin)),
                                         MotDePasseDepuisTexte(QString::fromLatin1(aMotDePasse)),
                                         TypeLoginCrypte{}, TypeMotDePasseCrypte{});
        // After a timeout Reponse is still empty, so a test should assert it before dereferencing
        // it.
        EXPECT_TRUE(zebtest::AttendreQue([&] { return c.Reponse.has_value(); }));
        return c;
    }

    // Returns a copy taken at the time of the call. To wait for a change, call it again inside the
    // polled condition, as the cancel test does.
    TypeClientIP RecordServeur(qint32 aIdent) const
    {
        TypeClientIP client;
        EXPECT_TRUE(Serveur.LireClientConnecte(aIdent, client));
        return client;
    }

    std::shared_ptr<TGestionBaseUtilisateurs> FBase =
        std::make_shared<TGestionBaseUtilisateurs>(QStringLiteral("ZEB"), MBU_Client);
    std::shared_ptr<TGestionnaireInterlocuteurs> FInterlocuteurs =
        std::make_shared<TGestionnaireInterlocuteurs>();
    TOvServeur Serveur;
    // Declared after Serveur, so any clients left are destroyed before it.
    std::vector<std::unique_ptr<TClientEssai>> FClients;
};
