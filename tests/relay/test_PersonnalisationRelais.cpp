// The relay connection sequence: each state's step, the events that move the state, the
// password dialog's answers, the reconnection timing, and the whole sequence against a main
// server on loopback (service and interactive), with a stand-in publication administrator.
#include "../common/TestHelpers.h"
#include "JournalEspion.h"
#include "EssaiRelaisClient.h"
#include "ServeurPrincipalSuppleant.h"
#include "orders/GestionnaireInterlocuteurs.h"
#include "orders/Interlocuteur.h"
#include "platform/Horloge.h"
#include "platform/I_BoiteMessage.h"
#include "relay/FenetresSansEcran.h"
#include "relay/I_AdministrationGestionPublication.h"
#include "relay/InterlocuteursServeurPrincipal.h"
#include "relay/ModuleClientRelais.h"
#include "relay/OvClientRelais.h"
#include "relay/PersonnalisationRelais.h"
#include "security/BlackListageClientServeur.h"
#include "session/Const_Serveur.h"
#include "session/OvServeur.h"
#include "settings/ImplInformationsConnexion.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/I_InformationApplication.h"
#include "shell/MotDePasseService.h"
#include "shell/MulticastEvent.h"
#include "shell/ServiceNTOrvane.h"
#include "transport/CommunicationTcpClient.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/CommunicationUdp.h"
#include "users/ChiffrementLogin.h"
#include "users/GestionBaseUtilisateurs.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

// Runs the relay's connection state machine one idle pass at a time and checks, after each pass,
// the state, the windows, the message boxes and the return value. The base fixture registers the
// services the sequence looks up in a process-wide dictionary and links the sequence with the
// client module; its teardown must undo both. Tests either force a state and take one step, or let
// network events move it. A derived fixture adds a listening server for the steps that need a real
// connection. The last tests feed the console password dialog through a pipe and read its answers
// from a recording handler.
void RecenserClassesSerialisation();

namespace
{

using essairelais::TBoitesEssai;
using essairelais::TInformationApplicationEssai;
using essairelais::TPublicationEssai;

// A window that notes what the sequence did with it.
using TFenetreEssai = TFenetreSansEcran;

// The connection sequence over a relay client that reaches no server: enough for the state
// machine's steps.
class RelaySequence : public ::testing::Test
{
protected:
    // googletest calls this once for each suite that inherits it, parameterized ones included, so
    // the function must tolerate being called several times in one process.
    static void SetUpTestSuite() { RecenserClassesSerialisation(); }

    // Builds the graph in dependency order: services in the dictionary, then the sequence, then
    // the client module, and last the links between them.
    void SetUp() override
    {
        // Comes before anything that could raise a message, so that texts land in Boites, where
        // tests search for them.
        platform::InstallerBoiteMessage(Boites);
        // The service flag lives in a singleton and decides whether states 1 and 5 use the command
        // line or the user. It starts from false so that an earlier test cannot choose the branch.
        TServiceNTOrvane::Instance().SetEstLance(false);

        FBase->Charger();
        TypeUtilisateur compte;
        compte.Ident = 9;
        compte.GenreUtilisateur = GU_Standard;
        compte.NomUtilisateur = QStringLiteral("spr");
        compte.LoginUtilisateur = LoginDepuisTexte(QStringLiteral("spr"));
        compte.MotDePasse = MotDePasseDepuisTexte(QStringLiteral("relais"));
        compte.AdminPotentiel = true;
        FBase->Base().Utilisateurs().Ajouter(compte);
        // One object is registered under two identifiers, so both must be removed in TearDown.
        TSingletonDictionnaireExtensions::AjouterExtension(
            {guids::IGestionNetBaseUtilisateurs, guids::IGestionBaseUtilisateurs}, FBase);
        TSingletonDictionnaireExtensions::AjouterExtension(guids::IGestionnaireInterlocuteurs,
                                                           FInterlocuteurs);
        TSingletonDictionnaireExtensions::AjouterExtension(guids::IInformationsConnexion,
                                                           Informations);
        TSingletonDictionnaireExtensions::AjouterExtension(guids::IAdministrationGestionPublication,
                                                           Publication);
        TSingletonDictionnaireExtensions::AjouterExtension(
            guids::IInformationApplication, std::make_shared<TInformationApplicationEssai>());

        // The factory hands out the fixture's own Dialogue, which lets tests read its visibility
        // and activity after a step.
        Sequence = std::make_shared<TPersonnalisationRelaisZeb>(
            [this](IGestionVerificationMDPReseau &) { return Dialogue; });
        // The list is read through the fixture when the sequence asks for it, not copied here, so
        // a test can change Parametres halfway through a run.
        Sequence->ParametresLigneDeCommande = [this] { return Parametres; };
        TSingletonDictionnaireExtensions::AjouterExtension(guids::IPersonnalisationRelais,
                                                           Sequence);
        Module = std::make_shared<TModuleClientRelais>();
        // Presence queries go to the discard port: no real server on this machine answers.
        Module->Configurer(QStringLiteral("ZEB"), QStringLiteral("9"), QStringLiteral("49500"));
        // The manager is passed by address. Members are destroyed in reverse order, so Evenements
        // would go before Module; TearDown therefore releases Module by hand.
        Module->DonnerGestionnaireEvenements(&Evenements);
        InterlocuteursRelais = std::make_unique<TInterlocuteursServeurPrincipal>(
            FInterlocuteurs, Module->Client(), &Evenements);
        // This link is what lets state 0 start the client and later states connect and log in
        // through it. TearDown has to cut it again.
        Sequence->SetGestionClient(Module);
        Sequence->SetFenetrePrincipale(Principale);
        Sequence->SetFenetreClient(FenetreClient);
    }

