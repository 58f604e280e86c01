// The connections that have not logged in, as the connected-clients table keeps them: which
// records count, per address and in all, and since when.
#include "platform/Horloge.h"
#include "transport/XiClientConnecte.h"

#include <gtest/gtest.h>

namespace
{

constexpr quint32 IP_A = 0x0A000001;
constexpr quint32 IP_B = 0x0A000002;

// The table compares socket pointers only: any distinct non-null value stands for a socket.
QTcpSocket *Socket(quintptr aValeur)
{
    return reinterpret_cast<QTcpSocket *>(aValeur);
}

TypeClientIP Directe(qint32 aIdent, quint32 aAdresse, quint8 aStatut = NonAutorise)
{
    TypeClientIP c;
    c.IdentConnexion = c.IdentConnexionParent = aIdent;
    c.Adresse = TypeSockAddrIn::Depuis(aAdresse, quint16(40000 + aIdent));
    c.SocketClient = Socket(0x1000 + quintptr(aIdent));
    c.Statut = aStatut;
    return c;
}

class LoginWaits : public ::testing::Test
{
protected:
    platform::THorlogeFixee Horloge{46000.5};
    TXiClientConnecte Table;
    const TAttentesLogin &Attentes = Table.AttentesLogin();
};

} // namespace

TEST_F(LoginWaits, OnlyDirectConnectionsWithASocketAndNoGrantedLoginCount)
{
    struct Cas {
        const char *Nom;
        TypeClientIP Client;
        bool Compte;
    };
    TypeClientIP sousConnexion = Directe(2, IP_A);
    sousConnexion.IdentConnexionParent = 1;
    sousConnexion.SocketClient = nullptr;
    TypeClientIP sansSocket = Directe(3, IP_A); // closed, its record kept for a late answer
    sansSocket.SocketClient = nullptr;
    const Cas cas[] = {
        {"not logged in", Directe(1, IP_A), true},
        {"asking for a status", Directe(4, IP_A, DemandeConsult), true},
        {"granted", Directe(5, IP_A, AutoriseConsult), false},
        {"sub-connection", sousConnexion, false},
        {"without socket", sansSocket, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.Nom);
        const int avant = Attentes.Nombre();
        ASSERT_NE(Table.Ajouter(c.Client), 0u);
        EXPECT_EQ(Attentes.Nombre() - avant, c.Compte ? 1 : 0);
    }
    EXPECT_EQ(Attentes.NombreDepuis(IP_A), 2);
    EXPECT_EQ(Attentes.NombreDepuis(IP_B), 0);
}

TEST_F(LoginWaits, LoginLogoutClosureAndRemovalKeepTheCountsRight)
{
    const quint32 a1 = Table.Ajouter(Directe(1, IP_A));
    const quint32 a2 = Table.Ajouter(Directe(2, IP_A));
    const quint32 b1 = Table.Ajouter(Directe(3, IP_B));
    EXPECT_EQ(Attentes.Nombre(), 3);

    TypeClientIP c = Table.LireOuErreur(a1);
    c.Statut = AutoriseModif;
    Table.Modifier(a1, c);
    EXPECT_EQ(Attentes.NombreDepuis(IP_A), 1);
    // Another change of a logged-in record changes nothing.
    c.Host = QStringLiteral("poste");
    Table.Modifier(a1, c);
    EXPECT_EQ(Attentes.NombreDepuis(IP_A), 1);

    // Its socket closed: the record waits for nobody.
    c = Table.LireOuErreur(a2);
    c.SocketClient = nullptr;
    Table.Modifier(a2, c);
    EXPECT_EQ(Attentes.NombreDepuis(IP_A), 0);

    Table.Supprimer(b1);
    EXPECT_EQ(Attentes.Nombre(), 0);
    EXPECT_EQ(Attentes.NombreDepuis(IP_B), 0);

    // A cancelled login counts again.
    c = Table.LireOuErreur(a1);
    c.Statut = NonAutorise;
    Table.Modifier(a1, c);
    EXPECT_EQ(Attentes.NombreDepuis(IP_A), 1);
}

TEST_F(LoginWaits, WaitsAreListedOldestFirstFromTheirStartUntilGivenUp)
{
    const quint32 premier = Table.Ajouter(Directe(1, IP_A));
    platform::AvancerHorloge(10 * platform::UneSeconde);
    const quint32 second = Table.Ajouter(Directe(2, IP_B));
    platform::AvancerHorloge(10 * platform::UneSeconde);
    const TDateTime t = platform::Maintenant();

    EXPECT_EQ(Attentes.AttentesDepuis(t - 15 * platform::UneSeconde),
              std::vector<quint32>{premier});
    EXPECT_EQ(Attentes.AttentesDepuis(t), (std::vector<quint32>{premier, second}));

    // A login lost now starts a new wait.
    TypeClientIP c = Table.LireOuErreur(premier);
    c.Statut = AutoriseModif;
    Table.Modifier(premier, c);
    c.Statut = NonAutorise;
    Table.Modifier(premier, c);
    EXPECT_EQ(Attentes.AttentesDepuis(t - 1 * platform::UneSeconde), std::vector<quint32>{second});

    // Given up (being closed): no longer listed, still counted until its record goes.
    Table.AttentesLogin().Abandonner(second);
    EXPECT_TRUE(Attentes.AttentesDepuis(t).size() == 1);
    EXPECT_EQ(Attentes.NombreDepuis(IP_B), 1);
    Table.Supprimer(second);
    EXPECT_EQ(Attentes.NombreDepuis(IP_B), 0);
}
