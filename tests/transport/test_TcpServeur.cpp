// TCP server transport on loopback: idents, sub-connections, recipients, dead clients, host
// records, exclusive mode and the emission cap.
#include "TcpTest.h"
#include "platform/Horloge.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "transport/Const_Transport.h"

#include <QRandomGenerator>
#include <QTcpSocket>

namespace
{
// Counts the changes of one kind whatever ident they carry. The cast from the signed result of
// count_if allows comparison with unsigned literals.
size_t Compter(const std::vector<std::pair<TypeGenreChangementClientsConnectes, quint32>> &aListe,
               TypeGenreChangementClientsConnectes aGenre)
{
    return size_t(std::count_if(aListe.begin(), aListe.end(),
                                [aGenre](const auto &c) { return c.first == aGenre; }));
}
} // namespace

TEST_F(TcpFixture, IdentsGrowAndAreNeverReused)
{
    // Read before anyone connects, this is the ident the next connection will get. If it is 1, the
    // two clients get 1 and 2, and the one that comes after both have left gets 3, not a freed
    // number.
    const qint32 n = Serveur->ProchainIdentConnexion();
    TCommunicationTcpClient *a = NouveauClient();
    TCommunicationTcpClient *b = NouveauClient();
    EXPECT_EQ(a->IdentConnexion(), n);
    EXPECT_EQ(b->IdentConnexion(), n + 1);
    EXPECT_EQ(Compter(Changements, GCCC_Creation), 2u);

    // This destroys the client transports, so a and b dangle from here on. The server only learns
    // of the departures through its sockets, hence the wait.
    Clients.clear();
    ASSERT_TRUE(zebtest::AttendreQue([this] { return NombreClients() == 0; }));
    EXPECT_EQ(Compter(Changements, GCCC_Suppression), 2u);
    TCommunicationTcpClient *c = NouveauClient();
    EXPECT_EQ(c->IdentConnexion(), n + 2);
}

TEST_F(TcpFixture, IntermediaryTakesItsSubConnectionsWithIt)
{
    TCommunicationTcpClient *relais = NouveauClientLogue();
    std::vector<std::pair<qint32, qint32>> attribues;
    relais->SurAttributionIdent = [&](qint32 d, qint32 i) { attribues.push_back({d, i}); };
    // Replaces the fixture's handler once the intermediary has its own ident, so only
    // sub-connections need an answer here. aDistant is the number chosen by the intermediary, and
    // it is 0 for a direct connection.
    Serveur->SurCommunicationPrete = [this](TCommunicationTcp *, qint32 aDistant, qint32 aIdent) {
        if (aDistant != 0) {
            quint32 cle;
            TypeClientIP enfant;
            ASSERT_TRUE(Serveur->ChercherClient(aIdent, cle, enfant));
            // The answer goes to the parent's ident, because the sub-connection has no socket, and
            // pairs the two numbers: for 101 the intermediary receives {101, new ident} in
            // SurAttributionIdent.
            Serveur->EnvoyerIdentConnexion(enfant.IdentConnexionParent, aDistant, aIdent);
        }
    };
    relais->DemanderIdentConnexion(101, TypeSockAddrIn::Depuis(0x0A000001, 1234));
    // The 4-byte form: address 0.0.0.0.
    QByteArray court(4, '\0');
    // The number travels with its low byte first: 102 in byte 0 and zeros in the other three read
    // back as 102.
    court[0] = 102;
    relais->EnvoyerOrdre({relais->IdentConnexion(), GE_Unique}, CM_DEMANDER_IDENT_CONNEXION,
                         court.constData(), 4);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return attribues.size() == 2; }));
    // The intermediary and its two sub-connections each have a record.
    EXPECT_EQ(NombreClients(), 3u);
    const TypeClientIP c1 = Client(attribues[0].second);
    const TypeClientIP c2 = Client(attribues[1].second);
    EXPECT_EQ(attribues[0].first, 101);
    EXPECT_EQ(attribues[1].first, 102);
    EXPECT_EQ(c1.IdentConnexionParent, relais->IdentConnexion());
    EXPECT_EQ(c2.IdentConnexionParent, relais->IdentConnexion());
    // A sub-connection is told apart by its null socket and is reached through its parent, so code
    // that takes a record's socket must allow for null.
    EXPECT_EQ(c1.SocketClient, nullptr);
    EXPECT_EQ(c1.Adresse.Adresse, 0x0A000001u);
    EXPECT_EQ(c2.Adresse.Adresse, 0u);
    EXPECT_EQ(c1.Statut, NonAutorise);

    // Forgets the creations seen so far, so that the count below covers the departure alone.
    Changements.clear();
    // Copied now because relais is destroyed by the next line, while the ident is still needed in
    // the loop.
    const quint32 identRelais = quint32(relais->IdentConnexion());
    Clients.clear();
    ASSERT_TRUE(zebtest::AttendreQue([this] { return NombreClients() == 0; }));
    // Three records go but one removal is announced, that of the intermediary. A listener has to
    // drop the sub-connections itself on that single notice.
    ASSERT_EQ(Compter(Changements, GCCC_Suppression), 1u);
    for (const auto &c : Changements)
        if (c.first == GCCC_Suppression) {
            EXPECT_EQ(c.second, identRelais);
        }
}

