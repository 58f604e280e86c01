/*
 * Checks how changes and whole copies of a users base travel between programs. Single changes go
 * as orders: Transmettre writes and reads one back, and Traiter applies it to the base that a
 * TPublication has made known. A whole base goes as a TContenuBaseUtilisateurs, encoded into a
 * block and loaded by ChargerBloc, which keeps article numbers and announces the differences. The
 * tests hold both paths to the same rule: a refused change leaves base and notifications as they
 * were. The notification lists are shared by all bases of the process, so the fixture also records
 * what happens in a copy.
 */
#include "FixtureBase.h"
#include "orders/BlocBaseUtilisateurs.h"
#include "orders/OrdresBaseUtilisateurs.h"
#include "serialization/BinaryFormatter.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"

using Table = TypeTableBaseUtilisateurs;

namespace
{

// Writes the order as its sender does and reads it back as the receiver does.
template <class O> std::shared_ptr<O> Transmettre(const O &aOrdre, const TFormeSerialisation &aMode)
{
    TBinaryFormatter ecriture;
    ecriture.EcrireObjet(&aOrdre, aMode);
    TBinaryFormatter lecture(ecriture.Octets());
    // The class of the object comes from the stream; if it is not an O the cast gives null, which
    // the callers check before going on.
    auto lu = std::dynamic_pointer_cast<O>(lecture.LireObjet(aMode));
    // Bytes left over would mean that writer and reader disagree on the fields of the order.
    EXPECT_EQ(lecture.OctetsRestants(), 0);
    return lu;
}

// Publishes a users base for the orders' execution while it lives.
class TPublication
{
public:
    explicit TPublication(const std::shared_ptr<TGestionBaseUtilisateurs> &aGestion)
    {
        // One entry is registered under two Guids, and the destructor removes it by the first
        // alone; the last test checks that the lookups find nothing afterwards.
        TSingletonDictionnaireExtensions::AjouterExtension(
            {guids::IGestionBaseUtilisateurs, guids::IGestionNetBaseUtilisateurs}, aGestion);
    }
    ~TPublication()
    {
        TSingletonDictionnaireExtensions::SupprimerExtension(guids::IGestionBaseUtilisateurs);
    }
};

// Handler made of an object and a method. Two handlers built from the same pair count as equal,
// which lets a test remove one without having kept it.
struct TAbonne {
    std::vector<int> *Journal;
    int Nom;
    void Recevoir(TypeGenreModif, quint32) { Journal->push_back(Nom); }
};

} // namespace

class ReplicationTest : public BaseUtilisateursTest
{
protected:
    // The fixture's base, shared so that it can be published.
    void SetUp() override
    {
        BaseUtilisateursTest::SetUp();
        // The empty deleter is needed because gestion is a member of the fixture: the shared
        // pointer must not delete it. A publication therefore has to end before the fixture does.
        partage = std::shared_ptr<TGestionBaseUtilisateurs>(&gestion, [](auto *) {});
    }
    std::shared_ptr<TGestionBaseUtilisateurs> partage;
};

TEST_F(ReplicationTest, ModificationOrderRoundTripChangesTheCopyAndNotifiesOnce)
{
    TPublication publication(partage);
    TypeUtilisateur martin = Utilisateur(2, "Martin D.", "mdupont", "nouveau");
    const TOrdreModificationUtilisateur envoye(GM_Modification, 2, martin);
    const auto recu = Transmettre(envoye, TFSModeRequete::Mode());
    ASSERT_TRUE(recu);
    // Null means that the order went through and has nothing to send back.
    EXPECT_EQ(recu->Traiter(), nullptr);

    EXPECT_EQ(Notifications,
              (std::vector<Notification>{{Table::Utilisateurs, GM_Modification, 2}}));
    TypeUtilisateur lu;
    ASSERT_TRUE(gestion.LireUtilisateur(2, lu));
    EXPECT_EQ(lu.NomUtilisateur, QStringLiteral("Martin D."));
    EXPECT_EQ(lu.LoginUtilisateur, martin.LoginUtilisateur) << "scrambled bytes cross unchanged";
    EXPECT_EQ(TexteMotDePasse(lu.MotDePasse), QStringLiteral("NOUVEAU"));
    // The modification must also update the search by login: the new one is found in any case, and
    // the old one no longer leads anywhere.
    EXPECT_TRUE(
        gestion.ChercherUtilisateurParLogin(LoginDepuisTexte(QStringLiteral("MDUPONT")), lu));
    EXPECT_FALSE(
        gestion.ChercherUtilisateurParLogin(LoginDepuisTexte(QStringLiteral("martin")), lu))
        << "the login index follows the change";
    // Still the same article: the assignment keeps pointing to it.
    EXPECT_EQ(gestion.AutorisationUtilisateur(2, 100), GA_ModifRestreinte);
}

