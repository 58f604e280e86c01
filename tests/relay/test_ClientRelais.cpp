// The main server's version as its host record carries it, and the synchronous-wait hooks.
#include "relay/OvClientRelais.h"
#include "transport/CommunicationTcpClient.h"

#include <gtest/gtest.h>

TEST(VersionHostServeur, FourNumbersAndTheApplicationName)
{
    struct Cas {
        quint32 Numeros[4];
        QList<quint8> Attendus;
    };
    const Cas cas[] = {
        {{20, 0, 1, 11}, {20, 0, 1, 11}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        // A number beyond a byte is read as the largest a version may hold.
        {{256, 1, 70000, 255}, {255, 1, 255, 255}},
    };
    for (const Cas &c : cas) {
        TypeNetVersion net;
        net.NomApplication.DefinirTexte(QStringLiteral("ZEB"));
        net.NoVersion = c.Numeros[0];
        net.NoSousVersion = c.Numeros[1];
        net.NoRelease = c.Numeros[2];
        net.NoSousRelease = c.Numeros[3];
        const TypeVersion v = VersionDepuisNetVersion(net);
        EXPECT_EQ(v.Nombres, c.Attendus);
        EXPECT_EQ(v.NomApplication, QStringLiteral("ZEB"));
    }
}

// The two synchronous-answer hooks end the transport's pending wait only for a zero argument.
TEST(ClientRelaisWait, SynchronousRequestAnswerEndsTheWaitOnZero)
{
    using THook = bool (TOvClientRelais::*)(qint32, qint32);
    for (const THook hook :
         {&TOvClientRelais::ReponseDemandeSynchroneA, &TOvClientRelais::ReponseDemandeSynchroneB}) {
        TOvClientRelais client;
        TCommunicationTcpClient &tcp = *client.CommunicationTcpClient();
        tcp.TerminerAttente(false);
        EXPECT_TRUE((client.*hook)(5, 1));
        EXPECT_FALSE(tcp.ResultatAttente());
        EXPECT_TRUE((client.*hook)(5, 0));
        EXPECT_TRUE(tcp.AttenteTerminee());
        EXPECT_TRUE(tcp.ResultatAttente());
    }
}

// The start of a wait marks an idle transport busy, and the transport's own start of a wait
// (which comes back to the component) does not start it a second time.
TEST(ClientRelaisWait, WaitStartMarksTheTransportBusy)
{
    TOvClientRelais client;
    TCommunicationTcpClient &tcp = *client.CommunicationTcpClient();
    int debuts = 0;
    const auto suivant = tcp.SurDebutAttente;
    tcp.SurDebutAttente = [&](TCommunicationTcpClient *aTcp) {
        ++debuts;
        if (suivant)
            suivant(aTcp);
    };
    ASSERT_FALSE(tcp.AttenteEnCours());
    client.DebutAttenteReponse();
    EXPECT_TRUE(tcp.AttenteEnCours());
    EXPECT_EQ(debuts, 1);
}

// A sub-connection's host record carries the outside client's kind and machine; the relay's
// own connection carries the relay's.
TEST(ClientRelaisHostRecord, SubConnectionAnnouncesTheOutsideClient)
{
    TOvClientRelais client;
    client.SetGenreApplication(GP_Relais);
    client.RemplirHost = [](QObject *, qint32, TypeEnvoiHostClient &aHost) {
        aHost.Genre = GP_Client;
        aHost.Host.DefinirTexte(QStringLiteral("poste-exterieur"));
    };
    TypeEnvoiHostClient sousConnexion;
    client.RemplirHostClient(client.CommunicationTcp(), client.IdentConnexion() + 5, sousConnexion);
    EXPECT_EQ(sousConnexion.Genre, GP_Client);
    EXPECT_EQ(sousConnexion.Host.Texte(), QStringLiteral("poste-exterieur"));

    TypeEnvoiHostClient propre;
    client.RemplirHostClient(client.CommunicationTcp(), client.IdentConnexion(), propre);
    EXPECT_EQ(propre.Genre, GP_Relais);
    EXPECT_NE(propre.Host.Texte(), QStringLiteral("poste-exterieur"));
}
