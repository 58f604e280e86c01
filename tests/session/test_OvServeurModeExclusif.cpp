// A client granted while the server is in exclusive mode learns the mode once.
#include "test_OvServeurEssai.h"

namespace
{
// Counts the exclusive-mode announcements that reach it.
class TClientCompteurModeExclusif : public TOvClient
{
public:
    int Annonces = 0;
    bool TraiterModeExclusifModifie(const TypeSockAddrIn &, const TypeInfosEchange &, quint32,
                                    const quint8 *, quint32) override
    {
        ++Annonces;
        return true;
    }
};
} // namespace

TEST_F(OvServeurFixture, GrantedClientInExclusiveModeLearnsItOnce)
{
    Serveur.CommunicationTcp()->ChangerDrapeau(DT_ModeExclusif, true, GP_Serveur, 0);
    ASSERT_TRUE(Serveur.CommunicationTcpServeur()->ModeExclusif());
    auto client = std::make_unique<TClientCompteurModeExclusif>();
    TClientCompteurModeExclusif *compteur = client.get();
    TClientEssai &c = Loguer("martin", "secret", DemandeModif, std::move(client));
    ASSERT_EQ(c.Reponse->Statut, AutoriseModif);
    // A message sent after the login answer arrives after anything sent with it.
    TypeMessageStr fin;
    fin.Msg.DefinirTexte(QStringLiteral("fin"));
    Serveur.CommunicationTcp()->EnvoyerMessage({c.Ident(), GE_Unique}, fin);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !c.Messages.empty(); }));
    EXPECT_EQ(compteur->Annonces, 1);
}
