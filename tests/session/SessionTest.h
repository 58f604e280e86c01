/*
 * Runs real orders between two components over loopback, with both ends in the test's process. An
 * order sent by one end arrives in a ReceptionOrdre method of the other, which notes its name and
 * hands the bytes to the base class for execution; an answer comes back through RecevoirReponse,
 * which ends a waiting synchronous send. Order classes keep their counters and hooks in static
 * members, shared by both ends and the test, so SessionFixture resets those of TRequeteSession and
 * TCommandeSession in SetUp. The fixture publishes the interlocutor manager first, then starts the
 * server, then connects the client, and TearDown undoes this in reverse.
 */
#pragma once
// Fixtures of the session component tests: order classes that exist only here, a concrete
// component on either transport flavour, a recording progress display, and a server and a
// client component connected on loopback.
#include "../common/TestHelpers.h"
#include "orders/GestionnaireInterlocuteurs.h"
#include "orders/I_ArretServeurNecessaire.h"
#include "orders/Interlocuteur.h"
#include "orders/OrdreReseau.h"
#include "platform/SocketTcp.h"
#include "serialization/ExceptionSerialisable.h"
#include "session/I_OrdreEmetteur.h"
#include "session/OvClientServeur.h"
#include "transport/CommunicationTcpClient.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/CommunicationUdpClient.h"
#include "transport/CommunicationUdpServeur.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace sessiontest
{

// The interlocutor ident both ends know.
inline constexpr qint32 IDENT_INTERLOCUTEUR = 8;
inline constexpr char RESULTAT_SERVEUR[] = "résultat calculé par le destinataire";

// A request whose execution runs PendantTraitement (when set) and returns a failed result
// carrying RESULTAT_SERVEUR, so that the requester can tell the answer came back.
class TRequeteSession : public TRequeteReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    IResultatPtr Traiter() override;
    // Static because the receiving end rebuilds the order from its bytes: the object that runs is
    // not the one the test created, so a count kept in the instance would be out of the test's
    // reach.
    static int Executions;
    // May capture locals of a test, hence the reset in both SetUp and TearDown.
    static std::function<void()> PendantTraitement;
};

// A command: no answer expected.
class TCommandeSession : public TCommandeReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    IResultatPtr Traiter() override;
    static int Executions;
};

// A request whose execution raises an exception of the general class.
class TRequeteSessionEchec : public TRequeteReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    IResultatPtr Traiter() override;
};

// An exception that demands that the server stop.
class EArretSession : public EExceptionSerialisable, public IArretServeurNecessaire
{
    ZEB_CLASSE_SERIALISABLE()

public:
    using EExceptionSerialisable::EExceptionSerialisable;
    // Throws a copy of the static type of *this. Without this override the inherited version would
    // throw an object cut down to the base class, and a handler looking for
    // IArretServeurNecessaire would not see it. A class derived from this one needs its own
    // override for the same reason.
    [[noreturn]] void Lever() const override { throw *this; }
    std::shared_ptr<EExceptionSerialisable> Cloner() const override
    {
        // Copies as EArretSession for the same reason: a copy made as the base class would lose
        // the stop interface.
        return std::make_shared<EArretSession>(*this);
    }
};

class TRequeteSessionArret : public TRequeteReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    IResultatPtr Traiter() override;
};

// A request that wants to know its component and the sender's address.
class TRequeteSessionEmetteur : public TRequeteReseau, public IOrdreEmetteur
{
    ZEB_CLASSE_SERIALISABLE()

public:
    // Keeps the values of the latest call in static members, since the test has no access to the
    // instance rebuilt on the receiving end. The component pointer is not owned and dangles once
    // that component is destroyed.
    void DefinirEmetteur(ICommuniquantReseau *aComposant, const TypeSockAddrIn &aAdresse) override
    {
        DernierComposant = aComposant;
        DerniereAdresse = aAdresse;
    }
    static ICommuniquantReseau *DernierComposant;
    static TypeSockAddrIn DerniereAdresse;
};

void RecenserClassesSession();

// Counts starts and stops so that a test can check that they balance.
class TProgressionEssai : public IProgression
{
public:
    void Demarrer() override
    {
        ++Demarrages;
        // The count is already raised when the hook runs, so a hook reading Demarrages sees 1 on
        // the first start. An unset hook is skipped, as calling an empty std::function would
        // throw.
        if (SurDemarrer)
            SurDemarrer();
    }
    void Arreter() override { ++Arrets; }
    int Demarrages = 0;
    int Arrets = 0;
    std::function<void()> SurDemarrer;
};

