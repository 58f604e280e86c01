// The presence limiter behind a UDP server on loopback: a flood above the maximum is cut
// for the limitation's duration; a flood from one address (presence requests or garbage)
// leaves the answers to another address alone, and its saturation reaches the event journal
// once per interval, not once per datagram.
#include "../transport/UdpTest.h"
#include "JournalEspion.h"
#include "platform/Horloge.h"
#include "security/LimitationDemandeDePresence.h"
#include "transport/CommunicationUdpServeur.h"
#include "transport/Type_ServeurIP.h"

using namespace udptest;

namespace
{

QByteArray DemandePresence()
{
    TypeDemandePresence demande;
    demande.GenreApplication = GP_Client;
    demande.NomApplication = TypeChaineCourte10Ansi::DepuisTexte(QStringLiteral("ZEB"));
    return trame::TrameClaire(CM_DEMANDER_PRESENCE, demande.Octets());
}

// Bytes that are no frame: the version and format bytes are wrong.
QByteArray Rebut()
{
    return QByteArray("\x07\x01zzzzzzzzzzzzzzzz", 18);
}

struct CasInondation {
    const char *Nom;
    QByteArray (*Datagramme)();
    int Nombre;
    // Presence answers the flooding address gets: its share (10) per second of the flood.
    std::size_t ReponsesInondeur;
    // Saturation lines: one per started minute of the flood.
    std::size_t LignesJournal;
};

void PrintTo(const CasInondation &aCas, std::ostream *aFlux)
{
    *aFlux << aCas.Nom;
}

class PresenceFairness : public ::testing::TestWithParam<CasInondation>
{
protected:
    static constexpr int DatagrammesParSalve = 100;
    // Each salvo is half a second of the frozen clock: 200 datagrams per second.
    static constexpr int PasDHorlogeMs = 500;

    void SetUp() override
    {
        Serveur.DefinirAdresseLocale(QStringLiteral("127.0.0.1"));
        Serveur.DefinirPortLocal(QStringLiteral("0"));
        Serveur.DefinirNomApplication(QStringLiteral("ZEB"));
        // The medium security level.
        Limitation->SetNombreSignalerPresenceParSecondeMaximum(100);
        Limitation->SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(20);
        Serveur.DefinirLimitationDemandeDePresence(Limitation);
        ASSERT_TRUE(Serveur.Activer());
    }

    quint16 Port() { return Serveur.Socket().PortLocal(); }
    // Sends one salvo and lets the server read all of it, so that the socket's queue never
    // overflows and every datagram of the flood reaches the limiter.
    void Salve(TPairUdp &aInondeur, const QByteArray &aDatagramme)
    {
        for (int i = 0; i < DatagrammesParSalve; ++i)
            aInondeur.Envoyer(aDatagramme, Port());
        ASSERT_TRUE(zebtest::AttendreQue([&] { return !Serveur.Socket().DatagrammeEnAttente(); }));
    }

    platform::THorlogeFixee Horloge{platform::EncoderDateHeure(2026, 3, 2, 10, 0, 0)};
    TJournalPublie Journal;
    std::shared_ptr<TClassLimitationDemandeDePresence> Limitation =
        std::make_shared<TClassLimitationDemandeDePresence>();
    TCommunicationUdpServeur Serveur;
};

TEST_P(PresenceFairness, AFloodingAddressDoesNotSilenceTheOthers)
{
    const CasInondation &cas = GetParam();
    // 127/8 is all loopback: two addresses stand for two machines.
    TPairUdp inondeur(QStringLiteral("127.0.0.1"));
    TPairUdp autre(QStringLiteral("127.0.0.2"));
    const QByteArray demande = DemandePresence();
    const int salves = cas.Nombre / DatagrammesParSalve;
    for (int s = 0; s < salves; ++s) {
        ASSERT_NO_FATAL_FAILURE(Salve(inondeur, cas.Datagramme()));
        if (s % 10 == 9) {
            const std::size_t avant = autre.Compter(CM_SIGNALER_PRESENCE);
            autre.Envoyer(demande, Port());
            ASSERT_TRUE(zebtest::AttendreQue(
                [&] { return autre.Compter(CM_SIGNALER_PRESENCE) > avant; }, 3000))
                << "no answer after " << (s + 1) * DatagrammesParSalve << " datagrams";
        }
        platform::AvancerHorloge(PasDHorlogeMs * platform::UneMilliseconde);
    }
    EXPECT_EQ(autre.Compter(CM_SIGNALER_PRESENCE), std::size_t(salves / 10));
    // The answers to the flood were sent before the last salvo was read: they are here.
    ASSERT_TRUE(zebtest::AttendreQue(
        [&] { return inondeur.Compter(CM_SIGNALER_PRESENCE) >= cas.ReponsesInondeur; }));
    EXPECT_EQ(inondeur.Compter(CM_SIGNALER_PRESENCE), cas.ReponsesInondeur);
    EXPECT_FALSE(Limitation->EnLimitation());

    std::size_t lignes = 0;
    for (const auto &e : Journal.Espion->Ecritures) {
        ASSERT_EQ(e.Titre, QStringLiteral("Demandes de présence trop nombreuses"));
        EXPECT_TRUE(e.Message.contains(QStringLiteral(" 127.0.0.1 "))) << e.Message.toStdString();
        ++lignes;
    }
    EXPECT_EQ(lignes, cas.LignesJournal);
}

TEST(UdpPresenceLimitation, FloodAboveTheMaximumIsCutForTheLimitationsDuration)
{
    platform::THorlogeFixee horloge(platform::EncoderDateHeure(2026, 3, 2, 10, 0, 30));
    auto limitation = std::make_shared<TClassLimitationDemandeDePresence>();
    limitation->SetNombreSignalerPresenceParSecondeMaximum(3);
    limitation->SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(10);
    TCommunicationUdpServeur serveur;
    serveur.DefinirAdresseLocale(QStringLiteral("127.0.0.1"));
    serveur.DefinirPortLocal(QStringLiteral("0"));
    serveur.DefinirNomApplication(QStringLiteral("ZEB"));
    serveur.DefinirLimitationDemandeDePresence(limitation);
    ASSERT_TRUE(serveur.Activer());
    const quint16 port = serveur.Socket().PortLocal();
    TPairUdp pair;
    const QByteArray demande = DemandePresence();
    // Within one clock second: counts 0 to 3 pass, the 5th starts the limitation and is
    // still answered, the next three are dropped.
    for (int i = 0; i < 8; ++i)
        pair.Envoyer(demande, port);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return limitation->EnLimitation(); }));
    // Past the duration, the next datagram is handled again.
    platform::AvancerHorloge(11 * platform::UneSeconde);
    pair.Envoyer(demande, port);
    pair.Envoyer(trame::TrameClaire(CM_DEMANDER_HOST), port);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return pair.Compter(CM_ENVOYER_HOST) == 1; }));
    EXPECT_EQ(pair.Compter(CM_SIGNALER_PRESENCE), 6u);
    EXPECT_EQ(limitation->TableEvenementLimitationDemandeDePresence().Nombre(), 1u);
}

// 20,000 requests last 100 s of the frozen clock (lines at 0 and 60 s); 2,000 garbage
// datagrams last 10 s and are never answered.
INSTANTIATE_TEST_SUITE_P(Inondations, PresenceFairness,
                         ::testing::Values(CasInondation{"Demandes", DemandePresence, 20000, 1000,
                                                         2},
                                           CasInondation{"Rebut", Rebut, 2000, 0, 1}),
                         [](const auto &aInfo) { return std::string(aInfo.param.Nom); });

} // namespace
