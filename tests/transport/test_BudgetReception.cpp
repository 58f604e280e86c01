// The receive loop under a connection's budget: before login only the orders of the login
// conversation come, each inflating to 16 KiB at most, and anything else is an anomaly that
// drops what follows; after login the ceiling is the only bound.
#include "TransportTest.h"
#include "transport/BudgetReception.h"
#include "transport/ChiffrementTrame.h"
#include "transport/Const_Transport.h"

#include <cstdlib>
#include <gtest/gtest.h>

using ::testing::StrictMock;

namespace
{

const TypeBudgetReception BeforeLogin{TAILLE_MAX_AVANT_LOGIN, true};

// Every order a peer may send to a TCP server (the disconnection last: it ends the reading of
// its connection).
const quint32 OrdresDuServeur[] = {
    CM_DEMANDER_HOST,
    CM_ENVOYER_HOST,
    CM_ENVOYER_MESSAGE,
    CM_DEMANDER_LOGIN,
    CM_ANNULER_LOGIN,
    CM_DEMANDER_IDENTIFICATION,
    CM_DEMANDER_AUTHENTIFICATION,
    CM_DEMANDER_MODE_EXCLUSIF,
    CM_QUITTER_MODE_EXCLUSIF,
    CM_ENVOYER_OrdreReseau,
    CM_REPONDRE_OrdreReseau,
    CM_ENVOYER_TRAITEMENT_LONG,
    CM_DEMANDER_IDENT_CONNEXION,
    CM_DECONNEXION,
};

QByteArray ParametreMinimal(quint32 aOrdreID)
{
    const TypeDefinitionOrdre *d = DefinitionOrdre(aOrdreID);
    return QByteArray(qsizetype(d ? d->TailleMin : 0), '\0');
}

class ReceptionBudget : public ::testing::Test
{
protected:
    void SetUp() override
    {
        transport.DefinirBlackListage(blackListage);
        // The orders the transport does not handle itself get a handler of the test.
        TypeOrdreReseau existant;
        for (quint32 ordre : OrdresDuServeur)
            if (!transport.ChercherOrdre(ordre, existant))
                transport.EnregistrerOrdre(ordre, [this](const TypeSockAddrIn &,
                                                         const TypeInfosEchange &, quint32 o,
                                                         const quint8 *, quint32 t) {
                    recus.push_back({o, t});
                    if (o == CM_DEMANDER_LOGIN)
                        transport.Budget = {}; // the session grants the login at once
                    return true;
                });
        transport.Activer();
        transport.Budget = BeforeLogin;
    }

    void Recevoir(const QByteArray &aOctets)
    {
        buffer->Put(aOctets.constData(), aOctets.size());
        transport.TraiterDonneesRecues(buffer, adresse, format, QStringLiteral("POSTE-3"), 7);
    }

    void AttendreAnomalie(const QString &aRaison)
    {
        EXPECT_CALL(*blackListage, EnregistrerResultatEvenement(
                                       QStringLiteral("EchangeDonnées"), QStringLiteral("10.1.2.3"),
                                       QStringLiteral("POSTE-3"), true, aRaison));
    }
    void AttendreAnomalieDeTaille()
    {
        AttendreAnomalie(
            QStringLiteral("Exception (Taille erronée !) pendant le décodége de l'ordre"));
    }

    std::shared_ptr<StrictMock<MockSignalementAnomalie>> blackListage =
        std::make_shared<StrictMock<MockSignalementAnomalie>>();
    TCommunicationTest transport;
    std::shared_ptr<TBufferDynamique> buffer = std::make_shared<TBufferDynamique>(512);
    TypeSockAddrIn adresse = TypeSockAddrIn::Depuis(0x0A010203, 40000);
    TypeFormatFluxDonnees format;
    std::vector<std::pair<quint32, quint32>> recus; // order, parameter size
};

} // namespace

TEST_F(ReceptionBudget, BeforeLoginOnlyTheLoginConversationIsDispatched)
{
    for (quint32 ordre : OrdresDuServeur) {
        SCOPED_TRACE(transport.NomOrdre(ordre).toStdString());
        transport.Dispatches.clear();
        transport.Budget = BeforeLogin;
        const bool admis = ordre != CM_REPONDRE_OrdreReseau &&
                           ordre != CM_ENVOYER_TRAITEMENT_LONG &&
                           ordre != CM_DEMANDER_IDENT_CONNEXION;
        EXPECT_EQ(OrdreAdmisAvantLogin(ordre), admis);
        if (admis) {
            Recevoir(trame::TrameClaire(ordre, ParametreMinimal(ordre)));
            EXPECT_EQ(transport.Dispatches, std::vector<quint32>{ordre});
            continue;
        }
        AttendreAnomalie(
            QStringLiteral("Ordre réseau %1 (0x%2) refusé : la connexion n'est pas encore loguée")
                .arg(transport.NomOrdre(ordre), QString::number(ordre, 16).toUpper()));
        // A host request read behind it is dropped with it.
        Recevoir(trame::TrameClaire(ordre, ParametreMinimal(ordre)) +
                 trame::TrameClaire(CM_DEMANDER_HOST));
        EXPECT_TRUE(transport.Dispatches.empty());
        EXPECT_TRUE(buffer->EstVide());
        ::testing::Mock::VerifyAndClearExpectations(blackListage.get());
    }
    // The keep-alive too.
    transport.Dispatches.clear();
    Recevoir(trame::TrameClaire(0) + trame::TrameClaire(CM_DEMANDER_HOST));
    EXPECT_EQ(transport.Dispatches, (std::vector<quint32>{0, CM_DEMANDER_HOST}));
}

