/*
 * Runs network orders from request bytes to reply and checks what each side ends up with.
 * TCommuniquantBoucle plays the network: a synchronous send serialises the order, gives the bytes
 * to ExecuterOrdreRecu, then reads the reply into the sender's order or raises the exception it
 * carries. TFausseBase and TFauxServeur take the place of the services the orders act on and
 * record what reaches them. Services are found through a process-wide extension dictionary, so
 * TPublication adds one for the length of a test and withdraws it afterwards; two tests depend on
 * no users base being there.
 */
#include "../serialization/ClassesTest.h"
#include "../serialization/OctetsTest.h"
#include "orders/BlocBaseUtilisateurs.h"
#include "orders/CommandeReseauComposee.h"
#include "orders/CommandesChargementBase.h"
#include "orders/Comportements.h"
#include "orders/GestionnaireInterlocuteurs.h"
#include "orders/I_ChangementBaseDemandee.h"
#include "orders/I_CommuniquantReseau.h"
#include "orders/Interlocuteur.h"
#include "orders/OrdreDeclencherException.h"
#include "orders/OrdreInvocationService.h"
#include "orders/OrdresBaseUtilisateurs.h"
#include "orders/ProxiesServices.h"
#include "orders/TraitementOrdres.h"
#include "serialization/BinaryFormatter.h"
#include "serialization/ExceptionsSerialisation.h"
#include "serialization/Resultat.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"

#include <gtest/gtest.h>

using namespace octets;

namespace
{

// A session component whose other side is in the same process: a synchronous send runs the
// receiving side's execution and reads the reply as the sending session does.
class TCommuniquantBoucle : public ICommuniquantReseau
{
public:
    IInterlocuteurPtr InterlocuteurDistant = std::make_shared<TInterlocuteur>(8);
    bool Tcp = true;
    int Envois = 0;
    qint32 DerniereDestination = -1;
    quint8 DernierGenre = 0;
    qint32 DerniereOption = -1;
    QString DernierNom;

    // Does the whole exchange before returning. aResultat stays null when no reply is due, is
    // taken from the order once the reply has been read into it, and is not set when the reply
    // carries an exception, which leaves this method as a C++ exception.
    void EnvoyerOrdreReseauSynchrone(qint32, const TypeInfosEchange &aDestination,
                                     IResultatPtr &aResultat, qint32 aOption,
                                     const std::shared_ptr<TOrdreReseau> &aOrdre) override
    {
        Noter(aDestination.IdentConnexion, aDestination.Genre, aOption, *aOrdre);
        aResultat = nullptr;
        // The receiving side works on its own object, rebuilt from the request bytes, and not on
        // *aOrdre. 77 is the connection ident it sees, and true asks for a reply even when the
        // bytes cannot be read.
        const TResultatExecutionOrdre execution = ExecuterOrdreRecu(
            SerialiserOrdre(*aOrdre, TFSModeRequete::Mode()), InterlocuteurDistant, 77, true);
        if (!execution.RepondreOrdre)
            return;
        // A reply of the order's own class is its reply form: reading it into *aOrdre fills the
        // object the caller already holds. A failed request is answered by a
        // TOrdreDeclencherException instead, which is rebuilt as a new order and raises when
        // executed.
        if (execution.Reponse.NomClasse == aOrdre->NomClasse()) {
            TBinaryFormatter f(execution.Reponse.Octets);
            f.LireObjetDans(*aOrdre, TFSModeReponse::Mode());
            aResultat = aOrdre->ResultatTraiter();
        } else {
            TComportementLocal().Executer(
                DeserialiserOrdre(execution.Reponse.Octets, TFSModeReponse::Mode()));
        }
    }
    // Only records the send: the order is neither serialised nor executed, so tests of
    // asynchronous sending look at the recorded fields and not at effects.
    void EnvoyerOrdreReseauAsynchrone(qint32, const TypeInfosEchange &aDestination,
                                      IResultatPtr &aResultat, qint32 aOption,
                                      const std::shared_ptr<TOrdreReseau> &aOrdre) override
    {
        Noter(aDestination.IdentConnexion, aDestination.Genre, aOption, *aOrdre);
        aResultat = nullptr;
    }
    bool UdpActif() const override { return false; }
    bool TcpActif() const override { return Tcp; }
    bool TcpEnModeExclusif() const override { return false; }

private:
    void Noter(qint32 aDestination, quint8 aGenre, qint32 aOption, const TOrdreReseau &aOrdre)
    {
        ++Envois;
        DerniereDestination = aDestination;
        DernierGenre = aGenre;
        DerniereOption = aOption;
        DernierNom = aOrdre.NomClasse();
    }
};

// Users base that logs calls as text. Contenu is what a fetch gets from it and Charge what a
// transfer puts into it; keeping them apart lets one class serve as source and as copy.
class TFausseBase : public IGestionBaseUtilisateurs
{
public:
    TContenuBaseUtilisateurs Contenu;
    TContenuBaseUtilisateurs Charge;
    QStringList Appels;
    TypeUtilisateur DernierUtilisateur;
    TypeAffectationUtilisateur DerniereAffectation;