// A component on the server flavour (UDP and TCP server transports) or the client flavour.
// Received orders are executed unless Executer is false; answers end a waiting synchronous
// send.
class TComposantEssai : public TOvClientServeur
{
public:
    // aServeur fixes the flavour for the object's lifetime: it selects both transports here, and
    // later whether a port means the local one or the server's.
    explicit TComposantEssai(bool aServeur) : FServeur(aServeur)
    {
        if (aServeur) {
            SetCommunicationUdp(std::make_unique<TCommunicationUdpServeur>());
            SetCommunicationTcp(std::make_unique<TCommunicationTcpServeur>());
        } else {
            SetCommunicationUdp(std::make_unique<TCommunicationUdpClient>());
            auto tcp = std::make_unique<TCommunicationTcpClient>();
            // Programs always say what they are; an unknown kind is refused by the server.
            tcp->RemplirHostClient = [](TCommunicationIp *, qint32, TypeEnvoiHostClient &h) {
                h.Genre = GP_Client;
            };
            // The handler must be set before this line: moving hands the transport to the
            // component and leaves tcp null.
            SetCommunicationTcp(std::move(tcp));
        }
        // Comes after both transports are in place, because the port setters of this class write
        // straight into them.
        InitialiserPorts();
    }
    // The transports close while this object still exists.
    ~TComposantEssai() override { Desactiver(MDA_Aucun, {}, true); }

    using TOvClientServeur::Communication;
    using TOvClientServeur::SetGenreComposant;

    // Null on a component of the client flavour, whose TCP transport is of the other class.
    TCommunicationTcpServeur *TcpServeur() const
    {
        return dynamic_cast<TCommunicationTcpServeur *>(CommunicationTcp());
    }
    // Null on a component of the server flavour.
    TCommunicationTcpClient *TcpClient() const
    {
        return dynamic_cast<TCommunicationTcpClient *>(CommunicationTcp());
    }

    QString GetPortUdpServeur() const override { return Port(CommunicationUdp()); }
    void SetPortUdpServeur(const QString &aValeur) override
    {
        // Two places must agree: the default port noted by the base class and the port held by the
        // transport.
        NoterPortUdpParDefaut(aValeur);
        DefinirPort(CommunicationUdp(), aValeur);
    }
    QString GetPortTcpServeur() const override { return Port(CommunicationTcp()); }
    void SetPortTcpServeur(const QString &aValeur) override
    {
        NoterPortTcpParDefaut(aValeur);
        DefinirPort(CommunicationTcp(), aValeur);
    }

    bool MemoriserOrdresEnAttente() override { return Memoriser; }
    bool AfficherProgressionAttente() override { return ProgressionVoulue; }
    void DemanderProgressionAttente(IProgressionPtr &aProgression) override
    {
        // Counts the request even when Progression is null; the caller then receives null.
        ++DemandesProgression;
        aProgression = Progression;
    }

    void CommunicationPrete(QObject *aSender, qint32 aIdentDistant, qint32 aIdentConnexion) override
    {
        // A distant ident of 0 means that the peer has none yet, so the server sends it the ident
        // of the connection. NouveauClient waits for that ident to become non-zero. The base class
        // is called afterwards in both flavours.
        if (FServeur && aIdentDistant == 0)
            TcpServeur()->EnvoyerIdentConnexion(aIdentConnexion, 0, aIdentConnexion);
        TOvClientServeur::CommunicationPrete(aSender, aIdentDistant, aIdentConnexion);
    }

