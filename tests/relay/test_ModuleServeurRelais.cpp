// The relay server module: identity and ports of its component, the server events it
// publishes, the socket-error reports, the host record it fills, its security parameters
// and what it saves when it goes.
#include "../common/TestHelpers.h"
#include "EssaiParametresServeurRelais.h"
#include "platform/I_BoiteMessage.h"
#include "relay/ModuleServeurRelais.h"
#include "relay/OvServeurRelais.h"
#include "security/BlackListageClientServeur.h"
#include "security/ParametreSecuriteClientServeur.h"
#include "security/TexteParametresSecurite.h"
#include "session/PublisherServeur.h"
#include "settings/DossierParametres.h"
#include "settings/ImplPersistanceParametresApplicatif.h"
#include "settings/ImplStockageParametresConnexionServeur.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/I_InformationApplication.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/CommunicationUdpServeur.h"
#include "transport/Type_Host.h"

#include <QDir>
#include <QDomDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

// One message box as it was asked for. DelaiMs is -1 when it came through Afficher and the
// requested delay when it came through AfficherFermetureAuto, so a test can tell from the delay
// which of the two was called.
struct TBoite {
    platform::TypeBoiteMessage Type;
    QString Titre;
    QString Texte;
    int DelaiMs;
};

// Replaces the real message box during a test: nothing is displayed and nobody has to answer, each
// request is just appended to Boites in call order. The list of buttons offered is not kept.
class TBoiteEnregistreuse : public platform::IBoiteMessage
{
public:
    std::vector<TBoite> Boites;

    platform::BoutonMessage Afficher(platform::TypeBoiteMessage aType, const QString &aTitre,
                                     const QString &aTexte, const QList<platform::BoutonMessage> &,
                                     platform::BoutonMessage aDefaut) override
    {
        Boites.push_back({aType, aTitre, aTexte, -1});
        // Answers with the caller's own default button, so code that waits for a choice carries on
        // at once.
        return aDefaut;
    }
    void AfficherFermetureAuto(platform::TypeBoiteMessage aType, const QString &aTitre,
                               const QString &aTexte, int aDelaiMs) override
    {
        Boites.push_back({aType, aTitre, aTexte, aDelaiMs});
    }
};

// Application information that SetUp registers under guids::IInformationApplication. The version
// numbers 20, 0, 1, 11 are the ones FillingTheHostGivesTheLastBaseAndTheVersion expects back,
// field by field, in the host record.
class TInformationApplicationEssai : public IInformationApplication
{
public:
    QString CodeProduit() const override { return QStringLiteral("ZEB"); }
    QString NomApplication() const override { return QStringLiteral("Relais ZEB"); }
    QString NomCourt() const override { return QStringLiteral("RELAIS"); }
    TypeVersion Version() const override { return {{20, 0, 1, 11}, QStringLiteral("ZEB")}; }
    QString VersionFormatee(const QString &, int) const override { return QString(); }
};

// Database information whose fields a test changes directly. The events manager it is given is
// ignored and the setters notify nobody, so a test must call SurInfosServeurDonneeChange itself
// after each change.
class TInfosServeurDonneeEssai : public IInfosServeurDonnee
{
public:
    QString Nom, Identifiant;
    QString NomBase() const override { return Nom; }
    void SetNomBase(const QString &a) override { Nom = a; }
    QString IdentifiantBase() const override { return Identifiant; }
    void SetIdentifiantBase(const QString &a) override { Identifiant = a; }
    void SetGestionnaireEvenements(TMulticastEventsManager *) override {}
};

// Child element text of ROOT/<aElement>/<aEnfant> in the saved file.
QString TexteStocke(const QString &aFichier, const QString &aElement, const QString &aEnfant)
{
    QFile fichier(aFichier);
    // A file that cannot be opened gives a marker instead of an empty text. An empty result
    // therefore means the file was opened but the element was missing or empty: QDom lets the
    // chain of calls run on null elements.
    if (!fichier.open(QIODevice::ReadOnly))
        return QStringLiteral("<absent>");
    QDomDocument document;
    document.setContent(&fichier);
    return document.documentElement().firstChildElement(aElement).firstChildElement(aEnfant).text();
}

