// Serialised orders in the client session: replies matched to the pending orders in sending
// order, and received orders executed here or carried on to the partner by destination kind.
#include "orders/GestionnaireInterlocuteurs.h"
#include "orders/Interlocuteur.h"
#include "serialization/MetaInfo.h"
#include "test_OvClientEssai.h"

namespace
{
// The getter and setter below reach this parameter by index 1, not by name, so a parameter
// declared ahead of it would break them.
void DeclarerTexte(TDeclarationParametres &d)
{
    d.Ajouter(QStringLiteral("Texte"), QStringLiteral("STRING"));
}
} // namespace

ZEB_DEFINIR_CLASSE(TRequeteEssaiClient, TRequeteReseau, &DeclarerTexte)

QString TRequeteEssaiClient::Texte() const
{
    return ParametreDe<TParametreString>(1).Valeur();
}

void TRequeteEssaiClient::SetTexte(const QString &aTexte)
{
    ParametreDe<TParametreString>(1).SetValeur(aTexte);
}

// Execution is only counted. The counter belongs to the class, not to one request, and tests
// compare it with 0 or 1, so it has to be at zero when each test starts.
IResultatPtr TRequeteEssaiClient::Traiter()
{
    ++Executions;
    return nullptr;
}

// A received order carries its class by name, so the class has to be registered before a test
// expects such an order to be executed.
void RecenserClassesEssaiClient()
{
    TSingletonMetaInfo::Recenser(TRequeteEssaiClient::ClasseStatique());
}

namespace
{
std::shared_ptr<TRequeteEssaiClient> Requete(const QString &aTexte)
{
    auto r = std::make_shared<TRequeteEssaiClient>();
    r->SetTexte(aTexte);
    return r;
}
} // namespace

// Replies are matched to orders by position. While C is waited for, the answers to A and B arrive
// first and must go to their own pending orders instead of ending C's wait.
TEST_F(OvClientFixture, TwoAsynchronousThenOneSynchronousGetTheirAnswersInOrder)
{
    Connecter();
    // The server answers only once the three requests are in, in the order they came.
    Serveur->RequetesAvantReponse = 3;
    const TypeInfosEchange destination{Client->IdentConnexion(), GE_Unique};
    IResultatPtr resultat;
    Client->EnvoyerOrdreReseauAsynchrone(1, destination, resultat, 0, Requete(QStringLiteral("A")));
    Client->EnvoyerOrdreReseauAsynchrone(1, destination, resultat, 0, Requete(QStringLiteral("B")));
    // Checked before the synchronous call: the server is still holding its answers, since only two
    // of the three requests have been sent.
    EXPECT_EQ(Client->OrdresEnAttente().size(), 2u);
    const auto synchrone = Requete(QStringLiteral("C"));
    // Returns once C has its answer, which is written into the same request object; this is why
    // synchrone is kept and read afterwards.
    Client->EnvoyerOrdreReseauSynchrone(1, destination, resultat, 0, synchrone);

    EXPECT_FALSE(EstEchec(resultat));
    EXPECT_EQ(synchrone->Texte(), QStringLiteral("réponse C"));
    EXPECT_EQ(TRequeteEssaiClient::ReponsesAsynchrones,
              (QStringList{QStringLiteral("réponse A"), QStringLiteral("réponse B")}));
    EXPECT_TRUE(Client->OrdresEnAttente().empty());
}

// The client is never connected here. Replies are passed directly to the reception method, so
// their effects can be checked without waiting.
TEST_F(OvClientFixture, AnswerWithoutPendingOrderIsIgnored)
{
    auto r = Requete(QStringLiteral("perdue"));
    const TReponseOrdre reponse = SerialiserReponse(*r);
    Client->ReceptionReponseOrdreReseauTcp(
        {0, GE_Unique}, reponse.NomClasse,
        reinterpret_cast<const quint8 *>(reponse.Octets.constData()),
        quint32(reponse.Octets.size()));
    EXPECT_TRUE(TRequeteEssaiClient::ReponsesAsynchrones.isEmpty());

    // An unreadable reply consumes its pending order and is dropped.
    IResultatPtr resultat;
    Client->EnvoyerOrdreReseauAsynchrone(1, {0, GE_Unique}, resultat, 0,
                                         Requete(QStringLiteral("x")));
    // The size is given explicitly because the data contains zero bytes, at which a QByteArray
    // built from the bare literal would stop. The 9 bytes are 4 escaped ones, 4 letters and the
    // literal's closing zero.
    const QByteArray illisible("\x05\x00\x00\x00TOTO", 9);
    Client->ReceptionReponseOrdreReseauTcp({0, GE_Unique}, QStringLiteral("TOTO"),
                                           reinterpret_cast<const quint8 *>(illisible.constData()),
                                           quint32(illisible.size()));
    // The order must leave the queue even though its reply was unusable. If it stayed, each later
    // reply would be matched to the order before its own.
    EXPECT_TRUE(Client->OrdresEnAttente().empty());
    EXPECT_TRUE(TRequeteEssaiClient::ReponsesAsynchrones.isEmpty());
}

// A partner whose table maps main-server ident 7 to its client 40.
class OvClientDestinations : public OvClientFixture
{
protected:
    // Octets is serialised once here and reused for each reception, which lets a test compare what
    // the partner sends with exactly what came in.
    void SetUp() override
    {
        OvClientFixture::SetUp();
        Interlocuteurs = TGestionnaireInterlocuteurs::Publier();
        Interlocuteurs->Ajouter(5, std::make_shared<TInterlocuteur>(5, Client.get()));
        ASSERT_TRUE(Partenaire.Tcp().Activer());
        Partenaire.AjouterClient(40, 40, 7);
        Client->SetPartenaire(&Partenaire);
        Octets = SerialiserOrdre(*Requete(QStringLiteral("diffusée")), TFSModeRequete::Mode());
    }
    void TearDown() override
    {
        // The partner is detached first. It is a member of this class, so it is destroyed before
        // the members of the base fixture and the client must not keep its address.
        Client->SetPartenaire(nullptr);
        TGestionnaireInterlocuteurs::Retirer();
        OvClientFixture::TearDown();
    }

