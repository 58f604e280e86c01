// The relay client module: identity of its component, pending messages and titles of
// connection problems, login answers, connection progress, host record, suspension end and
// the administrator's disconnection before restart.
#include "../common/TestHelpers.h"
#include "EssaiRelaisClient.h"
#include "RelaisEssai.h"
#include "platform/Horloge.h"
#include "platform/I_BoiteMessage.h"
#include "relay/I_AdministrationGestionPublication.h"
#include "relay/I_PersonnalisationRelais.h"
#include "relay/ModuleClientRelais.h"
#include "relay/OvClientRelais.h"
#include "relay/OvServeurRelais.h"
#include "security/BlackListageClientServeur.h"
#include "session/I_ActivationServeur.h"
#include "session/OvServeur.h"
#include "settings/ImplInformationsConnexion.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/MulticastEvent.h"
#include "shell/ServiceNTOrvane.h"
#include "transport/CommunicationTcpClient.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/CommunicationUdp.h"
#include "transport/XiClientConnecte.h"
#include "users/GestionBaseUtilisateurs.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace
{

using essairelais::TBoiteAffichee;
using essairelais::TBoitesEssai;
using essairelais::TPublicationEssai;
using platform::TypeErreurSocket;

// The connection sequence as the module reaches it: only what the module tells it.
struct TSequenceEssai : IPersonnalisationRelais {
    // States are kept in order of arrival, and several tests compare the whole list, so a repeated
    // or extra state fails as surely as a missing one.
    std::vector<quint8> Etats;
    int ServeursPresents = 0;
    std::vector<TypeVersion> VersionsDemandees;
    // The answer given to the version question; a test flips it to see that the module hands it
    // back unchanged.
    bool Acceptee = true;
    bool MiseAJourVue = false;

    void AfficherAPropos() override {}
    void TitreFenetre(QString &) override {}
    void Avancer(QObject *, bool &) override {}
    void SetFenetrePrincipale(std::shared_ptr<IFenetreRelais>) override {}
    void SetFenetreClient(std::shared_ptr<IFenetreRelais>) override {}
    void LibererDialogue() override {}
    void SetEtat(quint8 aEtat) override { Etats.push_back(aEtat); }
    void SetGestionClient(std::shared_ptr<IGestionClient>) override {}
    void ChargerConfigurationClient(IGestionClient &) override {}
    void EnregistrerConfigurationClient(IGestionClient &) override {}
    // The update flag comes by reference but is merely recorded here, so what the tests see is the
    // value the module passed in.
    bool VerifierVersionServeur(const TypeVersion &aVersion, bool &aMiseAJourEnCours) override
    {
        VersionsDemandees.push_back(aVersion);
        MiseAJourVue = aMiseAJourEnCours;
        return Acceptee;
    }
    void ServeursPresentsChange() override { ++ServeursPresents; }
    // Gives 0 until a first state has been set, then the latest one.
    quint8 Etat() const override { return Etats.empty() ? 0 : Etats.back(); }
};

// Counts starts and stops separately, so a progress display that is started and not stopped shows
// as a difference between the two.
struct TProgressionEssai : IProgression {
    int Demarrages = 0;
    int Arrets = 0;
    void Demarrer() override { ++Demarrages; }
    void Arreter() override { ++Arrets; }
};

// A relay server component published under guids::IServeur; counts the deactivation requests asked.
class TServeurRelaisEssai : public TOvServeurRelais
{
public:
    int Requetes = 0;
    // The handler counts the request and accepts it. A forced closing must not come through here,
    // which a test checks by expecting Requetes to stay 0.
    TServeurRelaisEssai()
    {
        SurRequeteDesactivationTcp = [this](QObject *) {
            ++Requetes;
            return true;
        };
    }
};

class ModuleClientRelais : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Boxes are recorded instead of shown, which lets the tests read their text, title, type
        // and delay and keeps a run from waiting for a user.
        platform::InstallerBoiteMessage(Boites);
        // The service flag belongs to a singleton and outlives a test, so it is set to a known
        // value here and again in TearDown.
        TServiceNTOrvane::Instance().SetEstLance(false);
        TSingletonDictionnaireExtensions::AjouterExtension(guids::IPersonnalisationRelais,
                                                           Sequence);
        TSingletonDictionnaireExtensions::AjouterExtension(guids::IInformationsConnexion,
                                                           Informations);
        TSingletonDictionnaireExtensions::AjouterExtension(guids::IAdministrationGestionPublication,
                                                           Publication);
        // The services are registered before the module is built, because a module may use the
        // dictionary from its constructor: the users base test sees it attach itself there.
        Module = std::make_shared<TModuleClientRelais>();
        Module->Configurer(QStringLiteral("ZEB"), QStringLiteral("55200"), QStringLiteral("49500"));
    }

    void TearDown() override
    {
        // The module goes first, while the services are still registered, since its destruction
        // can reach one of them: it detaches itself from the users base.
        Module.reset();
        // The dictionary is shared by the whole process. The list includes guids that a few tests
        // add themselves, so that a test ending early on a fatal assertion leaves nothing behind
        // for the next.
        for (const QUuid &g : {guids::IPersonnalisationRelais, guids::IInformationsConnexion,
                               guids::IAdministrationGestionPublication, guids::IServeur,
                               guids::IGestionNetBaseUtilisateurs, guids::IGestionBaseUtilisateurs})
            TSingletonDictionnaireExtensions::SupprimerExtension(g);
        TServiceNTOrvane::Instance().SetEstLance(false);
        platform::InstallerBoiteMessage(nullptr);
        // Undoes the clock frozen by the suspension test; for the others there is nothing to
        // release.
        platform::LibererHorloge();
    }

    std::shared_ptr<TBoitesEssai> Boites = std::make_shared<TBoitesEssai>();
    std::shared_ptr<TSequenceEssai> Sequence = std::make_shared<TSequenceEssai>();
    std::shared_ptr<TInformationsConnexion> Informations =
        std::make_shared<TInformationsConnexion>();
    std::shared_ptr<TPublicationEssai> Publication = std::make_shared<TPublicationEssai>();
    std::shared_ptr<TModuleClientRelais> Module;
};