TEST_F(TcpFixture, FrameForSubConnectionTravelsOnIntermediarySocketUnderItsChannel)
{
    TCommunicationTcpClient *relais = NouveauClientLogue();
    qint32 identSous = 0;
    Serveur->SurCommunicationPrete = [&](TCommunicationTcp *, qint32 aDistant, qint32 aIdent) {
        if (aDistant != 0)
            identSous = aIdent;
    };
    relais->DemanderIdentConnexion(5, TypeSockAddrIn::Depuis(0x0A000002, 1));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return identSous != 0; }));

    // Both ends of the intermediary's link switch to the encrypted format under one key.
    TypeInfosFluxDonnees chiffre;
    // The same state is given to both ends before anything is sent. The server files it under the
    // intermediary's ident, while the client uses 0 for its only link. A difference between the
    // ends would make the frames unreadable.
    chiffre.PasserEnChiffre(TypeCleSession::DepuisTexte(QStringLiteral("CleDuLienRelais")));
    Serveur->EcrireInfosFluxDonnees(relais->IdentConnexion(), chiffre);
    relais->EcrireInfosFluxDonnees(0, chiffre);

    std::vector<std::tuple<qint32, quint8, qint32>> recus;
    relais->SurReponseOrdreUtil = [&](qint32 i, quint8 v, qint32 p) { recus.push_back({i, v, p}); };
    Serveur->RepondreOrdreUtil(identSous, 3, -7);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !recus.empty(); }));
    // The frame was read with the link's key yet still carries the sub-connection's ident, so the
    // intermediary knows which of its clients it is for.
    EXPECT_EQ(recus[0], std::make_tuple(identSous, quint8(3), qint32(-7)));

    // A client still in clear drops the encrypted frames: the channel state was used.
    relais->EcrireInfosFluxDonnees(0, TypeInfosFluxDonnees{});
    recus.clear();
    Serveur->RepondreOrdreUtil(identSous, 4, 0);
    // The server goes back to clear only after sending 4, so 4 leaves encrypted and 5 in clear.
    // TCP keeps their order, so 5 being the first value received proves that 4 was dropped and not
    // merely late.
    Serveur->EcrireInfosFluxDonnees(relais->IdentConnexion(), TypeInfosFluxDonnees{});
    Serveur->RepondreOrdreUtil(identSous, 5, 0);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !recus.empty(); }));
    EXPECT_EQ(std::get<1>(recus[0]), 5);
}