TEST_F(ReceptionBudget, AfterLoginEveryOrderIsDispatched)
{
    transport.Budget = {};
    QByteArray octets;
    for (quint32 ordre : OrdresDuServeur)
        octets += trame::TrameClaire(ordre, ParametreMinimal(ordre));
    Recevoir(octets);
    EXPECT_EQ(transport.Dispatches,
              std::vector<quint32>(std::begin(OrdresDuServeur), std::end(OrdresDuServeur)));
}

TEST_F(ReceptionBudget, LoginGrantedByOneFrameOpensTheNextFrameOfTheSameRead)
{
    Recevoir(trame::TrameClaire(CM_DEMANDER_LOGIN, QByteArray(8, '\0')) +
             trame::TrameClaire(CM_DEMANDER_IDENT_CONNEXION, QByteArray(20, '\0')));
    ASSERT_EQ(recus.size(), 2u);
    EXPECT_EQ(recus[1].first, CM_DEMANDER_IDENT_CONNEXION);
}

TEST_F(ReceptionBudget, BeforeLoginAMessageInflatesTo16KiBAtMost)
{
    // A serialised order is bounded only by the ceiling in the order table.
    const QByteArray juste(TAILLE_MAX_AVANT_LOGIN, 'p');
    Recevoir(trame::TrameClaire(CM_ENVOYER_OrdreReseau, juste));
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].second, TAILLE_MAX_AVANT_LOGIN);

    // One byte more, in the parameter or after it: the frame and what follows are dropped.
    const QByteArray tropGrands[] = {
        trame::TrameClaire(CM_ENVOYER_OrdreReseau, juste + 'p'),
        trame::Trame(trame::Compresser(
            trame::Message(CM_ENVOYER_OrdreReseau, 0, 2, ParametreMinimal(CM_ENVOYER_OrdreReseau)) +
            QByteArray(TAILLE_MAX_AVANT_LOGIN + 1, 's'))),
    };
    for (const QByteArray &t : tropGrands) {
        recus.clear();
        AttendreAnomalieDeTaille();
        Recevoir(t + trame::TrameClaire(CM_DEMANDER_HOST));
        EXPECT_TRUE(recus.empty());
        EXPECT_TRUE(buffer->EstVide());
    }

    // After login the same frames pass.
    transport.Budget = {};
    recus.clear();
    Recevoir(tropGrands[0] + tropGrands[1]);
    EXPECT_EQ(recus.size(), 2u);
}

TEST_F(ReceptionBudget, BeforeLoginALongBodyIsRefusedBeforeItArrives)
{
    // A header announcing a 1 MB body: refused at once, nothing is kept waiting for the rest.
    AttendreAnomalieDeTaille();
    Recevoir(trame::Trame("abc", 1, 1, 1 << 20));
    EXPECT_TRUE(buffer->EstVide());
    EXPECT_TRUE(recus.empty());
}

TEST_F(ReceptionBudget, TheLargestMessageWithinTheBudgetPassesIncompressibleAndEncrypted)
{
    // 16 KiB of parameter and 16 KiB after it, random (deflate can only grow them), in the
    // cipher envelope: the longest body a peer within its budget can send.
    format.Mode = MODE_FLUX_CHIFFRE;
    format.DefinirCle(QStringLiteral("CLE"));
    QByteArray hasard(2 * TAILLE_MAX_AVANT_LOGIN, Qt::Uninitialized);
    for (char &c : hasard)
        c = char(std::rand());
    const QByteArray message =
        trame::Message(CM_ENVOYER_OrdreReseau, 0, 2, hasard.left(TAILLE_MAX_AVANT_LOGIN)) +
        hasard.mid(TAILLE_MAX_AVANT_LOGIN);
    const QByteArray t = ChiffrerTrame(trame::Trame(trame::Compresser(message)), format);
    ASSERT_GT(t.size(), message.size());
    Recevoir(t);
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].second, TAILLE_MAX_AVANT_LOGIN);
}

TEST_F(ReceptionBudget, BeforeLoginABombStopsInflatingAtTheBudget)
{
    // 200 MB of zeros, declared as the parameter's size or hidden after a small parameter.
    const QByteArray bombes[] = {
        trame::TrameBombe(CM_ENVOYER_OrdreReseau, 200'000'000, 200'000'000),
        trame::TrameBombe(CM_ENVOYER_OrdreReseau, 300, 200'000'000),
    };
    for (const QByteArray &bombe : bombes) {
        ASSERT_LT(bombe.size(), 300'000);
        AttendreAnomalieDeTaille();
        Recevoir(bombe);
        EXPECT_TRUE(recus.empty());
        EXPECT_TRUE(buffer->EstVide());
        // What the decoding held: the frame body and at most the budget, never the zeros.
        EXPECT_LE(TCodecTrame::Instance().VolumeDernierDecodage(), 300'000);
    }
}

TEST_F(ReceptionBudget, TheBudgetHoldsOnAnEncryptedChannel)
{
    // The login itself runs encrypted once the peer is authenticated.
    format.Mode = MODE_FLUX_CHIFFRE;
    format.DefinirCle(QStringLiteral("CLE"));
    const QByteArray juste(TAILLE_MAX_AVANT_LOGIN, 'p');
    Recevoir(ChiffrerTrame(trame::TrameClaire(CM_ENVOYER_OrdreReseau, juste), format));
    ASSERT_EQ(recus.size(), 1u);
    AttendreAnomalieDeTaille();
    Recevoir(ChiffrerTrame(trame::TrameClaire(CM_ENVOYER_OrdreReseau, juste + 'p'), format));
    EXPECT_EQ(recus.size(), 1u);
}
