// What belongs to the main server goes to it: orders for its interlocutors, the relay's own
// orders on its own connection, and the end of every sub-connection the relay drops.
#include "JournalEspion.h"
#include "RelaisEssai.h"
#include "orders/GestionnaireInterlocuteurs.h"
#include "orders/Interlocuteur.h"
#include "orders/OrdreInvocationService.h"
#include "orders/OrdresBaseUtilisateurs.h"
#include "relay/AdminRelaisPublication.h"
#include "relay/InterlocuteursServeurPrincipal.h"
#include "shell/MulticastEvent.h"

#include <algorithm>

void RecenserClassesSerialisation();

namespace
{
// The relay's main-server interlocutors registered as the application registers them.
class RelayInterlocutors : public RelaisEssai
{
protected:
    static void SetUpTestSuite() { RecenserClassesSerialisation(); }

    void SetUp() override
    {
        RelaisEssai::SetUp();
        ClientRelais.DefinirEvenementsMulticast(&Evenements);
        Interlocuteurs = std::make_unique<TInterlocuteursServeurPrincipal>(
            TGestionnaireInterlocuteurs::Publier(), &ClientRelais, &Evenements);
    }

    void TearDown() override
    {
        Interlocuteurs.reset();
        TGestionnaireInterlocuteurs::Retirer();
        RelaisEssai::TearDown();
        ClientRelais.DefinirEvenementsMulticast(nullptr);
    }

    TMulticastEventsManager Evenements;
    std::unique_ptr<TInterlocuteursServeurPrincipal> Interlocuteurs;
};
} // namespace

// A class the relay knows, for the main server's interlocutor 2: the relay must not run it
// (it would answer "Service … non disponible" in the main server's place).
TEST_F(RelayInterlocutors, ClientOrderForInterlocutor2GoesToTheMainServer)
{
    DemarrerRelais();
    TClientExterieur &c = ConnecterClient();
    MarquerLogue(c);
    const qint32 n = IdentPrincipal(c);
    auto ordre = std::make_shared<TOrdreInvocationService>(
        QUuid::fromString(QStringLiteral("{11111111-2222-3333-4444-555555555555}")),
        QStringLiteral("Lire"), nullptr);
    ordre->SetInterlocuteur(std::make_shared<TInterlocuteur>(2, c.Client.get()));
    IResultatPtr resultat;
    c.Client->EnvoyerOrdreReseauAsynchrone(1, {c.Ident(), GE_Unique}, resultat, 0, ordre);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !Principal.OrdresRecus.empty(); }));
    EXPECT_EQ(Principal.OrdresRecus[0].Ident, n);
    EXPECT_EQ(Principal.OrdresRecus[0].Interlocuteur, 2);
    EXPECT_EQ(Principal.OrdresRecus[0].NomOrdre, QStringLiteral("TOrdreInvocationService"));

    // The main server's answer reaches that client.
    ASSERT_EQ(c.Client->OrdresEnAttente().size(), 1u);
    const QByteArray reponse("réponse du serveur principal");
    Principal.CommunicationTcp()->RepondreOrdreReseau({n, GE_Unique},
                                                      QStringLiteral("TOrdreInvocationService"),
                                                      reponse.constData(), quint32(reponse.size()));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return c.Client->OrdresEnAttente().empty(); }));
}

// The relay's own orders through the users-base interlocutor travel on its own connection,
// with that interlocutor's ident.
TEST_F(RelayInterlocutors, RelayOrdersOnItsOwnConnection)
{
    DemarrerRelais();
    const auto interlocuteur = TGestionnaireInterlocuteurs::InterlocuteurPublie(8);
    ASSERT_TRUE(interlocuteur);
    interlocuteur->EnvoyerOrdreAsynchrone(std::make_shared<TCommandeRecupererBaseUtilisateurs>());
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !Principal.OrdresRecus.empty(); }));
    EXPECT_NE(ClientRelais.IdentConnexion(), 0);
    EXPECT_EQ(Principal.OrdresRecus[0].Ident, ClientRelais.IdentConnexion());
    EXPECT_EQ(Principal.OrdresRecus[0].Interlocuteur, 8);
}

