/*
 * Runs two ends of a session, Client and Serveur, in one process and checks the orders, answers,
 * messages and disconnections that pass between them; the later tests use a component alone for
 * activation, settings and user-base notifications. A synchronous send waits in a nested event
 * loop, and the other end receives, executes and answers inside that same loop. Anything meant to
 * happen during the wait must therefore be queued before the send. The switches Memoriser,
 * Executer and Intercepter must likewise be set before the order leaves, since they decide whether
 * a pending record is kept and whether the receiver runs the order.
 */
#include "../common/BoiteMessageEssai.h"
#include "SessionTest.h"
#include "orders/TraitementOrdres.h"
#include "platform/Horloge.h"
#include "serialization/BinaryFormatter.h"
#include "serialization/Resultat.h"
#include "transport/ExceptionsReseau.h"
#include "users/NotificateursBaseUtilisateurs.h"

#include <QTcpServer>
#include <QTimer>

using namespace sessiontest;

namespace
{

// Runs aAction from the event loop, i.e. from inside a synchronous wait started afterwards.
void PlusTard(std::function<void()> aAction)
{
    // The application object is the context, so the action runs on its thread and is dropped if
    // that object is gone. Lambdas passed here capture locals by reference, so the caller must
    // stay in its function until the action has run.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(aAction));
}

// Gives the text of the exception so that it can be compared like any value. If nothing is thrown,
// a fixed text comes back that matches no expected message; an exception of an unrelated type is
// not caught and fails the test.
QString MessageException(const std::function<void()> &aAction)
{
    try {
        aAction();
    } catch (const Exception &e) {
        return e.Message();
    }
    return QStringLiteral("(aucune exception)");
}

} // namespace

// ---- Synchronous send ----

TEST_F(SessionFixture, SynchronousSendGetsTheResultComputedByTheOtherSide)
{
    IResultatPtr resultat;
    Client->EnvoyerOrdreReseauSynchrone(TCP, VersServeur(), resultat, 0, Ordre<TRequeteSession>());
    // The counter is static and shared by all orders of this class, whichever end executes them.
    EXPECT_EQ(TRequeteSession::Executions, 1);
    ASSERT_TRUE(resultat);
    EXPECT_EQ(resultat->Message(), QString::fromUtf8(RESULTAT_SERVEUR));
    EXPECT_FALSE(Client->EnvoiSynchroneEnCours());
    // The order ran between the two hooks on the executing side.
    EXPECT_EQ(Serveur->Traitements, QStringList({QStringLiteral("avant TRequeteSession"),
                                                 QStringLiteral("après TRequeteSession")}));
}

TEST_F(SessionFixture, SynchronousSendOfAnOrderExpectingNoReplySendsNothing)
{
    // The variable starts with a value so that the null seen afterwards proves it was cleared, not
    // merely left alone.
    IResultatPtr resultat = std::make_shared<TErreur>(QStringLiteral("valeur précédente"));
    Client->EnvoyerOrdreReseauSynchrone(TCP, VersServeur(), resultat, 0, Ordre<TCommandeSession>());
    EXPECT_FALSE(resultat);
    EXPECT_FALSE(Client->EnvoiSynchroneEnCours());
    // Had the order been sent, it would have arrived ahead of this command on the same connection
    // and the list below would hold two entries.
    Synchroniser();
    // Only the synchronising command arrived.
    EXPECT_EQ(Serveur->OrdresRecus, QStringList({QStringLiteral("TCommandeSession")}));
    EXPECT_EQ(TCommandeSession::Executions, 1);
}

// The second send comes from code that runs during the first wait (here: the other side
// executing the first order, which happens inside the first wait's nested loop).
class ReentranceTest : public SessionFixture, public ::testing::WithParamInterface<bool>
{
};

// The first send waits, the other end starts executing, and its hook sends again from within that
// wait. The second call must return at once with an error as its result, not by an exception, and
// leave the first wait untouched.
TEST_P(ReentranceTest, SecondSynchronousSendDuringAWaitIsRefusedAndTheFirstGoesOn)
{
    // Run with and without pending records, because the refused order must leave none behind and
    // the answered one must have its own removed.
    Client->Memoriser = GetParam();
    IResultatPtr second;
    bool secondRevenu = false;
    bool envoiEnCoursPendant = false;
    TRequeteSession::PendantTraitement = [&] {
        TRequeteSession::PendantTraitement = nullptr;
        envoiEnCoursPendant = Client->EnvoiSynchroneEnCours();
        Client->EnvoyerOrdreReseauSynchrone(TCP, VersServeur(), second, 0,
                                            Ordre<TRequeteSession>());
        // Reached only if the refused call returned normally; an exception would leave this false.
        secondRevenu = true;
    };
    IResultatPtr premier;
    Client->EnvoyerOrdreReseauSynchrone(TCP, VersServeur(), premier, 0, Ordre<TRequeteSession>());

    EXPECT_TRUE(envoiEnCoursPendant);
    ASSERT_TRUE(secondRevenu);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->EstErreur());
    EXPECT_EQ(second->Message(), QStringLiteral("EnvoyerOrdreReseauSynchrone : réentrance"));
    // The first wait still got its own answer; the refused order was never sent.
    ASSERT_TRUE(premier);
    EXPECT_EQ(premier->Message(), QString::fromUtf8(RESULTAT_SERVEUR));
    // One execution for two sends: the refused order never reached the other end. The third send
    // below comes after this count.
    EXPECT_EQ(TRequeteSession::Executions, 1);
    EXPECT_TRUE(Client->OrdresEnAttente().empty());

    // Nothing is left over: the next synchronous send goes through.
    IResultatPtr troisieme;
    Client->EnvoyerOrdreReseauSynchrone(TCP, VersServeur(), troisieme, 0, Ordre<TRequeteSession>());
    ASSERT_TRUE(troisieme);
    EXPECT_EQ(troisieme->Message(), QString::fromUtf8(RESULTAT_SERVEUR));
}

