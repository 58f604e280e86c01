// Long treatments asked by a granted connection: the answer, the per-connection and
// transport-wide states, and who is told of the transport-wide change.
#include "TcpTest.h"
#include "transport/Const_Transport.h"

namespace
{

using Evenement = std::tuple<bool, TypeGenreProcess, qint32>;

// A TypeEtatTraitementLong: Active, then an empty 200-character short string.
QByteArray EtatTraitementLong(bool aActive)
{
    QByteArray o(403, '\0');
    o[0] = char(aActive);
    return o;
}

class LongTreatmentFixture : public TcpFixture
{
protected:
    void SetUp() override
    {
        TcpFixture::SetUp();
        Serveur->SurChangementTraitementLongEnCours = [this](TCommunicationTcp *, bool v,
                                                             TypeGenreProcess g, qint32 i) {
            EvenementsServeur.push_back({v, g, i});
        };
    }

    // Sends the request and waits for the answer; returns the answered byte.
    int Demander(TCommunicationTcpClient *aClient, bool aActive)
    {
        const QByteArray p = EtatTraitementLong(aActive);
        if (!aClient->EnvoyerOrdreSynchrone({aClient->IdentConnexion(), GE_Unique},
                                            CM_ENVOYER_TRAITEMENT_LONG, 0, p.constData(),
                                            quint32(p.size())))
            return -1;
        return aClient->ReponseTraitementLong();
    }

    // Returns once the client has read everything the server sent before.
    void Synchroniser(TCommunicationTcpClient *aClient)
    {
        bool recu = false;
        aClient->SurReponseOrdreUtil = [&](qint32, quint8, qint32) { recu = true; };
        Serveur->RepondreOrdreUtil(aClient->IdentConnexion(), 0, 0);
        ASSERT_TRUE(zebtest::AttendreQue([&] { return recu; }));
        aClient->SurReponseOrdreUtil = nullptr;
    }

    std::vector<Evenement> EvenementsServeur;
};

} // namespace

TEST_F(LongTreatmentFixture, GrantedConnectionStartsAndEndsTheTransportWideTreatment)
{
    TCommunicationTcpClient *demandeur = NouveauClient();
    TCommunicationTcpClient *autre = NouveauClient();
    TCommunicationTcpClient *nonAutorise = NouveauClient();
    ModifierStatut(demandeur->IdentConnexion(), AutoriseModif);
    ModifierStatut(autre->IdentConnexion(), AutoriseConsult);
    ModifierStatut(nonAutorise->IdentConnexion(), DemandeModif);
    const qint32 ident = demandeur->IdentConnexion();

    EXPECT_EQ(Demander(demandeur, true), 1);
    EXPECT_TRUE(Client(ident).TraitementLongEnCours);
    EXPECT_TRUE(Serveur->TraitementLongEnCours());
    EXPECT_EQ(EvenementsServeur,
              (std::vector<Evenement>{{true, GP_Client, ident}, {true, GP_Serveur, 0}}));
    // The transport-wide change reaches every granted connection, the asker first of all
    // (before its answer), and no other one.
    EXPECT_TRUE(demandeur->TraitementLongServeur());
    ASSERT_TRUE(zebtest::AttendreQue([&] { return autre->TraitementLongServeur(); }));
    Synchroniser(nonAutorise);
    EXPECT_FALSE(nonAutorise->TraitementLongServeur());

    // Asking for the state already in force changes nothing and is answered 0.
    EvenementsServeur.clear();
    EXPECT_EQ(Demander(autre, true), 0);
    EXPECT_FALSE(Client(autre->IdentConnexion()).TraitementLongEnCours);
    EXPECT_TRUE(EvenementsServeur.empty());

    // The asker ends it: answered with the value asked, 0.
    EXPECT_EQ(Demander(demandeur, false), 0);
    EXPECT_FALSE(Client(ident).TraitementLongEnCours);
    EXPECT_FALSE(Serveur->TraitementLongEnCours());
    EXPECT_EQ(EvenementsServeur,
              (std::vector<Evenement>{{false, GP_Client, ident}, {false, GP_Serveur, 0}}));
    EXPECT_FALSE(demandeur->TraitementLongServeur());
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !autre->TraitementLongServeur(); }));
}

TEST_F(LongTreatmentFixture, TreatmentEndsWhenItsConnectionLeaves)
{
    TCommunicationTcpClient *demandeur = NouveauClient();
    TCommunicationTcpClient *autre = NouveauClient();
    ModifierStatut(demandeur->IdentConnexion(), AutoriseModif);
    ModifierStatut(autre->IdentConnexion(), AutoriseModif);
    ASSERT_EQ(Demander(demandeur, true), 1);
    ASSERT_TRUE(zebtest::AttendreQue([&] { return autre->TraitementLongServeur(); }));

    EvenementsServeur.clear();
    std::erase_if(Clients, [&](const auto &c) { return c.get() == demandeur; });
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !autre->TraitementLongServeur(); }));
    EXPECT_FALSE(Serveur->TraitementLongEnCours());
    EXPECT_EQ(EvenementsServeur, (std::vector<Evenement>{{false, GP_Serveur, 0}}));
}