    // Goes roughly backwards through SetUp: what was built on the client goes first, then the
    // client, then the global registrations.
    void TearDown() override
    {
        // Built on the client's raw pointer and on the event manager, so it is released while both
        // still exist.
        InterlocuteursRelais.reset();
        // Deactivated while the module and the sequence are still alive, so that an event raised
        // by the closing has live objects to reach.
        Module->Client()->Desactiver(MDA_Aucun, {}, true);
        // The sequence gives up the module before the fixture does; otherwise resetting Module
        // below would not drop the sequence's share of it.
        Sequence->SetGestionClient(nullptr);
        Module.reset();
        // These are the seven identifiers SetUp registers. A service added there must be added
        // here too, or the next test would find an object left over from this one.
        for (const QUuid &g : {guids::IGestionNetBaseUtilisateurs, guids::IGestionBaseUtilisateurs,
                               guids::IGestionnaireInterlocuteurs, guids::IInformationsConnexion,
                               guids::IAdministrationGestionPublication,
                               guids::IInformationApplication, guids::IPersonnalisationRelais})
            TSingletonDictionnaireExtensions::SupprimerExtension(g);
        TServiceNTOrvane::Instance().SetEstLance(false);
        platform::InstallerBoiteMessage(nullptr);
        // Some tests freeze the clock; the next one must start with running time again.
        platform::LibererHorloge();
    }

    // One idle pass; returns Done.
    bool Avancer()
    {
        // Starts at true so that a step which leaves it alone reads as idle. In these tests false
        // means the step did something and wants another pass, true means there is nothing to do
        // for now.
        bool done = true;
        Sequence->Avancer(nullptr, done);
        return done;
    }

    // Idle passes and events until the state is reached.
    bool AvancerJusqua(quint8 aEtat)
    {
        return zebtest::AttendreQue([&] {
            // The state is compared before stepping, so the target state's own step has not run
            // when this returns. Callers rely on that: they then call Avancer once and check what
            // that step does.
            if (Sequence->Etat() != aEtat)
                Avancer();
            return Sequence->Etat() == aEtat;
        });
    }

    // The server announces this ident, and the service test finds it again in the relay's base
    // after step 5, which shows that it travelled over the connection.
    static constexpr quint32 PROFIL = 42;

    std::shared_ptr<TBoitesEssai> Boites = std::make_shared<TBoitesEssai>();
    std::shared_ptr<TGestionBaseUtilisateurs> FBase =
        std::make_shared<TGestionBaseUtilisateurs>(QStringLiteral("ZEB"), MBU_Client);
    std::shared_ptr<TGestionnaireInterlocuteurs> FInterlocuteurs =
        std::make_shared<TGestionnaireInterlocuteurs>();
    std::shared_ptr<TInformationsConnexion> Informations =
        std::make_shared<TInformationsConnexion>();
    std::shared_ptr<TPublicationEssai> Publication = std::make_shared<TPublicationEssai>();
    std::shared_ptr<TFenetreEssai> Principale = std::make_shared<TFenetreEssai>();
    std::shared_ptr<TFenetreEssai> FenetreClient = std::make_shared<TFenetreEssai>();
    std::shared_ptr<TFenetreEssai> Dialogue = std::make_shared<TFenetreEssai>();
    // Order matters: address, port, then the password as BrouillerMotDePasse returns it. State 1
    // uses the first two, state 5 the third.
    QStringList Parametres;
    std::shared_ptr<TPersonnalisationRelaisZeb> Sequence;
    std::shared_ptr<TModuleClientRelais> Module;
    TMulticastEventsManager Evenements;
    std::unique_ptr<TInterlocuteursServeurPrincipal> InterlocuteursRelais;
};

// The same with a main server listening on loopback, for the steps that connect to it.
class RelaySequenceWithMainServer : public RelaySequence
{
protected:
    void SetUp() override
    {
        RelaySequence::SetUp();
        // A fatal assertion only returns from the function it stands in, so a failure in the base
        // setup has to be tested for here.
        if (HasFatalFailure())
            return;
        // The main server runs users-base orders; the relay knows it under its idents.
        Principal.Enregistrer(IDENT_INTERLOCUTEUR_BASE_UTILISATEURS);
        Principal.DefinirActiverUdp(false);
        // Port 0 lets the system pick a free port, so that parallel runs do not collide.
        // PortPrincipal reads the real number back.
        Principal.DefinirPortLocalTcp(QStringLiteral("0"));
        Principal.SetIdentProfilServeur(PROFIL);
        // Both limits are set far above what a test can reach, so repeated connections and wrong
        // passwords from loopback do not get the relay banned.
        Principal.BlackListage().SetLimiteBlackListage(false, 100000);
        Principal.BlackListage().SetLimiteBlackListage(true, 100000);
        // Fills the host record sent to a client that connects; receiving that record is what
        // moves the relay to EtatHostRecu.
        Principal.RemplirHost = [](QObject *, qint32, TypeEnvoiHostServeur &aHost) {
            aHost.VersionBase.NoVersion = 20;
            aHost.VersionBase.NoSousVersion = 0;
            aHost.VersionBase.NoRelease = 1;
            aHost.VersionBase.NoSousRelease = 11;
        };
        Principal.Demarrer();
        ASSERT_TRUE(Principal.TcpActif());
    }

    // The server stops before the relay is taken down, because losing the connection raises events
    // that the relay's objects handle.
    void TearDown() override
    {
        Principal.Arreter(MDA_Aucun);
        RelaySequence::TearDown();
    }

    // Gives the port actually bound, so it needs a started server. Tests that restart the server
    // save this value first and set it again, as port 0 could give another number.
    QString PortPrincipal() const
    {
        return QString::number(Principal.CommunicationTcpServeur()->PortEcoute());
    }

    // Does by hand what the interactive user's choice of a server would do; as a service, step 1
    // fills the same two values from the parameters.
    void DonnerServeur()
    {
        Informations->DefinirAdresse(QStringLiteral("127.0.0.1"));
        Informations->DefinirPort(PortPrincipal());
    }

    // The relay connected to the main server, its host record received (state 5).
    void ConnecterJusquAuHost()
    {
        DonnerServeur();
        Sequence->SetEtat(EtatServeurChoisi);
        // A failure here ends this helper but not the calling test, which goes on from whatever
        // state was reached.
        ASSERT_TRUE(AvancerJusqua(EtatHostRecu));
    }