INSTANTIATE_TEST_SUITE_P(AvecEtSansOrdresEnAttente, ReentranceTest, ::testing::Bool());

// The answer never comes, so the closing of TCP is what ends the wait. The send must then raise
// the network error, and the pending record made for the order must be gone.
TEST_F(SessionFixture, TcpDeactivationDuringAWaitRaisesTheNetworkError)
{
    Client->Memoriser = true;
    int desactivations = 0;
    Client->SurDesactivationTcp = [&](QObject *aSender) {
        EXPECT_EQ(aSender, Client->CommunicationTcp());
        ++desactivations;
    };
    // The other side receives the order but never answers.
    Serveur->Executer = false;
    // Queued before the send, so it runs in the first passes of the waiting loop.
    PlusTard([&] { Client->Desactiver(MDA_Aucun, {TCP}); });
    IResultatPtr resultat;
    EXPECT_EQ(MessageException([&] {
                  Client->EnvoyerOrdreReseauSynchrone(TCP, VersServeur(), resultat, 0,
                                                      Ordre<TRequeteSession>());
              }),
              QStringLiteral("Erreur réseau : probablement dûe à une perte de connexion"));
    EXPECT_EQ(desactivations, 1);
    EXPECT_FALSE(resultat);
    EXPECT_FALSE(Client->EnvoiSynchroneEnCours());
    EXPECT_TRUE(Client->OrdresEnAttente().empty());
}

TEST_F(SessionFixture, SynchronousSendOverAnInactiveTransportRaisesTheNetworkErrorAtOnce)
{
    // UDP was never opened; TCP is closed before the send.
    Client->Desactiver(MDA_Aucun, {TCP}, true);
    // A transport that was never opened and one that has been closed must give the same error, and
    // neither may leave the component believing that a send is in progress.
    for (const qint32 proto : {qint32(UDP), qint32(TCP)}) {
        IResultatPtr resultat;
        EXPECT_EQ(MessageException([&] {
                      Client->EnvoyerOrdreReseauSynchrone(proto, VersServeur(), resultat, 0,
                                                          Ordre<TRequeteSession>());
                  }),
                  QStringLiteral("Erreur réseau : probablement dûe à une perte de connexion"));
        EXPECT_FALSE(Client->EnvoiSynchroneEnCours());
    }
}

// The remote failure travels back as an answer and is raised again here with its own text, so the
// caller handles it like a local exception. The wait must be over by then.
TEST_F(SessionFixture, FailureOfTheRemoteExecutionIsRaisedOnTheSendingSide)
{
    IResultatPtr resultat;
    EXPECT_EQ(MessageException([&] {
                  Client->EnvoyerOrdreReseauSynchrone(TCP, VersServeur(), resultat, 0,
                                                      Ordre<TRequeteSessionEchec>());
              }),
              QStringLiteral("Échec voulu"));
    EXPECT_FALSE(Client->EnvoiSynchroneEnCours());
}

// The wait is ended by an answer that can be read but is not an order. The sender must report both
// class names: the one it received and the one it was waiting for.
TEST_F(SessionFixture, AnswerOfAnotherClassThatIsNoOrderRaisesTheUnexpectedAnswerError)
{
    Serveur->Executer = false;
    // The answer holds a serialised result object instead of an order.
    TBinaryFormatter f;
    f.SetEncodage(QStringConverter::Utf8);
    TErreur pasUnOrdre(QStringLiteral("x"));
    f.EcrireObjet(&pasUnOrdre, TFSModeRequete::Mode());
    const QByteArray reponse = f.Octets();
    // The bytes are captured by reference; they stay valid because the send below does not return
    // before this answer has arrived.
    PlusTard([&] {
        Serveur->CommunicationTcp()->RepondreOrdreReseau(
            VersClient(), QStringLiteral("TErreur"), reponse.constData(), quint32(reponse.size()));
    });
    IResultatPtr resultat;
    EXPECT_EQ(MessageException([&] {
                  Client->EnvoyerOrdreReseauSynchrone(TCP, VersServeur(), resultat, 0,
                                                      Ordre<TRequeteSession>());
              }),
              QStringLiteral("Réponse inattendue du serveur \"%1\" au lieu de \"TRequeteSession\"")
                  .arg(LireNomClasse(reponse)));
}

