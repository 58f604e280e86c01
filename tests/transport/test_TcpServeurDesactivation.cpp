// Deactivating the TCP server transport: whoever listens to removals (the relay tells the main
// server about each relayed client that goes) hears of every connection the table held, once.
#include "TcpTest.h"
#include "transport/Const_Transport.h"

#include <algorithm>

namespace
{

using Suppression = std::pair<qint32, qint32>; // IdentConnexion, IdentConnexionServeur

class DeactivationFixture : public TcpFixture
{
protected:
    void SetUp() override
    {
        TcpFixture::SetUp();
        Serveur->SurSuppressionInfosDistant = [this](qint32 aIdent, qint32 aIdentServeur) {
            Suppressions.push_back({aIdent, aIdentServeur});
        };
    }

    // The ident of the matching connection on the other half of a relay, as the session
    // layer sets it.
    void LierAuServeur(qint32 aIdent, qint32 aIdentServeur)
    {
        quint32 cle;
        TypeClientIP c;
        ASSERT_TRUE(Serveur->ChercherClient(aIdent, cle, c));
        c.IdentConnexionServeur = aIdentServeur;
        Serveur->ModifierClient(cle, c, false);
    }

    std::vector<Suppression> SuppressionsTriees() const
    {
        std::vector<Suppression> s = Suppressions;
        std::sort(s.begin(), s.end());
        return s;
    }

    std::vector<Suppression> Suppressions;
};

} // namespace

TEST_F(DeactivationFixture, EveryConnectionIsReportedRemovedOnceWithItsIdents)
{
    std::vector<Suppression> attendues;
    std::vector<TCommunicationTcpClient *> clients;
    for (int i = 0; i < 3; ++i) {
        TCommunicationTcpClient *c = NouveauClient();
        clients.push_back(c);
        LierAuServeur(c->IdentConnexion(), 700 + i);
        attendues.push_back({c->IdentConnexion(), 700 + i});
    }
    // The first client also carries a connection for an outside client of its own.
    qint32 sousConnexion = 0;
    Serveur->SurCommunicationPrete = [&](TCommunicationTcp *, qint32 aDistant, qint32 aIdent) {
        if (aDistant != 0)
            sousConnexion = aIdent;
    };
    ModifierStatut(clients[0]->IdentConnexion(), AutoriseConsult);
    clients[0]->DemanderIdentConnexion(41, TypeSockAddrIn::Depuis(0x0A000001, 1));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return sousConnexion != 0; }));
    LierAuServeur(sousConnexion, 799);
    attendues.push_back({sousConnexion, 799});
    std::sort(attendues.begin(), attendues.end());

    std::vector<TypeModeDeconnexionApplicatif> causes;
    for (TCommunicationTcpClient *c : clients)
        c->OnDeconnexionApplicatif = [&](TCommunicationTcp *, qint32,
                                         TypeModeDeconnexionApplicatif aCause,
                                         double) { causes.push_back(aCause); };
    ASSERT_TRUE(Serveur->Desactiver(MDA_ArretFonctionServeur, true));
    EXPECT_EQ(SuppressionsTriees(), attendues);
    EXPECT_EQ(Serveur->ClientsConnectes(), nullptr);

    // Each client still hears the cause, then loses its connection; the closures that follow
    // report nothing again.
    ASSERT_TRUE(zebtest::AttendreQue([&] {
        return std::none_of(clients.begin(), clients.end(),
                            [](TCommunicationTcpClient *c) { return c->Actif(); });
    }));
    EXPECT_EQ(causes, std::vector<TypeModeDeconnexionApplicatif>(3, MDA_ArretFonctionServeur));
    zebtest::AttendreQue([] { return false; }, 200);
    EXPECT_EQ(SuppressionsTriees(), attendues);
}