    TContenuBaseUtilisateurs ContenuATransferer(quint8 aGenre) override
    {
        Appels << QStringLiteral("ContenuATransferer %1").arg(aGenre);
        return Contenu;
    }
    void ChargerBaseTransferee(const TContenuBaseUtilisateurs &aContenu) override
    {
        Charge = aContenu;
    }
    void ModifierUtilisateur(TypeGenreModif aGenre, quint32 aIdent,
                             const TypeUtilisateur &aUtilisateur) override
    {
        Appels << QStringLiteral("Utilisateur %1 %2").arg(aGenre).arg(aIdent);
        DernierUtilisateur = aUtilisateur;
    }
    void ModifierGroupeUtilisateurs(TypeGenreModif aGenre, quint32 aIdent,
                                    const TypeGroupeUtilisateurs &aGroupe) override
    {
        Appels << QStringLiteral("Groupe %1 %2 %3").arg(aGenre).arg(aIdent).arg(aGroupe.Nom);
    }
    void ModifierProfilServeur(TypeGenreModif aGenre, quint32 aIdent,
                               const TypeProfilServeur &aProfil) override
    {
        Appels << QStringLiteral("Profil %1 %2 %3").arg(aGenre).arg(aIdent).arg(aProfil.Nom);
    }
    void ModifierAffectationUtilisateur(TypeGenreModif aGenre, quint32 aIdent,
                                        const TypeAffectationUtilisateur &aAffectation) override
    {
        Appels << QStringLiteral("Affectation %1 %2").arg(aGenre).arg(aIdent);
        DerniereAffectation = aAffectation;
    }
    // Article number = Ident + 100 per table kind, so that conversions show.
    quint32 NumeroParIdent(TypeTableBaseUtilisateurs aTable, quint32 aIdent) const override
    {
        // Each table kind has its own offset, so a number looked up in the wrong table differs.
        // With enum value 0, ident 21 gives 21 + 100 = 121; with value 1 it gives 221.
        return aIdent + 100 * (static_cast<quint32>(aTable) + 1);
    }
    quint32 IdentParNumero(TypeTableBaseUtilisateurs aTable, quint32 aNumero) const override
    {
        return aNumero - 100 * (static_cast<quint32>(aTable) + 1);
    }
};

class TFauxServeur : public IChangementBaseDemandee
{
public:
    QStringList Appels;
    void ChangerBaseDemandee(qint32 aIdentConnexion, TypeGenreBaseDemandee aGenre,
                             const QString &aStrBase) override
    {
        Appels << QStringLiteral("%1 %2 %3").arg(aIdentConnexion).arg(aGenre).arg(aStrBase);
    }
};

// Publishes a service for the time of a test.
class TPublication
{
public:
    // Publication lasts until the destructor, so the object must be a named local: a temporary
    // would withdraw the service at the end of its own statement.
    TPublication(const QUuid &aGuid, const IInterfacePtr &aService) : FGuid(aGuid)
    {
        TSingletonDictionnaireExtensions::AjouterExtension(aGuid, aService);
    }
    // Also runs when an ASSERT returns early or an exception unwinds the test, which keeps the
    // service from leaking into the next one.
    ~TPublication() { TSingletonDictionnaireExtensions::SupprimerExtension(FGuid); }

private:
    QUuid FGuid;
};

class ExecutionTest : public ::testing::Test
{
protected:
    // Runs once before the suite's first test. Reading finds a class by the name in the bytes, so
    // the test orders must be registered before one of them is read.
    static void SetUpTestSuite() { RecenserClassesTest(); }
};

// Gives the message of an Exception raised by aAction, or a fixed text when nothing is raised, so
// one EXPECT_EQ checks both the throw and its wording. Other exception types pass through.
QString MessageLeve(const std::function<void()> &aAction)
{
    try {
        aAction();
    } catch (const Exception &e) {
        return e.Message();
    }
    return QStringLiteral("(no exception)");
}

} // namespace