TEST_F(ModuleClientRelais, ComponentConfiguredAsTheEditionsRelay)
{
    TOvClientRelais *client = Module->Client();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->objectName(), QStringLiteral("Client"));
    EXPECT_EQ(client->GenreApplication(), GP_Relais);
    EXPECT_EQ(client->NomApplication(), QStringLiteral("ZEB"));
    EXPECT_TRUE(client->KeepSocketTcpAlive());
    EXPECT_FALSE(client->ConnexionTcpAutomatique());
    EXPECT_EQ(client->AdresseIpServeur(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(client->PortUdpServeur(), QStringLiteral("55200"));
    EXPECT_EQ(client->PortTcpServeur(), QStringLiteral("49500"));
    // The edition's ports are the ones a reset of the ports comes back to.
    EXPECT_EQ(client->PortUdpParDefaut(), QStringLiteral("55200"));
    EXPECT_EQ(client->PortTcpParDefaut(), QStringLiteral("49500"));
    // Moving the port away first shows that the reset restores the edition's value: 49500 goes to
    // 1234 and comes back to 49500.
    client->DefinirPortTcpServeur(QStringLiteral("1234"));
    client->InitialiserPorts();
    EXPECT_EQ(client->PortTcpServeur(), QStringLiteral("49500"));
    // No suspension has been received yet, so its end is zero.
    EXPECT_EQ(Module->FinSuspension(), 0.0);
    EXPECT_FALSE(Module->Faux());
    EXPECT_EQ(Module->Module(), Module.get());
    ASSERT_NE(Module->InfosServeur(), nullptr);
}

TEST_F(ModuleClientRelais, WithoutConfiguringTheNameIsQuarimo)
{
    // Built on its own, without Configurer, so the name and the two ports are those the
    // constructor sets.
    TModuleClientRelais module;
    EXPECT_EQ(module.Client()->NomApplication(), QStringLiteral("QUARIMO"));
    EXPECT_EQ(module.Client()->PortUdpServeur(), QStringLiteral("55000"));
    EXPECT_EQ(module.Client()->PortTcpServeur(), QStringLiteral("49200"));
}

TEST_F(ModuleClientRelais, BecomesTheMainClientOfTheUsersBase)
{
    // The base is registered after the fixture's module was built and before the second one is, so
    // it is the second module's component that becomes its main client.
    auto base = std::make_shared<TGestionBaseUtilisateurs>(QStringLiteral("ZEB"), MBU_Client);
    TSingletonDictionnaireExtensions::AjouterExtension(
        {guids::IGestionNetBaseUtilisateurs, guids::IGestionBaseUtilisateurs}, base);
    auto module = std::make_unique<TModuleClientRelais>();
    EXPECT_EQ(base->ClientPrincipal(), module->Client());
    // The base outlives the module here, so the module has to withdraw its component as it goes;
    // otherwise the base would keep a pointer to a destroyed client.
    module.reset();
    EXPECT_EQ(base->ClientPrincipal(), nullptr);
}

// ---- Application-level disconnections ----

struct CasDeconnexion {
    // Also used as the name of the generated test, so it must be unique in its table and made of
    // plain ASCII letters and digits. The other case tables follow the same rule.
    const char *Nom;
    TypeModeDeconnexionApplicatif Cause;
    const char *Message; // nullptr: the pending message is left as it was
    const char *Titre;   // nullptr: the title is left as it was
};

// Deriving from the fixture gives each cause a fresh module with its own empty list of boxes.
class ApplicationDisconnection : public ModuleClientRelais,
                                 public ::testing::WithParamInterface<CasDeconnexion>
{
};

TEST_P(ApplicationDisconnection, PendingMessageAndTitle)
{
    const CasDeconnexion &cas = GetParam();
    // A previous problem left its texts: "unchanged" means these stay.
    Module->ClientSurErreurSocketTcp(nullptr, nullptr, TypeErreurSocket::Recherche,
                                     *std::make_unique<int>(3));
    // The texts are read back rather than spelled out, since the cases without a message or title
    // ask just that these stay as they were.
    const QString ancienMessage = Module->MessageEnAttente();
    const QString ancienTitre = Module->TitreMessage();
    // Ident 0 is taken as the relay's own connection, the client not being connected here. An
    // ident that belongs to a relayed client would leave both texts alone.
    Module->ClientDeconnexionApplicatif(nullptr, 0, cas.Cause, 0);
    EXPECT_EQ(Module->MessageEnAttente(),
              cas.Message ? QString::fromUtf8(cas.Message) : ancienMessage);
    EXPECT_EQ(Module->TitreMessage(), cas.Titre ? QString::fromUtf8(cas.Titre) : ancienTitre);
    // A disconnection merely stores its text; showing it is the work of AfficherMessageEnAttente.
    EXPECT_TRUE(Boites->Boites.empty());
}

// The causes fall into three groups: message and title, message alone, and neither. In the second
// group the title of the earlier socket error, "Connexion impossible", remains beside the new
// message.
INSTANTIATE_TEST_SUITE_P(
    Causes, ApplicationDisconnection,
    ::testing::Values(
        CasDeconnexion{"ParAdministrateur", MDA_DeconnexionParAdministrateur,
                       "Votre connexion a été interrompue par l'administrateur système", nullptr},
        CasDeconnexion{"ArretFonctionServeur", MDA_ArretFonctionServeur,
                       "Votre connexion a été interrompue par l'administrateur système", nullptr},
        CasDeconnexion{"AdresseIpInterdite", MDA_AdresseIpInterdite,
                       "La connexion à la base n'est pas autorisée à partir de ce poste. Son "
                       "adresse IP est interdite.",
                       "Accès à la base interdit !"},
        CasDeconnexion{"InterditACeTypeDeClient", MDA_AdresseIpInterditeACeTypeDeClient,
                       "Vous n'êtes pas autorisé à lancer Relais ZEB depuis cette machine.",
                       nullptr},
        CasDeconnexion{"Blacklistee", MDA_AdresseIpBlacklistee,
                       "Vous avez dépassé le nombre de mauvaises identifications autorisées.\r\n"
                       "Votre accès à la base est momentanément suspendu.\r\nVeuillez patienter "
                       "avant de vous reconnecter.",
                       "Accès à la base suspendu !"},
        CasDeconnexion{"AvantRedemarrage", MDA_DeconnexionParAdministrateurAvantRedemarrage,
                       "Votre connexion a été interrompue par l'administrateur système avant "
                       "remise en service.",
                       nullptr},
        CasDeconnexion{"Aucun", MDA_Aucun, nullptr, nullptr},
        CasDeconnexion{"Silencieux", MDA_Silencieux, nullptr, nullptr},
        CasDeconnexion{"VersionsIncompatibles", MDA_VersionsIncompatibles, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<CasDeconnexion> &aInfo) { return aInfo.param.Nom; });

TEST_F(ModuleClientRelais, BlackListedAddressSetsTheEndOfSuspension)
{
    const TDateTime maintenant = platform::EncoderDateHeure(2026, 3, 2, 10, 0, 0);
    // With the clock frozen, the instant read by the module and the one used in the expectation
    // are the same, so the difference is the suspension alone.
    platform::FixerHorloge(maintenant);
    Module->ClientDeconnexionApplicatif(nullptr, 0, MDA_AdresseIpBlacklistee, 0.01);
    // The parameter is in days: 0.01 day is 14.4 minutes.
    EXPECT_NEAR(Module->FinSuspension(), maintenant + 14.4 * platform::UneMinute,
                platform::UneMilliseconde);
    // The same length in minutes, held more tightly: 1e-6 minute is 60 microseconds, against the
    // millisecond allowed above.
    EXPECT_NEAR((Module->FinSuspension() - maintenant) / platform::UneMinute, 14.4, 1e-6);
}

TEST_F(ModuleClientRelais, BeforeRestartInteractiveRestartsAutomaticReconnection)
{
    TServeurRelaisEssai serveur;
    serveur.DefinirActiverUdp(false);
    serveur.DefinirPortLocalTcp(QStringLiteral("0"));
    serveur.Demarrer();
    ASSERT_TRUE(serveur.TcpActif());
    // The server lives on the stack, so the shared pointer gets a deleter that does nothing: the
    // dictionary can hand the server out but must not destroy it.
    TSingletonDictionnaireExtensions::AjouterExtension(
        guids::IServeur,
        std::shared_ptr<IActivationServeur>(&serveur, [](IActivationServeur *) {}));

    // The stop is asked for before the cause arrives, since the module consults it when handling
    // the cause. The next test leaves this call out and finds PublierApresLogin still true.
    Publication->Depublier();
    Module->ClientDeconnexionApplicatif(nullptr, 0,
                                        MDA_DeconnexionParAdministrateurAvantRedemarrage, 0);
    EXPECT_TRUE(Informations->ReconnexionAutomatique());
    // Stopped by the administrator before: it stays unpublished after the next login.
    EXPECT_FALSE(Informations->PublierApresLogin());
    // The relay server went down forced: no deactivation request was asked.
    EXPECT_FALSE(serveur.TcpActif());
    EXPECT_EQ(serveur.Requetes, 0);
    // The dictionary's pointer does not keep the server alive, so it is withdrawn before the local
    // object goes out of scope.
    TSingletonDictionnaireExtensions::SupprimerExtension(guids::IServeur);
}

TEST_F(ModuleClientRelais, BeforeRestartWithoutStopAskedStaysPublished)
{
    // No relay server is registered under guids::IServeur in this test, so the handler must also
    // get through when there is none to close.
    Module->ClientDeconnexionApplicatif(nullptr, 0,
                                        MDA_DeconnexionParAdministrateurAvantRedemarrage, 0);
    EXPECT_TRUE(Informations->ReconnexionAutomatique());
    EXPECT_TRUE(Informations->PublierApresLogin());
}

TEST_F(ModuleClientRelais, BeforeRestartAsAServiceStopsAutomaticReconnection)
{
    TServiceNTOrvane::Instance().SetEstLance(true);
    // Starts from true, so that the false expected at the end can come from the handler alone.
    Informations->DefinirReconnexionAutomatique(true);
    Publication->Depublier();
    // Set after the stop was asked for, so the conditions for clearing it are all there except
    // automatic reconnection, which the service case turns off.
    Informations->DefinirPublierApresLogin(true);
    Module->ClientDeconnexionApplicatif(nullptr, 0,
                                        MDA_DeconnexionParAdministrateurAvantRedemarrage, 0);
    EXPECT_FALSE(Informations->ReconnexionAutomatique());
    // Only cleared while automatic reconnection is on.
    EXPECT_TRUE(Informations->PublierApresLogin());
}

TEST_F(ModuleClientRelais, InputsEndedBeforeAnyCause)
{
    int saisies = 0;
    // The hook is tried with a cause that changes neither message nor title, which shows that
    // ending the inputs does not depend on there being something to tell.
    Module->TerminerSaisies = [&] { ++saisies; };
    Module->ClientDeconnexionApplicatif(nullptr, 0, MDA_Silencieux, 0);
    EXPECT_EQ(saisies, 1);
}

// ---- Login answers ----

struct CasLogin {
    const char *Nom;
    TypeResultatReponseLogin Resultat;
    const char *Message; // nullptr: no box
    // Compared when a message is expected; an empty string then means a box without a title.
    const char *Titre;
    quint8 Etat;
};

class LoginAnswer : public ModuleClientRelais, public ::testing::WithParamInterface<CasLogin>
{
};

TEST_P(LoginAnswer, ImmediateMessageAndState)
{
    const CasLogin &cas = GetParam();
    // The right given goes with the result: modification for an accepted login and none for the
    // others, so the module gets a coherent answer.
    Module->ClientSurReponseLogin(1, 0, 0, 0, cas.Resultat == LoginOk ? AutoriseModif : NonAutorise,
                                  cas.Resultat);
    // Exactly one state per answer. A fatal check, as the rest of the case makes little sense
    // without it.
    ASSERT_EQ(Sequence->Etats, std::vector<quint8>{cas.Etat});
    if (!cas.Message) {
        EXPECT_TRUE(Boites->Boites.empty());
        return;
    }
    ASSERT_EQ(Boites->Boites.size(), 1u);
    const TBoiteAffichee &boite = Boites->Boites.front();
    EXPECT_EQ(boite.Texte, QString::fromUtf8(cas.Message));
    EXPECT_EQ(boite.Titre, QString::fromUtf8(cas.Titre));
    EXPECT_EQ(boite.Type, platform::TypeBoiteMessage::Erreur);
    // Minus one is the delay of a box that does not close by itself, in contrast to the 5000 of
    // the pending messages shown as a service or while reconnecting.
    EXPECT_EQ(boite.Delai, -1);
    // Login answers are shown at once, never kept for later.
    EXPECT_TRUE(Module->MessageEnAttente().isEmpty());
}

// An accepted login alone leads to EtatLogue. The refusals all bring the sequence back to
// EtatHostRecu, from which a login can be tried again, including the two that show no box. A wrong
// password and an unknown login share the same text and title.
INSTANTIATE_TEST_SUITE_P(
    Resultats, LoginAnswer,
    ::testing::Values(
        CasLogin{"Ok", LoginOk, nullptr, "", EtatLogue},
        CasLogin{"MotDePasseIncorrect", MotDePasseIncorrect,
                 "Votre identifiant ou votre mot de passe est incorrect.\r\nVeuillez recommencer.",
                 "Accès à la base impossible !", EtatHostRecu},
        CasLogin{"LoginInconnu", LoginInconnu,
                 "Votre identifiant ou votre mot de passe est incorrect.\r\nVeuillez recommencer.",
                 "Accès à la base impossible !", EtatHostRecu},
        CasLogin{"InternetInterdit", ConnexionInternetInterdite,
                 "Vous n'êtes pas autorisé à vous connecter en modification par Internet !", "",
                 EtatHostRecu},
        CasLogin{"Refusee", ConnexionRefusee,
                 "Vous n'avez pas l'autorisation de vous connecter dans ce mode ! ", "",
                 EtatHostRecu},
        CasLogin{"GroupeInconnu", GroupeInconnu, nullptr, "", EtatHostRecu},
        CasLogin{"DejaLogue", UtilisateurDejaLogue, nullptr, "", EtatHostRecu}),
    [](const ::testing::TestParamInfo<CasLogin> &aInfo) { return aInfo.param.Nom; });

// ---- Socket errors ----

struct CasErreurSocket {
    const char *Nom;
    TypeErreurSocket Genre;
    // Whether automatic reconnection is on when the error arrives. In the table it changes the
    // texts of a connection error; the search error reads the same either way.
    bool Reconnexion;
    const char *Titre;
    const char *Message;
};

class SocketError : public ModuleClientRelais, public ::testing::WithParamInterface<CasErreurSocket>
{
};

TEST_P(SocketError, PendingMessageAndTitle)
{
    const CasErreurSocket &cas = GetParam();
    // Set when needed only: the other cases rely on the settings starting with reconnection off.
    if (cas.Reconnexion)
        Informations->DefinirReconnexionAutomatique(true);
    // The code goes in and comes out through the same variable: 42 is the number quoted in the
    // expected texts, and the handler must put it back to 0, hence a named variable.
    int code = 42;
    Module->ClientSurErreurSocketTcp(nullptr, nullptr, cas.Genre, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Module->TitreMessage(), QString::fromUtf8(cas.Titre));
    EXPECT_EQ(Module->MessageEnAttente(), QString::fromUtf8(cas.Message));
    // Nothing is shown until the sequence comes back to its state 0.
    EXPECT_TRUE(Boites->Boites.empty());
}

// These texts contain the code 42 passed by the test and are compared whole, line breaks included.
// They hold accented letters as UTF-8, which is why the test reads them with fromUtf8.
constexpr char PlusAccessible[] = "Le serveur n'est plus accessible (erreur n° 42).\r\nVérifiez :"
                                  "\r\n- le fonctionnement du réseau\r\n- le fonctionnement du "
                                  "serveur";
// The two spaces before the last word belong to the compared text.
constexpr char Introuvable[] = "Le serveur est introuvable (erreur n° 42).\r\nVérifiez :\r\n- "
                               "les paramètres de connexion\r\n- l'état du serveur\r\n- la "
                               "configuration du  réseau";
constexpr char AdresseInconnue[] = "Adresse de connexion inconnue (erreur n° 42).\r\nVérifiez :"
                                   "\r\n- les paramètres saisis.";

// General and accept errors share a title, while send, receive and disconnection errors share
// another, all with the same message. The disconnection case runs with reconnection on and still
// gets the ordinary text, unlike the connection case.
INSTANTIATE_TEST_SUITE_P(
    Genres, SocketError,
    ::testing::Values(CasErreurSocket{"Generale", TypeErreurSocket::Generale, false,
                                      "Erreur réseau", PlusAccessible},
                      CasErreurSocket{"Acceptation", TypeErreurSocket::Acceptation, false,
                                      "Erreur réseau", PlusAccessible},
                      CasErreurSocket{"ConnexionSansReconnexion", TypeErreurSocket::Connexion,
                                      false, "Connexion impossible", Introuvable},
                      CasErreurSocket{"ConnexionEnReconnexion", TypeErreurSocket::Connexion, true,
                                      "Reconnexion automatique au serveur",
                                      "Le serveur n'est pas encore accessible"},
                      CasErreurSocket{"Recherche", TypeErreurSocket::Recherche, false,
                                      "Connexion impossible", AdresseInconnue},
                      CasErreurSocket{"RechercheEnReconnexion", TypeErreurSocket::Recherche, true,
                                      "Connexion impossible", AdresseInconnue},
                      CasErreurSocket{"Envoi", TypeErreurSocket::Envoi, false,
                                      "Connexion interrompue", PlusAccessible},
                      CasErreurSocket{"Reception", TypeErreurSocket::Reception, false,
                                      "Connexion interrompue", PlusAccessible},
                      CasErreurSocket{"Deconnexion", TypeErreurSocket::Deconnexion, true,
                                      "Connexion interrompue", PlusAccessible}),
    [](const ::testing::TestParamInfo<CasErreurSocket> &aInfo) { return aInfo.param.Nom; });

// ---- Showing the pending message ----

struct CasAffichage {
    const char *Nom;
    bool Service;
    bool Reconnexion;
    // The delay expected in the box: -1 when it waits for the user, 5000 when it closes by itself.
    int Delai;
};

class MessageDisplay : public ModuleClientRelais, public ::testing::WithParamInterface<CasAffichage>
{
};

TEST_P(MessageDisplay, ClosesByItselfAsAServiceOrWhileReconnecting)
{
    const CasAffichage &cas = GetParam();
    // Both modes are set after the module was built, so it must read them when the message arrives
    // or is shown and not keep what it found at its creation.
    TServiceNTOrvane::Instance().SetEstLance(cas.Service);
    Informations->DefinirReconnexionAutomatique(cas.Reconnexion);
    // This cause sets a message and a title of its own, so the test can see both reach the box and
    // both being cleared afterwards.
    Module->ClientDeconnexionApplicatif(nullptr, 0, MDA_AdresseIpInterdite, 0);
    Module->AfficherMessageEnAttente();
    ASSERT_EQ(Boites->Boites.size(), 1u);
    EXPECT_EQ(Boites->Boites[0].Titre, QStringLiteral("Accès à la base interdit !"));
    EXPECT_EQ(Boites->Boites[0].Delai, cas.Delai);
    // Showing empties the stored texts, and that is what makes the second call below do nothing.
    EXPECT_TRUE(Module->MessageEnAttente().isEmpty());
    EXPECT_TRUE(Module->TitreMessage().isEmpty());
    // Shown once.
    Module->AfficherMessageEnAttente();
    EXPECT_EQ(Boites->Boites.size(), 1u);
}

// Either mode alone is enough to give the box a delay; it takes neither to leave it open.
INSTANTIATE_TEST_SUITE_P(Modes, MessageDisplay,
                         ::testing::Values(CasAffichage{"Interactif", false, false, -1},
                                           CasAffichage{"Service", true, false, 5000},
                                           CasAffichage{"Reconnexion", false, true, 5000}),
                         [](const ::testing::TestParamInfo<CasAffichage> &aInfo) {
                             return aInfo.param.Nom;
                         });

TEST_F(ModuleClientRelais, WithoutMessageNothingIsShown)
{
    // A new module has no pending text, and asking for the display must not produce an empty box.
    Module->AfficherMessageEnAttente();
    EXPECT_TRUE(Boites->Boites.empty());
}

// ---- Progress, events towards the sequence, version ----

TEST_F(ModuleClientRelais, ConnectionProgress)
{
    auto progression = std::make_shared<TProgressionEssai>();
    QStringList textes;
    // The factory hands out the same object at each call, so the counters add up over the two
    // activations of the test.
    Module->CreerProgression = [&](const QString &aTexte) {
        textes << aTexte;
        return progression;
    };
    Module->ClientSurActivationTcp(nullptr);
    EXPECT_EQ(textes, QStringList{QStringLiteral("Connexion en cours ...")});
    EXPECT_EQ(progression->Demarrages, 1);
    // A successful connection ends the progress and announces EtatConnecte.
    Module->ClientConnexionServeur(nullptr, 1, 0);
    EXPECT_EQ(progression->Arrets, 1);
    EXPECT_EQ(Sequence->Etats, std::vector<quint8>{EtatConnecte});

    Module->ClientSurActivationTcp(nullptr);
    EXPECT_EQ(textes.size(), 2);
    // The second attempt ends without a connection: the deactivation must then stop the progress
    // itself, or it would keep running.
    Module->ClientSurDesactivationTcp(nullptr);
    EXPECT_EQ(progression->Arrets, 2);
    // The deactivation and the loss of the server both announce EtatArrete, so the sequence gets
    // it twice in a row and has to accept the repetition.
    Module->ClientSurDeconnexionServeur(nullptr, 1, 0);
    EXPECT_EQ(Sequence->Etats, (std::vector<quint8>{EtatConnecte, EtatArrete, EtatArrete}));
}

TEST_F(ModuleClientRelais, PresentServersAndVersionHandedToTheSequence)
{
    Module->ClientSurChangementServeursPresents(nullptr);
    EXPECT_EQ(Sequence->ServeursPresents, 1);
    const TypeVersion version{{20, 0, 1, 12}, QStringLiteral("ZEB")};
    Sequence->Acceptee = false;
    EXPECT_FALSE(Module->ClientVerifierVersionServeur(version));
    Sequence->Acceptee = true;
    EXPECT_TRUE(Module->ClientVerifierVersionServeur(version));
    ASSERT_EQ(Sequence->VersionsDemandees.size(), 2u);
    EXPECT_EQ(Sequence->VersionsDemandees[0], version);
    // The module passes the update flag in as false and the sequence leaves it so.
    EXPECT_FALSE(Sequence->MiseAJourVue);
    // Without a connection sequence a version is refused.
    TSingletonDictionnaireExtensions::SupprimerExtension(guids::IPersonnalisationRelais);
    EXPECT_FALSE(Module->ClientVerifierVersionServeur(version));
}

// A main server on loopback port 0 to which the module's client connects.
class ConnectedClientModule : public ModuleClientRelais
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it builds the module, which receives the event
        // manager at the end. A port of 0 again lets the system choose.
        ModuleClientRelais::SetUp();
        Principal.DefinirActiverUdp(false);
        Principal.DefinirPortLocalTcp(QStringLiteral("0"));
        // The limit is raised for both values of the flag, far above the few connections a test
        // makes, so that black-listing does not interfere.
        Principal.BlackListage().SetLimiteBlackListage(false, 100000);
        Principal.BlackListage().SetLimiteBlackListage(true, 100000);
        // The host contents are set before the server starts, so that the first client already
        // receives them.
        Principal.RemplirHost = [](QObject *, qint32, TypeEnvoiHostServeur &aHost) {
            aHost.NomFichier.DefinirTexte(QStringLiteral("college.zeb"));
            aHost.IdentifiantBase.DefinirTexte(QStringLiteral("ID-4242"));
        };
        Principal.Demarrer();
        ASSERT_TRUE(Principal.TcpActif());
        // The module gets a bare pointer. The manager is a fixture member, and members go after
        // TearDown, by which time the module is released.
        Module->DonnerGestionnaireEvenements(&Evenements);
    }
    void TearDown() override
    {
        // The client closes before its server, and both before the base TearDown destroys the
        // module that owns the component.
        Module->Client()->Desactiver(MDA_Aucun, {}, true);
        Principal.Arreter(MDA_Aucun);
        ModuleClientRelais::TearDown();
    }
    void Connecter()
    {
        Module->Client()->ConnecterServeur(
            QStringLiteral("127.0.0.1"),
            QString::number(Principal.CommunicationTcpServeur()->PortEcoute()));
        // The list is tested for emptiness first, as reading the last state of an empty vector is
        // undefined. EtatHostRecu means that the host record has arrived and been handled, so
        // callers can use its contents at once.
        ASSERT_TRUE(zebtest::AttendreQue(
            [&] { return !Sequence->Etats.empty() && Sequence->Etats.back() == EtatHostRecu; }));
    }

    TOvServeur Principal;
    TMulticastEventsManager Evenements;
};