// A notification tells what happened to the table, not what the order asked for: a creation over
// an existing Ident is announced as a modification, and a modification of a missing one as a
// creation.
TEST_F(ReplicationTest, EachKindOfChangeOnEachTable)
{
    TPublication publication(partage);
    struct Cas {
        const char *Nom;
        std::shared_ptr<TOrdreModificationBaseUtilisateurs> Ordre;
        std::vector<Notification> Attendu;
    };
    // The cases run in this order on one base and build on each other: group 12 and profile 102
    // must exist before assignment 1001 can refer to them. User 1 can be deleted because no
    // assignment names it.
    const Cas cas[] = {
        {"new group",
         std::make_shared<TOrdreModificationGroupeUtilisateurs>(
             GM_Creation, 12, Groupe(12, "Vie scolaire", GA_Consult)),
         {{Table::GroupesUtilisateurs, GM_Creation, 12}}},
        {"creation of an Ident already held replaces it",
         std::make_shared<TOrdreModificationGroupeUtilisateurs>(
             GM_Creation, 12, Groupe(12, "Vie scolaire", GA_Modif)),
         {{Table::GroupesUtilisateurs, GM_Modification, 12}}},
        {"modification of a missing Ident inserts it",
         std::make_shared<TOrdreModificationProfilServeur>(GM_Modification, 102,
                                                           Profil(102, "BTS")),
         {{Table::ProfilsServeurs, GM_Creation, 102}}},
        {"assignment by Idents",
         std::make_shared<TOrdreModificationAffectationUtilisateur>(GM_Creation, 1001, 1001, 102,
                                                                    12, 2),
         {{Table::AffectationsUtilisateurs, GM_Creation, 1001}}},
        {"deletion of the assignment",
         std::make_shared<TOrdreModificationAffectationUtilisateur>(GM_Suppression, 1001, 0, 0, 0,
                                                                    0),
         {{Table::AffectationsUtilisateurs, GM_Suppression, 1001}}},
        {"deletion of a missing Ident does nothing",
         std::make_shared<TOrdreModificationUtilisateur>(GM_Suppression, 55, TypeUtilisateur{}),
         {}},
        {"deletion of a user",
         std::make_shared<TOrdreModificationUtilisateur>(GM_Suppression, 1, TypeUtilisateur{}),
         {{Table::Utilisateurs, GM_Suppression, 1}}},
    };
    for (const Cas &c : cas) {
        Notifications.clear();
        // The template sees the base class here, so the stream must bring back the derived order
        // for Traiter to reach the right table.
        const auto recu = Transmettre(*c.Ordre, TFSModeRequete::Mode());
        ASSERT_TRUE(recu) << c.Nom;
        EXPECT_EQ(recu->Traiter(), nullptr) << c.Nom;
        EXPECT_EQ(Notifications, c.Attendu) << c.Nom;
    }
    // The end state confirms the notifications: the second order for group 12 won, and the
    // assignment and user 1 are gone.
    TypeGroupeUtilisateurs groupe;
    ASSERT_TRUE(gestion.LireGroupeUtilisateurs(12, groupe));
    EXPECT_EQ(groupe.Autorisations, GA_Modif);
    EXPECT_TRUE(gestion.NumeroParIdent(Table::ProfilsServeurs, 102) != 0);
    EXPECT_EQ(gestion.NumeroParIdent(Table::AffectationsUtilisateurs, 1001), 0u);
    EXPECT_EQ(gestion.NumeroParIdent(Table::Utilisateurs, 1), 0u);
}