TEST_F(ExecutionTest, ReceivedRequestIsExecutedAndAnsweredInReplyForm)
{
    // The counter is static and may have been raised by another test, hence the reset. The object
    // executed is rebuilt from bytes, so a count kept in requete itself would stay at 0.
    TRequeteTest::Executions = 0;
    auto interlocuteur = std::make_shared<TInterlocuteur>(8);
    TRequeteTest requete;
    IInterlocuteurPtr vu;
    qint32 identVu = 0;
    const TResultatExecutionOrdre execution =
        ExecuterOrdreRecu(SerialiserOrdre(requete, TFSModeRequete::Mode()), interlocuteur, 12,
                          false, [&](TOrdreReseau &aOrdre) {
                              vu = aOrdre.Interlocuteur();
                              identVu = aOrdre.IdentConnexion();
                          });
    EXPECT_EQ(TRequeteTest::Executions, 1);
    EXPECT_EQ(vu, interlocuteur);
    EXPECT_EQ(identVu, 12);
    ASSERT_TRUE(execution.RepondreOrdre);
    EXPECT_EQ(execution.Reponse.NomClasse, QStringLiteral("TRequeteTest"));
    // The reply form has no reply-expected byte: ResultatTraiter, nil here, directly follows the
    // upper-case class name.
    EXPECT_EQ(execution.Reponse.Octets, Chaine("TREQUETETEST") + Parametre("ResultatTraiter", Nil));
    EXPECT_FALSE(execution.ExceptionArretServeur);
}

TEST_F(ExecutionTest, WhetherAReplyIsExpectedIsReadFromTheRequestForm)
{
    EXPECT_TRUE(OrdreAttendReponse(SerialiserOrdre(TRequeteTest(), TFSModeRequete::Mode())));
    EXPECT_FALSE(OrdreAttendReponse(
        SerialiserOrdre(TCommandeSignalerDechargementBase(), TFSModeRequete::Mode())));
    // When the question cannot be settled the answer is yes: an unknown class counts as awaiting a
    // reply although its flag byte is 00, and so do bytes from which no name can be read.
    EXPECT_TRUE(OrdreAttendReponse(Chaine("TCLASSEINCONNUE") + Hex("00")));
    EXPECT_TRUE(OrdreAttendReponse(Hex("ffff")));
    EXPECT_EQ(LireNomClasse(SerialiserOrdre(TRequeteTest(), TFSModeRequete::Mode())),
              QStringLiteral("TREQUETETEST"));
    EXPECT_EQ(LireNomClasse(Hex("ffff")), QString());
}

TEST_F(ExecutionTest, TransportedExceptionRaisesAgainWithItsMessageOnTheRequestingSide)
{
    // The false only concerns bytes that cannot be read. This request is read and then fails, so
    // its own expectation of a reply decides.
    const TResultatExecutionOrdre execution =
        ExecuterOrdreRecu(SerialiserOrdre(TRequeteTestEchec(), TFSModeRequete::Mode()),
                          std::make_shared<TInterlocuteur>(8), 1, false);
    ASSERT_TRUE(execution.RepondreOrdre);
    EXPECT_EQ(execution.Reponse.NomClasse, QStringLiteral("TOrdreDeclencherException"));
    // The literal is cut after \x89 because a hex escape takes in the hex digits that follow it,
    // and the c of "chec" would be absorbed.
    EXPECT_EQ(execution.Reponse.Octets,
              Chaine("TORDREDECLENCHEREXCEPTION") + Parametre("ResultatTraiter", Nil) +
                  Parametre("Exception", Chaine("EEXCEPTIONSERIALISABLE") + Chaine("\xC3\x89"
                                                                                   "chec voulu")));

    const TOrdreReseauPtr reponse =
        DeserialiserOrdre(execution.Reponse.Octets, TFSModeReponse::Mode());
    EXPECT_EQ(MessageLeve([&] { TComportementLocal().Executer(reponse); }),
              QStringLiteral("Échec voulu"));
}