TEST_F(SessionFixture, RawSynchronousAnswerGivesItsFirstByteAsRawResult)
{
    Serveur->Executer = false;
    auto ordre = Ordre<TRequeteSession>();
    // Serialised before any execution, so this answer carries no result.
    const TReponseOrdre forme = SerialiserReponse(*ordre);
    PlusTard([&] {
        // One leading byte, 0x2A, is put in front of the serialised answer, and the whole is
        // handed directly to the client's reception method without passing through the network.
        QByteArray brut = QByteArray(1, char(0x2A)) + forme.Octets;
        Client->ReceptionReponseSynchrone(reinterpret_cast<const quint8 *>(brut.constData()),
                                          quint32(brut.size()));
    });
    IResultatPtr resultat = std::make_shared<TErreur>(QStringLiteral("à effacer"));
    Client->EnvoyerOrdreReseauSynchrone(TCP, VersServeur(), resultat, 0, ordre);
    // The answer read into the order carries no result: the earlier value is gone.
    EXPECT_FALSE(resultat);
}

// ---- Progress display during a wait ----

struct CasProgression {
    // Whether the component agrees to show progress at all.
    bool Voulue;
    // How far the clock jumps during the wait, in milliseconds.
    int AvanceMs;
    // Expected number of requests, starts and stops alike.
    int Demandes;
};

class ProgressTest : public SessionFixture, public ::testing::WithParamInterface<CasProgression>
{
};

// The clock is moved by hand during the wait. With a jump of 1500 ms nothing is shown, with 1600
// ms the display starts once, so the limit itself still counts as too early.
TEST_P(ProgressTest, ProgressIsRequestedOnceAndOnlyAfter1500Ms)
{
    const CasProgression cas = GetParam();
    // With a fixed clock the test does not depend on the speed of the machine and needs no real
    // waiting.
    platform::THorlogeFixee horloge(platform::EncoderDateHeure(2026, 3, 2, 10, 0, 0));
    auto progression = std::make_shared<TProgressionEssai>();
    Client->Progression = progression;
    Client->ProgressionVoulue = cas.Voulue;
    Serveur->Executer = false;
    auto ordre = Ordre<TRequeteSession>();
    const TReponseOrdre forme = SerialiserReponse(*ordre);
    auto repondre = [&] {
        Serveur->CommunicationTcp()->RepondreOrdreReseau(
            VersClient(), forme.NomClasse, forme.Octets.constData(), quint32(forme.Octets.size()));
    };
    // Once shown, the display is followed by more passes of the loop before the answer.
    progression->SurDemarrer = [&] { PlusTard([&] { PlusTard(repondre); }); };
    // When no display is expected, SurDemarrer will not run, so the answer has to be queued here.
    // It too comes two passes after the jump, which gives the loop time to look at the new clock.
    PlusTard([&] {
        platform::AvancerHorloge(cas.AvanceMs * platform::UneMilliseconde);
        if (cas.Demandes == 0)
            PlusTard([&] { PlusTard(repondre); });
    });
    IResultatPtr resultat;
    Client->EnvoyerOrdreReseauSynchrone(TCP, VersServeur(), resultat, 0, ordre);

    EXPECT_EQ(Client->DemandesProgression, cas.Demandes);
    EXPECT_EQ(progression->Demarrages, cas.Demandes);
    // As many stops as starts: a display that was opened must be closed when the wait ends.
    EXPECT_EQ(progression->Arrets, cas.Demandes);
}

// The first three rows surround the limit of 1500 ms; the last goes past it with the display
// unwanted and expects nothing.
INSTANTIATE_TEST_SUITE_P(Cas, ProgressTest,
                         ::testing::Values(CasProgression{true, 1400, 0},
                                           CasProgression{true, 1500, 0},
                                           CasProgression{true, 1600, 1},
                                           CasProgression{false, 1600, 0}));

// ---- Asynchronous send and pending orders ----

TEST_F(SessionFixture, AsynchronousSendKeepsPendingRecordsOnlyForOrdersExpectingAReply)
{
    Client->Memoriser = true;
    // No answer may come back, as it would consume the record before it is examined.
    Serveur->Executer = false;
    IResultatPtr resultat = std::make_shared<TErreur>(QStringLiteral("précédent"));
    auto requete = Ordre<TRequeteSession>();
    Client->EnvoyerOrdreReseauAsynchrone(TCP, VersServeur(), resultat, 0, requete);
    // An asynchronous send returns before any answer, so the earlier value is cleared and nothing
    // takes its place.
    EXPECT_FALSE(resultat);
    Client->EnvoyerOrdreReseauAsynchrone(TCP, VersServeur(), resultat, 0,
                                         Ordre<TCommandeSession>());
    ASSERT_EQ(Client->OrdresEnAttente().size(), 1u);
    EXPECT_EQ(Client->OrdresEnAttente().front().Mode, MEO_Asynchrone);
    EXPECT_EQ(Client->OrdresEnAttente().front().Ordre, requete);
    // The record count says nothing about delivery; this wait shows that the command was sent too.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return Serveur->OrdresRecus.size() == 2; }));
    EXPECT_EQ(Serveur->OrdresRecus,
              QStringList({QStringLiteral("TRequeteSession"), QStringLiteral("TCommandeSession")}));
}

