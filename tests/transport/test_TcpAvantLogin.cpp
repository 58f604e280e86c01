// The TCP server and its connections that have not logged in, on loopback: the login delay,
// the caps at accept, a flood of sub-connection requests followed by a compression bomb,
// and the memory a large frame leaves behind.
#include "TcpTest.h"
#include "TransportTest.h"
#include "platform/Horloge.h"
#include "security/BlackListageClientServeur.h"
#include "security/BlackListageConnexions.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "transport/Const_Transport.h"
#include "transport/Type_EnveloppeOrdreReseau.h"

#include <QTcpSocket>
#include <fstream>
#include <unistd.h>

namespace
{

// The address sanitizer's allocator keeps freed blocks in quarantine: resident memory then
// says nothing about what the program gives back.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool MemoireMesurable = false;
#else
constexpr bool MemoireMesurable = true;
#endif

// Resident memory of this process, in bytes.
qint64 MemoireResidente()
{
    std::ifstream statm("/proc/self/statm");
    qint64 taille = 0, residente = 0;
    statm >> taille >> residente;
    return residente * sysconf(_SC_PAGESIZE);
}

// The orders a raw connection received.
std::vector<TypeMessageRecu> Messages(const QByteArray &aOctets)
{
    TBufferDynamique buffer;
    buffer.Put(aOctets.constData(), aOctets.size());
    std::vector<TypeMessageRecu> resultat;
    TypeMessageRecu message;
    QString anomalie;
    while (TCodecTrame::Instance().DecoderTrame(buffer, TypeFormatFluxDonnees(), message,
                                                anomalie) == TypeResultatDecodage::Message)
        resultat.push_back(message);
    return resultat;
}

class BeforeLogin : public TcpFixture
{
protected:
    void SetUp() override
    {
        TSingletonDictionnaireExtensions::AjouterExtension(guids::IJournauxEvenements, Journaux);
        TcpFixture::SetUp();
    }
    void TearDown() override
    {
        Bruts.clear();
        TcpFixture::TearDown();
        TSingletonDictionnaireExtensions::SupprimerExtension(guids::IJournauxEvenements);
    }

    // A raw connection from one of the loopback addresses: the server tells the sources
    // apart by address, and 127.0.0.1 is the machine itself.
    QTcpSocket *ConnecterDepuis(const QString &aAdresse)
    {
        auto s = std::make_unique<QTcpSocket>();
        EXPECT_TRUE(s->bind(QHostAddress(aAdresse), 0));
        s->connectToHost(QHostAddress::LocalHost, Serveur->PortEcoute());
        Bruts.push_back(std::move(s));
        return Bruts.back().get();
    }
    // Whether the server kept a new connection from that address (a refused one is closed
    // before it gets a record).
    bool Acceptee(const QString &aAdresse)
    {
        const size_t avant = NombreClients();
        QTcpSocket *s = ConnecterDepuis(aAdresse);
        const bool fini = zebtest::AttendreQue([&] {
            return NombreClients() > avant || s->state() == QAbstractSocket::UnconnectedState;
        });
        EXPECT_TRUE(fini);
        return NombreClients() > avant;
    }
    qint32 DernierCree() const
    {
        for (auto it = Changements.rbegin(); it != Changements.rend(); ++it)
            if (it->first == GCCC_Creation)
                return qint32(it->second);
        return 0;
    }
    qsizetype Lignes(const QString &aTitre) const { return Journaux->Titres().count(aTitre); }

    // The black-listing as the relay's medium security level sets it (300 points suspend an
    // address, a data-exchange anomaly costs 500), given to the server.
    std::shared_ptr<TClassBlackListageClientServeur> BlackListageDuRelais()
    {
        auto b = std::make_shared<TClassBlackListageClientServeur>();
        b->SetBLackListageUniquementParIP(true);
        for (bool machine : {false, true}) {
            b->SetLimiteBlackListage(machine, 300);
            b->SetDelaiSortieBlackList(machine, 59 * platform::UneSeconde);
        }
        b->DeclarerEvenement(QStringLiteral("Connexion"), false, true, 1, 0);
        b->DeclarerEvenement(QStringLiteral("EchangeDonnées"), true, true, 500, 0);
        Serveur->DefinirBlackListageConnexions(std::make_shared<TBlackListageConnexions>(b));
        return b;
    }
    // The disconnection causes in what a raw connection received.
    static std::vector<quint8> CausesRecues(const QByteArray &aOctets)
    {
        std::vector<quint8> causes;
        for (const TypeMessageRecu &m : Messages(aOctets))
            if (m.OrdreID == CM_DECONNEXION)
                causes.push_back(quint8(m.Parametre.at(0)));
        return causes;
    }