TEST_F(ConnectedClientModule, MainServerHostThenState5)
{
    QString identifiantVu;
    QString nomVu;
    auto &evenement = Evenements.Evenement<TInfosServeurDonneeChangeEvent>();
    // The handler is kept in a variable because the same object is needed to remove it, and it
    // must be removed before the local strings it fills disappear.
    const TInfosServeurDonneeChangeEvent::Handler ecouteur(
        this, this, [&](IInfosServeurDonnee *aInfos, TypeEventInfosServeurDonnee aGenre) {
            // The name is the one change announced: an event for the identifier would fail here,
            // even though the identifier changes too.
            EXPECT_EQ(aGenre, ISD_NomBaseChange);
            identifiantVu = aInfos->IdentifiantBase();
            nomVu = aInfos->NomBase();
        });
    evenement.Add(ecouteur);
    Connecter();
    evenement.Remove(ecouteur);
    // The listener of the name already saw the new identifier.
    EXPECT_EQ(identifiantVu, QStringLiteral("ID-4242"));
    EXPECT_EQ(nomVu, QStringLiteral("college.zeb"));
    EXPECT_EQ(Module->InfosServeur()->NomBase(), QStringLiteral("college.zeb"));
    // The host state comes after the connected state, with one version question asked along the
    // way.
    EXPECT_EQ(Sequence->Etats, (std::vector<quint8>{EtatConnecte, EtatHostRecu}));
    EXPECT_EQ(Sequence->VersionsDemandees.size(), 1u);
}

