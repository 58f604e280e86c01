// The publication administrator: opening the relay server built by its module to outside
// clients and closing it, the refusal when it cannot open, and what it passes through.
#include "../common/TestHelpers.h"
#include "EssaiParametresServeurRelais.h"
#include "platform/I_BoiteMessage.h"
#include "relay/AdminRelaisPublication.h"
#include "relay/ModuleServeurRelais.h"
#include "relay/OvServeurRelais.h"
#include "session/OvClient.h"
#include "session/PublisherServeur.h"
#include "settings/DossierParametres.h"
#include "settings/ImplPersistanceParametresApplicatif.h"
#include "settings/ImplStockageParametresConnexionServeur.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/Type_Host.h"

#include <QDir>
#include <QDomDocument>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

const QString ActivationImpossible =
    QStringLiteral("Impossible d'activer le relais. Vérifiez vos paramètres de connexion.");

// An outside client of the relay and what reached it.
struct TClientExterieur {
    // The fixture destroys this struct through a pointer, and its members go in reverse order: the
    // two vectors before the client. Whatever the client still reports must therefore arrive
    // before the destructor body ends.
    std::unique_ptr<TOvClient> Client = std::make_unique<TOvClient>();
    std::vector<TypeEnvoiHostServeur> Hosts;
    std::vector<TypeModeDeconnexionApplicatif> Deconnexions;

    // Both handlers capture this, so the object has to stay at one address while the client lives.
    // The fixture keeps these objects behind unique_ptr for that reason: when its vector grows,
    // the pointers move and the clients do not.
    TClientExterieur()
    {
        Client->SurReceptionHostServeur = [this](QObject *, qint32,
                                                 const TypeEnvoiHostServeur &aHost) {
            Hosts.push_back(aHost);
            return true;
        };
        Client->DeconnexionApplicatif = [this](QObject *, qint32,
                                               TypeModeDeconnexionApplicatif aCause,
                                               double) { Deconnexions.push_back(aCause); };
    }
    // Closing here, while Hosts and Deconnexions still exist, keeps a late callback from writing
    // into a vector that is already destroyed.
    ~TClientExterieur() { Client->Desactiver(MDA_Aucun, {}, true); }
};

// A source of base information that holds nothing but the name. The identifier reads back empty
// and the other setters drop their argument, so a test can announce a name change without a real
// base behind it.
class TInfosBase : public IInfosServeurDonnee
{
public:
    QString Nom;
    QString NomBase() const override { return Nom; }
    void SetNomBase(const QString &a) override { Nom = a; }
    QString IdentifiantBase() const override { return QString(); }
    void SetIdentifiantBase(const QString &) override {}
    void SetGestionnaireEvenements(TMulticastEventsManager *) override {}
};

class AdminRelaisPublicationTest : public TEssaiParametresServeurRelais
{
protected:
    void SetUp() override
    {
        // No stored settings at all: neither connection nor security parameters.
        TEssaiParametresServeurRelais::SetUp();
        // A fatal assertion in the base SetUp leaves that function alone, not this one; without
        // the test the module would be built on a Document that may not be ready.
        if (HasFatalFailure())
            return;
        Module = std::make_unique<TModuleServeurRelais>(Document);
        // 55300 is the UDP port and 49600 the TCP port; the pass-through test expects
        // InitialiserPorts to come back to these two values.
        Module->Configurer(QStringLiteral("ZEB"), QStringLiteral("55300"), true,
                           QStringLiteral("49600"));
        Admin = std::make_unique<TAdminRelaisPublication>(Module->Serveur());
        // Loopback, a free port, no presence: the rest is as created.
        Admin->DefinirActiverUdp(false);
        // With port 0 the system picks a free port at listening time, so the tests have to read
        // the real one through PortEcoute.
        Admin->DefinirPortTcpServeur(QStringLiteral("0"));
    }

    // The clients close while the relay they are connected to still exists, then the administrator
    // goes, as it was given the module's server, and the module last. Resetting an empty pointer
    // does nothing, so a test that already released the module passes through here unharmed.
    void TearDown() override
    {
        Clients.clear();
        Admin.reset();
        Module.reset();
        TEssaiParametresServeurRelais::TearDown();
    }

    TOvServeurRelais &Serveur() { return *Module->Serveur(); }
    quint16 PortEcoute() { return Serveur().CommunicationTcpServeur()->PortEcoute(); }

    // A client connected to the published relay that knows its ident and got the host record.
    TClientExterieur &Connecter()
    {
        // The reference returned below points to the client itself, not to the vector's slot, so
        // it stays valid when a later call makes the vector grow.
        Clients.push_back(std::make_unique<TClientExterieur>());
        TClientExterieur &c = *Clients.back();
        c.Client->ConnecterServeur(QStringLiteral("127.0.0.1"), QString::number(PortEcoute()));
        // The ident and the host record are awaited together, since the tests use both right
        // after. EXPECT is used because a fatal assertion needs a function returning void.
        EXPECT_TRUE(zebtest::AttendreQue(
            [&] { return c.Client->IdentConnexion() != 0 && !c.Hosts.empty(); }));
        return c;
    }

