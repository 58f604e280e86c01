#pragma once
// Fixtures of the TCP transport tests: a black-listing fake and a server and clients on
// loopback (the journal spy is the common one).
#include "../common/JournalEspion.h"
#include "../common/TestHelpers.h"
#include "platform/SocketTcp.h"
#include "transport/CommunicationTcpClient.h"
#include "transport/CommunicationTcpServeur.h"

#include <QSet>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A loopback port on which nothing listens any more (connections to it are refused).
inline quint16 PortFerme()
{
    QTcpServer s;
    EXPECT_TRUE(s.listen(QHostAddress::LocalHost, 0));
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

class TBlackListageFactice : public IBlackListageConnexions
{
public:
    void EnregistrerResultatEvenement(const QString &aNom, const QString &, const QString &, bool,
                                      const QString &) override
    {
        Evenements << aNom;
    }
    bool AutoriserEvenement(const QString &aIp, const QString &, TDateTime &) override
    {
        return !IpsRefusees.contains(aIp);
    }
    bool EstUneIPAutorisee(const QString &, quint8 aGenre) override
    {
        return EstUnGenreConnectable(aGenre) && (aGenre != GP_Relais || RelaisAutorise);
    }

    QStringList Evenements;
    QSet<QString> IpsRefusees;
    bool RelaisAutorise = true;
};

// A server on loopback, port 0, that answers each new direct connection with its ident as
// the session layer does.
class TcpFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::DefinirAdresseEcouteTcp(QHostAddress::LocalHost);
        Serveur = std::make_unique<TCommunicationTcpServeur>();
        Serveur->DefinirPortLocal(QStringLiteral("0"));
        Serveur->DefinirBlackListageConnexions(BlackListage);
        Serveur->SurCommunicationPrete = [this](TCommunicationTcp *, qint32 aDistant,
                                                qint32 aIdent) {
            if (aDistant == 0 && RepondreIdent)
                Serveur->EnvoyerIdentConnexion(aIdent, 0, aIdent);
        };
        Serveur->SurChangementClientsConnectes =
            [this](quint32, TypeGenreChangementClientsConnectes c, quint32 aIdent) {
                Changements.push_back({c, aIdent});
            };
        ASSERT_TRUE(Serveur->Activer());
    }
    void TearDown() override
    {
        Clients.clear();
        // Handlers a test set may capture its locals, gone by now; the server's deactivation
        // still reports every connection it drops.
        if (Serveur) {
            Serveur->SurSuppressionInfosDistant = nullptr;
            Serveur->OnDeconnexionApplicatif = nullptr;
            Serveur->SurDeconnexion = nullptr;
            Serveur->SurCommunicationPrete = nullptr;
            Serveur->SurReceptionOrdreReseau = nullptr;
            Serveur->SurReceptionHostClient = nullptr;
        }
        Serveur.reset();
        QCoreApplication::processEvents();
    }

    // A client transport connected to the server, with its ident received.
    TCommunicationTcpClient *NouveauClient()
    {
        auto c = std::make_unique<TCommunicationTcpClient>();
        c->DefinirAdresseServeur(QStringLiteral("127.0.0.1"));
        c->DefinirPortServeur(QString::number(Serveur->PortEcoute()));
        // Programs always say what they are; an unknown kind is refused by the server.
        c->RemplirHostClient = [](TCommunicationIp *, qint32, TypeEnvoiHostClient &h) {
            h.Genre = GP_Client;
        };
        EXPECT_TRUE(c->Activer());
        TCommunicationTcpClient *p = c.get();
        Clients.push_back(std::move(c));
        if (RepondreIdent)
            EXPECT_TRUE(zebtest::AttendreQue([p] { return p->IdentConnexion() != 0; }));
        else
            EXPECT_TRUE(zebtest::AttendreQue([p] { return p->Connecte(); }));
        return p;
    }

    // A client whose login the session granted: an intermediary, which may announce
    // sub-connections.
    TCommunicationTcpClient *NouveauClientLogue()
    {
        TCommunicationTcpClient *c = NouveauClient();
        ModifierStatut(c->IdentConnexion(), AutoriseConsult);
        return c;
    }

    size_t NombreClients() const
    {
        return Serveur->ClientsConnectes() ? Serveur->ClientsConnectes()->Nombre() : 0;
    }

    TypeClientIP Client(qint32 aIdent) const
    {
        quint32 cle;
        TypeClientIP c;
        EXPECT_TRUE(Serveur->ChercherClient(aIdent, cle, c));
        return c;
    }

    void ModifierStatut(qint32 aIdent, quint8 aStatut)
    {
        quint32 cle;
        TypeClientIP c;
        ASSERT_TRUE(Serveur->ChercherClient(aIdent, cle, c));
        c.Statut = aStatut;
        Serveur->ModifierClient(cle, c, false);
    }

    std::shared_ptr<TBlackListageFactice> BlackListage = std::make_shared<TBlackListageFactice>();
    std::unique_ptr<TCommunicationTcpServeur> Serveur;
    std::vector<std::unique_ptr<TCommunicationTcpClient>> Clients;
    std::vector<std::pair<TypeGenreChangementClientsConnectes, quint32>> Changements;
    bool RepondreIdent = true;
};
