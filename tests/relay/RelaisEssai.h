#pragma once
// A main server (a server session with no partner) on loopback port 0, the relay's two
// halves linked as partners with the client half connected to it, and outside clients that
// connect to the relay's server half. Everything runs on the test's event loop.
#include "../common/TestHelpers.h"
#include "relay/OvClientRelais.h"
#include "relay/OvServeurRelais.h"
#include "relay/SurveillanceAppariements.h"
#include "session/OvClient.h"
#include "session/OvServeur.h"
#include "transport/CommunicationTcpClient.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/Const_Transport.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

// The main server; a test may hold its answers to sub-connection requests back to play the
// late-answer cases.
class TServeurPrincipalEssai : public TOvServeur
{
public:
    struct TAppariement {
        qint32 IdentDistant = 0;
        qint32 Ident = 0;
    };
    struct TOrdreRecu {
        qint32 Ident = 0;
        quint32 OrdreID = 0;
        QByteArray Octets;
        qint32 Interlocuteur = 0;
        QString NomOrdre;
    };
    struct TDeconnexionRecue {
        qint32 Ident = 0;
        TypeModeDeconnexionApplicatif Cause = MDA_Aucun;
    };

    bool RetenirAppariements = false;
    std::vector<TAppariement> AppariementsRetenus;
    std::vector<TOrdreRecu> OrdresRecus;
    std::vector<TDeconnexionRecue> DeconnexionsRecues;

    TServeurPrincipalEssai()
    {
        // As a main server does, an intermediary's disconnection of a sub-connection ends it.
        DeconnexionApplicatif = [this](QObject *, qint32 aIdent,
                                       TypeModeDeconnexionApplicatif aCause, double) {
            DeconnexionsRecues.push_back({aIdent, aCause});
            TypeClientIP client;
            if (LireClientConnecte(aIdent, client) && !client.EstDirecte())
                CommunicationTcpServeur()->ClientNumeroDeconnecte(
                    CommunicationTcpServeur()->ClientsConnectes()->ChercherParIdent(aIdent), true);
        };
    }

    void EnvoyerAppariement(const TAppariement &a)
    {
        CommunicationTcpServeur()->EnvoyerIdentConnexion(a.Ident, a.IdentDistant, a.Ident);
    }

    void CommunicationPrete(QObject *aSender, qint32 aIdentDistant, qint32 aIdentConnexion) override
    {
        if (aIdentDistant != 0 && RetenirAppariements) {
            AppariementsRetenus.push_back({aIdentDistant, aIdentConnexion});
            TOvClientServeur::CommunicationPrete(aSender, aIdentDistant, aIdentConnexion);
            return;
        }
        TOvServeur::CommunicationPrete(aSender, aIdentDistant, aIdentConnexion);
    }

    // A sub-connection's host record gets the main server's in return.
    void ReceptionHostClient(QObject *aSender, qint32 aIdentConnexion,
                             const TypeEnvoiHostClient &aHostClient) override
    {
        TypeClientIP client;
        if (LireClientConnecte(aIdentConnexion, client) && !client.EstDirecte())
            CommunicationTcp()->EnvoyerHostServeur({aIdentConnexion, GE_Unique});
        TOvServeur::ReceptionHostClient(aSender, aIdentConnexion, aHostClient);
    }

    bool TraiterDemanderModeExclusif(const TypeSockAddrIn &, const TypeInfosEchange &i, quint32 o,
                                     const quint8 *p, quint32 t) override
    {
        OrdresRecus.push_back({i.IdentConnexion,
                               o,
                               QByteArray(reinterpret_cast<const char *>(p), qsizetype(t)),
                               0,
                               {}});
        return true;
    }
    bool TraiterQuitterModeExclusif(const TypeSockAddrIn &, const TypeInfosEchange &i, quint32 o,
                                    const quint8 *p, quint32 t) override
    {
        OrdresRecus.push_back({i.IdentConnexion,
                               o,
                               QByteArray(reinterpret_cast<const char *>(p), qsizetype(t)),
                               0,
                               {}});
        return true;
    }
    // Serialised orders are only noted: the tests answer them when they choose.
    void ReceptionOrdreReseauTcp(QObject *, const TypeSockAddrIn &, const TypeInfosEchange &i,
                                 const QString &aNom, qint32, qint32 aInterlocuteur,
                                 const quint8 *p, quint32 t) override
    {
        OrdresRecus.push_back({i.IdentConnexion, CM_ENVOYER_OrdreReseau,
                               QByteArray(reinterpret_cast<const char *>(p), qsizetype(t)),
                               aInterlocuteur, aNom});
    }
    // Sub-connections that this server still holds for the intermediary aIdentRelais.
    std::size_t SousConnexions(qint32 aIdentRelais) const
    {
        return CommunicationTcpServeur()->ClientsConnectes()->Enfants(aIdentRelais).size();
    }
};