TEST_F(ReplicationTest, AssignmentToAnUnknownArticleIsRefused)
{
    TPublication publication(partage);
    // The order names its articles by Ident: profile 100, group 11, user 77. No user has Ident 77,
    // so the conversion gives article number 0, which is the number quoted in the message.
    TOrdreModificationAffectationUtilisateur ordre(GM_Creation, 1002, 1002, 100, 11, 77);
    try {
        ordre.Traiter();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Erreur conversion déserialisation Article "
                                              "inexistant TXiUtilisateur - Numero = 0"));
    }
    EXPECT_EQ(gestion.Base().AffectationsUtilisateurs().Nombre(), 1u);
    EXPECT_TRUE(Notifications.empty());
}

TEST_F(ReplicationTest, DeletingAReferredUserByOrderFailsAndKeepsIt)
{
    TPublication publication(partage);
    TOrdreModificationUtilisateur ordre(GM_Suppression, 2, TypeUtilisateur{});
    // The exception leaves Traiter instead of becoming an error result, unlike a failed
    // ChargerBloc.
    EXPECT_THROW(ordre.Traiter(), EExceptionReferencementArticleSurSuppression);
    TypeUtilisateur lu;
    EXPECT_TRUE(gestion.LireUtilisateur(2, lu));
}

TEST(UsersBaseNotifiers, HandlersRunInRegistrationOrderUntilRemoved)
{
    std::vector<int> journal;
    TAbonne premier{&journal, 1}, second{&journal, 2};
    auto &liste = TNotificateursBaseUtilisateurs::GroupesUtilisateurs();
    liste.Add(TOnModificationBaseUtilisateurs(&premier, &TAbonne::Recevoir));
    liste.Add(TOnModificationBaseUtilisateurs(&second, &TAbonne::Recevoir));

    TBaseXiUtilisateurs base(MBU_Client, QStringLiteral("ZEB"));
    // Both handlers run once, in the order they were added. The change to a user that follows goes
    // to another list and must not reach them.
    base.ModifierGroupeUtilisateurs(GM_Creation, 3, Groupe(3, "G", GA_Consult));
    EXPECT_EQ(journal, (std::vector<int>{1, 2}));
    base.ModifierUtilisateur(GM_Creation, 3, Utilisateur(3, "U", "u", "p"));
    EXPECT_EQ(journal, (std::vector<int>{1, 2})) << "another list";

    // A new handler built from the same object and method takes the first one off; the deletion
    // then adds a single 2 to the journal.
    liste.Remove(TOnModificationBaseUtilisateurs(&premier, &TAbonne::Recevoir));
    base.ModifierGroupeUtilisateurs(GM_Suppression, 3, {});
    EXPECT_EQ(journal, (std::vector<int>{1, 2, 2}));
    // The handlers point to local variables and the list outlives this test, so the second must go
    // too. A count of 0 also shows that no earlier test left one behind.
    liste.Remove(TOnModificationBaseUtilisateurs(&second, &TAbonne::Recevoir));
    EXPECT_EQ(liste.Count(), 0);
}

// ---- Transfer of the whole base ----