TEST_F(ExecutionTest, SynchronousSendOfAFailingRequestRaisesTheRemoteException)
{
    TCommuniquantBoucle composant;
    auto interlocuteur = std::make_shared<TInterlocuteur>(8, &composant);
    auto requete = std::make_shared<TRequeteTestEchec>();
    requete->SetInterlocuteur(interlocuteur);
    try {
        TComportementSynchrone().Executer(requete);
        FAIL() << "the remote exception must be raised here";
    } catch (const EExceptionSerialisable &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Échec voulu"));
    }
    EXPECT_EQ(composant.DernierNom, QStringLiteral("TRequeteTestEchec"));
    // The genre does not follow the interlocutor's constructor argument: 8 here and 4 in the
    // asynchronous test both give 2.
    EXPECT_EQ(composant.DernierGenre, 2);
}

TEST_F(ExecutionTest, UnregisteredClassIsAnsweredWithTheMetaInformationErrorWhenAReplyIsDue)
{
    // The class cannot be built, so no order runs. The same bytes are passed twice and only the
    // last argument changes, which decides whether the failure is answered.
    const QByteArray octets = Chaine("TCLASSEINCONNUE") + Hex("01");
    const TResultatExecutionOrdre avecReponse =
        ExecuterOrdreRecu(octets, std::make_shared<TInterlocuteur>(8), 1, true);
    ASSERT_TRUE(avecReponse.RepondreOrdre);
    const TOrdreReseauPtr reponse =
        DeserialiserOrdre(avecReponse.Reponse.Octets, TFSModeReponse::Mode());
    EXPECT_EQ(
        MessageLeve([&] { TComportementLocal().Executer(reponse); }),
        QStringLiteral(
            "Les méta-informations de nom \"TCLASSEINCONNUE\" sont incomplètes ou manquantes."));

    const TResultatExecutionOrdre sansReponse =
        ExecuterOrdreRecu(octets, std::make_shared<TInterlocuteur>(8), 1, false);
    EXPECT_FALSE(sansReponse.RepondreOrdre);
}

TEST_F(ExecutionTest, FailingCommandIsNotAnsweredOnceReadEvenWhenFailuresAreAnswered)
{
    // This order raises when executed and, being a command, awaits no reply. It can be read, so
    // the true below does not apply and the failure stays on this side.
    TOrdreDeclencherException commande(Exception(QStringLiteral("x")));
    const TResultatExecutionOrdre execution =
        ExecuterOrdreRecu(SerialiserOrdre(commande, TFSModeRequete::Mode()),
                          std::make_shared<TInterlocuteur>(8), 1, true);
    EXPECT_FALSE(execution.RepondreOrdre);
    EXPECT_FALSE(execution.ExceptionArretServeur);
}

TEST_F(ExecutionTest, ExceptionRequiringAStopIsAnsweredThenHandedBack)
{
    int apres = 0;
    const TResultatExecutionOrdre execution = ExecuterOrdreRecu(
        SerialiserOrdre(TRequeteTestArret(), TFSModeRequete::Mode()),
        std::make_shared<TInterlocuteur>(8), 1, false, {}, [&](TOrdreReseau &) { ++apres; });
    EXPECT_EQ(apres, 1);
    ASSERT_TRUE(execution.RepondreOrdre);
    // Fatal check, as std::rethrow_exception on a null pointer is undefined behaviour.
    ASSERT_TRUE(execution.ExceptionArretServeur);
    // The exception comes back as a pointer instead of being thrown, so the caller still receives
    // the reply and can send it before acting on the stop.
    EXPECT_THROW(std::rethrow_exception(execution.ExceptionArretServeur), EExceptionTestArret);

    // The requesting side raises it again as its own class.
    const TOrdreReseauPtr reponse =
        DeserialiserOrdre(execution.Reponse.Octets, TFSModeReponse::Mode());
    try {
        TComportementLocal().Executer(reponse);
        FAIL();
    } catch (const EExceptionTestArret &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Arrêt voulu"));
        // The stop marker is an interface of the exception's class, so finding it shows that the
        // reply rebuilt the class and not just the message.
        EXPECT_NE(dynamic_cast<const IArretServeurNecessaire *>(&e), nullptr);
    }
}