    TServeurPrincipalSuppleant Principal;
};

// ---- Steps that need no main server ----

TEST_F(RelaySequence, StartsInState0LikeStopped)
{
    EXPECT_EQ(Sequence->Etat(), EtatArrete);
    // The dialog is created hidden.
    EXPECT_FALSE(Dialogue->Visible());
}

TEST_F(RelaySequence, Step0ShowsTheClientWindowAndSearches)
{
    // The two windows start shown, the opposite of what step 0 must leave, so the checks below see
    // a real change.
    Principale->Afficher();
    Dialogue->Afficher();
    // A refused address leaves a message pending in the module instead of showing it at once; step
    // 0 is what displays it.
    Module->ClientDeconnexionApplicatif(nullptr, 0, MDA_AdresseIpInterdite, 0);
    int restaurations = 0;
    Sequence->RestaurerApplication = [&] { ++restaurations; };
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatRechercheServeur);
    EXPECT_EQ(restaurations, 1);
    EXPECT_FALSE(Principale->Visible());
    EXPECT_TRUE(FenetreClient->Visible());
    EXPECT_FALSE(Dialogue->Visible());
    // The pending message is shown then.
    EXPECT_TRUE(Boites->Contient(QStringLiteral(
        "La connexion à la base n'est pas autorisée à partir de ce poste. Son adresse IP est "
        "interdite.")));
    // Emptied once shown, so the next pass through state 0 does not repeat it.
    EXPECT_TRUE(Module->MessageEnAttente().isEmpty());
    // Connection mode 0: the search by presence is on, no TCP connection.
    EXPECT_TRUE(Module->Client()->UdpActif());
    EXPECT_FALSE(Module->Client()->TcpActif());
}

TEST_F(RelaySequence, Step0InWaitingModeListensOnTcp)
{
    // A client that waits to be contacted by the main server listens instead of searching.
    TCommunicationTcp *tcp = Module->Client()->CommunicationTcp();
    tcp->ModeConnexion = 1;
    // Port 0 again, so that listening cannot fail because a fixed port is taken.
    tcp->DefinirPortLocal(QStringLiteral("0"));
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatRechercheServeur);
    EXPECT_TRUE(Module->Client()->TcpActif());
    EXPECT_FALSE(Module->Client()->UdpActif());
}

TEST_F(RelaySequence, Step1InteractiveWaitsForTheServerChoice)
{
    Sequence->SetEtat(EtatRechercheServeur);
    // Parameters are present on purpose: outside service mode they must be ignored, so the address
    // stays empty and the step reports idle.
    Parametres = {QStringLiteral("10.0.0.1"), QStringLiteral("49500")};
    EXPECT_TRUE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatRechercheServeur);
    EXPECT_TRUE(Informations->Adresse().isEmpty());
}

TEST_F(RelaySequence, Step1AsAServiceTakesTheParameters)
{
    TServiceNTOrvane::Instance().SetEstLance(true);
    Sequence->SetEtat(EtatRechercheServeur);
    // 49501 differs from the 49500 given to Configurer in SetUp, so the port checked below can
    // only come from the parameters. The third entry plays no part in this step.
    Parametres = {QStringLiteral("10.0.0.1"), QStringLiteral("49501"), QStringLiteral("x")};
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatServeurChoisi);
    EXPECT_EQ(Informations->Adresse(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(Informations->Port(), QStringLiteral("49501"));
}

// These five states are left through an event, such as a server answer or the dialog, and not
// through a step. Done must be true, or the idle loop would spin while waiting.
TEST_F(RelaySequence, WaitingStatesDoNothing)
{
    for (quint8 etat : {EtatConnexionEnCours, EtatConnecte, EtatAttenteMotDePasse, EtatAttenteLogin,
                        EtatEnService}) {
        Sequence->SetEtat(etat);
        // The cast prints the state as a number; quint8 would be streamed as a character.
        EXPECT_TRUE(Avancer()) << int(etat);
        EXPECT_EQ(Sequence->Etat(), etat);
    }
}

TEST_F(RelaySequenceWithMainServer, Step2ConnectsAndNotesTheAttempt)
{
    const TDateTime debut = platform::EncoderDateHeure(2026, 3, 2, 9, 0, 0);
    platform::FixerHorloge(debut);
    Informations->DefinirReconnexionAutomatique(true);
    // Automatic reconnection is switched on at 9:00 and the attempt happens at 9:02. The gap shows
    // that the noted time is that of the attempt and not of the switch.
    platform::AvancerHorloge(2 * platform::UneMinute);
    DonnerServeur();
    Principale->Afficher();
    Sequence->SetEtat(EtatServeurChoisi);
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatConnexionEnCours);
    EXPECT_FALSE(Principale->Visible());
    EXPECT_TRUE(FenetreClient->Visible());
    EXPECT_FALSE(Dialogue->Visible());
    // The step itself notes the attempt, here 9:02. The reconnection delays are computed from this
    // time.
    EXPECT_EQ(Informations->DerniereTentative(), debut + 2 * platform::UneMinute);
    EXPECT_EQ(Module->Client()->CommunicationTcp()->PortServeur(), PortPrincipal());
    ASSERT_TRUE(AvancerJusqua(EtatHostRecu));
}

// Step 5 needs a live TCP connection to fetch the users base. Without one it starts over instead
// of waiting for a host that is not there.
TEST_F(RelaySequence, Step5WithoutConnectionGoesBackTo0)
{
    Sequence->SetEtat(EtatHostRecu);
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatArrete);
}

struct CasEtape9 {
    const char *Nom;
    bool PublierApresLogin;
    // True leads through the publication state, false goes straight into service.
    quint8 EtatApres;
};

class Step9 : public RelaySequence, public ::testing::WithParamInterface<CasEtape9>
{
};

TEST_P(Step9, PublishesAccordingToTheSetting)
{
    const CasEtape9 &cas = GetParam();
    Informations->DefinirPublierApresLogin(cas.PublierApresLogin);
    // Deactivated first, so that finding it active afterwards proves the step did it.
    Principale->Activer(false);
    FenetreClient->Afficher();
    Dialogue->Afficher();
    Sequence->SetEtat(EtatLogue);
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), cas.EtatApres);
    EXPECT_TRUE(Principale->Visible());
    EXPECT_TRUE(Principale->Active());
    EXPECT_FALSE(FenetreClient->Visible());
    EXPECT_FALSE(Dialogue->Visible());
    // Either way the next login publishes again.
    EXPECT_TRUE(Informations->PublierApresLogin());
    // Step 9 only chooses the next state; the publication itself belongs to step 10, which has not
    // run yet.
    EXPECT_EQ(Publication->Publications, 0);
}