// One outside client session and what reached it.
struct TClientExterieur {
    struct TDeconnexionRecue {
        TypeModeDeconnexionApplicatif Cause = MDA_Aucun;
        double Param = -1;
    };
    struct TOrdreReseauRecu {
        TypeInfosEchange Destination;
        QString NomOrdre;
    };

    std::unique_ptr<TOvClient> Client = std::make_unique<TOvClient>();
    std::vector<TypeEnvoiHostServeur> HostsServeur;
    std::vector<TypeMessageStr> Messages;
    std::vector<TDeconnexionRecue> Deconnexions;
    std::vector<TOrdreReseauRecu> OrdresReseau;

    TClientExterieur()
    {
        Client->SurReceptionHostServeur = [this](QObject *, qint32,
                                                 const TypeEnvoiHostServeur &aHost) {
            HostsServeur.push_back(aHost);
            return true;
        };
        Client->SurReceptionMessage = [this](const TypeMessageStr &aMessage) {
            Messages.push_back(aMessage);
            return true;
        };
        Client->DeconnexionApplicatif =
            [this](QObject *, qint32, TypeModeDeconnexionApplicatif aCause, double aParam) {
                Deconnexions.push_back({aCause, aParam});
            };
        // Serialised orders are noted before the session sees them.
        TCommunicationTcp *tcp = Client->CommunicationTcp();
        auto suivant = tcp->SurReceptionOrdreReseau;
        tcp->SurReceptionOrdreReseau =
            [this, suivant](TCommunicationIp *aSender, const TypeSockAddrIn &aAdresse,
                            const TypeInfosEchange &aInfos, const QString &aNom, qint32 aAut,
                            qint32 aInterlocuteur, const quint8 *aDonnees, quint32 aTaille) {
                OrdresReseau.push_back({aInfos, aNom});
                suivant(aSender, aAdresse, aInfos, aNom, aAut, aInterlocuteur, aDonnees, aTaille);
            };
    }
    qint32 Ident() const { return Client->IdentConnexion(); }
    TCommunicationTcpClient &Tcp() const { return *Client->CommunicationTcpClient(); }
};

class RelaisEssai : public ::testing::Test
{
protected:
    static constexpr quint32 PROFIL_SERVEUR = 42;

    void SetUp() override
    {
        Principal.DefinirActiverUdp(false);
        Principal.DefinirPortLocalTcp(QStringLiteral("0"));
        Principal.SetIdentProfilServeur(PROFIL_SERVEUR);
        Principal.RemplirHost = [](QObject *, qint32, TypeEnvoiHostServeur &aHost) {
            aHost.NomFichier.DefinirTexte(QStringLiteral("principal"));
        };
        Principal.Demarrer();
        ASSERT_TRUE(Principal.TcpActif());

        ServeurRelais.SetPartenaire(&ClientRelais);
        ClientRelais.SetPartenaire(&ServeurRelais);
        ClientRelais.SetGenreApplication(GP_Relais);
        ClientRelais.OnVerifierVersionServeur = [this](const TypeVersion &) {
            return VersionAcceptee;
        };
        ClientRelais.SurReceptionHostServeur = [this](QObject *, qint32 aIdent,
                                                      const TypeEnvoiHostServeur &) {
            HostPropreRecu = HostPropreRecu || aIdent == ClientRelais.IdentConnexion();
            return true;
        };
    }

    void TearDown() override
    {
        Clients.clear();
        ServeurRelais.Desactiver(MDA_Aucun, {}, true);
        ClientRelais.Desactiver(MDA_Aucun, {}, true);
        Principal.Arreter(MDA_Aucun);
        ServeurRelais.SetPartenaire(nullptr);
        ClientRelais.SetPartenaire(nullptr);
    }