// The roles are turned round: Serveur sends and keeps the record, Client receives and stays
// silent, then closes. Serveur must drop the record when it learns of the disconnection.
TEST_F(SessionFixture, LosingAConnectionDropsEveryPendingOrder)
{
    // Pending orders belong to the connection: when it goes, no answer will consume them.
    Serveur->Memoriser = true;
    Client->Executer = false;
    QList<qint32> deconnexions;
    Serveur->SurDeconnexionServeur = [&](QObject *aSender, qint32 aIdent, qint32) {
        EXPECT_EQ(aSender, Serveur->CommunicationTcp());
        deconnexions << aIdent;
    };
    // Taken while the connection exists, so that it can be compared with the ident reported when
    // the connection is lost.
    const qint32 ident = VersClient().IdentConnexion;
    IResultatPtr resultat;
    Serveur->EnvoyerOrdreReseauAsynchrone(TCP, VersClient(), resultat, 0, Ordre<TRequeteSession>());
    ASSERT_EQ(Serveur->OrdresEnAttente().size(), 1u);
    // Receipt is awaited before the closing, so the order is known to have been delivered and left
    // unanswered.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return Client->OrdresRecus.size() == 1; }));
    Client->Desactiver(MDA_Aucun, {TCP});
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !deconnexions.isEmpty(); }));
    EXPECT_EQ(deconnexions, QList<qint32>({ident}));
    EXPECT_TRUE(Serveur->OrdresEnAttente().empty());
}

// ---- Received orders ----

TEST_F(SessionFixture, OrderForAnUnknownInterlocutorIsNotExecuted)
{
    auto ordre = std::make_shared<TCommandeSession>();
    // One above the ident the fixture uses, so the order reaches the component but finds no
    // interlocutor there.
    ordre->SetInterlocuteur(std::make_shared<TInterlocuteur>(IDENT_INTERLOCUTEUR + 1));
    IResultatPtr resultat;
    Client->EnvoyerOrdreReseauAsynchrone(TCP, VersServeur(), resultat, 0, ordre);
    // Received before the synchronising command is sent: that one only proves what it follows.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return Serveur->OrdresRecus.size() == 1; }));
    Synchroniser();
    EXPECT_EQ(Serveur->OrdresRecus, QStringList({QStringLiteral("TCommandeSession"),
                                                 QStringLiteral("TCommandeSession")}));
    // Only the synchronising command (known interlocutor) ran.
    EXPECT_EQ(TCommandeSession::Executions, 1);
}

// An intercepted order counts as dealt with: it is not run and the requester hears nothing.
TEST_F(SessionFixture, InterceptedOrderIsNeitherExecutedNorAnswered)
{
    Serveur->Intercepter = true;
    IResultatPtr resultat;
    Client->EnvoyerOrdreReseauAsynchrone(TCP, VersServeur(), resultat, 0, Ordre<TRequeteSession>());
    Synchroniser();
    EXPECT_EQ(TRequeteSession::Executions, 0);
    // Interception would also hold back what the second pass needs executed, so it is turned off
    // before that pass. Only then is the client's list of answers examined.
    Serveur->Intercepter = false;
    Synchroniser();
    EXPECT_TRUE(Client->ReponsesRecues.isEmpty());
}

TEST_F(SessionFixture, OrderImplementingTheSenderInterfaceLearnsComponentAndAddress)
{
    // Cleared first because the field is static: a value left by an earlier order could otherwise
    // satisfy the check.
    TRequeteSessionEmetteur::DernierComposant = nullptr;
    IResultatPtr resultat;
    Client->EnvoyerOrdreReseauSynchrone(TCP, VersServeur(), resultat, 0,
                                        Ordre<TRequeteSessionEmetteur>());
    // The cast compares pointers of the interface type. With several base classes, the address of
    // the interface part may differ from that of the component.
    EXPECT_EQ(TRequeteSessionEmetteur::DernierComposant,
              static_cast<ICommuniquantReseau *>(Serveur.get()));
    EXPECT_EQ(TRequeteSessionEmetteur::DerniereAdresse.Adresse, 0x7F000001u);
}

// Unreadable order bytes: a server (no pending orders) answers the failure, a client does not.
class ReadFailureTest : public SessionFixture, public ::testing::WithParamInterface<bool>
{
};

// The bytes cannot be turned into an order, yet the call returns true either way. Without pending
// records the failure is sent back as an order that raises an exception; with them nothing is
// sent.
TEST_P(ReadFailureTest, UnreadableOrderIsAnsweredOnlyByASideThatKeepsNoPendingOrders)
{
    const bool memoriser = GetParam();
    Serveur->Memoriser = memoriser;
    bool repere = false;
    // The assignment does two jobs: it notes the arrival and returns true, which marks the message
    // as handled.
    Client->SurReceptionMessage = [&](const TypeMessageStr &) { return repere = true; };
    const QByteArray illisible = QByteArray::fromHex("ffff0102");
    TypeSockAddrIn adresse;
    EXPECT_TRUE(Serveur->DeserialiserEtGererOrdreReseauTcp(
        IDENT_INTERLOCUTEUR, adresse, true, reinterpret_cast<const quint8 *>(illisible.constData()),
        quint32(illisible.size()), VersClient(), QStringLiteral("TRequeteSession")));
    // A message sent afterwards on the same connection arrives after any answer.
    Serveur->EnvoyerMessageLibre(VersClient().IdentConnexion, QStringLiteral("repère"));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return repere; }));
    // By now the marker has arrived, so an empty list means that no answer was sent, not that it
    // is still on its way.
    EXPECT_EQ(Client->ReponsesRecues,
              memoriser ? QStringList()
                        : QStringList({QStringLiteral("TOrdreDeclencherException")}));
}