TEST_F(ExecutionTest, LocalBehaviourRefusesAnObjectThatIsNotAnOrder)
{
    const IResultatPtr resultat = TComportementLocal().Executer(std::make_shared<TResultat>());
    ASSERT_TRUE(EstEchec(resultat));
    EXPECT_EQ(resultat->Message(),
              QStringLiteral("L'objet de classe TResultat n'est pas un TOrdreReseau"));
    EXPECT_TRUE(EstEchec(TComportementSynchrone().Executer(std::make_shared<TErreur>())));
}

TEST_F(ExecutionTest, LocalBehaviourStoresTheResultInResultatTraiter)
{
    auto composee = std::make_shared<TCommandeReseauComposee>();
    // This command fails for want of a users base. The failure is kept as the composite's
    // sub-result and is not raised.
    composee->AjouterCommande(std::make_shared<TOrdreModificationUtilisateur>());
    const IResultatPtr resultat = TComportementLocal().Executer(composee);
    EXPECT_EQ(composee->ResultatTraiter(), resultat);
    ASSERT_TRUE(resultat);
    ASSERT_EQ(resultat->NombreResultats(), 1);
    // No users base is published here.
    EXPECT_EQ(resultat->Resultat(0)->Message(),
              QStringLiteral("Base des utilisateurs non disponible"));
}

TEST_F(ExecutionTest, SynchronousBehaviourWithoutInterlocutorIsAFailedResult)
{
    const IResultatPtr resultat =
        TComportementSynchrone().Executer(std::make_shared<TRequeteTest>());
    ASSERT_TRUE(EstEchec(resultat));
    EXPECT_EQ(resultat->Message(), QStringLiteral("L'ordre TRequeteTest n'a pas d'interlocuteur"));
}

TEST_F(ExecutionTest, InterlocutorSendsThroughItsComponentAndLendsItselfToTheOrder)
{
    TCommuniquantBoucle composant;
    auto interlocuteur = std::make_shared<TInterlocuteur>(4, &composant);
    auto ordre = std::make_shared<TCommandeSignalerDechargementBase>();
    // The component leaves its result null and the interlocutor hands that back, so null means
    // sent without a result. Sending also sets the order's interlocutor, which nothing had set
    // before.
    EXPECT_EQ(interlocuteur->EnvoyerOrdreAsynchrone(ordre, 64), nullptr);
    EXPECT_EQ(ordre->Interlocuteur(), interlocuteur);
    EXPECT_EQ(composant.DerniereDestination, 0);
    EXPECT_EQ(composant.DernierGenre, 2);
    EXPECT_EQ(composant.DerniereOption, 64);

    TInterlocuteur sansComposant(2);
    EXPECT_TRUE(EstEchec(sansComposant.EnvoyerOrdreSynchrone(ordre)));
}

TEST_F(ExecutionTest, ServerInterlocutorFollowsTheClientSessionEvents)
{
    TCommuniquantBoucle inactif, actif, etranger;
    // Added first but without TCP, so the send below has to pass over it to reach actif.
    inactif.Tcp = false;
    auto serveur = std::make_shared<TInterlocuteurServeur>(8);
    serveur->AjouterComposant(&inactif);
    serveur->AjouterComposant(&actif);

    // Second argument 1 opens the session and takes the ident from the third; 2 closes it and puts
    // the ident back to 0.
    serveur->EvenementCommunicationClient(&actif, 1, 31, 0);
    EXPECT_EQ(serveur->IdentConnexion(), 31);
    // etranger was not added to serveur, so its event must leave the ident at 31.
    serveur->EvenementCommunicationClient(&etranger, 1, 99, 0);
    EXPECT_EQ(serveur->IdentConnexion(), 31);

    serveur->EnvoyerOrdreAsynchrone(std::make_shared<TCommandeReseau>());
    EXPECT_EQ(inactif.Envois, 0);
    EXPECT_EQ(actif.Envois, 1);
    EXPECT_EQ(actif.DerniereDestination, 31);

    const auto liste = serveur->ListeProxiesParDefaut();
    serveur->EvenementCommunicationClient(&actif, 2, 31, 0);
    EXPECT_EQ(serveur->IdentConnexion(), 0);
    EXPECT_NE(serveur->ListeProxiesParDefaut(), liste); // proxies dropped with the connection

    actif.Tcp = false;
    EXPECT_TRUE(EstEchec(serveur->EnvoyerOrdreSynchrone(std::make_shared<TRequeteTest>())));
}