TEST_F(ReplicationTest, FetchCarriesTheBaseWithItsArticleNumbersIntoACopy)
{
    // A hole in the users' numbering: the super-user (number 1) goes.
    TBaseXiUtilisateurs &reference = gestion.Base();
    reference.Utilisateurs().Supprimer(reference.NumeroParIdent(Table::Utilisateurs, 1));
    // Kind 0 takes all four tables, with the article numbers. The snapshot is made before the
    // transfer and serves as the reference for the copy.
    const TContenuBaseUtilisateurs attendu = gestion.ContenuATransferer(0);

    IResultatPtr resultat;
    std::shared_ptr<TCommandeRecupererBaseUtilisateurs> reponse;
    {
        TPublication publication(partage);
        // One object serves both ways: it crosses as a request, Traiter fills it from the
        // published base, and it crosses again in response mode with the block. Nothing comes back
        // as a separate result.
        const auto requete =
            Transmettre(TCommandeRecupererBaseUtilisateurs(0), TFSModeRequete::Mode());
        resultat = requete->Traiter();
        reponse = Transmettre(*requete, TFSModeReponse::Mode());
    }
    EXPECT_EQ(resultat, nullptr);
    ASSERT_TRUE(reponse);

    TGestionBaseUtilisateurs copie(QStringLiteral("ZEB"));
    // Drops the deletion of the super-user recorded above, so that what remains comes from loading
    // the copy.
    Notifications.clear();
    EXPECT_EQ(copie.ChargerBloc(reponse->GenreBase(), reponse->Bloc()), nullptr);
    EXPECT_EQ(copie.ContenuATransferer(0), attendu);
    // Martin keeps number 2 although he is now the sole user. Renumbered to 1, he would be lost to
    // the assignment, which refers to him by number.
    EXPECT_EQ(copie.Base().Utilisateurs().Numeros(), (std::vector<quint32>{2}));
    EXPECT_EQ(copie.AutorisationUtilisateur(2, 100), GA_ModifRestreinte);
    TypeUtilisateur martin;
    EXPECT_TRUE(
        copie.ChercherUtilisateurParLogin(LoginDepuisTexte(QStringLiteral("martin")), martin));
    // Creations are announced table by table: users, groups, profiles, then the assignments that
    // refer to them.
    EXPECT_EQ(Notifications, (std::vector<Notification>{
                                 {Table::Utilisateurs, GM_Creation, 2},
                                 {Table::GroupesUtilisateurs, GM_Creation, 10},
                                 {Table::GroupesUtilisateurs, GM_Creation, 11},
                                 {Table::ProfilsServeurs, GM_Creation, 100},
                                 {Table::ProfilsServeurs, GM_Creation, 101},
                                 {Table::AffectationsUtilisateurs, GM_Creation, 1000},
                             }));
    // The copy's numbers go on from there: the next user fills the hole.
    EXPECT_EQ(copie.Base().Utilisateurs().Ajouter(Utilisateur(9, "N", "n", "p")), 1u);
}

TEST_F(ReplicationTest, ReloadingTellsOnlyWhatChanged)
{
    // The edited content differs from the base in three places: user 1 is missing, Martin, now at
    // index 0, has a new address, and group 12 is added under article number 7.
    TContenuBaseUtilisateurs contenu = gestion.ContenuATransferer(0);
    contenu.Utilisateurs.removeIf([](const auto &a) { return a.Enregistrement.Ident == 1; });
    contenu.Utilisateurs[0].Enregistrement.Email = QStringLiteral("martin@ecole.fr");
    contenu.GroupesUtilisateurs.append({7, Groupe(12, "Vie scolaire", GA_Consult)});
    Notifications.clear();
    gestion.ChargerBaseTransferee(contenu);
    // Unchanged groups, profiles and assignments stay silent, though they were in the content as
    // well.
    EXPECT_EQ(Notifications, (std::vector<Notification>{
                                 {Table::Utilisateurs, GM_Suppression, 1},
                                 {Table::Utilisateurs, GM_Modification, 2},
                                 {Table::GroupesUtilisateurs, GM_Creation, 12},
                             }));
    // The number given by the content is kept, even though it leaves a gap after the two groups
    // already there.
    EXPECT_EQ(gestion.NumeroParIdent(Table::GroupesUtilisateurs, 12), 7u);
}

TEST_F(ReplicationTest, KindOneLeavesTheServerProfilesInPlace)
{
    // Kind 1 leaves the profiles out. The same kind has to be given when loading; with kind 0 the
    // empty table would mean that both profiles are gone, while assignment 1000 still needs
    // profile 100.
    TContenuBaseUtilisateurs contenu = gestion.ContenuATransferer(1);
    EXPECT_TRUE(contenu.ProfilsServeurs.isEmpty());
    contenu.GroupesUtilisateurs[1].Enregistrement.Nom = QStringLiteral("Enseignants");
    TypeProfilServeur profil;
    Notifications.clear();
    EXPECT_EQ(gestion.ChargerBloc(1, EncoderBlocBaseUtilisateurs(contenu)), nullptr);
    EXPECT_TRUE(gestion.LireProfilServeur(101, profil));
    EXPECT_EQ(gestion.Base().ProfilsServeurs().Nombre(), 2u);
    EXPECT_EQ(Notifications,
              (std::vector<Notification>{{Table::GroupesUtilisateurs, GM_Modification, 11}}));
}