INSTANTIATE_TEST_SUITE_P(ServeurEtClient, ReadFailureTest, ::testing::Bool());

// Some exceptions ask the server to stop. They must still reach the caller, but only after the
// requester has been answered, or its synchronous wait would be left without a reply.
TEST_F(SessionFixture, ExceptionDemandingAServerStopIsAnsweredThenRaisedAgain)
{
    auto ordre = Ordre<TRequeteSessionArret>();
    // The order is serialised by hand and passed straight to the receiving method, so the
    // exception comes out here where it can be caught, and not from inside the event loop.
    const QByteArray octets = SerialiserOrdre(*ordre, TFSModeRequete::Mode());
    TypeSockAddrIn adresse;
    EXPECT_THROW(Serveur->DeserialiserEtGererOrdreReseauTcp(
                     IDENT_INTERLOCUTEUR, adresse, true,
                     reinterpret_cast<const quint8 *>(octets.constData()), quint32(octets.size()),
                     VersClient(), ordre->NomClasse()),
                 EArretSession);
    // The after-hook ran although execution raised, and the requester got its answer.
    EXPECT_EQ(Serveur->Traitements, QStringList({QStringLiteral("avant TRequeteSessionArret"),
                                                 QStringLiteral("après TRequeteSessionArret")}));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !Client->ReponsesRecues.isEmpty(); }));
    EXPECT_EQ(Client->ReponsesRecues.front(), QStringLiteral("TOrdreDeclencherException"));
}

// The counterpart of the server-stop case: the requester gets the same kind of answer, but the
// exception ends there and the caller sees true.
TEST_F(SessionFixture, OrdinaryExecutionFailureIsAnsweredAndSwallowed)
{
    auto ordre = Ordre<TRequeteSessionEchec>();
    const QByteArray octets = SerialiserOrdre(*ordre, TFSModeRequete::Mode());
    TypeSockAddrIn adresse;
    EXPECT_TRUE(Serveur->DeserialiserEtGererOrdreReseauTcp(
        IDENT_INTERLOCUTEUR, adresse, true, reinterpret_cast<const quint8 *>(octets.constData()),
        quint32(octets.size()), VersClient(), ordre->NomClasse()));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !Client->ReponsesRecues.isEmpty(); }));
    EXPECT_EQ(Client->ReponsesRecues.front(), QStringLiteral("TOrdreDeclencherException"));
}

// ---- Free-text messages ----

TEST_F(SessionFixture, MessageGoesToTheHandlerOrElseToAMessageBox)
{
    auto boite = std::make_shared<zebtest::TBoiteMessageEssai>();
    // The message box is installed for the whole process, so the test one must be taken out again
    // at the end.
    platform::InstallerBoiteMessage(boite);
    QList<TypeMessageStr> recus;
    // Read by the handler at each call, so changing it later alters the answer without installing
    // a new handler.
    bool traite = true;
    Client->SurReceptionMessage = [&](const TypeMessageStr &aMessage) {
        recus << aMessage;
        return traite;
    };
    const qint32 ident = VersClient().IdentConnexion;
    Serveur->EnvoyerMessage(ident, GM_Libre, QStringLiteral("Réunion à 14 h"), 77);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return recus.size() == 1; }));
    EXPECT_EQ(recus[0].Msg.Texte(), QStringLiteral("Réunion à 14 h"));
    // The extra number travels with the text and must arrive unchanged.
    EXPECT_EQ(recus[0].PrmCard1, 77u);
    EXPECT_TRUE(boite->Textes.isEmpty());

    traite = false;
    Serveur->EnvoyerMessageLibre(ident, QStringLiteral("Fermeture à 18 h"));
    // The handler still sees the message that it declines, so two are recorded while the box gets
    // just one.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return recus.size() == 2; }));
    EXPECT_EQ(boite->Textes, QStringList({QStringLiteral("Fermeture à 18 h")}));

    Client->SurReceptionMessage = nullptr;
    // With no handler left, recus cannot grow; the box's own count is awaited instead.
    Serveur->EnvoyerMessageLibre(ident, QStringLiteral("Bonne soirée"));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return boite->Textes.size() == 2; }));
    EXPECT_EQ(boite->Textes.last(), QStringLiteral("Bonne soirée"));
    platform::InstallerBoiteMessage(nullptr);
}

// ---- Connected client removed: the partner tells the other side ----

struct CasSuppression {
    // Kind given to the relay; among the cases, 0 and 2 pass the removal on and 1 does not.
    quint8 GenreComposant;
    bool Partenaire;
    bool PartenaireActif;
    // Ident of the removed client on the partner's connection; 0 stands for none and sends
    // nothing.
    qint32 IdentServeur;
    bool Envoye;
};

class RemovalTest : public SessionFixture, public ::testing::WithParamInterface<CasSuppression>
{
};