TEST_F(ConnectedClientModule, HostReceivedOverUdpChangesNothing)
{
    TypeEnvoiHostServeur host;
    host.NomFichier.DefinirTexte(QStringLiteral("autre"));
    // The first argument tells which transport brought the record. Coming from UDP it is accepted
    // with true, but neither the base name nor the sequence is touched.
    EXPECT_TRUE(
        Module->ClientSurReceptionHostServeur(Module->Client()->CommunicationUdp(), 0, host));
    EXPECT_TRUE(Module->InfosServeur()->NomBase().isEmpty());
    EXPECT_TRUE(Sequence->Etats.empty());
}

TEST_F(ConnectedClientModule, RelayedClientDisconnectionLeavesTheMessage)
{
    Connecter();
    const qint32 propre = Module->Client()->IdentConnexion();
    ASSERT_NE(propre, 0);
    // Leaves a message in place, so that the causes sent next have something they could overwrite.
    Module->ClientSurErreurSocketTcp(nullptr, nullptr, TypeErreurSocket::Generale,
                                     *std::make_unique<int>(1));
    const QString message = Module->MessageEnAttente();
    const TDateTime fin = Module->FinSuspension();
    // For the relay's own ident these three causes would replace the message, and the
    // black-listing one would also move the end of suspension a day ahead, given the last argument
    // of 1. With another ident nothing may change.
    for (TypeModeDeconnexionApplicatif cause :
         {MDA_AdresseIpInterdite, MDA_AdresseIpBlacklistee, MDA_DeconnexionParAdministrateur})
        Module->ClientDeconnexionApplicatif(nullptr, propre + 1, cause, 1);
    EXPECT_EQ(Module->MessageEnAttente(), message);
    EXPECT_EQ(Module->FinSuspension(), fin);
    // For the own connection the message changes.
    Module->ClientDeconnexionApplicatif(nullptr, propre, MDA_AdresseIpInterdite, 0);
    EXPECT_EQ(Module->TitreMessage(), QStringLiteral("Accès à la base interdit !"));
}