TEST_F(TcpFixture, BroadcastToLoggedInSkipsRequestsAndReachesGranted)
{
    TCommunicationTcpClient *demandeur = NouveauClient();
    TCommunicationTcpClient *autorise = NouveauClient();
    // The statuses are written straight into the server's records, which puts one client in the
    // requesting state and the other in the granted one without a login exchange.
    ModifierStatut(demandeur->IdentConnexion(), DemandeConsult);
    ModifierStatut(autorise->IdentConnexion(), AutoriseConsult);
    std::vector<quint8> recusDemandeur, recusAutorise;
    demandeur->SurReponseOrdreUtil = [&](qint32, quint8 v, qint32) { recusDemandeur.push_back(v); };
    autorise->SurReponseOrdreUtil = [&](qint32, quint8 v, qint32) { recusAutorise.push_back(v); };

    // Same layout as RepondreOrdreUtil builds: one byte for the value, then a 32-bit integer. It
    // arrives as value 1 with parameter 0.
    const quint8 parametre[5] = {1, 0, 0, 0, 0};
    // The ident is 0 because GE_TousLogues picks the recipients by status.
    Serveur->EnvoyerOrdre({0, GE_TousLogues}, CM_REPONDRE_ORDRE_UTIL, parametre, 5);
    // A later frame to the skipped connection shows that the broadcast would have arrived.
    Serveur->RepondreOrdreUtil(demandeur->IdentConnexion(), 2, 0);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !recusDemandeur.empty(); }));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !recusAutorise.empty(); }));
    // Had the broadcast reached this client, 1 would stand before 2, since both would travel on
    // the same connection.
    EXPECT_EQ(recusDemandeur, std::vector<quint8>{2});
    EXPECT_EQ(recusAutorise, std::vector<quint8>{1});
}

TEST_F(TcpFixture, SilentClientIsClosedAfter120SecondsAndKeepAliveKeepsItAlive)
{
    // From here on time moves only through AvancerHorloge, so minutes of silence cost no real
    // waiting. The clock is set before the clients connect so that their last activity is dated by
    // it.
    platform::THorlogeFixee horloge(46000.5);
    Serveur->DeconnecterClientsMorts = true;
    TCommunicationTcpClient *muet = NouveauClient();
    TCommunicationTcpClient *vivant = NouveauClient();
    std::vector<TypeModeDeconnexionApplicatif> causes;
    muet->OnDeconnexionApplicatif = [&](TCommunicationTcp *, qint32,
                                        TypeModeDeconnexionApplicatif c,
                                        double) { causes.push_back(c); };
    const qint32 identVivant = vivant->IdentConnexion();

    // The sweeps find the silent client idle for 60, 120 and then 180 seconds, so it is past the
    // limit by the third at the latest. The other one is refreshed before each sweep and is idle
    // for 0.
    for (int i = 0; i < 3; ++i) {
        platform::AvancerHorloge(60 * platform::UneSeconde);
        vivant->TopKeepAlive();
        // The sweep may run only after the server has handled the keep-alive, or it would judge
        // the living client on an old date. Comparing doubles with == works because the clock
        // stands still between the two readings.
        const double attendu = platform::Maintenant();
        ASSERT_TRUE(
            zebtest::AttendreQue([&] { return Client(identVivant).DerniereActivite == attendu; }));
        Serveur->BalayerClientsMorts();
    }
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !muet->Actif(); }));
    EXPECT_TRUE(causes.empty()); // closed without an order
    // Lets a closure wrongly started for the living client take effect before it is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(vivant->Connecte());
    EXPECT_EQ(NombreClients(), 1u);

    // With the option off nothing is closed.
    Serveur->DeconnecterClientsMorts = false;
    // Ten minutes, five times the limit, so only the option can explain that the client survives.
    platform::AvancerHorloge(600 * platform::UneSeconde);
    Serveur->BalayerClientsMorts();
    QCoreApplication::processEvents();
    EXPECT_TRUE(vivant->Connecte());
}