    // Calls the reception method directly, so execution and forwarding can be checked at once. The
    // class name is in upper case, and the order is still expected to be recognised.
    void Recevoir(const TypeInfosEchange &aDestination)
    {
        Client->ReceptionOrdreReseauTcp(Client->CommunicationTcp(), TypeSockAddrIn::Depuis(0, 0),
                                        aDestination, QStringLiteral("TREQUETEESSAICLIENT"), 9, 5,
                                        reinterpret_cast<const quint8 *>(Octets.constData()),
                                        quint32(Octets.size()));
    }

    IGestionnaireInterlocuteursPtr Interlocuteurs;
    TPartenaireEssai Partenaire;
    QByteArray Octets;
};

// One destination and its expected outcome. Execute and Transmis are independent: an order may be
// run here, passed on, both or neither. DestinationPartenaire is read only when Transmis is true,
// so other rows leave it empty.
struct CasDestination {
    const char *Nom;
    quint8 Genre;
    qint32 Ident; // the client is not connected: its own ident is 0
    bool Execute;
    bool Transmis;
    TypeInfosEchange DestinationPartenaire;
};

class OvClientGenres : public OvClientDestinations,
                       public ::testing::WithParamInterface<CasDestination>
{
};

TEST_P(OvClientGenres, ExecutesHereAndOrForwardsToThePartner)
{
    const CasDestination &cas = GetParam();
    Recevoir({cas.Ident, cas.Genre});
    EXPECT_EQ(TRequeteEssaiClient::Executions, cas.Execute ? 1 : 0);
    const auto envois = Partenaire.Tcp().EnvoisDe(CM_ENVOYER_OrdreReseau);
    // Fatal, because envois[0] is read next when forwarding is expected.
    ASSERT_EQ(envois.size(), cas.Transmis ? 1u : 0u);
    if (cas.Transmis) {
        EXPECT_EQ(envois[0].InfosEchange, cas.DestinationPartenaire);
        // The same serialised bytes go on.
        EXPECT_TRUE(envois[0].Parametre.endsWith(Octets));
    }
}

// The client's own ident is 0, and 7 translates to partner client 40. "All except 7" therefore
// runs here and goes on as "all except 40", while "all except 0" skips this client and goes on
// with 0. Ident 9 has no partner client, so its order is dropped. In the last row 7 is a kind, not
// an ident.
INSTANTIATE_TEST_SUITE_P(
    Genres, OvClientGenres,
    ::testing::Values(
        CasDestination{"UniquePropre", GE_Unique, 0, true, false, {}},
        CasDestination{"UniqueRelaye", GE_Unique, 7, false, true, {40, GE_Unique}},
        CasDestination{"UniqueSansClient", GE_Unique, 9, false, false, {}},
        CasDestination{"TousConnectesSaufAutre",
                       GE_TousConnectesSauf,
                       7,
                       true,
                       true,
                       {40, GE_TousConnectesSauf}},
        CasDestination{"TousConnectesSaufPropre",
                       GE_TousConnectesSauf,
                       0,
                       false,
                       true,
                       {0, GE_TousConnectesSauf}},
        CasDestination{
            "TousLoguesSaufAutre", GE_TousLoguesSauf, 7, true, true, {40, GE_TousLoguesSauf}},
        CasDestination{"TousConnectes", GE_TousConnectes, 0, true, true, {0, GE_TousConnectes}},
        CasDestination{"TousLogues", GE_TousLogues, 0, true, true, {0, GE_TousLogues}},
        CasDestination{"BasePubliee",
                       GE_TousLoguesAvecBasePublieeDemandee,
                       0,
                       true,
                       true,
                       {0, GE_TousLoguesAvecBasePublieeDemandee}},
        CasDestination{"Diffusion", GE_Diffusion, 0, false, false, {}},
        CasDestination{"GenreInconnu", 7, 0, false, false, {}}),
    [](const ::testing::TestParamInfo<CasDestination> &aInfo) { return aInfo.param.Nom; });

// The order for 7 could only be relayed, so it has no effect. The one for all connected clients
// still runs here, which gives one execution in total and nothing sent.
TEST_F(OvClientDestinations, InactivePartnerForwardsNothing)
{
    Partenaire.Tcp().Desactiver();
    Recevoir({7, GE_Unique});
    Recevoir({0, GE_TousConnectes});
    EXPECT_EQ(TRequeteEssaiClient::Executions, 1);
    EXPECT_TRUE(Partenaire.Tcp().EnvoisDe(CM_ENVOYER_OrdreReseau).empty());
}

// Forwarding must not depend on this client knowing the class. The bytes are those of a valid
// request; only the name is unknown, so the name decides whether the order is executed.
TEST_F(OvClientDestinations, UnknownClassNotExecutedButForwarded)
{
    Client->ReceptionOrdreReseauTcp(Client->CommunicationTcp(), TypeSockAddrIn::Depuis(0, 0),
                                    {0, GE_TousConnectes}, QStringLiteral("TORDREINCONNU"), 0, 5,
                                    reinterpret_cast<const quint8 *>(Octets.constData()),
                                    quint32(Octets.size()));
    EXPECT_EQ(TRequeteEssaiClient::Executions, 0);
    EXPECT_EQ(Partenaire.Tcp().EnvoisDe(CM_ENVOYER_OrdreReseau).size(), 1u);
}
