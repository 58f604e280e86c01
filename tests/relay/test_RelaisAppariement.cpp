// Pairing of outside connections with sub-connections of the main server, and the ways a
// pair ends.
#include "RelaisEssai.h"

TEST_F(RelaisEssai, OutsideClientPairedWithAMainServerSubConnection)
{
    DemarrerRelais();
    // The main server's profile reached the server half with the own host record.
    EXPECT_EQ(ServeurRelais.IdentProfilServeur(), PROFIL_SERVEUR);

    TClientExterieur &c = ConnecterClient();
    const TypeClientIP relais = RecordRelais(c.Ident());
    EXPECT_NE(c.Ident(), 0);
    EXPECT_TRUE(relais.EstDirecte());
    EXPECT_TRUE(relais.ConnexionPrete);
    EXPECT_EQ(relais.IdentProfilServeur, PROFIL_SERVEUR);
    ASSERT_NE(relais.IdentConnexionServeur, 0);

    // On the main server the sub-connection hangs off the relay's own connection and carries
    // the outside client's address as the relay accepted it.
    const TypeClientIP principal = RecordPrincipal(relais.IdentConnexionServeur);
    EXPECT_EQ(principal.IdentConnexionParent, ClientRelais.IdentConnexion());
    EXPECT_NE(principal.IdentConnexion, ClientRelais.IdentConnexion());
    EXPECT_EQ(principal.Adresse, relais.Adresse);
    // The outside client's host record went on to its sub-connection.
    EXPECT_EQ(principal.GenreClient, GP_Client);

    // Both directions of the ident mapping.
    EXPECT_EQ(ServeurRelais.IdentConnexionPartenaire(c.Ident()), relais.IdentConnexionServeur);
    EXPECT_EQ(ClientRelais.IdentConnexionPartenaire(relais.IdentConnexionServeur), c.Ident());
    EXPECT_EQ(ClientRelais.IdentConnexionPartenaire(0), 0);
}

TEST_F(RelaisEssai, TwoClientsEachKeepTheirPair)
{
    DemarrerRelais();
    TClientExterieur &c1 = ConnecterClient();
    TClientExterieur &c2 = ConnecterClient();
    ASSERT_NE(c1.Ident(), c2.Ident());
    const qint32 n1 = IdentPrincipal(c1);
    const qint32 n2 = IdentPrincipal(c2);
    ASSERT_NE(n1, n2);

    // What the main server sends for N1 reaches only the client of N1, and the reverse.
    const char *classe = "TOrdreEssaiRelais";
    const QByteArray octets("charge utile");
    Principal.CommunicationTcp()->EnvoyerOrdreReseau({n1, GE_Unique}, QString::fromLatin1(classe),
                                                     0, 0, octets.constData(),
                                                     quint32(octets.size()));
    Barriere(c1, QStringLiteral("pour c1"));
    Barriere(c2, QStringLiteral("pour c2"));
    ASSERT_EQ(c1.OrdresReseau.size(), 1u);
    EXPECT_EQ(c1.OrdresReseau[0].NomOrdre, QString::fromLatin1(classe));
    EXPECT_EQ(c1.OrdresReseau[0].Destination, (TypeInfosEchange{c1.Ident(), GE_Unique}));
    EXPECT_TRUE(c2.OrdresReseau.empty());
    ASSERT_EQ(c1.Messages.size(), 1u);
    ASSERT_EQ(c2.Messages.size(), 1u);
}

TEST_F(RelaisEssai, ClientGoneBeforeThePairingAnswerLeavesNoRecord)
{
    DemarrerRelais();
    Principal.RetenirAppariements = true;
    TClientExterieur &c = NouveauClient();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !Principal.AppariementsRetenus.empty(); }));
    const TServeurPrincipalEssai::TAppariement appariement = Principal.AppariementsRetenus[0];
    const qint32 x = appariement.IdentDistant;
    EXPECT_FALSE(RecordRelais(x).ConnexionPrete);
    EXPECT_EQ(c.Ident(), 0); // no ident before the pairing answer

    // The outside client leaves: its record waits, socketless, for the late answer.
    Clients.clear();
    ASSERT_TRUE(zebtest::AttendreQue([&] {
        TypeClientIP r;
        return ServeurRelais.LireClientConnecte(x, r) && r.SocketClient == nullptr;
    }));

    Principal.EnvoyerAppariement(appariement);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !Principal.DeconnexionsRecues.empty(); }));
    TypeClientIP r;
    EXPECT_FALSE(ServeurRelais.LireClientConnecte(x, r));
    ASSERT_EQ(Principal.DeconnexionsRecues.size(), 1u);
    EXPECT_EQ(Principal.DeconnexionsRecues[0].Ident, appariement.Ident);
    EXPECT_EQ(Principal.DeconnexionsRecues[0].Cause, MDA_Silencieux);
}