    std::shared_ptr<TJournalEspion> Journaux = std::make_shared<TJournalEspion>();
    std::vector<std::unique_ptr<QTcpSocket>> Bruts;
};

const QString TitreRefus = QStringLiteral("Connexions refusées");
const QString TitreDelai = QStringLiteral("Connexions sans login");

} // namespace

TEST_F(BeforeLogin, ConnectionThatDoesNotLogInWithinTheDelayIsToldAndClosed)
{
    platform::THorlogeFixee horloge(46000.5);
    Serveur->DelaiLogin = 30 * platform::UneSeconde;
    TCommunicationTcpClient *muet = NouveauClient();
    TCommunicationTcpClient *logue = NouveauClientLogue();
    TCommunicationTcpClient *annule = NouveauClientLogue();
    std::map<TCommunicationTcpClient *, std::vector<TypeModeDeconnexionApplicatif>> causes;
    for (TCommunicationTcpClient *c : {muet, logue, annule})
        c->OnDeconnexionApplicatif = [&causes, c](TCommunicationTcp *, qint32,
                                                  TypeModeDeconnexionApplicatif aCause,
                                                  double) { causes[c].push_back(aCause); };

    // A cancelled login starts the delay again.
    platform::AvancerHorloge(20 * platform::UneSeconde);
    ModifierStatut(annule->IdentConnexion(), NonAutorise);
    platform::AvancerHorloge(9 * platform::UneSeconde);
    Serveur->BalayerAttentesLogin();
    QCoreApplication::processEvents();
    EXPECT_EQ(NombreClients(), 3u);

    platform::AvancerHorloge(1 * platform::UneSeconde);
    Serveur->BalayerAttentesLogin();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !muet->Actif(); }));
    EXPECT_EQ(causes[muet], std::vector<TypeModeDeconnexionApplicatif>{MDA_Silencieux});
    ASSERT_TRUE(zebtest::AttendreQue([&] { return NombreClients() == 2u; }));
    EXPECT_EQ(Lignes(TitreDelai), 1);

    platform::AvancerHorloge(20 * platform::UneSeconde);
    Serveur->BalayerAttentesLogin();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !annule->Actif(); }));
    EXPECT_EQ(causes[annule], std::vector<TypeModeDeconnexionApplicatif>{MDA_Silencieux});
    EXPECT_EQ(Lignes(TitreDelai), 2);

    // A logged-in connection has no delay.
    platform::AvancerHorloge(3600 * platform::UneSeconde);
    Serveur->BalayerAttentesLogin();
    QCoreApplication::processEvents();
    EXPECT_TRUE(logue->Connecte());
    EXPECT_TRUE(causes[logue].empty());
    EXPECT_EQ(NombreClients(), 1u);
}

TEST_F(BeforeLogin, PerAddressCapRefusesAtAccept)
{
    Serveur->MaxAttentesLoginParAdresse = 2;
    ASSERT_TRUE(Acceptee(QStringLiteral("127.0.0.2")));
    const qint32 premier = DernierCree();
    ASSERT_TRUE(Acceptee(QStringLiteral("127.0.0.2")));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Acceptee(QStringLiteral("127.0.0.2")));
    EXPECT_EQ(NombreClients(), 2u);

    // Other sources are not concerned, the machine itself not even beyond the cap.
    EXPECT_TRUE(Acceptee(QStringLiteral("127.0.0.3")));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Acceptee(QStringLiteral("127.0.0.1")));

    // A login makes room for its address.
    ModifierStatut(premier, AutoriseConsult);
    EXPECT_TRUE(Acceptee(QStringLiteral("127.0.0.2")));
    EXPECT_FALSE(Acceptee(QStringLiteral("127.0.0.2")));
}