TEST_F(ConnectedClientModule, LosingTheServerBringsState0AndTheMessage)
{
    Connecter();
    // Starting without a message ties the one found at the end to the stop of the main server.
    ASSERT_TRUE(Module->MessageEnAttente().isEmpty());
    // The main server stops its service: the relay is told why before the socket closes.
    Principal.Arreter(MDA_ArretFonctionServeur);
    // Both conditions are awaited, since the state and the closing of the socket need not be seen
    // at the same moment.
    ASSERT_TRUE(zebtest::AttendreQue(
        [&] { return Sequence->Etats.back() == EtatArrete && !Module->Client()->TcpActif(); }));
    EXPECT_EQ(Module->MessageEnAttente(),
              QStringLiteral("Votre connexion a été interrompue par l'administrateur système"));
}

TEST_F(ConnectedClientModule, RefusedConnectionLeavesAMessageAndDeactivates)
{
    // A port nobody listens on: the listening server is stopped first.
    const QString port = QString::number(Principal.CommunicationTcpServeur()->PortEcoute());
    Principal.Arreter(MDA_Aucun);
    // The connection is started directly: Connecter would wait for a host record that cannot come
    // from a stopped server.
    Module->Client()->ConnecterServeur(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !Module->Client()->TcpActif(); }));
    // The title alone is compared, because the message quotes the error code received.
    EXPECT_EQ(Module->TitreMessage(), QStringLiteral("Connexion impossible"));
    ASSERT_FALSE(Sequence->Etats.empty());
    EXPECT_EQ(Sequence->Etats.back(), EtatArrete);
}