TEST_F(RelaisEssai, ClosingClientReleasesItsSubConnection)
{
    DemarrerRelais();
    TClientExterieur &c = ConnecterClient();
    const qint32 x = c.Ident();
    const qint32 n = IdentPrincipal(c);

    // The outside client says goodbye itself: the relay closes its socket, and the removal
    // of the record tells the main server.
    c.Tcp().EnvoyerDeconnexion({x, GE_Unique}, MDA_Silencieux);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !Principal.DeconnexionsRecues.empty(); }));
    EXPECT_EQ(Principal.DeconnexionsRecues[0].Ident, n);
    EXPECT_EQ(Principal.DeconnexionsRecues[0].Cause, MDA_Silencieux);
    TypeClientIP r;
    EXPECT_FALSE(ServeurRelais.LireClientConnecte(x, r));
    EXPECT_TRUE(zebtest::AttendreQue([&] { return !c.Client->ConnecteEnTcp(); }));
}

TEST_F(RelaisEssai, MainServerDisconnectionOfASubConnectionReachesOnlyItsClient)
{
    DemarrerRelais();
    TClientExterieur &c1 = ConnecterClient();
    TClientExterieur &c2 = ConnecterClient();

    // A non-zero date from the main server arrives as a zero date; the cause is kept.
    Principal.CommunicationTcp()->EnvoyerDeconnexion({IdentPrincipal(c1), GE_Unique},
                                                     MDA_DeconnexionParAdministrateur, 46000.5);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !c1.Deconnexions.empty(); }));
    Barriere(c2, QStringLiteral("toujours là"));
    ASSERT_EQ(c1.Deconnexions.size(), 1u);
    EXPECT_EQ(c1.Deconnexions[0].Cause, MDA_DeconnexionParAdministrateur);
    EXPECT_EQ(c1.Deconnexions[0].Param, 0.0);
    EXPECT_TRUE(c2.Deconnexions.empty());
    EXPECT_TRUE(ServeurRelais.TcpActif());
    EXPECT_TRUE(ClientRelais.TcpActif());
}

TEST_F(RelaisEssai, DisconnectionOfTheRelayItselfStopsTheRelayServer)
{
    // The relay's own connection is addressed by its ident or by 0 (which the main server's
    // transport cannot address on the wire, hence the direct call).
    for (const bool parIdent : {true, false}) {
        SCOPED_TRACE(parIdent);
        HostPropreRecu = false;
        DemarrerRelais();
        TClientExterieur &c1 = ConnecterClient();
        TClientExterieur &c2 = ConnecterClient();

        if (parIdent)
            Principal.CommunicationTcp()->EnvoyerDeconnexion(
                {ClientRelais.IdentConnexion(), GE_Unique}, MDA_DeconnexionParAdministrateur);
        else
            ClientRelais.DeconnexionApplicative(ClientRelais.CommunicationTcp(), 0,
                                                MDA_DeconnexionParAdministrateur, 0);
        ASSERT_TRUE(zebtest::AttendreQue(
            [&] { return !c1.Deconnexions.empty() && !c2.Deconnexions.empty(); }));
        for (const TClientExterieur *c : {&c1, &c2}) {
            ASSERT_EQ(c->Deconnexions.size(), 1u);
            EXPECT_EQ(c->Deconnexions[0].Cause, MDA_ArretFonctionServeur);
        }
        EXPECT_FALSE(ServeurRelais.TcpActif());
        EXPECT_FALSE(ClientRelais.TcpActif());
        Clients.clear();
    }
}

TEST_F(RelaisEssai, LosingTheMainServerDropsEveryOutsideClient)
{
    DemarrerRelais();
    TClientExterieur &c1 = ConnecterClient();
    TClientExterieur &c2 = ConnecterClient();

    // The main server goes away without a word.
    Principal.Arreter(MDA_Aucun);
    ASSERT_TRUE(
        zebtest::AttendreQue([&] { return !c1.Deconnexions.empty() && !c2.Deconnexions.empty(); }));
    for (const TClientExterieur *c : {&c1, &c2})
        EXPECT_EQ(c->Deconnexions[0].Cause, MDA_ArretFonctionServeur);
    EXPECT_FALSE(ServeurRelais.TcpActif());
    EXPECT_TRUE(zebtest::AttendreQue(
        [&] { return !c1.Client->ConnecteEnTcp() && !c2.Client->ConnecteEnTcp(); }));
}

TEST_F(RelaisEssai, RefusedVersionStopsTheRelayClient)
{
    VersionAcceptee = false;
    bool desactive = false;
    ClientRelais.SurDesactivationTcp = [&](QObject *) { desactive = true; };
    ClientRelais.ConnecterServeur(QStringLiteral("127.0.0.1"), QString::number(PortPrincipal()));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return desactive; }));
    EXPECT_FALSE(ClientRelais.TcpActif());
    EXPECT_FALSE(HostPropreRecu); // the refused record goes no further
    // The main server was told why.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !Principal.DeconnexionsRecues.empty(); }));
    EXPECT_EQ(Principal.DeconnexionsRecues[0].Cause, MDA_VersionsIncompatibles);
    ClientRelais.SurDesactivationTcp = nullptr;
}