TEST_F(TcpFixture, HostRecordFilteredByKindOnlyForDirectConnections)
{
    // Forbids the relay kind before anyone connects. The same host record is then sent by two
    // routes, and only the route decides its fate.
    BlackListage->RelaisAutorise = false;
    TCommunicationTcpClient *intermediaire = NouveauClientLogue();
    qint32 identSous = 0;
    // Unlike a handler that serves sub-connections alone, this one must also answer direct
    // connections, because a direct client is opened further down and needs its ident.
    Serveur->SurCommunicationPrete = [&](TCommunicationTcp *, qint32 aDistant, qint32 aIdent) {
        if (aDistant != 0)
            identSous = aIdent;
        else
            Serveur->EnvoyerIdentConnexion(aIdent, 0, aIdent);
    };
    intermediaire->DemanderIdentConnexion(9, TypeSockAddrIn::Depuis(0x0A000003, 1));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return identSous != 0; }));

    TypeEnvoiHostClient host;
    host.Genre = GP_Relais;
    host.Host.DefinirTexte(QStringLiteral("poste-relais"));
    const QByteArray octets = host.Octets();
    // The sends below pass 305 as a literal length, so a change in the size of the record must
    // stop the test here.
    ASSERT_EQ(octets.size(), 305);

    // Through the intermediary: accepted.
    intermediaire->EnvoyerOrdre({identSous, GE_Unique}, CM_ENVOYER_HOST, octets.constData(), 305);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return Client(identSous).GenreClient == GP_Relais; }));
    EXPECT_EQ(Client(identSous).Host, QStringLiteral("poste-relais"));

    // Directly: refused with its cause.
    TCommunicationTcpClient *direct = NouveauClient();
    std::vector<TypeModeDeconnexionApplicatif> causes;
    // Set before the record is sent, so that the cause of the refusal cannot be missed.
    direct->OnDeconnexionApplicatif = [&](TCommunicationTcp *, qint32,
                                          TypeModeDeconnexionApplicatif c,
                                          double) { causes.push_back(c); };
    const qint32 identDirect = direct->IdentConnexion();
    direct->EnvoyerOrdre({identDirect, GE_Unique}, CM_ENVOYER_HOST, octets.constData(), 305);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !causes.empty(); }));
    EXPECT_EQ(causes[0], MDA_AdresseIpInterditeACeTypeDeClient);
    // The cause reaches the client on its own path, so the removal of the record is awaited
    // separately. It is looked up by ident because the intermediary and its sub-connection stay
    // connected.
    ASSERT_TRUE(zebtest::AttendreQue([&] {
        quint32 cle;
        TypeClientIP c;
        return !Serveur->ChercherClient(identDirect, cle, c);
    }));
    EXPECT_TRUE(BlackListage->Evenements.contains(QStringLiteral("IdentificationMachine")));
}

TEST_F(TcpFixture, AcceptedHostRecordIsAnsweredInTheMatchingForm)
{
    TCommunicationTcpClient *client = NouveauClient();
    std::vector<int> genres;
    Serveur->SurReceptionHostClient = [&](TCommunicationIp *, qint32,
                                          const TypeEnvoiHostClient &h) {
        genres.push_back(h.Genre);
    };
    std::vector<quint32> portsRecus;
    client->SurReceptionHostServeur = [&](TCommunicationIp *, qint32,
                                          const TypeEnvoiHostServeur &h) {
        portsRecus.push_back(h.PortTCP);
        return true;
    };
    // The server asks for its host data through this callback when it answers; the port set here
    // is the mark looked for at the other end.
    Serveur->RemplirHostServeur = [](TCommunicationIp *, qint32, TypeEnvoiHostServeur &h) {
        h.PortTCP = 49600;
    };
    TypeEnvoiHostClient host;
    host.Genre = GP_Client;
    // The full record is built, but only its first 53 bytes are sent: the length is what tells the
    // server which form it received.
    const QByteArray octets = host.Octets();
    // 53-byte legacy record: the 109-byte legacy answer, which carries the port too.
    client->EnvoyerOrdre({client->IdentConnexion(), GE_Unique}, CM_ENVOYER_HOST, octets.constData(),
                         53);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return portsRecus.size() == 1; }));
    EXPECT_EQ(portsRecus[0], 49600u);
    // The kind is still read correctly from the shortened record, and the record is reported once.
    EXPECT_EQ(genres, std::vector<int>{GP_Client});
}