TEST_F(ModuleClientRelais, FillsTheHostFromThePartnersTable)
{
    TOvServeurRelais serveur;
    serveur.DefinirActiverUdp(false);
    serveur.DefinirPortLocalTcp(QStringLiteral("0"));
    serveur.Demarrer();
    ASSERT_TRUE(serveur.TcpActif());
    // The link is set in both directions. The module's handler is given an ident and nothing else,
    // and finds the outside client through its component's partner.
    Module->Client()->SetPartenaire(&serveur);
    serveur.SetPartenaire(Module->Client());

    TypeClientIP record;
    // The ident by which the main server knows this outside client, and the one the handler
    // searches for; it differs from the ident the relay gives the client on its own side.
    record.IdentConnexionServeur = 77;
    record.GenreClient = GP_Client;
    record.Host = QStringLiteral("poste-exterieur");
    // The record is put straight into the table of connected clients, so no outside client has to
    // connect.
    serveur.CommunicationTcpServeur()->ClientsConnectes()->Ajouter(record);

    TypeEnvoiHostClient host;
    // Set to the unknown kind beforehand, so that GP_Client can come from the table alone.
    host.Genre = GP_Inconnu;
    Module->ClientRemplirHost(nullptr, 77, host);
    EXPECT_EQ(host.Genre, GP_Client);
    EXPECT_EQ(host.Host.Texte(), QStringLiteral("poste-exterieur"));

    TypeEnvoiHostClient autre;
    // Ident 78 is not in the table: the record must come back as it was, with the unknown kind and
    // an empty host.
    Module->ClientRemplirHost(nullptr, 78, autre);
    EXPECT_EQ(autre.Genre, GP_Inconnu);
    EXPECT_TRUE(autre.Host.Texte().isEmpty());

    serveur.Desactiver(MDA_Aucun, {}, true);
    // The server is a local object while the module lives until TearDown, so the component's
    // pointer to it is cleared before it disappears.
    Module->Client()->SetPartenaire(nullptr);
    serveur.SetPartenaire(nullptr);
}