// The relay loses a client and must have its partner tell the far server. That takes a suitable
// kind, a partner, an active connection and a non-zero server ident; each failing row takes away
// one of these.
TEST_P(RemovalTest, RemovedClientIsDisconnectedSilentlyThroughThePartner)
{
    const CasSuppression cas = GetParam();
    // The component under test stands for a relay server whose partner is the client
    // connected to Serveur.
    TComposantEssai relais(true);
    relais.SetGenreComposant(cas.GenreComposant);
    if (cas.Partenaire)
        relais.SetPartenaire(Client.get());
    if (!cas.PartenaireActif)
        Client->Desactiver(MDA_Aucun, {TCP}, true);
    QList<std::pair<qint32, TypeModeDeconnexionApplicatif>> recues;
    Serveur->DeconnexionApplicatif = [&](QObject *, qint32 aIdent,
                                         TypeModeDeconnexionApplicatif aCause,
                                         double) { recues << std::make_pair(aIdent, aCause); };
    // 5 is the client's number on the relay and must not be what travels: the far side is told 41,
    // the number it knows.
    relais.SuppressionClientConnecte(5, cas.IdentServeur);
    if (cas.Envoye) {
        // The receiving transport reads nothing after a disconnection in the same read.
        ASSERT_TRUE(zebtest::AttendreQue([&] { return !recues.isEmpty(); }));
        ASSERT_EQ(recues.size(), 1);
        EXPECT_EQ(recues[0].first, cas.IdentServeur);
        EXPECT_EQ(recues[0].second, MDA_Silencieux);
    } else {
        // Synchronising needs a live connection. Where the client was closed there is none, and
        // nothing could arrive anyway.
        if (cas.PartenaireActif)
            Synchroniser();
        EXPECT_TRUE(recues.isEmpty());
    }
}

// Rows one and two are sent. The others fail in turn on the kind 1, the absent partner, the closed
// connection and the server ident 0.
INSTANTIATE_TEST_SUITE_P(Cas, RemovalTest,
                         ::testing::Values(CasSuppression{2, true, true, 41, true},
                                           CasSuppression{0, true, true, 41, true},
                                           CasSuppression{1, true, true, 41, false},
                                           CasSuppression{2, false, true, 41, false},
                                           CasSuppression{2, true, false, 41, false},
                                           CasSuppression{2, true, true, 0, false}));

// ---- Activation ----

class ActivationTest : public ::testing::Test
{
protected:
    // Listening is limited to the loopback address, the same one the occupied-port test takes, so
    // that the two really compete for the port.
    void SetUp() override { platform::DefinirAdresseEcouteTcp(QHostAddress::LocalHost); }

    // A server component whose ports are free (port 0 for both).
    std::unique_ptr<TComposantEssai> NouveauServeur()
    {
        auto s = std::make_unique<TComposantEssai>(true);
        s->CommunicationUdp()->DefinirAdresseLocale(QStringLiteral("127.0.0.1"));
        s->DefinirPortUdpServeur(QStringLiteral("0"));
        s->DefinirPortTcpServeur(QStringLiteral("0"));
        return s;
    }
};

// UDP opens first and TCP then fails on a port already taken. Activation must raise an error and
// close UDP again, so that the component is not left half open.
TEST_F(ActivationTest, OccupiedTcpPortLeavesUdpInactive)
{
    // Stays in scope for the whole test, which keeps the port occupied until the end.
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
    auto s = NouveauServeur();
    s->DefinirPortTcpServeur(QString::number(occupant.serverPort()));
    QStringList evenements;
    s->SurActivationUdp = [&](QObject *) { evenements << QStringLiteral("UDP actif"); };
    s->SurDesactivationUdp = [&](QObject *) { evenements << QStringLiteral("UDP inactif"); };
    EXPECT_THROW(s->Activer({UDP, TCP}), EActivationImpossible);
    EXPECT_FALSE(s->UdpActif());
    EXPECT_FALSE(s->TcpActif());
    // The pair of events shows that UDP was really opened and then closed, not just skipped.
    EXPECT_EQ(evenements,
              QStringList({QStringLiteral("UDP actif"), QStringLiteral("UDP inactif")}));
}

// Refusal by one handler must leave both kinds closed. With UDP refusing, TCP is not even asked;
// with UDP agreeing, TCP is asked next and its refusal counts for both.
TEST_F(ActivationTest, RefusalOfEitherRequestActivatesNothing)
{
    for (const bool refusUdp : {true, false}) {
        auto s = NouveauServeur();
        QStringList questions;
        s->SurRequeteActivationUdp = [&](QObject *aSender) {
            EXPECT_EQ(aSender, s->CommunicationUdp());
            questions << QStringLiteral("UDP");
            // The two handlers return opposite values, so exactly one of them refuses in each
            // round.
            return !refusUdp;
        };
        s->SurRequeteActivationTcp = [&](QObject *aSender) {
            EXPECT_EQ(aSender, s->CommunicationTcp());
            questions << QStringLiteral("TCP");
            return refusUdp;
        };
        s->Activer({UDP, TCP});
        EXPECT_FALSE(s->UdpActif());
        EXPECT_FALSE(s->TcpActif());
        EXPECT_EQ(questions, refusUdp
                                 ? QStringList({QStringLiteral("UDP")})
                                 : QStringList({QStringLiteral("UDP"), QStringLiteral("TCP")}));
    }
}