TEST_F(TcpFixture, ExclusiveModeRefusedUnderLockWritesNoJournalLine)
{
    auto journaux = std::make_shared<TJournalEspion>();
    // The dictionary is shared by the whole process, so the spy is found by its identifier and has
    // to be taken out again at the end of the test.
    TSingletonDictionnaireExtensions::AjouterExtension(guids::IJournauxEvenements, journaux);
    TCommunicationTcpClient *client = NouveauClient();
    int changements = 0;
    Serveur->SurChangementModeExclusif = [&](TCommunicationTcp *, bool, TypeGenreProcess, qint32,
                                             bool, TypeActionExclusive, qint32) { ++changements; };

    Serveur->ChangerDrapeau(DT_VerrouModeExclusif, true, GP_Serveur, 0);
    ASSERT_TRUE(Serveur->ModeExclusifVerrouille());
    // Drops whatever setting the lock may have logged, so that an empty journal speaks for the
    // refused request alone.
    journaux->Ecritures.clear();
    Serveur->ChangerDrapeau(DT_ModeExclusif, true, GP_Client, client->IdentConnexion());
    // ChangerDrapeau acts before it returns, so the results are read without waiting.
    EXPECT_EQ(changements, 0);
    EXPECT_FALSE(Client(client->IdentConnexion()).ModeExclusif);
    EXPECT_TRUE(journaux->Titres().isEmpty());

    // With the lock lifted the identical request goes through, which shows that the lock was the
    // reason for the refusal and that the spy does record.
    Serveur->ChangerDrapeau(DT_VerrouModeExclusif, false, GP_Serveur, 0);
    journaux->Ecritures.clear();
    Serveur->ChangerDrapeau(DT_ModeExclusif, true, GP_Client, client->IdentConnexion());
    EXPECT_EQ(changements, 1);
    EXPECT_TRUE(Client(client->IdentConnexion()).ModeExclusif);
    EXPECT_EQ(journaux->Titres(), QStringList{QStringLiteral("Changement mode exclusif")});
    // Without this, later tests in the same process would still find this spy registered.
    TSingletonDictionnaireExtensions::SupprimerExtension(guids::IJournauxEvenements);
}

TEST_F(TcpFixture, ClientThatStopsReadingIsDroppedAtTheEmissionCap)
{
    // A cap of 1048576 bytes: seventeen frames of 60000 bytes make 1020000 and still fit, the
    // eighteenth brings 1080000 and goes over. The system's own socket buffers take some of the
    // data first, so more frames are needed in practice.
    Serveur->DefinirTailleMaxEmission(1024 * 1024);
    RepondreIdent = false;
    QTcpSocket lent;
    // Qt stops reading from the system once 4096 bytes are waiting, and the test never reads them.
    // The TCP window then fills and the data piles up on the server's side.
    lent.setReadBufferSize(4096);
    lent.connectToHost(QHostAddress::LocalHost, Serveur->PortEcoute());
    ASSERT_TRUE(zebtest::AttendreQue([&] { return NombreClients() == 1; }));
    // A plain socket does not learn its ident, so it is worked out as the last one given: the next
    // ident minus one.
    const qint32 ident = Client(Serveur->ProchainIdentConnexion() - 1).IdentConnexion;

    // Random bytes do not compress: each frame is about as large as its parameter.
    QByteArray bloc(60000, '\0');
    for (char &c : bloc)
        c = char(QRandomGenerator::global()->bounded(256));
    bool parti = false;
    // The 2000 rounds, about 120 MB, only bound the loop if the cap never acts; normally it ends
    // as soon as the record has gone.
    for (int i = 0; i < 2000 && !parti; ++i) {
        Serveur->EnvoyerOrdre({ident, GE_Unique}, CM_ENVOYER_MESSAGE + 0x1000, bloc.constData(),
                              quint32(bloc.size()));
        // The sockets write and the server handles closures in the event loop, so without this
        // call the loop would only queue data.
        QCoreApplication::processEvents();
        quint32 cle;
        TypeClientIP c;
        parti = !Serveur->ChercherClient(ident, cle, c);
    }
    // The removal may still be pending when the loop ends, so it gets one last wait.
    EXPECT_TRUE(parti || zebtest::AttendreQue([&] { return NombreClients() == 0; }));
}