TEST_F(BeforeLogin, RefusalsAreJournaledOncePerMinute)
{
    platform::THorlogeFixee horloge(46000.5);
    Serveur->DelaiLogin = 0;
    Serveur->MaxAttentesLoginParAdresse = 1;
    ASSERT_TRUE(Acceptee(QStringLiteral("127.0.0.2")));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Acceptee(QStringLiteral("127.0.0.2")));
    EXPECT_EQ(Lignes(TitreRefus), 1); // the first at once, the others counted

    platform::AvancerHorloge(59 * platform::UneSeconde);
    Serveur->BalayerAttentesLogin();
    EXPECT_EQ(Lignes(TitreRefus), 1);
    platform::AvancerHorloge(1 * platform::UneSeconde);
    Serveur->BalayerAttentesLogin();
    EXPECT_EQ(Lignes(TitreRefus), 2);
    Serveur->BalayerAttentesLogin();
    EXPECT_EQ(Lignes(TitreRefus), 2);

    // What is still counted when the server stops is journaled then.
    EXPECT_FALSE(Acceptee(QStringLiteral("127.0.0.2")));
    Serveur->Desactiver();
    EXPECT_EQ(Lignes(TitreRefus), 3);
}

TEST_F(BeforeLogin, TotalCapCountsEverySourceButNotLoggedInConnections)
{
    Serveur->MaxAttentesLogin = 3;
    NouveauClientLogue();
    ASSERT_TRUE(Acceptee(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(Acceptee(QStringLiteral("127.0.0.3")));
    ASSERT_TRUE(Acceptee(QStringLiteral("127.0.0.4")));
    const qint32 dernier = DernierCree();
    EXPECT_FALSE(Acceptee(QStringLiteral("127.0.0.5")));
    EXPECT_FALSE(Acceptee(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(Lignes(TitreRefus), 1);

    ModifierStatut(dernier, AutoriseConsult);
    EXPECT_TRUE(Acceptee(QStringLiteral("127.0.0.5")));

    // One that goes makes room too.
    Bruts.front()->abort();
    ASSERT_TRUE(zebtest::AttendreQue([this] { return NombreClients() == 4u; }));
    EXPECT_TRUE(Acceptee(QStringLiteral("127.0.0.6")));
}

TEST_F(BeforeLogin, FloodOfSubConnectionRequestsThenBombSuspendsTheSenderAndCostsNothing)
{
    const auto blackListage = BlackListageDuRelais();
    int sousConnexions = 0;
    Serveur->SurCommunicationPrete = [&](TCommunicationTcp *, qint32 aDistant, qint32 aIdent) {
        if (aDistant != 0)
            ++sousConnexions;
        else
            Serveur->EnvoyerIdentConnexion(aIdent, 0, aIdent);
    };

    // Another client, not logged in either, exchanges host records throughout.
    TCommunicationTcpClient *temoin = NouveauClient();
    int hosts = 0;
    temoin->SurReceptionHostServeur = [&](TCommunicationIp *, qint32,
                                          const TypeEnvoiHostServeur &) {
        ++hosts;
        return true;
    };
    auto echange = [&] {
        const int avant = hosts;
        temoin->DemanderHost({temoin->IdentConnexion(), GE_Unique});
        return zebtest::AttendreQue([&] { return hosts > avant; });
    };
    ASSERT_TRUE(echange());

    QByteArray attaque =
        trame::TrameClaire(CM_DEMANDER_IDENT_CONNEXION, QByteArray(20, '\1')).repeated(10000);
    attaque += trame::TrameBombe(CM_ENVOYER_OrdreReseau, 200'000'000, 200'000'000);
    const qint64 memoireAvant = MemoireResidente();

    QTcpSocket *attaquant = ConnecterDepuis(QStringLiteral("127.0.0.2"));
    QByteArray recu;
    QObject::connect(attaquant, &QTcpSocket::readyRead, [&] { recu += attaquant->readAll(); });
    ASSERT_TRUE(zebtest::AttendreQue([&] { return NombreClients() == 2u; }));
    attaquant->write(attaque);
    size_t plusDeClients = 0;
    bool servi = true;
    ASSERT_TRUE(zebtest::AttendreQue([&] {
        plusDeClients = std::max(plusDeClients, NombreClients());
        servi = servi && echange();
        return attaquant->state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_TRUE(servi);
    EXPECT_TRUE(echange());

    // Suspended and told so; the other address is not.
    TDateTime delai = 0;
    EXPECT_FALSE(blackListage->AutoriserEvenement(QStringLiteral("127.0.0.2"), QString(), delai));
    EXPECT_TRUE(blackListage->AutoriserEvenement(QStringLiteral("127.0.0.1"), QString(), delai));
    EXPECT_EQ(CausesRecues(recu), std::vector<quint8>{MDA_AdresseIpBlacklistee});

    // Nothing was opened for it, and memory is back near where it was.
    EXPECT_EQ(sousConnexions, 0);
    EXPECT_EQ(plusDeClients, 2u);
    ASSERT_TRUE(zebtest::AttendreQue([this] { return NombreClients() == 1u; }));
    if (MemoireMesurable) {
        EXPECT_LT(MemoireResidente() - memoireAvant, 32 << 20);
    }
}

TEST_F(BeforeLogin, SenderSuspendedByItsAnomalyIsClosedWithoutWaitingForItsNextRead)
{
    const auto blackListage = BlackListageDuRelais();
    QTcpSocket *attaquant = ConnecterDepuis(QStringLiteral("127.0.0.2"));
    QByteArray recu;
    QObject::connect(attaquant, &QTcpSocket::readyRead, [&] { recu += attaquant->readAll(); });
    ASSERT_TRUE(zebtest::AttendreQue([&] { return NombreClients() == 1u; }));
    // One frame, then silence.
    attaquant->write(trame::TrameClaire(CM_DEMANDER_IDENT_CONNEXION, QByteArray(20, '\1')));
    ASSERT_TRUE(zebtest::AttendreQue(
        [&] { return attaquant->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(CausesRecues(recu), std::vector<quint8>{MDA_AdresseIpBlacklistee});
    EXPECT_FALSE(Acceptee(QStringLiteral("127.0.0.2")));
}

TEST_F(BeforeLogin, AfterLoginLargeFramesAreTakenAndTheirMemoryGivenBack)
{
    if (!MemoireMesurable)
        GTEST_SKIP() << "resident memory means nothing under the address sanitizer";
    TCommunicationTcpClient *client = NouveauClientLogue();
    std::vector<quint32> recus;
    Serveur->SurReceptionOrdreReseau =
        [&](TCommunicationIp *, const TypeSockAddrIn &, const TypeInfosEchange &, const QString &,
            qint32, qint32, const quint8 *, quint32 aTaille) { recus.push_back(aTaille); };
    QTcpSocket *brut = ConnecterDepuis(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return NombreClients() == 2u; }));
    const qint32 ident = DernierCree();
    ModifierStatut(ident, AutoriseConsult);
    // Serialised orders of 16 MB, beyond the budget of a connection not logged in: blocks of
    // that size come from the heap once the C library has seen a few, and stay there unless
    // given back.
    const quint32 taille = 16'000'000;
    TypeEnteteEnvoyerOrdreReseau entete;
    entete.Taille = taille;
    const QByteArray debut = entete.Octets();
    const QByteArray t = trame::TrameBombe(CM_ENVOYER_OrdreReseau, quint32(debut.size()) + taille,
                                           taille, debut, ident);
    const qint64 memoireAvant = MemoireResidente();
    for (size_t i = 1; i <= 4; ++i) {
        brut->write(t);
        ASSERT_TRUE(zebtest::AttendreQue([&] { return recus.size() == i; }));
    }
    EXPECT_EQ(recus, std::vector<quint32>(4, taille));
    EXPECT_TRUE(client->Connecte());
    EXPECT_LT(MemoireResidente() - memoireAvant, 8 << 20);
}
