// What a logged-in client exchanges with a server session without partner: messages to the
// connections of a user, the server's host record, serialised orders and their replies.
#include "../common/BoiteMessageEssai.h"
#include "orders/I_ArretServeurNecessaire.h"
#include "serialization/MetaInfo.h"
#include "serialization/Parametres.h"
#include "session/I_GestionUtilisateurConnecte.h"
#include "test_OvServeurEssai.h"

// A request that the server answers with "réponse " + its text.
class TRequeteEssaiServeur : public TRequeteReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    // Index 1 is the text parameter declared by DeclarerTexte; the getter, the setter and
    // EstParametreReponse must agree on it.
    QString Texte() const { return ParametreDe<TParametreString>(1).Valeur(); }
    void SetTexte(const QString &aTexte) { ParametreDe<TParametreString>(1).SetValeur(aTexte); }
    // Parameter 1 has to count as part of the reply, since the answer is written over the question
    // and the client reads it from there.
    bool EstParametreReponse(qint32 aIndex) const override { return aIndex <= 1; }
    IResultatPtr Traiter() override
    {
        // The answer travels in the parameter, so no separate result is needed and null is
        // returned.
        SetTexte(QStringLiteral("réponse ") + Texte());
        return nullptr;
    }
    // Records the replies to asynchronous orders. A synchronous caller reads the text from its own
    // request object instead, which is why "réponse C" is missing from the list in the ordering
    // test.
    void TraiterReponse() override { ReponsesAsynchrones << Texte(); }

    // Shared by all instances, because the test does not keep the asynchronous requests it sends.
    // SetUp empties it before each test.
    static inline QStringList ReponsesAsynchrones;
};

// An exception after which the server must stop.
class EArretEssai : public Exception, public IArretServeurNecessaire
{
public:
    EArretEssai() : Exception(QStringLiteral("Base endommagée")) {}
};

// A request whose execution requires the server to stop.
class TRequeteArretEssai : public TRequeteReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    // The exception leaves before a result exists, so the sender can learn of the failure only
    // through the error path.
    IResultatPtr Traiter() override { throw EArretEssai(); }
};

// Records the identities it is given, starting as the program's own login.
class TUtilisateurConnecteEssai : public IGestionUtilisateurConnecte
{
public:
    struct Identite {
        TypeStatutConnection Statut;
        quint8 Genre;
        quint32 Utilisateur, Etendu;
        // Lets the tests compare a whole vector of identities in one expectation, order and count
        // included.
        bool operator==(const Identite &) const = default;
    };
    Identite Courante{AutoriseConsult, 0, 1, 0};
    std::vector<Identite> Renseignements;

    quint8 GenreUtilisateur() const override { return Courante.Genre; }
    TypeLoginCrypte Login() const override { return {}; }
    quint32 IdentUtilisateur() const override { return Courante.Utilisateur; }
    quint32 NumeroArticleUtilisateur() const override { return 0; }
    quint32 IdentEtendu() const override { return Courante.Etendu; }
    quint32 IdentEffectif() const override { return Courante.Utilisateur; }
    TypeStatutConnection Statut() const override { return Courante.Statut; }
    void LireTout(TypeStatutConnection &aStatut, quint8 &aGenre, quint32 &aUtilisateur,
                  quint32 &aEtendu) const override
    {
        aStatut = Courante.Statut;
        aGenre = Courante.Genre;
        aUtilisateur = Courante.Utilisateur;
        aEtendu = Courante.Etendu;
    }
    // Replaces the current identity and also logs it, so a temporary change stays visible after
    // the old identity has been put back.
    void Renseigner(TypeStatutConnection aStatut, quint8 aGenre, quint32 aUtilisateur,
                    quint32 aEtendu) override
    {
        Courante = {aStatut, aGenre, aUtilisateur, aEtendu};
        Renseignements.push_back(Courante);
    }
    // This call and the next change nothing and leave no entry in Renseignements, so a test on
    // that list does not see them.
    void RenseignerSuperUtilisateur() override {}
    void Reinitialiser() override {}
    bool EstAdministratif() const override { return false; }
    bool ADroit(qint32) const override { return false; }
    // Refuses every login and leaves both output arguments untouched.
    bool VerifierIdentifiants(const TypeLoginCrypte &, const TypeMotDePasseCrypte &,
                              TypeResultatReponseLogin &, quint32 &) override
    {
        return false;
    }
};