// Unpublishing drops every outside client; the main server learns each end and keeps no
// sub-connection of the relay.
TEST_F(RelaisEssai, UnpublishingEndsEverySubConnectionOnTheMainServer)
{
    DemarrerRelais();
    TClientExterieur &c1 = ConnecterClient();
    TClientExterieur &c2 = ConnecterClient();
    const std::vector<qint32> sousConnexions{IdentPrincipal(c1), IdentPrincipal(c2)};
    ASSERT_EQ(Principal.SousConnexions(ClientRelais.IdentConnexion()), 2u);

    TAdminRelaisPublication(&ServeurRelais).Depublier();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return Principal.DeconnexionsRecues.size() >= 2; }));
    std::vector<qint32> recues;
    for (const auto &d : Principal.DeconnexionsRecues) {
        EXPECT_EQ(d.Cause, MDA_Silencieux);
        recues.push_back(d.Ident);
    }
    std::sort(recues.begin(), recues.end());
    EXPECT_EQ(recues, sousConnexions);
    EXPECT_EQ(Principal.SousConnexions(ClientRelais.IdentConnexion()), 0u);
    // Each outside client was told why.
    for (TClientExterieur *c : {&c1, &c2}) {
        ASSERT_TRUE(zebtest::AttendreQue([&] { return !c->Deconnexions.empty(); }));
        EXPECT_EQ(c->Deconnexions.front().Cause, MDA_DeconnexionParAdministrateur);
    }
}

// An outside client accepted while the relay has no main server is told so and goes: no
// record is left waiting for an answer that cannot come.
TEST_F(RelaisEssai, ClientWithoutMainServerIsDismissed)
{
    DemarrerRelais();
    ClientRelais.Desactiver(MDA_Aucun, {}, true);
    ASSERT_FALSE(ClientRelais.TcpActif());
    // Losing the main server closed the server half: opened again by hand.
    ServeurRelais.Demarrer();
    ASSERT_TRUE(ServeurRelais.TcpActif());
    TClientExterieur &c = NouveauClient();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !c.Deconnexions.empty(); }));
    EXPECT_EQ(c.Deconnexions.front().Cause, MDA_ArretFonctionServeur);
    ASSERT_TRUE(zebtest::AttendreQue([&] {
        return ServeurRelais.CommunicationTcpServeur()->ClientsConnectes()->Nombre() == 0;
    }));
}

// A main server that takes a sub-connection request and never answers it, while it goes on
// talking to the relay: only that outside client is given up, told why, and it is journaled.
TEST_F(RelaisEssai, SubConnectionWithoutAnswerDismissesTheClient)
{
    TJournalPublie journal;
    DemarrerRelais();
    ServeurRelais.SurveillanceAppariements().DefinirDelai(300);
    Principal.RetenirAppariements = true;
    TClientExterieur &c = NouveauClient();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !Principal.AppariementsRetenus.empty(); }));
    // The main server is alive: it sends a keep-alive after the request.
    Principal.CommunicationTcp()->EnvoyerOrdre({ClientRelais.IdentConnexion(), GE_Unique}, 0);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !c.Deconnexions.empty(); }));
    EXPECT_EQ(c.Deconnexions.front().Cause, MDA_ArretFonctionServeur);
    EXPECT_TRUE(ClientRelais.TcpActif());
    EXPECT_TRUE(ServeurRelais.TcpActif());
    EXPECT_TRUE(journal.Espion->ContientMessage(
        QStringLiteral("Le serveur principal n'a pas ouvert de sous-connexion pour le poste "
                       "d'adresse IP 127.0.0.1 en 0,3 secondes : le poste est déconnecté.")));
    // The late answer finds nobody: the main server is told to drop what it opened.
    Principal.EnvoyerAppariement(Principal.AppariementsRetenus.front());
    const qint32 tardive = Principal.AppariementsRetenus.front().Ident;
    ASSERT_TRUE(zebtest::AttendreQue([&] {
        for (const auto &d : Principal.DeconnexionsRecues)
            if (d.Ident == tardive)
                return d.Cause == MDA_Silencieux;
        return false;
    }));
}

// A main server that stops answering altogether: the relay gives it up, every outside client
// is told, and the relay's client half is closed so that its sequence starts again.
TEST_F(RelaisEssai, SilentMainServerIsAbandoned)
{
    TJournalPublie journal;
    DemarrerRelais();
    TClientExterieur &present = ConnecterClient();
    ServeurRelais.SurveillanceAppariements().DefinirDelai(300);
    Principal.RetenirAppariements = true;
    TClientExterieur &nouveau = NouveauClient();
    for (TClientExterieur *c : {&present, &nouveau}) {
        ASSERT_TRUE(zebtest::AttendreQue([&] { return !c->Deconnexions.empty(); }));
        EXPECT_EQ(c->Deconnexions.front().Cause, MDA_ArretFonctionServeur);
    }
    EXPECT_FALSE(ClientRelais.TcpActif());
    EXPECT_FALSE(ServeurRelais.TcpActif());
    EXPECT_TRUE(journal.Espion->ContientMessage(
        QStringLiteral("Le serveur principal ne répond plus depuis ")));
}