INSTANTIATE_TEST_SUITE_P(Reglage, Step9,
                         ::testing::Values(CasEtape9{"Publier", true, EtatPublication},
                                           CasEtape9{"NePasPublier", false, EtatEnService}),
                         [](const ::testing::TestParamInfo<CasEtape9> &aInfo) {
                             // googletest needs a unique name made of letters, digits and
                             // underscores here, which limits what Nom may contain.
                             return aInfo.param.Nom;
                         });

TEST_F(RelaySequence, Step10Publishes)
{
    Sequence->SetEtat(EtatPublication);
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatEnService);
    EXPECT_EQ(Publication->Publications, 1);
    EXPECT_TRUE(Principale->Visible());
    // A successful publication is silent; the message box is kept for failure.
    EXPECT_TRUE(Boites->Boites.empty());
}

TEST_F(RelaySequence, Step10FailureShowsTheMessageAndStaysInService)
{
    Publication->Echec = true;
    Sequence->SetEtat(EtatPublication);
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatEnService);
    EXPECT_TRUE(Boites->Contient(
        QStringLiteral("Impossible d'activer le relais. Vérifiez vos paramètres de connexion.")));
}

TEST_F(RelaySequence, OpenMessageBoxBlocksExceptFromState0)
{
    // Counts as an open message box for as long as it is in scope, which here is the whole test.
    const platform::TBoiteOuverte boite;
    Sequence->SetEtat(EtatPublication);
    // The step is put off and not lost: the state stays at publication, so it can run on a pass
    // after the box closes.
    EXPECT_TRUE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatPublication);
    EXPECT_EQ(Publication->Publications, 0);
    // State 0 still runs with the box open, so a relay that lost its server can search again while
    // a message waits for a reader.
    Sequence->SetEtat(EtatArrete);
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatRechercheServeur);
}

// ---- Events that move the state ----

TEST_F(RelaySequence, ValidatingStoresTheCredentialsAndMovesTo7)
{
    Sequence->SetEtat(EtatAttenteMotDePasse);
    Sequence->Valider(QStringLiteral("spr"), QStringLiteral("relais"));
    EXPECT_EQ(Sequence->Etat(), EtatIdentifiantsPrets);
    // The typed code does not go into the plain login: that one becomes the guest INV with an
    // empty password, and the typed pair goes into the extended fields. Read back, the text is in
    // capitals: "spr" gives "SPR" and "relais" gives "RELAIS".
    EXPECT_EQ(TexteLogin(Informations->Login()), QStringLiteral("INV"));
    EXPECT_TRUE(TexteMotDePasse(Informations->MotDePasse()).isEmpty());
    EXPECT_EQ(TexteLogin(Informations->LoginEtendu()), QStringLiteral("SPR"));
    EXPECT_EQ(TexteMotDePasse(Informations->MotDePasseEtendu()), QStringLiteral("RELAIS"));
}

TEST_F(RelaySequence, CancellingGoesBackTo0)
{
    Sequence->SetEtat(EtatAttenteMotDePasse);
    Sequence->Annuler();
    EXPECT_EQ(Sequence->Etat(), EtatArrete);
}

TEST_F(RelaySequence, DialogDefaultValues)
{
    // Code and flag start with values other than the expected ones, so a method that left them
    // untouched would fail.
    QString code = QStringLiteral("x"), etendu;
    bool drapeau = true;
    Sequence->ValeursParDefaut(code, etendu, drapeau);
    EXPECT_TRUE(code.isEmpty());
    EXPECT_EQ(etendu, QStringLiteral("SPR"));
    EXPECT_FALSE(drapeau);
}

// Every source of SetEtat, through the real module and the real sequence.
struct CasSource {
    const char *Nom;
    std::function<void(TModuleClientRelais &, TPersonnalisationRelais &)> Evenement;
    quint8 EtatApres;
};

class StateSource : public RelaySequence, public ::testing::WithParamInterface<CasSource>
{
};

TEST_P(StateSource, NewState)
{
    // No case in the table expects EtatAttenteLogin, so an event that failed to change the state
    // would be noticed.
    Sequence->SetEtat(EtatAttenteLogin);
    GetParam().Evenement(*Module, *Sequence);
    EXPECT_EQ(Sequence->Etat(), GetParam().EtatApres);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, StateSource,
    ::testing::Values(
        CasSource{"Connecte",
                  [](TModuleClientRelais &m, TPersonnalisationRelais &) {
                      m.ClientConnexionServeur(nullptr, 1, 0);
                  },
                  EtatConnecte},
        CasSource{"HostRecu",
                  [](TModuleClientRelais &m, TPersonnalisationRelais &) {
                      m.ClientSurReceptionHostServeur(m.Client()->CommunicationTcp(),
                                                      m.Client()->IdentConnexion(), {});
                  },
                  EtatHostRecu},
        CasSource{"Valider",
                  [](TModuleClientRelais &, TPersonnalisationRelais &s) {
                      s.Valider(QStringLiteral("spr"), QStringLiteral("relais"));
                  },
                  EtatIdentifiantsPrets},
        CasSource{"LoginAccepte",
                  [](TModuleClientRelais &m, TPersonnalisationRelais &) {
                      m.ClientSurReponseLogin(1, 0, 9, 9, AutoriseModif, LoginOk);
                  },
                  EtatLogue},
        CasSource{"LoginRefuse",
                  [](TModuleClientRelais &m, TPersonnalisationRelais &) {
                      // A refusal goes back to state 5 and not to 0: the connection is kept, and
                      // only the credentials have to be obtained again.
                      m.ClientSurReponseLogin(1, 0, 0, 0, NonAutorise, MotDePasseIncorrect);
                  },
                  EtatHostRecu},
        CasSource{"Deconnecte",
                  [](TModuleClientRelais &m, TPersonnalisationRelais &) {
                      m.ClientSurDeconnexionServeur(nullptr, 1, 0);
                  },
                  EtatArrete},
        CasSource{"TcpDesactive",
                  [](TModuleClientRelais &m, TPersonnalisationRelais &) {
                      // Closing the TCP side locally ends in the same state as losing the server.
                      m.ClientSurDesactivationTcp(nullptr);
                  },
                  EtatArrete},
        CasSource{"Annuler", [](TModuleClientRelais &, TPersonnalisationRelais &s) { s.Annuler(); },
                  EtatArrete}),
    [](const ::testing::TestParamInfo<CasSource> &aInfo) { return aInfo.param.Nom; });