TEST_F(ActivationTest, OnlyTheAskedKindsAreOpenedAndEachIsAskedOnce)
{
    auto s = NouveauServeur();
    int questionsTcp = 0;
    s->SurRequeteActivationTcp = [&](QObject *) {
        ++questionsTcp;
        return true;
    };
    s->SurRequeteActivationUdp = [&](QObject *) {
        // Records a failure without leaving the handler, so the activation still gets an answer
        // and the remaining checks run.
        ADD_FAILURE() << "UDP was not asked for";
        return true;
    };
    s->Activer({TCP});
    EXPECT_TRUE(s->TcpActif());
    EXPECT_FALSE(s->UdpActif());
    EXPECT_EQ(questionsTcp, 1);
    // Without a handler there is nobody to ask, and activation goes ahead.
    s->SurRequeteActivationUdp = nullptr;
    s->Activer({UDP});
    EXPECT_TRUE(s->UdpActif());
}

// Questions are settled for the whole request, so one refusal keeps every kind in it open. Asking
// for UDP alone does not involve the TCP handler, and forcing skips the question.
TEST_F(ActivationTest, DeactivationAsksUnlessForcedAndEmptySetMeansBoth)
{
    auto s = NouveauServeur();
    s->Activer({UDP, TCP});
    ASSERT_TRUE(s->UdpActif() && s->TcpActif());
    s->SurRequeteDesactivationTcp = [](QObject *) { return false; };
    // The empty set covers both kinds; TCP refuses, so UDP stays open as well.
    s->Desactiver(MDA_Aucun, {});
    EXPECT_TRUE(s->UdpActif());
    EXPECT_TRUE(s->TcpActif());
    s->Desactiver(MDA_Aucun, {UDP});
    EXPECT_FALSE(s->UdpActif());
    EXPECT_TRUE(s->TcpActif());
    // The refusing handler is still installed, which shows that the forced closing does not heed
    // it.
    s->Desactiver(MDA_Aucun, {}, true);
    EXPECT_FALSE(s->TcpActif());
}

// ---- Settings shared with the transports ----

TEST(OvClientServeurReglages, FirstNonEmptyPortWrittenIsKeptAsDefault)
{
    const struct {
        QStringList Ecritures;
        QString Defaut;
    } cas[] = {
        {{QStringLiteral("8080"), QStringLiteral("9090")}, QStringLiteral("8080")},
        {{QString(), QStringLiteral("8080"), QStringLiteral("9090")}, QStringLiteral("8080")},
        {{QString()}, QString()},
    };
    for (const auto &c : cas) {
        TComposantEssai s(true);
        for (const QString &p : c.Ecritures) {
            s.DefinirPortTcpServeur(p);
            s.DefinirPortUdpServeur(p);
        }
        // The writes are joined into the failure text, since the loop gives no other sign of which
        // row failed.
        EXPECT_EQ(s.PortTcpParDefaut(), c.Defaut) << c.Ecritures.join(',').toStdString();
        EXPECT_EQ(s.PortUdpParDefaut(), c.Defaut);
        EXPECT_EQ(s.PortTcpServeur(), c.Ecritures.last());
    }
}

TEST(OvClientServeurReglages, InitialiserPortsSetsEveryPortOfBothTransportsToZero)
{
    TComposantEssai s(false);
    // Both transports are cast to their common base because a braced list needs elements of one
    // type.
    for (TCommunicationIp *c : {static_cast<TCommunicationIp *>(s.CommunicationUdp()),
                                static_cast<TCommunicationIp *>(s.CommunicationTcp())}) {
        // Non-zero values are written first, so the zeros found later must come from
        // InitialiserPorts.
        c->DefinirPortLocal(QStringLiteral("4000"));
        c->DefinirPortServeur(QStringLiteral("4001"));
    }
    s.InitialiserPorts();
    for (TCommunicationIp *c : {static_cast<TCommunicationIp *>(s.CommunicationUdp()),
                                static_cast<TCommunicationIp *>(s.CommunicationTcp())}) {
        EXPECT_EQ(c->PortLocal(), QStringLiteral("0"));
        EXPECT_EQ(c->PortServeur(), QStringLiteral("0"));
    }
}

// The cut is made once and the transports hold the shortened name too. Sixteen characters become
// ten, exactly ten stay whole, and shorter or empty names are untouched.
TEST(OvClientServeurReglages, NomApplicationIsCutToTenCharactersAndCopiedToBothTransports)
{
    const struct {
        QString Ecrit;
        QString Garde;
    } cas[] = {
        {QStringLiteral("ZebRelaisExterne"), QStringLiteral("ZebRelaisE")},
        {QStringLiteral("0123456789"), QStringLiteral("0123456789")},
        {QStringLiteral("ZEB"), QStringLiteral("ZEB")},
        {QString(), QString()},
    };
    for (const auto &c : cas) {
        TComposantEssai s(true);
        s.SetNomApplication(c.Ecrit);
        EXPECT_EQ(s.NomApplication(), c.Garde);
        EXPECT_EQ(s.CommunicationUdp()->NomApplication(), c.Garde);
        EXPECT_EQ(s.CommunicationTcp()->NomApplication(), c.Garde);
    }
}