namespace
{
void DeclarerTexte(TDeclarationParametres &d)
{
    d.Ajouter(QStringLiteral("Texte"), QStringLiteral("STRING"));
}
} // namespace

// The third argument declares the parameters that the class adds; a class that adds none passes
// nullptr.
ZEB_DEFINIR_CLASSE(TRequeteEssaiServeur, TRequeteReseau, &DeclarerTexte)
ZEB_DEFINIR_CLASSE(TRequeteArretEssai, TRequeteReseau, nullptr)

namespace
{

std::shared_ptr<TRequeteEssaiServeur> Requete(const QString &aTexte)
{
    auto r = std::make_shared<TRequeteEssaiServeur>();
    r->SetTexte(aTexte);
    return r;
}

QStringList Textes(const std::vector<TypeMessageStr> &aMessages)
{
    QStringList textes;
    for (const TypeMessageStr &m : aMessages)
        textes << m.Msg.Texte();
    return textes;
}

class OvServeurExchanges : public OvServeurFixture
{
protected:
    // The base fixture is set up first and torn down last, so the message box double is removed
    // while the base fixture still stands.
    void SetUp() override
    {
        OvServeurFixture::SetUp();
        TSingletonMetaInfo::Recenser(TRequeteEssaiServeur::ClasseStatique());
        TSingletonMetaInfo::Recenser(TRequeteArretEssai::ClasseStatique());
        TRequeteEssaiServeur::ReponsesAsynchrones.clear();
        platform::InstallerBoiteMessage(FBoites);
    }
    void TearDown() override
    {
        platform::InstallerBoiteMessage(nullptr);
        OvServeurFixture::TearDown();
    }

    // Waits until a marker sent last by the server reached the client: whatever the server
    // sent it before has arrived too.
    void Synchroniser(TClientEssai &aClient)
    {
        // The marker stays in the client's list, so later expectations include "fin". Use this
        // once per client and list, as an earlier marker would end the wait at once. A failed
        // ASSERT here leaves this helper but not the calling test.
        Serveur.EnvoyerMessageLibre(aClient.Ident(), QStringLiteral("fin"));
        ASSERT_TRUE(zebtest::AttendreQue([&] {
            return !aClient.Messages.empty() && aClient.Messages.back().Msg.Texte() == "fin";
        }));
    }

    std::shared_ptr<zebtest::TBoiteMessageEssai> FBoites =
        std::make_shared<zebtest::TBoiteMessageEssai>();
};

TEST_F(OvServeurExchanges, MessageToEveryMachineOfAUserButTheSender)
{
    TClientEssai &a = Loguer("martin", "secret");
    // The same user in capitals: the login ignores case, which gives two connections for one user.
    TClientEssai &b = Loguer("MARTIN", "secret");
    TClientEssai &admin = Loguer("admin", "racine");
    ASSERT_EQ(b.Reponse->Resultat, LoginOk);
    ASSERT_EQ(admin.Reponse->Resultat, LoginOk);

    // The message is addressed to a login, not to a connection number, so the server has to find
    // the user's connections itself.
    a.Client->EnvoyerMessageUtilisateur(LoginDepuisTexte(QStringLiteral("martin")).FValeurCryptee,
                                        QStringLiteral("Réunion à 10 h"));
    // Waiting for b first proves that the server has handled the message. The markers sent
    // afterwards can then show that nothing came to a or admin; sent earlier, they could arrive
    // before a wrong copy.
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !b.Messages.empty(); }));
    EXPECT_EQ(b.Messages[0].Msg.Texte(), QStringLiteral("Réunion à 10 h"));
    EXPECT_EQ(b.Messages[0].Destinataire, 0);
    Synchroniser(a);
    Synchroniser(admin);
    EXPECT_EQ(Textes(a.Messages), QStringList{QStringLiteral("fin")});
    EXPECT_EQ(Textes(admin.Messages), QStringList{QStringLiteral("fin")});
    // The server relays; it shows nothing itself.
    EXPECT_TRUE(FBoites->Textes.isEmpty());
}