// ---- Presence changes and the reconnection timing ----

TEST_F(RelaySequence, PresentServersOnlyInState1)
{
    // The setting is on throughout, so in the loop below only the state can hold the change back.
    Informations->DefinirReconnexionAutomatique(true);
    for (quint8 etat : {EtatArrete, EtatServeurChoisi, EtatHostRecu, EtatEnService}) {
        Sequence->SetEtat(etat);
        Sequence->ServeursPresentsChange();
        EXPECT_EQ(Sequence->Etat(), etat);
    }
    Sequence->SetEtat(EtatRechercheServeur);
    Sequence->ServeursPresentsChange();
    // No attempt has been noted yet, so the first one is allowed without a wait.
    EXPECT_EQ(Sequence->Etat(), EtatServeurChoisi);
}

TEST_F(RelaySequence, PresentServersWithoutAutomaticReconnectionDoNothing)
{
    // Automatic reconnection is off by default: servers appearing do not connect the relay, and
    // the user keeps the choice.
    Sequence->SetEtat(EtatRechercheServeur);
    Sequence->ServeursPresentsChange();
    EXPECT_EQ(Sequence->Etat(), EtatRechercheServeur);
}

TEST_F(RelaySequence, PresentServersWaitsDouble)
{
    const TDateTime debut = platform::EncoderDateHeure(2026, 3, 2, 9, 0, 0);
    platform::FixerHorloge(debut);
    // Switched on at the frozen 9:00, which is the origin for the minutes in the table.
    Informations->DefinirReconnexionAutomatique(true);
    struct Pas {
        double Minutes; // since the start
        bool Permise;
    };
    // An attempt is noted each time one is allowed: waits of 2, then 4, then 8 minutes.
    platform::FixerHorloge(debut + 2 * platform::UneMinute);
    Informations->NoterTentativeReconnexion();
    // An attempt is allowed once the time since the start has doubled since the last one. With
    // attempts at minutes 2, 4, 8 and 16, 3 is too early and 4 passes, 7.5 is too early and 8
    // passes, 15 is too early and 16 passes. The next would be 32, so 31 is refused, and it is
    // also past the 30-minute limit.
    for (const Pas &pas : {Pas{3, false}, Pas{4, true}, Pas{7.5, false}, Pas{8, true},
                           Pas{15, false}, Pas{16, true}, Pas{31, false}}) {
        platform::FixerHorloge(debut + pas.Minutes * platform::UneMinute);
        // Set again on each turn, because an allowed attempt has left the state at
        // EtatServeurChoisi, where presence changes are ignored.
        Sequence->SetEtat(EtatRechercheServeur);
        Sequence->ServeursPresentsChange();
        EXPECT_EQ(Sequence->Etat(), pas.Permise ? EtatServeurChoisi : EtatRechercheServeur)
            << pas.Minutes;
        // Step 2 normally notes the attempt. It does not run here, so the test notes it; without
        // this the doubling would not progress.
        if (pas.Permise)
            Informations->NoterTentativeReconnexion();
    }
    // Past 30 minutes automatic reconnection stopped by itself.
    EXPECT_FALSE(Informations->ReconnexionAutomatique());
}

// ---- The sequence against a main server ----

TEST_F(RelaySequenceWithMainServer, ReachesInServiceFromState2)
{
    TServiceNTOrvane::Instance().SetEstLance(true);
    // The server, port and password come from these parameters alone. The password is scrambled on
    // the way in and must come out of step 5 as "RELAIS".
    Parametres = {QStringLiteral("127.0.0.1"), PortPrincipal(),
                  BrouillerMotDePasse(QStringLiteral("relais"))};
    Sequence->SetEtat(EtatRechercheServeur);
    ASSERT_TRUE(AvancerJusqua(EtatHostRecu));
    // State 5 as a service: the credentials from the command line, then the login.
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatIdentifiantsPrets);
    EXPECT_EQ(TexteLogin(Informations->Login()), QStringLiteral("INV"));
    EXPECT_TRUE(TexteMotDePasse(Informations->MotDePasse()).isEmpty());
    EXPECT_EQ(TexteLogin(Informations->LoginEtendu()), QStringLiteral("SPR"));
    EXPECT_EQ(TexteMotDePasse(Informations->MotDePasseEtendu()), QStringLiteral("RELAIS"));
    // The first request to the server is made as a guest; the extended login reaches the client
    // only with the next step, checked below.
    EXPECT_EQ(Module->Client()->StatutDemande(), DemandeInvite);
    // The server's profile ident is known to the relay's base by the end of step 5, before the
    // login is sent.
    EXPECT_EQ(FBase->IdentProfilServeurCourant(), PROFIL);
    // No dialog as a service.
    EXPECT_FALSE(Dialogue->Visible());

    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatAttenteLogin);
    EXPECT_FALSE(Dialogue->Visible());
    EXPECT_EQ(TexteLogin(Module->Client()->LoginEtendu()), QStringLiteral("SPR"));
    ASSERT_TRUE(AvancerJusqua(EtatEnService));
    EXPECT_EQ(Publication->Publications, 1);
    EXPECT_TRUE(Principale->Visible());
    EXPECT_TRUE(Principale->Active());
    EXPECT_FALSE(FenetreClient->Visible());
}