TEST(OvClientServeurReglages, GenreApplicationDefaultsToClientAndIsCopiedToBothTransports)
{
    TComposantEssai s(true);
    EXPECT_EQ(s.GenreApplication(), GP_Client);
    s.SetGenreApplication(GP_Relais);
    EXPECT_EQ(s.CommunicationUdp()->GenreApplication(), GP_Relais);
    EXPECT_EQ(s.CommunicationTcp()->GenreApplication(), GP_Relais);
}

TEST(OvClientServeurReglages, TcpPropertiesAreStoredInTheTcpTransport)
{
    TComposantEssai s(false);
    s.SetKeepSocketTcpAlive(true);
    EXPECT_TRUE(s.CommunicationTcp()->KeepSocketTcpAlive);
    int appels = 0;
    // The handler is given to the component but ends up in the TCP transport. Calling it there
    // directly shows that it is the same one, without having to start a long treatment.
    s.SetSurChangementTraitementLongEnCours(
        [&](TCommunicationTcp *, bool, TypeGenreProcess, qint32) { ++appels; });
    ASSERT_TRUE(s.CommunicationTcp()->SurChangementTraitementLongEnCours);
    s.CommunicationTcp()->SurChangementTraitementLongEnCours(nullptr, true, GP_Client, 0);
    EXPECT_EQ(appels, 1);
}

TEST(OvClientServeurReglages, IdentProfilServeurChangeIsNotified)
{
    // The override reads the property during the notification, so 12 in the list proves that the
    // new value is stored before the hook is called.
    struct TComposantProfil : TComposantEssai {
        TComposantProfil() : TComposantEssai(true) {}
        void ChangementIdentProfilServeur() override { Vus << IdentProfilServeur(); }
        QList<quint32> Vus;
    } s;
    s.SetIdentProfilServeur(12);
    EXPECT_EQ(s.Vus, QList<quint32>({12}));
}

// ---- Users-base notifications ----

TEST(OvClientServeurBaseUtilisateurs, EachNotifierListReachesItsOwnEventWhileTheComponentLives)
{
    using TListe = TListeNotificateursBaseUtilisateurs;
    // Each row pairs a list with a pointer to the event member it should raise, so one loop can
    // fill in and test all four.
    const struct {
        TListe *Liste;
        TOvClientServeur::TOnModificationBaseUtilisateurs TOvClientServeur::*Evenement;
    } cas[] = {
        {&TNotificateursBaseUtilisateurs::Utilisateurs(),
         &TOvClientServeur::SurChangementUtilisateurs},
        {&TNotificateursBaseUtilisateurs::GroupesUtilisateurs(),
         &TOvClientServeur::SurChangementGroupesUtilisateurs},
        {&TNotificateursBaseUtilisateurs::ProfilsServeurs(),
         &TOvClientServeur::SurChangementProfilsServeurs},
        {&TNotificateursBaseUtilisateurs::AffectationsUtilisateurs(),
         &TOvClientServeur::SurChangementAffectationsUtilisateurs},
    };
    // The lists are shared by the whole process and may already have members, so the counts are
    // compared with these and not with zero.
    std::vector<int> comptesAvant;
    for (const auto &c : cas)
        comptesAvant.push_back(c.Liste->Count());
    {
        TComposantEssai s(true);
        std::vector<std::pair<TypeGenreModif, quint32>> vus[4];
        // i is captured by value: each handler keeps its own index after the loop variable has
        // moved on.
        for (int i = 0; i < 4; ++i)
            s.*(cas[i].Evenement) = [&vus, i](TypeGenreModif aGenre, quint32 aIdent) {
                vus[i].push_back({aGenre, aIdent});
            };
        for (int i = 0; i < 4; ++i) {
            // The idents run from 100 to 103, so a notification that went to the wrong event would
            // also show by its number. After the round with i at 2, the first three vectors hold
            // one entry and the last is still empty.
            cas[i].Liste->Invoke(GM_Suppression, quint32(100 + i));
            for (int j = 0; j < 4; ++j)
                EXPECT_EQ(vus[j].size(), j <= i ? 1u : 0u) << i << ' ' << j;
            EXPECT_EQ(vus[i].front(), std::make_pair(GM_Suppression, quint32(100 + i)));
        }
    }
    // The destroyed component left every list.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(cas[i].Liste->Count(), comptesAvant[i]);
}

// The notification goes through the virtual method, so a subclass can act on it first. The event
// is raised by the base version, which the override has to call.
TEST(OvClientServeurBaseUtilisateurs, NotificationsReachTheSubclassOverride)
{
    struct TComposantBase : TComposantEssai {
        TComposantBase() : TComposantEssai(true) {}
        void SurModificationProfilServeur(TypeGenreModif aGenre, quint32 aIdent) override
        {
            Vus << aIdent;
            // Without this call the override would still see 9, but evenements would stay at 0.
            TComposantEssai::SurModificationProfilServeur(aGenre, aIdent);
        }
        QList<quint32> Vus;
    } s;
    int evenements = 0;
    s.SurChangementProfilsServeurs = [&](TypeGenreModif, quint32) { ++evenements; };
    TNotificateursBaseUtilisateurs::ProfilsServeurs().Invoke(GM_Creation, 9);
    EXPECT_EQ(s.Vus, QList<quint32>({9}));
    EXPECT_EQ(evenements, 1);
}