TEST_F(OvServeurExchanges, MessageFromANotLoggedInMachineIsNotRelayed)
{
    TClientEssai &b = Loguer("martin", "secret");
    // This client is connected but does not log in, and it names a user who is really online, so
    // its own state is the reason for the refusal.
    TClientEssai &intrus = Connecter();
    intrus.Client->EnvoyerMessageUtilisateur(
        LoginDepuisTexte(QStringLiteral("martin")).FValeurCryptee, QStringLiteral("Hameçon"));
    Synchroniser(intrus); // the server has read the intruder's frame
    Synchroniser(b);
    // The marker alone in the list means that the text did not reach b.
    EXPECT_EQ(Textes(b.Messages), QStringList{QStringLiteral("fin")});
}

TEST_F(OvServeurExchanges, HostWithTheServerProfileAndNoApplicationName)
{
    Serveur.SetIdentProfilServeur(12);
    // The event is set before the client connects, because the host record is already there when
    // Connecter returns. It fills in values that the server must override, 99 and the application
    // name, next to others that must pass through.
    Serveur.RemplirHost = [](QObject *, qint32, TypeEnvoiHostServeur &aHost) {
        aHost.IdentifiantBase.DefinirTexte(QStringLiteral("BASE-2026"));
        aHost.VersionBase.NomApplication.DefinirTexte(QStringLiteral("ZEB"));
        aHost.VersionBase.NoVersion = 20;
        aHost.IdentProfilServeur = 99;
        aHost.PortTCP = 1;
    };
    TClientEssai &c = Connecter();
    ASSERT_TRUE(c.HostServeur);
    // The server's own profile, 12, wins over the 99 written by the event.
    EXPECT_EQ(c.HostServeur->IdentProfilServeur, 12u);
    EXPECT_TRUE(c.HostServeur->VersionBase.NomApplication.Texte().isEmpty());
    EXPECT_EQ(c.HostServeur->VersionBase.NoVersion, 20u);
    EXPECT_EQ(c.HostServeur->IdentifiantBase.Texte(), QStringLiteral("BASE-2026"));
    // The event may change the port it is given.
    EXPECT_EQ(c.HostServeur->PortTCP, 1);
}

TEST_F(OvServeurExchanges, HostCarriesTheListeningPort)
{
    TClientEssai &c = Connecter();
    ASSERT_TRUE(c.HostServeur);
    // The expected port is read from the listening socket, so the test depends on no fixed number.
    EXPECT_EQ(c.HostServeur->PortTCP, Serveur.CommunicationTcpServeur()->PortEcoute());
    // Without SetIdentProfilServeur the profile is sent as 0.
    EXPECT_EQ(c.HostServeur->IdentProfilServeur, 0u);
}

TEST_F(OvServeurExchanges, TwoAsynchronousThenOneSynchronousInOrder)
{
    int debuts = 0, fins = 0;
    Serveur.SurDebutRequete = [&] { ++debuts; };
    Serveur.SurFinRequete = [&] { ++fins; };
    TClientEssai &c = Loguer("martin", "secret");
    ASSERT_EQ(c.Reponse->Resultat, LoginOk);
    // The order is addressed to the client's own connection, and the server without partner
    // carries it out itself.
    const TypeInfosEchange destination{c.Ident(), GE_Unique};
    IResultatPtr resultat;
    c.Client->EnvoyerOrdreReseauAsynchrone(1, destination, resultat, 0,
                                           Requete(QStringLiteral("A")));
    c.Client->EnvoyerOrdreReseauAsynchrone(1, destination, resultat, 0,
                                           Requete(QStringLiteral("B")));
    const auto synchrone = Requete(QStringLiteral("C"));
    // This call blocks until its own reply comes. Orders are answered in the order sent, so the
    // replies to A and B have been handled by then and the checks below need no further wait.
    c.Client->EnvoyerOrdreReseauSynchrone(1, destination, resultat, 0, synchrone);
    EXPECT_EQ(synchrone->Texte(), QStringLiteral("réponse C"));
    EXPECT_EQ(TRequeteEssaiServeur::ReponsesAsynchrones,
              (QStringList{QStringLiteral("réponse A"), QStringLiteral("réponse B")}));
    // An order left here would mean a reply that was not matched with its request.
    EXPECT_TRUE(c.Client->OrdresEnAttente().empty());
    // Both events run once per order, synchronous or not: two and one make three.
    EXPECT_EQ(debuts, 3);
    EXPECT_EQ(fins, 3);
}