TEST_F(ReplicationTest, AFailedLoadLeavesTheCopyAsItWas)
{
    const TContenuBaseUtilisateurs avant = gestion.ContenuATransferer(0);
    const QByteArray bon = EncoderBlocBaseUtilisateurs(avant);
    // The damaged copy keeps its length: the marker's first byte changes from 04 to 05, so the
    // reader arrives at the right place and finds the wrong value.
    QByteArray decale = bon;
    // The first table-end marker of the block (users file) loses a byte.
    decale[decale.indexOf(QByteArray::fromHex("04030201"))] = 0x05;

    TContenuBaseUtilisateurs assignationOrpheline = avant;
    // No user has article number 7, so the assignment would point to nothing.
    assignationOrpheline.AffectationsUtilisateurs[0].Enregistrement.NumeroUtilisateur = 7;
    TContenuBaseUtilisateurs loginsEnDouble = avant;
    // Index 1 is Martin, who gets the super-user's login under another seed: the collision is in
    // the text, not in the bytes.
    loginsEnDouble.Utilisateurs[1].Enregistrement.LoginUtilisateur =
        LoginDepuisTexte(QStringLiteral("ADMIN"));
    TContenuBaseUtilisateurs numeroExcessif = avant;
    // 0x7FFFFFFF is the 2147483647 of the expected message: such a number is refused rather than
    // accepted as a very large gap.
    numeroExcessif.GroupesUtilisateurs[1].Numero = 0x7FFFFFFF;

    const struct {
        const char *Nom;
        QByteArray Bloc;
        QString Message;
    } cas[] = {
        {"truncated block", bon.left(bon.size() - 6),
         QStringLiteral("Erreur conversion déserialisation Erreur de lecture du flux")},
        {"missing table-end marker", decale,
         QStringLiteral("Erreur conversion déserialisation décalage")},
        {"assignment to a missing user", EncoderBlocBaseUtilisateurs(assignationOrpheline),
         QStringLiteral("Erreur conversion déserialisation Article inexistant TXiUtilisateur - "
                        "Numero = 7")},
        {"two users with one login", EncoderBlocBaseUtilisateurs(loginsEnDouble),
         QStringLiteral("Erreur conversion déserialisation Création impossible dans la table "
                        "TXiUtilisateur")},
        {"article number far beyond the others", EncoderBlocBaseUtilisateurs(numeroExcessif),
         QStringLiteral("Erreur conversion déserialisation Article inexistant "
                        "TXiGroupeUtilisateurs - Numero = 2147483647")},
    };
    for (const auto &c : cas) {
        // A bad block gives an error result and no exception. Some of these faults lie in late
        // tables or in links between tables, so nothing may be replaced or announced until the
        // whole content has been accepted.
        const IResultatPtr resultat = gestion.ChargerBloc(0, c.Bloc);
        ASSERT_TRUE(resultat) << c.Nom;
        EXPECT_TRUE(resultat->EstErreur()) << c.Nom;
        EXPECT_EQ(resultat->Message(), c.Message) << c.Nom;
        // Compared after each case, so that a partial load cannot hide behind the next one.
        EXPECT_EQ(gestion.ContenuATransferer(0), avant) << c.Nom;
    }
    EXPECT_TRUE(Notifications.empty());
}

TEST(GestionBaseUtilisateurs, TheRelayBaseIsAnEmptyCopyFoundUnderBothGuids)
{
    auto gestion = std::make_shared<TGestionBaseUtilisateurs>(QStringLiteral("ZEB"));
    EXPECT_EQ(gestion->Mode(), MBU_Client);
    EXPECT_EQ(gestion->Base().Produit(), QStringLiteral("ZEB"));
    EXPECT_EQ(gestion->Base().Utilisateurs().Nombre(), 0u);
    // Before publication the lookup gives null, which also shows that the publications of earlier
    // tests have ended.
    EXPECT_EQ(GestionNetBaseUtilisateurs(), nullptr);
    {
        TPublication publication(gestion);
        // The two lookups must return the very same object, not two equal ones, or changes made
        // through one would not be seen through the other.
        EXPECT_EQ(GestionNetBaseUtilisateurs().get(), gestion.get());
        EXPECT_EQ(TCommandeReseauBaseUtilisateurs::BaseUtilisateurs().get(), gestion.get());
    }
    EXPECT_EQ(GestionNetBaseUtilisateurs(), nullptr);
}