// Fixture that adds a recording message box, the application information and the module under test
// to the settings document provided by its base class. Each test creates the module itself, so
// that it can store settings first.
class ModuleServeurRelaisTest : public TEssaiParametresServeurRelais
{
protected:
    void SetUp() override
    {
        TEssaiParametresServeurRelais::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be tested here
        // before going on.
        if (HasFatalFailure())
            return;
        TSingletonDictionnaireExtensions::AjouterExtension(
            guids::IInformationApplication, std::make_shared<TInformationApplicationEssai>());
        platform::InstallerBoiteMessage(Boite);
    }

    void TearDown() override
    {
        // The module goes first, while the message box, the application information and the base
        // fixture's document are still in place, because its destruction writes the connection
        // parameters. The rest is then undone in the reverse order of SetUp.
        Module.reset();
        platform::InstallerBoiteMessage(nullptr);
        TSingletonDictionnaireExtensions::SupprimerExtension(guids::IInformationApplication);
        TEssaiParametresServeurRelais::TearDown();
    }

    // Writes ROOT/<aElement>/<child>=<text> for each pair, and saves the document.
    void Stocker(const QString &aElement, const std::vector<std::pair<QString, QString>> &aFeuilles)
    {
        // The tests call this before Creer, so that the module receives a Document already holding
        // the values.
        QDomElement racine = Document->DocumentElement();
        // New nodes must be made by the document that owns the root; ownerDocument returns a
        // handle on that same document, not a copy.
        QDomDocument doc = racine.ownerDocument();
        QDomElement element = doc.createElement(aElement);
        for (const auto &[nom, texte] : aFeuilles) {
            QDomElement feuille = doc.createElement(nom);
            feuille.appendChild(doc.createTextNode(texte));
            element.appendChild(feuille);
        }
        // The element is added, never replaced: a second call with the same name would leave two
        // siblings, and firstChildElement would still find the first.
        racine.appendChild(element);
        // On failure this leaves only the helper. The failure is recorded but the calling test
        // continues.
        ASSERT_TRUE(Document->Enregistrer());
    }

    TModuleServeurRelais &Creer()
    {
        // Gives the module the fixture's Document and returns a reference, so that Configurer can
        // be chained. Any previous module is destroyed only after the new one has been built.
        Module = std::make_unique<TModuleServeurRelais>(Document);
        return *Module;
    }
    // Valid only between Creer and the reset of Module, since it dereferences the pointer without
    // testing it.
    TOvServeurRelais &Serveur() { return *Module->Serveur(); }

    std::shared_ptr<TBoiteEnregistreuse> Boite = std::make_shared<TBoiteEnregistreuse>();
    std::unique_ptr<TModuleServeurRelais> Module;
};

TEST_F(ModuleServeurRelaisTest, ComponentIdentityAtCreation)
{
    Creer();
    EXPECT_EQ(Serveur().objectName(), QStringLiteral("FServeur"));
    EXPECT_EQ(Serveur().GenreApplication(), GP_Relais);
    EXPECT_EQ(Serveur().NomApplication(), QStringLiteral("QUARIMO"));
    EXPECT_FALSE(Serveur().KeepSocketTcpAlive());
    // These are the generic ports, in force until Configurer supplies those of the edition.
    EXPECT_EQ(Serveur().PortUdpServeur(), QStringLiteral("55100"));
    EXPECT_EQ(Serveur().PortTcpServeur(), QStringLiteral("49400"));
    EXPECT_FALSE(Serveur().Actif());
}

TEST_F(ModuleServeurRelaisTest, ConfiguringWithoutStoredParametersGivesTheEditionPorts)
{
    // The arguments are the name, the UDP port, whether to read the stored parameters, then the
    // TCP port. Reading is requested here although nothing is stored, so the ports passed must
    // survive it.
    Creer().Configurer(QStringLiteral("ZEB"), QStringLiteral("55300"), true,
                       QStringLiteral("49600"));
    EXPECT_EQ(Serveur().NomApplication(), QStringLiteral("ZEB"));
    EXPECT_EQ(Serveur().PortUdpServeur(), QStringLiteral("55300"));
    EXPECT_EQ(Serveur().PortTcpServeur(), QStringLiteral("49600"));
    // The port has to reach the communication objects too, not only the server's own properties.
    EXPECT_EQ(Serveur().CommunicationUdpServeur()->PortLocal(), QStringLiteral("55300"));
    EXPECT_EQ(Serveur().CommunicationTcpServeur()->PortLocal(), QStringLiteral("49600"));

    // The edition's ports, not the generic ones, are those the server goes back to.
    Serveur().DefinirPortLocalUdp(QStringLiteral("1"));
    // The values 1 and 2 are neither generic nor edition ports, so the checks below can succeed
    // only if InitialiserPorts really puts the ports back.
    Serveur().DefinirPortLocalTcp(QStringLiteral("2"));
    Serveur().InitialiserPorts();
    EXPECT_EQ(Serveur().PortUdpServeur(), QStringLiteral("55300"));
    EXPECT_EQ(Serveur().PortTcpServeur(), QStringLiteral("49600"));
}