// The main server knows the relay's users-base fetch by its interlocutor, 8, and only by it:
// the relay comes into service without any other interlocutor on the main server.
TEST_F(RelaySequenceWithMainServer, TheBaseComesFromInterlocutor8OfTheMainServer)
{
    TServiceNTOrvane::Instance().SetEstLance(true);
    Parametres = {QStringLiteral("127.0.0.1"), PortPrincipal(),
                  BrouillerMotDePasse(QStringLiteral("relais"))};
    Sequence->SetEtat(EtatRechercheServeur);
    ASSERT_TRUE(AvancerJusqua(EtatEnService));
    int recuperations = 0;
    for (const auto &o : Principal.OrdresNotes) {
        // An order sent to another interlocutor fails here with its name, which tells which part
        // of the relay sent it.
        EXPECT_EQ(o.Interlocuteur, IDENT_INTERLOCUTEUR_BASE_UTILISATEURS)
            << o.NomOrdre.toStdString();
        // The comparison adds 1 for a match and 0 otherwise, so this counts the fetch orders among
        // those noted.
        recuperations += o.NomOrdre == QStringLiteral("TCommandeRecupererBaseUtilisateurs");
    }
    // Once before the login, once after.
    EXPECT_EQ(recuperations, 2);
}

// A main server that stays connected but never answers the fetch: the relay gives up within
// its bound, says so in the journal, closes the connection and tries again.
TEST_F(RelaySequenceWithMainServer, NoAnswerToTheFetchGivesUpAndStartsAgain)
{
    // Installed before the connection starts, so that the message logged on giving up is caught.
    TJournalPublie journal;
    // From here the server still accepts the connection and sends its host record, as reaching
    // EtatHostRecu below shows, but it leaves the fetch order unanswered.
    Principal.ToutOublier();
    // In milliseconds: 200 appears as "0,2 secondes" in the journal text checked below. The short
    // bound also keeps the test quick, since step 5 blocks for that long.
    Module->Client()->DefinirDelaiMaxReponse(200);
    TServiceNTOrvane::Instance().SetEstLance(true);
    Parametres = {QStringLiteral("127.0.0.1"), PortPrincipal(),
                  BrouillerMotDePasse(QStringLiteral("relais"))};
    Sequence->SetEtat(EtatRechercheServeur);
    ASSERT_TRUE(AvancerJusqua(EtatHostRecu));
    // The fetch of this step waits for nothing longer than the bound.
    Avancer();
    EXPECT_EQ(Sequence->Etat(), EtatArrete);
    // Closing the connection matters: otherwise the next attempt would start on a link where an
    // answer is still owed.
    EXPECT_FALSE(Module->Client()->TcpActif());
    EXPECT_TRUE(journal.Espion->ContientMessage(
        QStringLiteral("Aucune réponse à l'ordre \"TCommandeRecupererBaseUtilisateurs\" "
                       "dans le délai de 0,2 secondes")));
    // The sequence starts again by itself and reaches the main server once more.
    ASSERT_TRUE(AvancerJusqua(EtatHostRecu));
}

TEST_F(RelaySequenceWithMainServer, InteractiveTheDialogGivesTheCredentials)
{
    ConnecterJusquAuHost();
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatAttenteMotDePasse);
    EXPECT_TRUE(Principale->Visible());
    // The main window is visible but disabled, so the user can act only in the dialog.
    EXPECT_FALSE(Principale->Active());
    EXPECT_FALSE(FenetreClient->Visible());
    EXPECT_TRUE(Dialogue->Visible());
    EXPECT_TRUE(Dialogue->Active());
    // Waits for the dialog.
    EXPECT_TRUE(Avancer());
    // Plays the dialog's part: stores the credentials and moves to EtatIdentifiantsPrets. The pass
    // that follows sends the login.
    Sequence->Valider(QStringLiteral("spr"), QStringLiteral("relais"));
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatAttenteLogin);
    // Shown disabled while the login runs.
    EXPECT_TRUE(Dialogue->Visible());
    // Disabled, the dialog cannot validate a second time while the first answer is pending.
    EXPECT_FALSE(Dialogue->Active());
    ASSERT_TRUE(AvancerJusqua(EtatEnService));
    EXPECT_FALSE(Dialogue->Visible());
    EXPECT_EQ(Publication->Publications, 1);
}

TEST_F(RelaySequenceWithMainServer, InteractiveReconnectionReusesTheCredentials)
{
    ConnecterJusquAuHost();
    // Set after the host has arrived, so that it influences step 5 alone and not the way the
    // connection was made.
    Informations->DefinirReconnexionAutomatique(true);
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatIdentifiantsPrets);
    // The setting is used up by this step. If the reused credentials are refused, the return to
    // state 5 finds it off and opens the dialog instead of sending them again.
    EXPECT_FALSE(Informations->ReconnexionAutomatique());
    EXPECT_FALSE(Dialogue->Visible());
}

TEST_F(RelaySequenceWithMainServer, RefusedLoginGoesBackTo5)
{
    ConnecterJusquAuHost();
    // Step 5 opens the dialog; the state must be waiting for it before Valider plays the answer.
    Avancer();
    Sequence->Valider(QStringLiteral("spr"), QStringLiteral("devine"));
    ASSERT_TRUE(zebtest::AttendreQue([&] {
        // Steps only in the state that sends the login, so the return to EtatHostRecu has to come
        // from the server's refusal. Stepping on from there would reopen the dialog before the
        // check.
        if (Sequence->Etat() == EtatIdentifiantsPrets)
            Avancer();
        return Sequence->Etat() == EtatHostRecu;
    }));
    EXPECT_TRUE(Boites->Contient(QStringLiteral(
        "Votre identifiant ou votre mot de passe est incorrect.\r\nVeuillez recommencer.")));
    // The dialog comes back.
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatAttenteMotDePasse);
    EXPECT_TRUE(Dialogue->Active());
    EXPECT_EQ(Publication->Publications, 0);
}

TEST_F(RelaySequenceWithMainServer, LosingTheMainServerGoesBackTo0ThenToService)
{
    TServiceNTOrvane::Instance().SetEstLance(true);
    // Saved while the server listens. The parameters keep naming this port, so the restarted
    // server must take the same one.
    const QString port = PortPrincipal();
    Parametres = {QStringLiteral("127.0.0.1"), port, BrouillerMotDePasse(QStringLiteral("relais"))};
    Sequence->SetEtat(EtatRechercheServeur);
    ASSERT_TRUE(AvancerJusqua(EtatEnService));

    Principal.Arreter(MDA_Aucun);
    // Waits without stepping: the loss must move the state through its event, and a step would
    // leave EtatArrete at once.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return Sequence->Etat() == EtatArrete; }));
    Principal.DefinirPortLocalTcp(port);
    Principal.Demarrer();
    ASSERT_TRUE(Principal.TcpActif());
    ASSERT_TRUE(AvancerJusqua(EtatEnService));
    // One publication for each time the relay came into service: before the loss and after it.
    EXPECT_EQ(Publication->Publications, 2);
}