    void ReceptionOrdreReseauTcp(QObject *, const TypeSockAddrIn &aAdresse,
                                 const TypeInfosEchange &aInfosEchange, const QString &aNomOrdre,
                                 qint32, qint32 aIdentifiantInterlocuteur, const quint8 *aDonnees,
                                 quint32 aTaille) override
    {
        // Noted before execution and even when Executer is false, so a test can tell an order that
        // arrived from one that was run.
        OrdresRecus << aNomOrdre;
        if (Executer)
            DeserialiserEtGererOrdreReseauTcp(aIdentifiantInterlocuteur, aAdresse, true, aDonnees,
                                              aTaille, aInfosEchange, aNomOrdre);
    }
    // Not subject to Executer: a component that runs no orders still takes in answers.
    void ReceptionReponseOrdreReseauTcp(const TypeInfosEchange &, const QString &aNomOrdre,
                                        const quint8 *aDonnees, quint32 aTaille) override
    {
        RecevoirReponse(aNomOrdre, aDonnees, aTaille);
    }
    // Same steps as for TCP, but executed through the UDP entry of the base class.
    void ReceptionOrdreReseauUdp(QObject *, const TypeSockAddrIn &aAdresse,
                                 const TypeInfosEchange &aInfosEchange, const QString &aNomOrdre,
                                 qint32, qint32 aIdentifiantInterlocuteur, const quint8 *aDonnees,
                                 quint32 aTaille) override
    {
        OrdresRecus << aNomOrdre;
        if (Executer)
            DeserialiserEtGererOrdreReseauUdp(aIdentifiantInterlocuteur, aAdresse, true, aDonnees,
                                              aTaille, aInfosEchange, aNomOrdre);
    }
    void ReceptionReponseOrdreReseauUdp(const TypeInfosEchange &, const QString &aNomOrdre,
                                        const quint8 *aDonnees, quint32 aTaille) override
    {
        RecevoirReponse(aNomOrdre, aDonnees, aTaille);
    }

    // Shares one list with ApresTraitementOrdre, so the entries show how treatments follow or
    // nest: an order run inside another gives avant, avant, après, après.
    void AvantTraitementOrdre(TOrdreReseau &aOrdre) override
    {
        Traitements << QStringLiteral("avant ") + aOrdre.NomClasse();
    }
    void ApresTraitementOrdre(TOrdreReseau &aOrdre) override
    {
        Traitements << QStringLiteral("après ") + aOrdre.NomClasse();
    }
    bool IntercepterOrdreReseau(qint32, const TypeSockAddrIn &, const quint8 *, quint32,
                                const TypeInfosEchange &, const QString &) override
    {
        return Intercepter;
    }

    void EnvoyerMessage(qint32 aDestinataire, TypeGenreMessage aGenre, const QString &aTexte,
                        quint32 aPrmCard1) override
    {
        TypeMessageStr m;
        m.Genre = aGenre;
        m.Destinataire = aDestinataire;
        m.Msg.DefinirTexte(aTexte);
        m.PrmCard1 = aPrmCard1;
        // GE_Unique addresses the one connection named by aDestinataire.
        EnvoyerMessageStr({aDestinataire, GE_Unique}, m);
    }
    void EnvoyerMessageLibre(qint32 aDestinataire, const QString &aTexte) override
    {
        EnvoyerMessage(aDestinataire, GM_Libre, aTexte, 0);
    }
    void EnvoyerMessageUtilisateur(const TypeOctetsLoginCrypte &, const QString &) override {}

    bool Memoriser = false;
    bool ProgressionVoulue = false;
    bool Executer = true;
    bool Intercepter = false;
    // Null unless a test supplies a display.
    IProgressionPtr Progression;
    int DemandesProgression = 0;
    // Synchroniser watches the size of this list, so a test that clears it must not do so during
    // that wait.
    QStringList OrdresRecus;
    QStringList ReponsesRecues;
    QStringList Traitements;

private:
    // For a server the port is the one it listens on, for a client the one it connects to.
    // DefinirPort makes the same choice, so reading gives back what was set.
    QString Port(const TCommunicationIp *aCommunication) const
    {
        return FServeur ? aCommunication->PortLocal() : aCommunication->PortServeur();
    }
    void DefinirPort(TCommunicationIp *aCommunication, const QString &aValeur)
    {
        if (FServeur)
            aCommunication->DefinirPortLocal(aValeur);
        else
            aCommunication->DefinirPortServeur(aValeur);
    }
    void RecevoirReponse(const QString &aNomOrdre, const quint8 *aDonnees, quint32 aTaille)
    {
        ReponsesRecues << aNomOrdre;
        // With memorising on, an answer removes the oldest waiting order, which assumes that
        // answers arrive in sending order. The emptiness test is needed because pop_front on an
        // empty container is undefined.
        if (Memoriser && !OrdresEnAttenteModifiables().empty())
            OrdresEnAttenteModifiables().pop_front();
        // Tested first because an answer may also belong to an asynchronous send, with nobody
        // waiting. The QByteArray takes a deep copy, so the waiting sender does not depend on the
        // reception buffer.
        if (EnvoiSynchroneEnCours())
            TerminerAttenteSynchrone(
                QByteArray(reinterpret_cast<const char *>(aDonnees), qsizetype(aTaille)));
    }