TEST_F(ModuleServeurRelaisTest, StoredPortsWinWhenLoaded)
{
    // Both ports differ from the ones passed to Configurer, which shows where the final values
    // come from.
    Stocker(QStringLiteral("ParametresConnexionServeur"),
            {{QStringLiteral("DeconnexionClientsTcpMorts"), QStringLiteral("true")},
             {QStringLiteral("ActivationUDP"), QStringLiteral("false")},
             {QStringLiteral("PortUDP"), QStringLiteral("51234")},
             {QStringLiteral("PortTCP"), QStringLiteral("51235")}});
    Creer().Configurer(QStringLiteral("ZEB"), QStringLiteral("55300"), true,
                       QStringLiteral("49600"));
    EXPECT_EQ(Serveur().PortUdpServeur(), QStringLiteral("51234"));
    EXPECT_EQ(Serveur().PortTcpServeur(), QStringLiteral("51235"));
    EXPECT_FALSE(Serveur().ActiverUdp());
    EXPECT_TRUE(Serveur().CommunicationTcpServeur()->DeconnecterClientsMorts);
    // The stored ports do not become the defaults.
    Serveur().InitialiserPorts();
    // The TCP port goes from the stored 51235 back to 49600, the value passed to Configurer.
    EXPECT_EQ(Serveur().PortTcpServeur(), QStringLiteral("49600"));
}

TEST_F(ModuleServeurRelaisTest, WithoutTheFlagStoredParametersAreNotRead)
{
    // Same stored ports as in the previous test; with the flag at false they must have no effect.
    Stocker(QStringLiteral("ParametresConnexionServeur"),
            {{QStringLiteral("PortUDP"), QStringLiteral("51234")},
             {QStringLiteral("PortTCP"), QStringLiteral("51235")}});
    Creer().Configurer(QStringLiteral("ZEB"), QStringLiteral("55300"), false,
                       QStringLiteral("49600"));
    EXPECT_EQ(Serveur().PortUdpServeur(), QStringLiteral("55300"));
    EXPECT_EQ(Serveur().PortTcpServeur(), QStringLiteral("49600"));
}

TEST_F(ModuleServeurRelaisTest, ApplicationNameCutToItsLength)
{
    Creer().Configurer(QStringLiteral("ABCDEFGHIJKLMN"), QStringLiteral("55300"), false,
                       QStringLiteral("49600"));
    // Fourteen letters go in and the first ten are kept: KLMN is dropped.
    EXPECT_EQ(Serveur().NomApplication(), QStringLiteral("ABCDEFGHIJ"));
}