TEST_F(ExecutionTest, UnregisteredProxyListRaisesItsMessage)
{
    auto interlocuteur = std::make_shared<TInterlocuteur>(2);
    const QUuid guid("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
    // QUuid::toString writes lower-case digits, whereas this message shows them in upper case, so
    // the text depends on an explicit conversion.
    EXPECT_EQ(MessageLeve([&] { interlocuteur->ListeProxies(guid); }),
              QStringLiteral("Liste proxies non recensée {0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"));
    auto liste = std::make_shared<TListeProxiesServicesInvocables>(interlocuteur);
    interlocuteur->RecenserListeProxies(guid, liste);
    EXPECT_EQ(interlocuteur->ListeProxies(guid), liste);
}

TEST_F(ExecutionTest, ManagerMapsIdentsToInterlocutors)
{
    TGestionnaireInterlocuteurs gestionnaire;
    auto deux = std::make_shared<TInterlocuteur>(2);
    auto huit = std::make_shared<TInterlocuteurServeur>(8);
    gestionnaire.Ajouter(2, deux);
    gestionnaire.Ajouter(8, huit);
    EXPECT_EQ(gestionnaire.Interlocuteur(2), deux);
    EXPECT_EQ(gestionnaire.Interlocuteur(8), huit);
    // An ident without an entry gives null and raises nothing, so callers have to test the
    // pointer.
    EXPECT_EQ(gestionnaire.Interlocuteur(4), nullptr);
    gestionnaire.Supprimer(2);
    EXPECT_EQ(gestionnaire.Interlocuteur(2), nullptr);
    EXPECT_EQ(gestionnaire.Interlocuteur(8), huit);
}

TEST_F(ExecutionTest, ManagerIsPublishedInTheExtensionDictionary)
{
    // Needs a dictionary without a manager, so a test that publishes one has to withdraw it, as
    // this one does at its end.
    EXPECT_EQ(TGestionnaireInterlocuteurs::Publie(), nullptr);
    const IGestionnaireInterlocuteursPtr gestionnaire = TGestionnaireInterlocuteurs::Publier();
    EXPECT_EQ(TGestionnaireInterlocuteurs::Publie(), gestionnaire);
    EXPECT_EQ(TSingletonDictionnaireExtensions::GetExtension(guids::IGestionnaireInterlocuteurs),
              gestionnaire);
    TGestionnaireInterlocuteurs::Retirer();
    EXPECT_EQ(TGestionnaireInterlocuteurs::Publie(), nullptr);
}

TEST_F(ExecutionTest, ModificationOrdersApplyTheirChangeToThePublishedBase)
{
    auto base = std::make_shared<TFausseBase>();
    TPublication publication(guids::IGestionBaseUtilisateurs, base);
    TypeUtilisateur u;
    u.Ident = 9;
    u.NomUtilisateur = QStringLiteral("Dupont");
    TypeGroupeUtilisateurs g;
    g.Nom = QStringLiteral("Profs");
    TypeProfilServeur p;
    p.Nom = QStringLiteral("P1");

    // One order per table, covering the three kinds of change, logged as 0 for creation, 1 for
    // modification and 2 for deletion. The last order takes the change's ident, the record's
    // ident, then profile 21, group 22 and user 23.
    const std::shared_ptr<TOrdreReseau> ordres[] = {
        std::make_shared<TOrdreModificationUtilisateur>(GM_Creation, 9, u),
        std::make_shared<TOrdreModificationGroupeUtilisateurs>(GM_Modification, 4, g),
        std::make_shared<TOrdreModificationProfilServeur>(GM_Suppression, 3, p),
        std::make_shared<TOrdreModificationAffectationUtilisateur>(GM_Creation, 11, 11, 21, 22, 23),
    };
    // As received: read back from the request form, then executed here.
    for (const auto &ordre : ordres) {
        const TResultatExecutionOrdre execution =
            ExecuterOrdreRecu(SerialiserOrdre(*ordre, TFSModeRequete::Mode()),
                              std::make_shared<TInterlocuteur>(8), 1, true);
        // As failures are asked to be answered, an order that could not be read would show here. A
        // failure during execution would show only in the log below.
        EXPECT_FALSE(execution.RepondreOrdre);
    }
    // The name P1 is missing after "Profil 2 3 " because a deletion carries no record.
    EXPECT_EQ(base->Appels, QStringList({"Utilisateur 0 9", "Groupe 1 4 Profs", "Profil 2 3 ",
                                         "Affectation 0 11"}));
    EXPECT_EQ(base->DernierUtilisateur.NomUtilisateur, QStringLiteral("Dupont"));
    // Idents became the article numbers of this copy.
    EXPECT_EQ(base->DerniereAffectation.Ident, 11u);
    EXPECT_EQ(base->DerniereAffectation.NumeroProfilServeur,
              base->NumeroParIdent(TypeTableBaseUtilisateurs::ProfilsServeurs, 21));
    EXPECT_EQ(base->DerniereAffectation.NumeroGroupeUtilisateurs,
              base->NumeroParIdent(TypeTableBaseUtilisateurs::GroupesUtilisateurs, 22));
    EXPECT_EQ(base->DerniereAffectation.NumeroUtilisateur,
              base->NumeroParIdent(TypeTableBaseUtilisateurs::Utilisateurs, 23));
}

TEST_F(ExecutionTest, AssignmentOrderBuiltFromARecordSendsIdentsNotNumbers)
{
    TFausseBase base;
    TypeAffectationUtilisateur a;
    a.Ident = 11;
    // The record holds this base's numbers, which the order's constructor turns back into idents
    // through base. Sent unchanged, they would point at other articles in a copy that numbers them
    // differently.
    a.NumeroProfilServeur = base.NumeroParIdent(TypeTableBaseUtilisateurs::ProfilsServeurs, 21);
    a.NumeroGroupeUtilisateurs =
        base.NumeroParIdent(TypeTableBaseUtilisateurs::GroupesUtilisateurs, 22);
    a.NumeroUtilisateur = base.NumeroParIdent(TypeTableBaseUtilisateurs::Utilisateurs, 23);
    TOrdreModificationAffectationUtilisateur ordre(GM_Creation, 11, a, base);
    EXPECT_EQ(SerialiserOrdre(ordre, TFSModeRequete::Mode()),
              Chaine("TORDREMODIFICATIONAFFECTATIONUTILISATEUR") + Hex("00") + Le32(0) + Le32(11) +
                  Le32(11) + Le32(21) + Le32(22) + Le32(23));
}

TEST_F(ExecutionTest, FetchOfTheUsersBaseCrossesAndLoadsIntoTheCopy)
{
    auto base = std::make_shared<TFausseBase>();
    TArticleBase<TypeGroupeUtilisateurs> groupe;
    groupe.Numero = 1;
    groupe.Enregistrement.Ident = 5;
    groupe.Enregistrement.Nom = QStringLiteral("Profs");
    base->Contenu.GroupesUtilisateurs << groupe;
    base->Contenu.IdentGroupeIntegre = 5;
    TPublication publication(guids::IGestionBaseUtilisateurs, base);

    TCommuniquantBoucle composant;
    auto interlocuteur = std::make_shared<TInterlocuteur>(8, &composant);
    auto fetch = std::make_shared<TCommandeRecupererBaseUtilisateurs>(1);
    fetch->SetInterlocuteur(interlocuteur);
    // The published base supplies the reply's block on the receiving side, and reading the reply
    // puts it into fetch. No local base is touched until AppliquerBaseRecue is called.
    const IResultatPtr resultat = TComportementSynchrone().Executer(fetch);
    EXPECT_FALSE(EstEchec(resultat));
    EXPECT_EQ(base->Appels, QStringList({"ContenuATransferer 1"}));

    TFausseBase copie;
    fetch->AppliquerBaseRecue(copie);
    // The fake returns Contenu with its genre unchanged, so the requested genre 1 has to be set in
    // the expected value.
    TContenuBaseUtilisateurs attendu = base->Contenu;
    attendu.Genre = 1;
    EXPECT_EQ(copie.Charge, attendu);
}

TEST_F(ExecutionTest, FetchWithoutAPublishedBaseIsAFailedResult)
{
    // No TPublication here. The remote failure comes back as the order's result and is therefore
    // returned, not raised.
    TCommuniquantBoucle composant;
    auto interlocuteur = std::make_shared<TInterlocuteur>(8, &composant);
    auto fetch = std::make_shared<TCommandeRecupererBaseUtilisateurs>(0);
    fetch->SetInterlocuteur(interlocuteur);
    const IResultatPtr resultat = TComportementSynchrone().Executer(fetch);
    ASSERT_TRUE(EstEchec(resultat));
    EXPECT_EQ(resultat->Message(), QStringLiteral("Base des utilisateurs non disponible"));
}

TEST_F(ExecutionTest, RequestedBaseCommandsReachTheServer)
{
    auto serveur = std::make_shared<TFauxServeur>();
    TPublication publication(guids::IServeur, serveur);
    // This order names the connection it concerns, 7, and that one is logged, not the 1 of the
    // connection that brought it. GBD_BaseArchive is logged as 3.
    ExecuterOrdreRecu(SerialiserOrdre(TCommandeModificationChargementBase(
                                          7, QStringLiteral("Base é"), GBD_BaseArchive),
                                      TFSModeRequete::Mode()),
                      std::make_shared<TInterlocuteur>(8), 1, false);
    // This command carries no ident, so the server gets that of the receiving connection, 54, with
    // kind 0 and an empty name.
    ExecuterOrdreRecu(SerialiserOrdre(TCommandeSignalerDechargementBase(), TFSModeRequete::Mode()),
                      std::make_shared<TInterlocuteur>(8), 54, false);
    EXPECT_EQ(serveur->Appels, QStringList({"7 3 Base é", "54 0 "}));
}

TEST_F(ExecutionTest, RemoteInvocationThroughAProxyReturnsTheServiceResult)
{
    class TServiceEcho : public IServiceInvocable
    {
    public:
        IResultatPtr Invoquer(const QString &aOperation, const TObjetSerialisablePtr &aArguments,
                              TObjetSerialisablePtr &aRetour) override
        {
            // Set even when the result is an error. The object crosses in both directions, so the
            // caller gets a rebuilt TErreur and not its own.
            aRetour = aArguments;
            return aOperation == QStringLiteral("Echouer") ? CreerErreur(QStringLiteral("non"))
                                                           : nullptr;
        }
    };
    const QUuid guidService("{11111111-2222-3333-4444-555555555555}");
    TPublication publication(guidService, std::make_shared<TServiceEcho>());

    TCommuniquantBoucle composant;
    auto interlocuteur = std::make_shared<TInterlocuteur>(16, &composant);
    const auto proxy = interlocuteur->ListeProxiesParDefaut()->Proxy(guidService);
    TObjetSerialisablePtr retour;
    EXPECT_EQ(proxy->Invoquer(QStringLiteral("Echo"),
                              std::make_shared<TErreur>(QStringLiteral("aller")), retour),
              nullptr);
    const auto erreur = std::dynamic_pointer_cast<TErreur>(retour);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->Message(), QStringLiteral("aller"));
    EXPECT_EQ(proxy->Invoquer(QStringLiteral("Echouer"), nullptr, retour)->Message(),
              QStringLiteral("non"));

    // A proxy can be had for a guid under which nothing is published; only the call fails, with a
    // failed result and not an exception.
    const auto inconnu = interlocuteur->ListeProxiesParDefaut()->Proxy(QUuid::createUuid());
    EXPECT_TRUE(EstEchec(inconnu->Invoquer(QStringLiteral("Echo"), nullptr, retour)));
}