TEST_F(TcpFixture, BlackListedAddressIsRefusedAtAccept)
{
    // Filled before the client connects, since the address is checked when the connection is
    // accepted.
    BlackListage->IpsRefusees.insert(QStringLiteral("127.0.0.1"));
    RepondreIdent = false;
    // Built by hand, as a refused client gets no ident to wait for.
    auto c = std::make_unique<TCommunicationTcpClient>();
    std::vector<TypeModeDeconnexionApplicatif> causes;
    c->OnDeconnexionApplicatif = [&](TCommunicationTcp *, qint32, TypeModeDeconnexionApplicatif m,
                                     double) { causes.push_back(m); };
    c->DefinirAdresseServeur(QStringLiteral("127.0.0.1"));
    c->DefinirPortServeur(QString::number(Serveur->PortEcoute()));
    // Activation succeeds because it only starts the connection. The refusal comes afterwards as a
    // disconnection order carrying its cause, so the handler has to be in place by now.
    ASSERT_TRUE(c->Activer());
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !c->Actif(); }));
    EXPECT_EQ(causes, std::vector<TypeModeDeconnexionApplicatif>{MDA_AdresseIpInterdite});
    EXPECT_TRUE(zebtest::AttendreQue([&] { return NombreClients() == 0; }));
}

TEST_F(TcpFixture, PeerCannotSpeakForAnotherPeersConnection)
{
    TCommunicationTcpClient *a = NouveauClient();
    TCommunicationTcpClient *b = NouveauClient();
    // Every network order is authorised here, so the missing one can only have been stopped by the
    // check on the ident.
    Serveur->SurTraitementOrdreReseauAutorise = [](qint32, const QString &, qint32, qint32) {
        return true;
    };
    std::vector<std::pair<QString, qint32>> recus;
    Serveur->SurReceptionOrdreReseau = [&](TCommunicationIp *, const TypeSockAddrIn &,
                                           const TypeInfosEchange &aInfos, const QString &aNom,
                                           qint32, qint32, const quint8 *, quint32) {
        recus.push_back({aNom, aInfos.IdentConnexion});
    };
    const char octet = 1;
    // The frame travels on the connection of a but names the ident of b.
    a->EnvoyerOrdreReseau({b->IdentConnexion(), GE_Unique}, QStringLiteral("TUSURPE"), 0, 0, &octet,
                          1);
    // The honest order follows on the same connection and serves as a marker: once it has arrived,
    // the false one has already been dealt with. It also shows that the false one did not cost a
    // its connection.
    a->EnvoyerOrdreReseau({a->IdentConnexion(), GE_Unique}, QStringLiteral("TPROPRE"), 0, 0, &octet,
                          1);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !recus.empty(); }));
    EXPECT_EQ(recus, (std::vector<std::pair<QString, qint32>>{{"TPROPRE", a->IdentConnexion()}}));
}

TEST_F(TcpFixture, ServerDeactivationWithCauseReachesEveryClientBeforeTheClose)
{
    // Declared outside the loop because the handlers keep a reference to it and run after the loop
    // has ended.
    std::vector<std::pair<qint32, TypeModeDeconnexionApplicatif>> recus;
    std::vector<qint32> idents;
    for (int i = 0; i < 2; ++i) {
        TCommunicationTcpClient *client = NouveauClient();
        idents.push_back(client->IdentConnexion());
        client->OnDeconnexionApplicatif = [&](TCommunicationTcp *, qint32 aIdent,
                                              TypeModeDeconnexionApplicatif aCause, double) {
            recus.push_back({aIdent, aCause});
        };
    }
    ASSERT_TRUE(Serveur->Desactiver(MDA_ArretFonctionServeur, true));
    // The clients read the order after Desactiver has returned, so it must have been sent before
    // the sockets closed. A close that threw away pending data would leave fewer than two entries.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return recus.size() == 2; }));
    for (const auto &[ident, cause] : recus)
        EXPECT_EQ(cause, MDA_ArretFonctionServeur) << ident;
}