// Unattended, a main server that cannot be reached or refuses the login is not asked again
// on every idle pass: each new attempt waits longer, and reaching the service starts over.
TEST_F(RelaySequenceWithMainServer, AsAServiceAttemptsAreSpacedOut)
{
    TServiceNTOrvane::Instance().SetEstLance(true);
    // With the clock frozen, the waits between attempts run out only when the test advances it,
    // however slow the machine is.
    platform::FixerHorloge(platform::EncoderDateHeure(2026, 12, 14, 8, 0, 0));
    Parametres = {QStringLiteral("127.0.0.1"), PortPrincipal(),
                  BrouillerMotDePasse(QStringLiteral("devine"))};
    Sequence->SetEtat(EtatRechercheServeur);
    // The first attempt is made without a wait; the delay applies from the second one on.
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatServeurChoisi);
    // Back to the search (connection lost): nothing before a second has passed.
    Sequence->SetEtat(EtatRechercheServeur);
    EXPECT_TRUE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatRechercheServeur);
    platform::AvancerHorloge(platform::UneSeconde);
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatServeurChoisi);

    // A wrong password: the login is tried once, then again only after the wait.
    ASSERT_TRUE(AvancerJusqua(EtatHostRecu));
    ASSERT_TRUE(AvancerJusqua(EtatAttenteLogin));
    // The refusal alone brings the state back, so no step is taken here that could use up the wait
    // being tested.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return Sequence->Etat() == EtatHostRecu; }));
    // Idle although credentials are available: a refused login is held back in state 5 just as a
    // failed connection is in state 1.
    EXPECT_TRUE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatHostRecu);
    platform::AvancerHorloge(platform::UneSeconde);
    EXPECT_FALSE(Avancer());
    // Leaving the state is what counts; the login now under way still carries the wrong password.
    EXPECT_NE(Sequence->Etat(), EtatHostRecu);

    // The right password: in service, then the next loss is retried at once.
    Parametres[2] = BrouillerMotDePasse(QStringLiteral("relais"));
    // That login is refused in turn, which brings the relay back to state 5, where the next step
    // reads the corrected parameter.
    ASSERT_TRUE(AvancerJusqua(EtatHostRecu));
    // Two seconds this time: the wait has grown with the second refusal, where one second was
    // enough after the first.
    platform::AvancerHorloge(2 * platform::UneSeconde);
    ASSERT_TRUE(AvancerJusqua(EtatEnService));
    Sequence->SetEtat(EtatRechercheServeur);
    // The clock has not moved since the service was reached, so an immediate attempt shows that
    // the earlier delays were forgotten.
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatServeurChoisi);
}

TEST_F(RelaySequenceWithMainServer, AfterUnpublishingAndAnnouncedRestartStaysUnpublished)
{
    const QString port = PortPrincipal();
    ConnecterJusquAuHost();
    Avancer();
    Sequence->Valider(QStringLiteral("spr"), QStringLiteral("relais"));
    ASSERT_TRUE(AvancerJusqua(EtatEnService));
    ASSERT_EQ(Publication->Publications, 1);

    // Unpublished before the server leaves. The relay has to remember this across the restart
    // instead of publishing again by itself.
    Publication->Depublier();
    // The reason given for the stop matters: an announced restart switches automatic reconnection
    // on, and the unpublished state clears the publish-after-login setting, as checked below.
    Principal.Arreter(MDA_DeconnexionParAdministrateurAvantRedemarrage);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return Sequence->Etat() == EtatArrete; }));
    EXPECT_TRUE(Informations->ReconnexionAutomatique());
    EXPECT_FALSE(Informations->PublierApresLogin());

    Principal.DefinirPortLocalTcp(port);
    Principal.Demarrer();
    // Automatic reconnection is on: the presence search started in state 0 lets the first
    // attempt through at once.
    ASSERT_TRUE(AvancerJusqua(EtatLogue));
    EXPECT_TRUE(
        Boites->Contient(QStringLiteral("Votre connexion a été interrompue par l'administrateur "
                                        "système avant remise en service.")));
    // Step 9 finds the setting off and goes straight into service, past the publication state.
    EXPECT_FALSE(Avancer());
    EXPECT_EQ(Sequence->Etat(), EtatEnService);
    EXPECT_EQ(Publication->Publications, 1);
    // The exception holds for one login only; after it the setting is back to publishing.
    EXPECT_TRUE(Informations->PublierApresLogin());
}

// ---- Client configuration file ----

TEST_F(RelaySequence, ClientConfigurationSavedThenReadBack)
{
    // The file goes to a folder of the test, whoever runs it.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // The environment belongs to the whole process, so the previous value is kept for later tests.
    // No fatal assertion follows the change, so the restoring code at the end is reached even when
    // a check fails.
    const QByteArray ancien = qgetenv("ZEB_DOSSIER_PARAMETRES");
    qputenv("ZEB_DOSSIER_PARAMETRES", dossier.path().toLocal8Bit());
    TOvClientRelais *client = Module->Client();
    client->DefinirPortUdpServeur(QStringLiteral("55201"));
    client->CommunicationTcp()->DefinirPortLocal(QStringLiteral("49777"));
    Module->EnregistrerConfiguration();
    // Other values replace the saved ones in memory, so finding 55201 and 49777 again proves they
    // were read from the file.
    client->DefinirPortUdpServeur(QStringLiteral("1"));
    client->CommunicationTcp()->DefinirPortLocal(QStringLiteral("2"));
    Sequence->ChargerConfigurationClient(*Module);
    EXPECT_EQ(client->PortUdpServeur(), QStringLiteral("55201"));
    EXPECT_EQ(client->CommunicationTcp()->PortLocal(), QStringLiteral("49777"));
    EXPECT_TRUE(QFile::exists(dossier.filePath(QStringLiteral("Client.cfg"))));
    // qgetenv gives an empty array both for an unset variable and for an empty one; both end up
    // unset here.
    if (ancien.isEmpty())
        qunsetenv("ZEB_DOSSIER_PARAMETRES");
    else
        qputenv("ZEB_DOSSIER_PARAMETRES", ancien);
}