    std::unique_ptr<TModuleServeurRelais> Module;
    std::unique_ptr<TAdminRelaisPublication> Admin;
    std::vector<std::unique_ptr<TClientExterieur>> Clients;
};

TEST_F(AdminRelaisPublicationTest, PublishingOpensTheRelayToOutsideClients)
{
    std::vector<bool> activations;
    // The event's argument is a pointer to the new activation state. The handler writes to a local
    // vector, hence the unsubscription at the end of the test.
    Serveur().PublisherServeur()->Abonner(this, QStringLiteral("ES_OnChangementActivationTcp"),
                                          [&](const QString &, void *aArgument) {
                                              activations.push_back(
                                                  *static_cast<bool *>(aArgument));
                                          });
    TInfosBase base;
    base.Nom = QStringLiteral("Emploi du temps.zeb");
    // The name is announced before publication, so it is in place when the first client receives
    // its host record.
    Module->SurInfosServeurDonneeChange(&base, ISD_NomBaseChange);
    Admin->Publier();
    EXPECT_FALSE(Admin->ArretDemande());
    ASSERT_TRUE(Serveur().TcpActif());
    EXPECT_FALSE(Serveur().UdpActif());
    EXPECT_EQ(activations, std::vector<bool>{true});
    // Port 0 stays the setting; the port the system chose is the listening one.
    EXPECT_EQ(Admin->PortTcpServeur(), QStringLiteral("0"));
    EXPECT_NE(PortEcoute(), 0);

    TClientExterieur &c = Connecter();
    EXPECT_NE(c.Client->IdentConnexion(), 0);
    // The host record carries the port really listened on, not the configured 0.
    EXPECT_EQ(c.Hosts.back().PortTCP, PortEcoute());
    EXPECT_EQ(c.Hosts.back().NomFichier.Texte(), QStringLiteral("Emploi du temps.zeb"));
    TypeClientIP record;
    EXPECT_TRUE(Serveur().LireClientConnecte(c.Client->IdentConnexion(), record));
    Serveur().PublisherServeur()->Desabonner(this);
}

TEST_F(AdminRelaisPublicationTest, UnpublishingClosesTheRelayAndTellsTheClients)
{
    Admin->Publier();
    TClientExterieur &c = Connecter();
    int requetes = 0;
    Serveur().PublisherServeur()->Abonner(this, QStringLiteral("ES_QueryDesactivation"),
                                          [&](const QString &, void *) { ++requetes; });
    Admin->Depublier();
    EXPECT_TRUE(Admin->ArretDemande());
    // The request is put once. This handler leaves the argument alone, so the closing goes ahead,
    // unlike in the next test.
    EXPECT_EQ(requetes, 1);
    EXPECT_FALSE(Serveur().Actif());
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !c.Deconnexions.empty(); }));
    EXPECT_EQ(c.Deconnexions.front(), MDA_DeconnexionParAdministrateur);

    // Publishing again clears the administrator's stop.
    Admin->Publier();
    EXPECT_FALSE(Admin->ArretDemande());
    EXPECT_TRUE(Serveur().Actif());
    Serveur().PublisherServeur()->Desabonner(this);
}

TEST_F(AdminRelaisPublicationTest, SubscriberRefusingTheDeactivationKeepsTheRelayOpen)
{
    Admin->Publier();
    // The argument is the answer itself, a bool that the subscriber may set to false to keep the
    // server open.
    Serveur().PublisherServeur()->Abonner(
        this, QStringLiteral("ES_QueryDesactivation"),
        [](const QString &, void *aArgument) { *static_cast<bool *>(aArgument) = false; });
    Admin->Depublier();
    EXPECT_TRUE(Serveur().TcpActif());
    // A new connection proves that the relay still accepts clients, beyond what the activity flag
    // says.
    TClientExterieur &c = Connecter();
    EXPECT_NE(c.Client->IdentConnexion(), 0);

    Serveur().PublisherServeur()->Desabonner(this);
    Admin->Depublier();
    EXPECT_FALSE(Serveur().Actif());
}

// The module may go while its server is open: the component closes as it goes and the
// module's handlers, already detached, publish nothing.
TEST_F(AdminRelaisPublicationTest, DestroyingThePublishedRelaysModule)
{
    Admin->Publier();
    TClientExterieur &c = Connecter();
    int publications = 0;
    // Subscribed after Publier, so the opening is not counted and a publication could come from
    // the destruction alone.
    Serveur().PublisherServeur()->Abonner(this, QStringLiteral("ES_OnChangementActivationTcp"),
                                          [&](const QString &, void *) { ++publications; });
    Admin.reset();
    Module.reset();
    EXPECT_EQ(publications, 0);
    EXPECT_TRUE(zebtest::AttendreQue([&] { return !c.Client->TcpActif(); }));
}