    // The client half connected to the main server, its host record answered; then the
    // server half opened on loopback port 0.
    void DemarrerRelais()
    {
        ClientRelais.ConnecterServeur(QStringLiteral("127.0.0.1"),
                                      QString::number(PortPrincipal()));
        ASSERT_TRUE(zebtest::AttendreQue([&] { return HostPropreRecu; }));
        // Logged in, as the relay always is before it publishes: the main server takes
        // sub-connection requests only from a logged-in connection.
        MarquerLogue(*Principal.CommunicationTcpServeur(), ClientRelais.IdentConnexion());
        ServeurRelais.DefinirActiverUdp(false);
        ServeurRelais.DefinirPortLocalTcp(QStringLiteral("0"));
        ServeurRelais.Demarrer();
        ASSERT_TRUE(ServeurRelais.TcpActif());
    }

    // An outside client connected through the relay and paired: it knows its own ident and
    // has received the main server's host record.
    TClientExterieur &ConnecterClient()
    {
        TClientExterieur &c = NouveauClient();
        EXPECT_TRUE(zebtest::AttendreQue([&] { return HostPrincipalRecu(c); }));
        return c;
    }

    TClientExterieur &NouveauClient()
    {
        Clients.push_back(std::make_unique<TClientExterieur>());
        TClientExterieur &c = *Clients.back();
        c.Client->ConnecterServeur(QStringLiteral("127.0.0.1"), QString::number(PortRelais()));
        return c;
    }

    static bool HostPrincipalRecu(const TClientExterieur &c)
    {
        for (const TypeEnvoiHostServeur &h : c.HostsServeur)
            if (h.NomFichier.Texte() == QStringLiteral("principal"))
                return true;
        return false;
    }

    // Marks the client's record on the relay as logged in, as the main server's granted
    // login answer would: from then on the relay carries its orders.
    void MarquerLogue(const TClientExterieur &c)
    {
        MarquerLogue(*ServeurRelais.CommunicationTcpServeur(), c.Ident());
    }
    static void MarquerLogue(TCommunicationTcpServeur &aTcp, qint32 aIdent)
    {
        const quint32 cle = aTcp.ClientsConnectes()->ChercherParIdent(aIdent);
        TypeClientIP client;
        ASSERT_TRUE(aTcp.ClientsConnectes()->Lire(cle, client));
        client.Statut = AutoriseModif;
        aTcp.ClientsConnectes()->Modifier(cle, client);
    }

    quint16 PortPrincipal() const { return Principal.CommunicationTcpServeur()->PortEcoute(); }
    quint16 PortRelais() const { return ServeurRelais.CommunicationTcpServeur()->PortEcoute(); }

    TypeClientIP RecordRelais(qint32 aIdent) const
    {
        TypeClientIP client;
        EXPECT_TRUE(ServeurRelais.LireClientConnecte(aIdent, client)) << aIdent;
        return client;
    }
    TypeClientIP RecordPrincipal(qint32 aIdent) const
    {
        TypeClientIP client;
        EXPECT_TRUE(Principal.LireClientConnecte(aIdent, client)) << aIdent;
        return client;
    }
    qint32 IdentPrincipal(const TClientExterieur &c) const
    {
        return RecordRelais(c.Ident()).IdentConnexionServeur;
    }

    // Sends a free-text message from the main server to a sub-connection and waits until it
    // reached the client: everything the main server sent before has been handled by then.
    void Barriere(const TClientExterieur &c, const QString &aTexte)
    {
        TypeMessageStr message;
        message.Msg.DefinirTexte(aTexte);
        Principal.CommunicationTcp()->EnvoyerMessage({IdentPrincipal(c), GE_Unique}, message);
        ASSERT_TRUE(zebtest::AttendreQue(
            [&] { return !c.Messages.empty() && c.Messages.back().Msg.Texte() == aTexte; }));
    }

    TServeurPrincipalEssai Principal;
    TOvServeurRelais ServeurRelais;
    TOvClientRelais ClientRelais;
    std::vector<std::unique_ptr<TClientExterieur>> Clients;
    bool VersionAcceptee = true;
    bool HostPropreRecu = false;
};