// ---- The headless password dialog ----

struct TGestionMDPEssai : IGestionVerificationMDPReseau {
    // Flat list with two entries for each validation, login then password, so one answered dialog
    // gives a size of 2.
    QStringList Validations;
    int Annulations = 0;
    void ValeursParDefaut(QString &aCode, QString &aEtendu, bool &aDrapeau) override
    {
        aCode.clear();
        aEtendu = QStringLiteral("SPR");
        aDrapeau = false;
    }
    void Valider(const QString &aLogin, const QString &aMotDePasse) override
    {
        Validations << aLogin << aMotDePasse;
    }
    void Annuler() override { ++Annulations; }
};

// Puts a pipe in place of the terminal: the dialog reads from Tube[0] while the test types into
// Tube[1]. Prompts are collected in Questions instead of being printed.
class HeadlessDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(pipe(Tube), 0);
        // Whether the input is a terminal is asked through the lambda, so a test can still change
        // Terminal after the dialog is built.
        Dialogue = std::make_unique<TDialogueMotDePasseSansEcran>(Gestion, Tube[0],
                                                                  [this] { return Terminal; });
        Dialogue->EcrireQuestion = [this](const QString &aTexte) { Questions << aTexte; };
    }
    void TearDown() override
    {
        // The dialog goes before the descriptor it reads from is closed.
        Dialogue.reset();
        close(Tube[0]);
        // A negative value means the test has already closed this end. Closing the same number
        // twice could hit a descriptor opened in between.
        if (Tube[1] >= 0)
            close(Tube[1]);
        TServiceNTOrvane::Instance().SetEstLance(false);
    }
    // Sends the characters without the final zero, so the text itself must contain the line ends
    // that finish an answer.
    void Ecrire(const char *aTexte) { ASSERT_GT(write(Tube[1], aTexte, strlen(aTexte)), 0); }

    int Tube[2] = {-1, -1};
    bool Terminal = true;
    TGestionMDPEssai Gestion;
    std::unique_ptr<TDialogueMotDePasseSansEcran> Dialogue;
    QStringList Questions;
};

TEST_F(HeadlessDialog, AsksForTheCodeAndPasswordThenValidates)
{
    Dialogue->Activer(true);
    Dialogue->Afficher();
    // Asking starts inside Afficher, with no event processing needed. The password prompt is not
    // there yet: it follows the first answer.
    ASSERT_TRUE(Dialogue->QuestionEnCours());
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("Code utilisateur étendu")));
    // Both answers arrive in one write, so the dialog must keep the second line for the password
    // and not take it as part of the code.
    Ecrire("spr2\nsecret\n");
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !Gestion.Validations.isEmpty(); }));
    // The dialog passes the text on as typed; turning it into capitals happens later, where the
    // sequence stores it.
    EXPECT_EQ(Gestion.Validations, (QStringList{QStringLiteral("spr2"), QStringLiteral("secret")}));
    EXPECT_TRUE(Questions.join(QString()).contains(QStringLiteral("Mot de passe")));
    EXPECT_FALSE(Dialogue->QuestionEnCours());
}

TEST_F(HeadlessDialog, EmptyCodeTakesTheDefault)
{
    Dialogue->Activer(true);
    Dialogue->Afficher();
    // The empty first line stands for the default offered by ValeursParDefaut, here "SPR"; the
    // password is still read from the next line.
    Ecrire("\nmdp\n");
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !Gestion.Validations.isEmpty(); }));
    EXPECT_EQ(Gestion.Validations, (QStringList{QStringLiteral("SPR"), QStringLiteral("mdp")}));
}

TEST_F(HeadlessDialog, EndOfInputCancels)
{
    Dialogue->Afficher();
    // The code is complete but the input ends before a password, so this checks that half an
    // answer is dropped and not validated.
    Ecrire("spr\n");
    close(Tube[1]);
    // Marks the end as closed for TearDown.
    Tube[1] = -1;
    ASSERT_TRUE(zebtest::AttendreQue([&] { return Gestion.Annulations == 1; }));
    EXPECT_TRUE(Gestion.Validations.isEmpty());
    EXPECT_FALSE(Dialogue->QuestionEnCours());
}

// Each case differs in a single condition from a dialog that would ask: no terminal, running as a
// service, or disabled.
struct CasSansQuestion {
    const char *Nom;
    bool Terminal;
    bool Service;
    bool Active;
};

class SilentDialog : public HeadlessDialog, public ::testing::WithParamInterface<CasSansQuestion>
{
};

TEST_P(SilentDialog, AsksNothing)
{
    Terminal = GetParam().Terminal;
    TServiceNTOrvane::Instance().SetEstLance(GetParam().Service);
    // Set before Afficher, because showing the dialog is the moment it decides whether to ask.
    Dialogue->Activer(GetParam().Active);
    Dialogue->Afficher();
    EXPECT_FALSE(Dialogue->QuestionEnCours());
    EXPECT_TRUE(Questions.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cas, SilentDialog,
                         ::testing::Values(CasSansQuestion{"PasUnTerminal", false, false, true},
                                           CasSansQuestion{"Service", true, true, true},
                                           CasSansQuestion{"Desactive", true, false, false}),
                         [](const ::testing::TestParamInfo<CasSansQuestion> &aInfo) {
                             return aInfo.param.Nom;
                         });

TEST_F(HeadlessDialog, HidingStopsTheQuestions)
{
    Dialogue->Afficher();
    ASSERT_TRUE(Dialogue->QuestionEnCours());
    // Hiding while a question is open ends it without an answer from the user.
    Dialogue->Masquer();
    EXPECT_FALSE(Dialogue->QuestionEnCours());
    Ecrire("spr\nx\n");
    // Gives a reader that was still watching the pipe the chance to take the two lines; without
    // this pass the check below would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Gestion.Validations.isEmpty());
}

} // namespace