// The main server disconnects an outside client relayed through the module's component:
// the cause only goes on to that client, the relay's own pending message stays as it was.
TEST_F(ModuleClientRelais, RelayedClientDisconnectionEndToEnd)
{
    TServeurPrincipalEssai principal;
    principal.DefinirActiverUdp(false);
    principal.DefinirPortLocalTcp(QStringLiteral("0"));
    principal.RemplirHost = [](QObject *, qint32, TypeEnvoiHostServeur &aHost) {
        aHost.NomFichier.DefinirTexte(QStringLiteral("principal"));
    };
    principal.Demarrer();
    ASSERT_TRUE(principal.TcpActif());
    TOvServeurRelais serveur;
    TOvClientRelais *client = Module->Client();
    // The two halves of the relay are linked before either connects, so that an outside client
    // arriving later can be carried over to the main server.
    serveur.SetPartenaire(client);
    client->SetPartenaire(&serveur);
    client->ConnecterServeur(QStringLiteral("127.0.0.1"),
                             QString::number(principal.CommunicationTcpServeur()->PortEcoute()));
    ASSERT_TRUE(zebtest::AttendreQue(
        [&] { return !Sequence->Etats.empty() && Sequence->Etats.back() == EtatHostRecu; }));
    // Logged in, as the relay always is before it publishes: the main server takes
    // sub-connection requests only from a logged-in connection.
    TXiClientConnecte *connectes = principal.CommunicationTcpServeur()->ClientsConnectes();
    // The table is addressed by key, not by ident: the key is looked up first, then a copy of the
    // record is read, changed and written back with Modifier. Changing the copy alone would have
    // no effect on the table.
    const quint32 cle = connectes->ChercherParIdent(client->IdentConnexion());
    TypeClientIP relais;
    ASSERT_TRUE(connectes->Lire(cle, relais));
    relais.Statut = AutoriseModif;
    connectes->Modifier(cle, relais);
    serveur.DefinirActiverUdp(false);
    serveur.DefinirPortLocalTcp(QStringLiteral("0"));
    // The relay server opens last, once the main server accepts sub-connections from the relay.
    serveur.Demarrer();
    ASSERT_TRUE(serveur.TcpActif());

    TClientExterieur exterieur;
    exterieur.Client->ConnecterServeur(
        QStringLiteral("127.0.0.1"),
        QString::number(serveur.CommunicationTcpServeur()->PortEcoute()));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !exterieur.HostsServeur.empty(); }));
    TypeClientIP record;
    ASSERT_TRUE(serveur.LireClientConnecte(exterieur.Ident(), record));
    // Two idents are in play: the relay finds the record by the one the outside client knows, and
    // the record holds the one given by the main server. A value other than 0 shows that the
    // sub-connection has been made.
    ASSERT_NE(record.IdentConnexionServeur, 0);

    // Sent by the main server to the sub-connection's ident, so the cause travels through the
    // relay's component before reaching the outside client.
    principal.EnvoyerDeconnexionApplicative({record.IdentConnexionServeur, GE_Unique},
                                            MDA_AdresseIpInterdite);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !exterieur.Deconnexions.empty(); }));
    EXPECT_EQ(exterieur.Deconnexions.front().Cause, MDA_AdresseIpInterdite);
    // Checked after the outside client has received the cause. For the relay's own ident this same
    // cause would have set both a message and a title.
    EXPECT_TRUE(Module->MessageEnAttente().isEmpty());
    EXPECT_TRUE(Module->TitreMessage().isEmpty());
    EXPECT_TRUE(client->TcpActif());

    // Closed from the outside inwards: outside client, relay server, relay client, main server.
    // The partner links are cut last, before the local relay server is destroyed.
    exterieur.Client->Desactiver(MDA_Aucun, {}, true);
    serveur.Desactiver(MDA_Aucun, {}, true);
    client->Desactiver(MDA_Aucun, {}, true);
    principal.Arreter(MDA_Aucun);
    serveur.SetPartenaire(nullptr);
    client->SetPartenaire(nullptr);
}

} // namespace
