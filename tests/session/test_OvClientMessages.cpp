// Messages, login cancellation and ports of the client session, on its own connection.
#include "test_OvClientEssai.h"

#include <QHostInfo>

// Starts each test with an open connection and a server that records the messages and login
// cancellations it receives, with the ident of the connection they name. No login is made.
class OvClientConnecte : public OvClientFixture
{
protected:
    void SetUp() override
    {
        OvClientFixture::SetUp();
        // Both handlers are registered before Connecter(), so nothing sent on the new connection
        // can arrive without one. They capture this and write to the vectors below.
        Serveur->Transport.EnregistrerOrdre(
            CM_ENVOYER_MESSAGE, [this](const TypeSockAddrIn &, const TypeInfosEchange &i, quint32,
                                       const quint8 *p, quint32 t) {
                // The message is decoded inside the handler and kept as a value, so nothing refers
                // to the receive buffer afterwards.
                TLecteurOctets l(p, t);
                Messages.push_back({i.IdentConnexion, TypeMessageStr::Lire(l)});
                return true;
            });
        Serveur->Transport.EnregistrerOrdre(
            CM_ANNULER_LOGIN, [this](const TypeSockAddrIn &, const TypeInfosEchange &i, quint32,
                                     const quint8 *, quint32) {
                Annulations.push_back(i.IdentConnexion);
                return true;
            });
        Connecter();
    }

    std::vector<std::pair<qint32, TypeMessageStr>> Messages;
    std::vector<qint32> Annulations;
};

// Covers the two ways of addressing a message: by number (Destinataire 5) and by the encrypted
// login of a user, where Destinataire stays 0.
TEST_F(OvClientConnecte, MessagesAreSentToTheOwnConnection)
{
    Client->EnvoyerMessageLibre(5, QStringLiteral("Salle 12 fermée"));
    const TypeOctetsLoginCrypte durand = LoginDepuisTexte(QStringLiteral("DURAND")).FValeurCryptee;
    // The text is longer than a message holds: of 300 characters, 255 are expected to arrive. The
    // limit counts characters, since é would take two bytes each in UTF-8.
    Client->EnvoyerMessageUtilisateur(durand, QString(300, u'é'));
    // Both messages must be in before indexing. They are then read in sending order, the numbered
    // one first.
    ASSERT_TRUE(zebtest::AttendreQue([this] { return Messages.size() == 2; }));

    const auto &[ident1, libre] = Messages[0];
    EXPECT_EQ(ident1, Client->IdentConnexion());
    EXPECT_EQ(libre.Genre, GM_Libre);
    EXPECT_EQ(libre.Destinataire, 5);
    EXPECT_EQ(libre.Msg.Texte(), QStringLiteral("Salle 12 fermée"));
    EXPECT_EQ(libre.PrmCard1, 0u);
    EXPECT_GT(libre.Heure, 0.0);

    const auto &[ident2, utilisateur] = Messages[1];
    EXPECT_EQ(ident2, Client->IdentConnexion());
    EXPECT_EQ(utilisateur.Destinataire, 0);
    EXPECT_EQ(utilisateur.UtilisateurDest, durand);
    EXPECT_EQ(utilisateur.Msg.Texte(), QString(255, u'é'));
}

// No partner is set, so the message ends at this callback, which returns true to report it as
// handled.
TEST_F(OvClientConnecte, MessageReceivedWithoutPartnerGoesToSurReceptionMessage)
{
    std::vector<QString> recus;
    Client->SurReceptionMessage = [&recus](const TypeMessageStr &aMessage) {
        recus.push_back(aMessage.Msg.Texte());
        return true;
    };
    TypeMessageStr message;
    message.Msg.DefinirTexte(QStringLiteral("Arrêt du serveur à 18 h"));
    const QByteArray o = message.Octets();
    Serveur->Transport.EnvoyerOrdre({Client->IdentConnexion(), GE_Unique}, CM_ENVOYER_MESSAGE,
                                    o.constData(), quint32(o.size()));
    ASSERT_TRUE(zebtest::AttendreQue([&recus] { return !recus.empty(); }));
    EXPECT_EQ(recus[0], QStringLiteral("Arrêt du serveur à 18 h"));
}

TEST_F(OvClientConnecte, CancelLoginTargetsTheOwnConnectionAndForgetsExclusiveMode)
{
    // The flag is raised for both the server and the client side, and the assertions confirm it.
    // Only then do the two false values at the end show that AnnulerLogin cleared it.
    Client->CommunicationTcp()->ChangerDrapeau(DT_ModeExclusif, true, GP_Serveur, 0);
    Client->CommunicationTcp()->ChangerDrapeau(DT_ModeExclusif, true, GP_Client, 0);
    ASSERT_TRUE(Client->CommunicationTcpClient()->ModeExclusifServeur());
    ASSERT_TRUE(Client->CommunicationTcpClient()->ModeExclusif());
    Client->AnnulerLogin(0);
    ASSERT_TRUE(zebtest::AttendreQue([this] { return !Annulations.empty(); }));
    EXPECT_EQ(Annulations[0], Client->IdentConnexion());
    EXPECT_FALSE(Client->CommunicationTcpClient()->ModeExclusifServeur());
    EXPECT_FALSE(Client->CommunicationTcpClient()->ModeExclusif());
}

// The first value written is what InitialiserPorts goes back to, not the latest: 49500 then 49600
// reads as 49600, and as 49500 after the reset. The UDP port behaves alike, and the secondary TCP
// flag is cleared too.
TEST(OvClientPorts, TheFirstPortWrittenIsRestored)
{
    TOvClient client;
    EXPECT_EQ(client.PortTcpServeur(), QStringLiteral("0"));
    client.DefinirPortTcpServeur(QStringLiteral("49500"));
    client.DefinirPortTcpServeur(QStringLiteral("49600"));
    client.DefinirPortUdpServeur(QStringLiteral("55200"));
    client.DefinirPortUdpServeur(QStringLiteral("55300"));
    client.SetTcpSecondaire(true);
    EXPECT_EQ(client.PortTcpServeur(), QStringLiteral("49600"));
    client.InitialiserPorts();
    EXPECT_EQ(client.PortTcpServeur(), QStringLiteral("49500"));
    EXPECT_EQ(client.PortUdpServeur(), QStringLiteral("55200"));
    EXPECT_EQ(client.CommunicationTcp()->PortLocal(), QStringLiteral("0"));
    EXPECT_FALSE(client.TcpSecondaire());
}

TEST(OvClientHost, TheClientRecordTellsItsKindAndMachine)
{
    TOvClient client;
    client.SetGenreApplication(GP_Relais);
    TypeEnvoiHostClient host;
    client.RemplirHostClient(client.CommunicationTcp(), 0, host);
    EXPECT_EQ(host.Genre, GP_Relais);
    // The machine name is cut to its first 31 characters, so the expected value is cut the same
    // way for hosts with longer names.
    EXPECT_EQ(host.Host.Texte(), QHostInfo::localHostName().left(31));
}