    bool FServeur;
};

// A server component listening on loopback and a client component connected to it, with its
// ident received; the interlocutor IDENT_INTERLOCUTEUR is known on both ends.
class SessionFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RecenserClassesSession(); }

    void SetUp() override
    {
        // Must precede Activer, which opens the listening socket.
        platform::DefinirAdresseEcouteTcp(QHostAddress::LocalHost);
        // Published before the components exist, and withdrawn in TearDown after they are gone.
        Gestionnaire = TGestionnaireInterlocuteurs::Publier();
        Interlocuteur = std::make_shared<TInterlocuteur>(IDENT_INTERLOCUTEUR);
        Gestionnaire->Ajouter(IDENT_INTERLOCUTEUR, Interlocuteur);
        TRequeteSession::Executions = 0;
        TRequeteSession::PendantTraitement = nullptr;
        TCommandeSession::Executions = 0;

        Serveur = std::make_unique<TComposantEssai>(true);
        // Port 0 lets the system choose a free port, so that test programs running side by side do
        // not collide. NouveauClient reads the real number from PortEcoute.
        Serveur->DefinirPortTcpServeur(QStringLiteral("0"));
        Serveur->Activer({TCP});
        // On failure SetUp stops here and Client stays null; TearDown still runs, and resetting a
        // null pointer is harmless.
        ASSERT_TRUE(Serveur->TcpActif());
        Client = NouveauClient();
    }

    void TearDown() override
    {
        // The test body has returned, so locals captured by the hook are gone; it is dropped
        // before closing the components can deliver more orders.
        TRequeteSession::PendantTraitement = nullptr;
        // The client goes first, so it disconnects from a server that still exists.
        Client.reset();
        Serveur.reset();
        // Delivers what the closed connections left in the event queue while the manager is still
        // published.
        QCoreApplication::processEvents();
        TGestionnaireInterlocuteurs::Retirer();
    }

    // Can be called again by a test that needs a second client. Serveur must already be listening,
    // because its port is read here.
    std::unique_ptr<TComposantEssai> NouveauClient()
    {
        auto client = std::make_unique<TComposantEssai>(false);
        client->CommunicationTcp()->DefinirAdresseServeur(QStringLiteral("127.0.0.1"));
        client->DefinirPortTcpServeur(QString::number(Serveur->TcpServeur()->PortEcoute()));
        client->Activer({TCP});
        TCommunicationTcpClient *tcp = client->TcpClient();
        // EXPECT and not ASSERT, because ASSERT contains a plain return and cannot be used in a
        // function that returns a value. After a timeout the client is returned all the same, with
        // the failure recorded.
        EXPECT_TRUE(zebtest::AttendreQue([tcp] { return tcp->IdentConnexion() != 0; }));
        return client;
    }

    // An order of the class T addressed by the known interlocutor.
    template <class T> std::shared_ptr<T> Ordre() const
    {
        auto ordre = std::make_shared<T>();
        ordre->SetInterlocuteur(Interlocuteur);
        return ordre;
    }

    // The destination of the client's own connection on the server.
    TypeInfosEchange VersServeur() const
    {
        return {Client->TcpClient()->IdentConnexion(), GE_Unique};
    }
    // Same value in both directions: the ident names the connection, which the two ends share.
    TypeInfosEchange VersClient() const { return VersServeur(); }

    // Sends an asynchronous command from the client and waits until the server has it: every
    // frame sent before it has then arrived too.
    void Synchroniser()
    {
        // Compared with the count at entry and not with a fixed number, so the helper can be
        // called repeatedly in one test.
        const qsizetype avant = Serveur->OrdresRecus.size();
        IResultatPtr resultat;
        Client->EnvoyerOrdreReseauAsynchrone(TCP, VersServeur(), resultat, 0,
                                             Ordre<TCommandeSession>());
        ASSERT_TRUE(zebtest::AttendreQue([&] { return Serveur->OrdresRecus.size() > avant; }));
    }

    IGestionnaireInterlocuteursPtr Gestionnaire;
    std::shared_ptr<TInterlocuteur> Interlocuteur;
    std::unique_ptr<TComposantEssai> Serveur;
    std::unique_ptr<TComposantEssai> Client;
};

} // namespace sessiontest