// Every event of the component is published under its server event, once.
TEST_F(ModuleServeurRelaisTest, EveryComponentEventIsPublished)
{
    Creer();
    std::vector<QString> publies;
    // Starts at true so that the false expected at the end can only have been written by the
    // subscriber.
    bool activation = true;
    TPublisherServeur &publisher = *Serveur().PublisherServeur();
    // Subscribes to the whole range of server events, skipping values without a name. An event
    // published in addition to the expected one is thus caught as well.
    for (int e = ES_OnRefusActivation; e <= ES_OnChargementBase; ++e) {
        const QString nom = NomEvenementServeur(TypeEvenementServeur(e));
        if (nom.isEmpty())
            continue;
        // The callback refers to local variables of this test, so the subscription has to end
        // before they disappear; the module itself lives on until TearDown.
        publisher.Abonner(this, nom, [&](const QString &aNom, void *aArgument) {
            publies.push_back(aNom);
            if (aNom == QLatin1String("ES_OnChangementActivationTcp"))
                activation = *static_cast<bool *>(aArgument);
        });
    }

    TOvServeurRelais &s = Serveur();
    // Evenement only labels a failure, Declencher raises the component event and Publie is the
    // server event expected.
    struct TCas {
        const char *Evenement;
        std::function<void()> Declencher;
        const char *Publie;
    };
    // The correspondence is not one to one: activation and deactivation share a server event, and
    // so do the exclusive mode and its lock.
    const std::vector<TCas> cas = {
        {"SurRequeteDesactivationTcp", [&] { s.SurRequeteDesactivationTcp(&s); },
         "ES_QueryDesactivation"},
        {"SurActivationTcp", [&] { s.SurActivationTcp(&s); }, "ES_OnChangementActivationTcp"},
        {"SurDesactivationTcp", [&] { s.SurDesactivationTcp(&s); }, "ES_OnChangementActivationTcp"},
        {"SurChangementModeExclusif",
         [&] {
             s.SurChangementModeExclusif(&s, true, GP_Client, 3, true, AE_ChangementManuelMode, 3);
         },
         "ES_OnChangementModeExclusif"},
        {"SurChangementVerrouModeExclusif",
         [&] { s.SurChangementVerrouModeExclusif(&s, true, GP_Client, 3); },
         "ES_OnChangementModeExclusif"},
        {"SurChangementClientsPresents", [&] { s.SurChangementClientsPresents(&s); },
         "ES_OnChangementClientsPresents"},
        {"SurChangementClientsConnectes",
         [&] { s.SurChangementClientsConnectes(0, GCCC_Creation, 3); },
         "ES_OnChangementClientsConnectes"},
        {"SurChangementClientsAContacter",
         [&] { s.CommunicationTcpServeur()->SurChangementClientsAContacter(); },
         "ES_OnChangementClientsAContacter"},
    };
    for (const TCas &c : cas) {
        publies.clear();
        c.Declencher();
        // Comparing with a one-element list checks both the name and that it was published a
        // single time.
        EXPECT_EQ(publies, std::vector<QString>{QLatin1String(c.Publie)}) << c.Evenement;
    }
    // The Boolean says whether either transport is active: neither is.
    EXPECT_FALSE(activation);

    // A presence requester may always be recorded, and nothing is published for it.
    publies.clear();
    ASSERT_TRUE(s.CommunicationUdp()->SurDemandeCreationInfosDistant);
    EXPECT_TRUE(s.CommunicationUdp()->SurDemandeCreationInfosDistant(TypeSockAddrIn()));
    EXPECT_TRUE(publies.empty());
    publisher.Desabonner(this);
}

TEST_F(ModuleServeurRelaisTest, DeactivationQueryReturnsWhatTheSubscriberSays)
{
    Creer();
    TPublisherServeur &publisher = *Serveur().PublisherServeur();
    // With no subscriber, deactivation is allowed.
    EXPECT_TRUE(Serveur().SurRequeteDesactivationTcp(&Serveur()));
    publisher.Abonner(this, QStringLiteral("ES_QueryDesactivation"),
                      [](const QString &, void *aArgument) {
                          bool *autorise = static_cast<bool *>(aArgument);
                          // The answer arrives as true and the subscriber changes it through the
                          // pointer. Leaving it alone means consent.
                          EXPECT_TRUE(*autorise);
                          *autorise = false;
                      });
    EXPECT_FALSE(Serveur().SurRequeteDesactivationTcp(&Serveur()));
    publisher.Desabonner(this);
}

// A loopback pair: the accepted (server-side) socket and the client socket.
struct TPaireSockets {
    QTcpServer Ecoute;
    QTcpSocket Client;
    // Belongs to Ecoute, as Qt makes an accepted socket a child of its server, so it is not
    // deleted here and must not be used after the pair is gone.
    QTcpSocket *Accepte = nullptr;

    bool Ouvrir()
    {
        // Port 0 lets the system pick a free port, which serverPort then gives to the client.
        if (!Ecoute.listen(QHostAddress::LocalHost, 0))
            return false;
        Client.connectToHost(QHostAddress::LocalHost, Ecoute.serverPort());
        // connectToHost returns before the connection exists, so the accepted socket can be
        // fetched only once the server reports it as pending.
        if (!zebtest::AttendreQue([&] { return Ecoute.hasPendingConnections(); }))
            return false;
        Accepte = Ecoute.nextPendingConnection();
        return Accepte != nullptr;
    }
};