TEST_F(OvServeurExchanges, TheMachinesUserDuringItsOrder)
{
    auto service = std::make_shared<TUtilisateurConnecteEssai>();
    // Installed before the login, so the service is already in use when the order is executed.
    TSingletonDictionnaireExtensions::AjouterExtension(guids::IGestionUtilisateurConnecte, service);
    TClientEssai &c = Loguer("martin", "secret");
    service->Renseignements.clear(); // the client's own login filled it too
    // Puts back a known identity that differs from martin's; otherwise a missing restoration could
    // go unnoticed.
    service->Courante = {AutoriseConsult, 0, 1, 0};
    IResultatPtr resultat;
    c.Client->EnvoyerOrdreReseauSynchrone(1, {c.Ident(), GE_Unique}, resultat, 0,
                                          Requete(QStringLiteral("A")));
    // The local pointer keeps the object alive, so its log can still be read after the removal.
    TSingletonDictionnaireExtensions::SupprimerExtension(guids::IGestionUtilisateurConnecte);
    // The sender's identity for the order, then the previous one back.
    using I = TUtilisateurConnecteEssai::Identite;
    // Exactly two calls are expected: user 7 with the right to modify while the order runs, then
    // the four values set above.
    EXPECT_EQ(service->Renseignements,
              (std::vector<I>{I{AutoriseModif, GU_Standard, 7, 0}, I{AutoriseConsult, 0, 1, 0}}));
}

TEST_F(OvServeurExchanges, ExceptionRequiringAStopStopsTheServer)
{
    TClientEssai &c = Loguer("martin", "secret");
    ASSERT_EQ(c.Reponse->Resultat, LoginOk);
    QString message;
    // The failure comes back to the caller as an exception. If none came, message would stay empty
    // and the first check below would fail.
    try {
        IResultatPtr resultat;
        c.Client->EnvoyerOrdreReseauSynchrone(1, {c.Ident(), GE_Unique}, resultat, 0,
                                              std::make_shared<TRequeteArretEssai>());
    } catch (const Exception &e) {
        message = e.Message();
    }
    // The client learns the failure, and the server is down.
    EXPECT_FALSE(message.isEmpty());
    // Two states are checked: the TCP side is closed and the server as a whole is inactive.
    EXPECT_FALSE(Serveur.TcpActif());
    EXPECT_FALSE(Serveur.Actif());
}

// With no login the server does not execute the order but looks for a partner to pass it to; as
// there is none, the sender gets the forwarding error.
TEST_F(OvServeurExchanges, OrderFromANotLoggedInMachineRefusedWithoutPartner)
{
    TClientEssai &c = Connecter();
    IResultatPtr resultat;
    QString message;
    try {
        c.Client->EnvoyerOrdreReseauSynchrone(1, {c.Ident(), GE_Unique}, resultat, 0,
                                              Requete(QStringLiteral("A")));
    } catch (const Exception &e) {
        message = e.Message();
    }
    // The exact text tells this refusal apart from another failure, such as a lost connection,
    // which a check for a non-empty message would accept.
    EXPECT_EQ(message, QStringLiteral("Impossible de retransmettre l'ordre réseau au "
                                      "destinataire approprié (non actif) !"));
}

} // namespace