// A port in use and a server with nothing to open end in the same refusal; the
// administrator's stop is cleared either way.
TEST_F(AdminRelaisPublicationTest, PublishingThatLeavesTheRelayClosedIsRefused)
{
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
    // The cases run in order on the same server: the second keeps the occupied port of the first
    // and switches TCP off. UDP has been off since SetUp, so nothing is left to open.
    const std::vector<std::pair<const char *, std::function<void()>>> cas = {
        {"port occupé",
         [&] { Admin->DefinirPortTcpServeur(QString::number(occupant.serverPort())); }},
        {"rien à ouvrir", [&] { Serveur().DefinirActiverTcp(false); }},
    };
    for (const auto &[nom, preparer] : cas) {
        SCOPED_TRACE(nom);
        preparer();
        // Asking for a stop first, even on a closed server, makes the last check of the loop
        // meaningful: the flag is true before Publier and must be false after its exception.
        Admin->Depublier();
        ASSERT_TRUE(Admin->ArretDemande());
        try {
            Admin->Publier();
            ADD_FAILURE() << "no exception";
        } catch (const EExceptionGestionPublication &e) {
            EXPECT_EQ(e.Message(), ActivationImpossible);
        }
        EXPECT_FALSE(Serveur().Actif());
        EXPECT_FALSE(Admin->ArretDemande());
    }
}

TEST_F(AdminRelaisPublicationTest, DisconnectsAClientByItsIdent)
{
    Admin->Publier();
    // Two clients are needed to show that the ident selects one of them: the other gets no cause
    // and the relay stays open.
    TClientExterieur &garde = Connecter();
    TClientExterieur &renvoye = Connecter();
    Admin->DeconnecterClient(renvoye.Client->IdentConnexion());
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !renvoye.Deconnexions.empty(); }));
    EXPECT_EQ(renvoye.Deconnexions.front(), MDA_DeconnexionParAdministrateur);
    EXPECT_TRUE(garde.Deconnexions.empty());
    EXPECT_TRUE(Serveur().TcpActif());
    EXPECT_EQ(Admin->Zero(), 0);
}

TEST_F(AdminRelaisPublicationTest, TheSixPassThroughsToTheServer)
{
    // Values are written through the administrator and read on both sides, without publishing. The
    // UDP and TCP ports differ, so a mix-up of the two would show.
    Admin->DefinirActiverUdp(true);
    EXPECT_TRUE(Serveur().ActiverUdp());
    EXPECT_TRUE(Admin->ActiverUdp());
    Admin->DefinirActiverUdp(false);
    EXPECT_FALSE(Serveur().ActiverUdp());
    EXPECT_FALSE(Admin->ActiverUdp());

    Admin->DefinirPortUdpServeur(QStringLiteral("51001"));
    EXPECT_EQ(Serveur().PortLocalUdp(), QStringLiteral("51001"));
    EXPECT_EQ(Admin->PortUdpServeur(), QStringLiteral("51001"));
    Admin->DefinirPortTcpServeur(QStringLiteral("51002"));
    EXPECT_EQ(Serveur().PortLocalTcp(), QStringLiteral("51002"));
    EXPECT_EQ(Admin->PortTcpServeur(), QStringLiteral("51002"));

    // Back to the ports the module was configured with.
    Admin->InitialiserPorts();
    EXPECT_EQ(Admin->PortUdpServeur(), QStringLiteral("55300"));
    EXPECT_EQ(Admin->PortTcpServeur(), QStringLiteral("49600"));
}

TEST_F(AdminRelaisPublicationTest, LoadLastBaseStaysFalse)
{
    EXPECT_FALSE(Admin->ChargerDerniereBase());
    // The setter is accepted without effect: the value reads false before and after it.
    Admin->DefinirChargerDerniereBase(true);
    EXPECT_FALSE(Admin->ChargerDerniereBase());
}

TEST_F(AdminRelaisPublicationTest, SavingParametersWritesTheDocument)
{
    Admin->DefinirPortUdpServeur(QStringLiteral("51003"));
    Admin->DefinirPortTcpServeur(QStringLiteral("51004"));
    Admin->EnregistrerParametres();
    // The saved file is read back from disk. Were the element missing, Qt would give a null
    // element with empty texts and the comparisons below would fail.
    QFile fichier(Fichier());
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&fichier));
    const QDomElement e =
        document.documentElement().firstChildElement(QStringLiteral("ParametresConnexionServeur"));
    EXPECT_EQ(e.firstChildElement(QStringLiteral("PortUDP")).text(), QStringLiteral("51003"));
    EXPECT_EQ(e.firstChildElement(QStringLiteral("PortTCP")).text(), QStringLiteral("51004"));
    // False because SetUp switched UDP off; the next value is not set by this test or by the
    // fixture's own code.
    EXPECT_EQ(e.firstChildElement(QStringLiteral("ActivationUDP")).text(), QStringLiteral("false"));
    EXPECT_EQ(e.firstChildElement(QStringLiteral("DeconnexionClientsTcpMorts")).text(),
              QStringLiteral("false"));
}

} // namespace