TEST_F(ModuleServeurRelaisTest, SocketErrorReportedAccordingToItsKind)
{
    using platform::TypeErreurSocket;
    Creer();
    const auto gestionnaire = Serveur().SurErreurSocketTcp();
    ASSERT_TRUE(gestionnaire);
    const QString suite =
        QStringLiteral("\nVérifier les paramètres de communication et l'état des applications.");
    struct TCas {
        TypeErreurSocket Genre;
        const char *Nom; // nullptr: nothing shown
        bool Ferme;
    };
    // Sending is the one kind here that leaves the socket open, and disconnection the one that
    // closes it without a message. Recherche gets the text for an unknown error.
    const std::vector<TCas> cas = {
        {TypeErreurSocket::Generale, "Erreur générale", true},
        {TypeErreurSocket::Envoi, "Erreur d'envoi", false},
        {TypeErreurSocket::Reception, "Erreur de lecture", true},
        {TypeErreurSocket::Connexion, "Connexion impossible", true},
        {TypeErreurSocket::Deconnexion, nullptr, true},
        {TypeErreurSocket::Acceptation, "Problème acceptation connexion cliente", true},
        {TypeErreurSocket::Recherche, "Erreur inconnue", true},
    };
    for (const TCas &c : cas) {
        SCOPED_TRACE(int(c.Genre));
        // A new pair for each case, since the handler may have closed the previous socket.
        TPaireSockets paire;
        ASSERT_TRUE(paire.Ouvrir());
        Boite->Boites.clear();
        // Passed by reference and non-zero at the start, so the 0 expected afterwards shows that
        // the handler cleared it.
        int code = 10054;
        gestionnaire(Serveur().CommunicationTcp(), paire.Accepte, c.Genre, code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(paire.Accepte->state() == QAbstractSocket::UnconnectedState, c.Ferme);
        if (!c.Nom) {
            EXPECT_TRUE(Boite->Boites.empty());
            continue;
        }
        ASSERT_EQ(Boite->Boites.size(), 1u);
        const TBoite &b = Boite->Boites.front();
        // The delay also shows that the self-closing box was used, as Afficher would have recorded
        // -1.
        EXPECT_EQ(b.DelaiMs, 5000);
        EXPECT_EQ(b.Titre, QString());
        EXPECT_EQ(b.Texte, QStringLiteral("Une erreur réseau est survenue (\"") +
                               QString::fromUtf8(c.Nom) +
                               QStringLiteral("\" sur le socket \"127.0.0.1\").") + suite);
    }
}

TEST_F(ModuleServeurRelaisTest, FillingTheHostGivesTheLastBaseAndTheVersion)
{
    Creer();
    TInfosServeurDonneeEssai infos;
    infos.Nom = QStringLiteral("ancienne.zeb");
    infos.Identifiant = QStringLiteral("ID-1");
    // A first base is announced and then replaced, to check that the record carries the latest one
    // and keeps nothing of the former.
    Module->SurInfosServeurDonneeChange(&infos, ISD_NomBaseChange);
    infos.Nom = QStringLiteral("Emploi du temps 2026.zeb");
    infos.Identifiant = QStringLiteral("{5F1C-ID-2}");
    Module->SurInfosServeurDonneeChange(&infos, ISD_NomBaseChange);

    TypeEnvoiHostServeur host;
    ASSERT_TRUE(Serveur().RemplirHost);
    Serveur().RemplirHost(&Serveur(), 1, host);
    EXPECT_EQ(host.NomFichier.Texte(), QStringLiteral("Emploi du temps 2026.zeb"));
    EXPECT_EQ(host.IdentifiantBase.Texte(), QStringLiteral("{5F1C-ID-2}"));
    EXPECT_EQ(host.VersionBase.NoVersion, 20u);
    EXPECT_EQ(host.VersionBase.NoSousVersion, 0u);
    EXPECT_EQ(host.VersionBase.NoRelease, 1u);
    EXPECT_EQ(host.VersionBase.NoSousRelease, 11u);

    // Fields longer than the record's keep their beginning.
    infos.Nom = QString(60, QLatin1Char('n'));
    // 60 characters are cut to 50 for the file name and 45 to 40 for the identifier.
    infos.Identifiant = QString(45, QLatin1Char('i'));
    Module->SurInfosServeurDonneeChange(&infos, ISD_NomBaseChange);
    TypeEnvoiHostServeur long_;
    Serveur().RemplirHost(&Serveur(), 1, long_);
    EXPECT_EQ(long_.NomFichier.Texte(), QString(50, QLatin1Char('n')));
    EXPECT_EQ(long_.IdentifiantBase.Texte(), QString(40, QLatin1Char('i')));
}

TEST_F(ModuleServeurRelaisTest, SecurityParametersPublishedThenWithdrawnAtDestruction)
{
    Creer().Configurer(QStringLiteral("ZEB"), QStringLiteral("55300"), true,
                       QStringLiteral("49600"));
    const auto publie = TSingletonDictionnaireExtensions::GetExtension(
        guids::IAdminParametresSecuriteClientServeur);
    ASSERT_TRUE(publie);
    // Compares addresses: the published extension must be the module's own object, not a copy.
    EXPECT_EQ(Supports<TParametreSecuriteClientServeur>(publie).get(),
              Module->ParametresSecurite());
    EXPECT_EQ(Module->ParametresSecurite()->DossierJournal(), QStringLiteral("journaux"));
    EXPECT_EQ(Module->ParametresSecurite()->NomJournal(), QStringLiteral("connexions_relais"));

    // Changed after Configurer, so finding these values in the file shows that the current state
    // is saved, not the one received at configuration.
    Serveur().DefinirPortLocalTcp(QStringLiteral("50001"));
    Serveur().DefinirActiverUdp(false);
    // Destruction does both things checked below: it withdraws the extension and writes the file.
    // The UDP port, left untouched, is written as 55300.
    Module.reset();
    EXPECT_FALSE(TSingletonDictionnaireExtensions::GetExtension(
        guids::IAdminParametresSecuriteClientServeur));
    const QString element = QStringLiteral("ParametresConnexionServeur");
    EXPECT_EQ(TexteStocke(Fichier(), element, QStringLiteral("PortTCP")), QStringLiteral("50001"));
    EXPECT_EQ(TexteStocke(Fichier(), element, QStringLiteral("PortUDP")), QStringLiteral("55300"));
    EXPECT_EQ(TexteStocke(Fichier(), element, QStringLiteral("ActivationUDP")),
              QStringLiteral("false"));
}

// Until its thresholds are applied the black-listing suspends an address at its first event;
// a module created without stored settings has them applied.
TEST_F(ModuleServeurRelaisTest, BlackListingThresholdsAppliedWithoutStoredParameters)
{
    Creer();
    EXPECT_GT(Serveur().BlackListage().LimiteBlackListage(false), 0u);
    EXPECT_GT(Serveur().BlackListage().LimiteBlackListage(true), 0u);
    // Level 3 is what the module takes when no security text is stored.
    EXPECT_EQ(Module->ParametresSecurite()->NiveauSecurite(), 3);
    // One failed authentication does not suspend the address.
    TClassBlackListageClientServeur &b = Serveur().BlackListage();
    const QString ip = QStringLiteral("192.0.2.7");
    b.EnregistrerResultatEvenement(QStringLiteral("Authentification"), ip, QString(), true,
                                   QStringLiteral("essai"));
    TDateTime fin = 0;
    EXPECT_TRUE(b.AutoriserEvenement(ip, QString(), fin));
}

TEST_F(ModuleServeurRelaisTest, UnreadableSecurityTextReplacedByTheDefaults)
{
    // The level entry asks for 1, while the Boolean entry carries a text that cannot be read as a
    // Boolean.
    Stocker(QStringLiteral("PARAMETRESSECURITECLIENTSERVEUR"),
            {{QStringLiteral("TOUSPARAMETRES"),
              EntreeVersion() + EntreeNiveauSecurite(1) +
                  QStringLiteral("BOOLEAN:GererParInterdiction:oui;")}});
    // The bad text must not prevent creation. A fatal assertion is needed because the following
    // lines use Module.
    ASSERT_NO_THROW(Creer());
    EXPECT_EQ(Module->ParametresSecurite()->ParametresEnTexte(),
              TexteParametresSecuriteParDefaut());
    // Level 3 and not 1: the text is rejected as a whole, and the entry read before the bad one is
    // not kept either.
    EXPECT_EQ(Module->ParametresSecurite()->NiveauSecurite(), 3);
    EXPECT_GT(Serveur().BlackListage().LimiteBlackListage(false), 0u);
}

} // namespace
