// The administrator lock: locking after the delay without activity (program clock frozen
// and moved), what counts as activity, the delay kept in the parameters document, and the
// password check of Authentifier against the users base's built-in user.
#include "BoiteMessageEssai.h"
#include "platform/I_PersistanceParametresApplicatif.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/MulticastEvent.h"
#include "users/ChiffrementLogin.h"
#include "users/ControleurActiviteUtilisateur.h"
#include "users/GestionBaseUtilisateurs.h"
#include "users/VerrouillageAdmin.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace
{

using platform::UneSeconde;

// The parameters document in memory; counts the saves.
class TParametresEnMemoire : public IPersistanceParametresApplicatif
{
public:
    // Gives the document a root at once: without it DocumentElement() would return a null element,
    // and there would be nowhere to attach the delay.
    TParametresEnMemoire()
    {
        FDocument.appendChild(FDocument.createElement(QStringLiteral("ROOT")));
    }
    bool Enregistrer() override
    {
        // The document is already in memory, so saving comes down to counting; tests use the count
        // to see how often the code asks for a save.
        ++Enregistrements;
        return true;
    }
    // Nothing to reload: what one TAuthentificationZEB wrote stays in FDocument, and the next one
    // built on the same object reads it from there.
    void Recharger() override {}
    QDomElement DocumentElement() const override { return FDocument.documentElement(); }
    QString Texte() const { return FDocument.toString(-1); }
    void DefinirTexte(const QString &aXml) { FDocument.setContent(aXml); }
    int Enregistrements = 0;

private:
    QDomDocument FDocument;
};

// Answers the next scripted password (std::nullopt: Annuler); records the logins shown.
class TDialogueScripte : public IDialogueVerificationMDP
{
public:
    // Consumes one scripted answer per call. An exhausted queue acts like a cancel, so a code path
    // that asks more often than the test planned gets false instead of reading past the end.
    bool Demander(const QString &aLogin, QString &aMotDePasse) override
    {
        // Recorded before the answer is looked at, so cancelled requests count as well.
        Logins << aLogin;
        if (Reponses.empty() || !Reponses.front()) {
            if (!Reponses.empty())
                Reponses.pop_front();
            return false;
        }
        // The password is handed over in upper case: a scripted "racine2024" reaches the lock as
        // "RACINE2024".
        aMotDePasse = Reponses.front()->toUpper();
        Reponses.pop_front();
        return true;
    }
    std::deque<std::optional<QString>> Reponses;
    QStringList Logins;
};

// Builds a user record from plain text. The name stays as typed, while login and password go
// through the same conversions the checks rely on.
TypeUtilisateur Utilisateur(quint32 aIdent, const QString &aLogin, const QString &aMotDePasse,
                            TypeGenreUtilisateur aGenre)
{
    TypeUtilisateur u;
    u.Ident = aIdent;
    u.GenreUtilisateur = aGenre;
    u.NomUtilisateur = aLogin;
    u.LoginUtilisateur = LoginDepuisTexte(aLogin);
    u.MotDePasse = MotDePasseDepuisTexte(aMotDePasse);
    return u;
}

class AdministratorLockTest : public ::testing::Test
{
protected:
    // Prepares the surroundings before any lock exists: a loaded base with two users, the base
    // published as an extension, a message box that records, and a listener for lock changes.
    void SetUp() override
    {
        Base->Charger();
        Base->Base().Utilisateurs().Ajouter(Utilisateur(
            1, QStringLiteral("admin"), QStringLiteral("Racine2024"), GU_SuperUtilisateur));
        Base->Base().Utilisateurs().Ajouter(
            Utilisateur(2, QStringLiteral("martin"), QStringLiteral("secret"), GU_Standard));
        // Ident 1 is the user "admin" added above; the password tests therefore expect that login
        // in the dialogue, not "martin".
        Base->Base().DefinirUtilisateurIntegre(1);
        // The same object is published under two identifiers; the tests withdraw it through the
        // first one.
        TSingletonDictionnaireExtensions::AjouterExtension(
            {guids::IGestionNetBaseUtilisateurs, guids::IGestionBaseUtilisateurs}, Base);
        platform::InstallerBoiteMessage(Boite);
        // Each notification adds one value, so tests can check both the order of the changes and
        // that none was sent twice.
        Evenements.Evenement<TNotificationChangementVerrouillageIU>().Add(TMethode<bool>(
            this, &Changements, [this](bool aVerrouille) { Changements.push_back(aVerrouille); }));
    }

    void TearDown() override
    {
        // The lock goes first, while the event manager, message box and base it works with still
        // exist. The other two are global registrations and would otherwise leak into the next
        // test.
        Verrou.reset();
        platform::InstallerBoiteMessage(nullptr);
        TSingletonDictionnaireExtensions::SupprimerExtension(guids::IGestionNetBaseUtilisateurs);
    }

    // Each call replaces the lock held in Verrou, so a reference from an earlier call is no longer
    // valid. Parametres is shared by all of them, which lets a test check what a second lock reads
    // back.
    TAuthentificationZEB &Creer(bool aSurveiller = true, bool aAvecDialogue = true)
    {
        Verrou = std::make_unique<TAuthentificationZEB>(&Evenements, Parametres, aSurveiller);
        if (aAvecDialogue)
            Verrou->DefinirDialogue(Dialogue);
        return *Verrou;
    }

    // Moves the frozen clock and lets the watching timer look at it.
    void Avancer(double aSecondes)
    {
        // The deadline check is called directly, so no event loop has to run and no real time
        // passes. A lock built without watching may have no controller, hence the test before the
        // call.
        platform::AvancerHorloge(aSecondes * UneSeconde);
        if (Verrou->Controleur())
            Verrou->Controleur()->VerifierEcheance();
    }

    // Declared first, so the clock is frozen before the other members are built and released after
    // they are gone.
    platform::THorlogeFixee Horloge{platform::EncoderDateHeure(2026, 3, 2, 8)};
    std::shared_ptr<TGestionBaseUtilisateurs> Base =
        std::make_shared<TGestionBaseUtilisateurs>(QStringLiteral("ZEB"));
    std::shared_ptr<TParametresEnMemoire> Parametres = std::make_shared<TParametresEnMemoire>();
    std::shared_ptr<TDialogueScripte> Dialogue = std::make_shared<TDialogueScripte>();
    std::shared_ptr<zebtest::TBoiteMessageEssai> Boite =
        std::make_shared<zebtest::TBoiteMessageEssai>();
    // Declared before Verrou, which receives its address and so must be destroyed earlier.
    TMulticastEventsManager Evenements;
    std::unique_ptr<TAuthentificationZEB> Verrou;
    std::vector<bool> Changements;
};

// Checks both sides of the limit: 179 s is still open, and 179 + 1 = 180 s locks, so reaching the
// delay exactly is enough.
TEST_F(AdministratorLockTest, LocksAfterTheDelayWithoutActivity)
{
    TAuthentificationZEB &verrou = Creer();
    // With nothing stored in the parameters document the delay is 180 s.
    EXPECT_EQ(verrou.Delai(), 180u);
    verrou.Surveiller(true);
    Avancer(179);
    EXPECT_FALSE(verrou.Verrouille());
    Avancer(1);
    EXPECT_TRUE(verrou.Verrouille());
    EXPECT_EQ(Changements, std::vector<bool>{true});
    // Locked, nothing is watched any more until the password opens it.
    EXPECT_FALSE(verrou.Controleur()->EnCours());
}

// What postpones the lock: each event comes 100 s after watching started; the lock is then
// looked at 100 s later, 200 s after the start.
struct CasActivite {
    // Also becomes the end of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char *Nom;
    // A factory rather than an event: the case must be copyable for the parameter list, and a
    // unique_ptr is not.
    std::function<std::unique_ptr<QEvent>()> Evenement;
    // True when the event restarts the delay, so that the lock is still open at the final look.
    bool Reporte;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const CasActivite &aCas, std::ostream *aFlux)
{
    *aFlux << aCas.Nom;
}

// Uses one point for the local, scene and global positions, so the result does not depend on which
// of them is compared. A move carries no button, any other type the left one.
std::unique_ptr<QEvent> Souris(QEvent::Type aType, QPointF aPosition)
{
    return std::make_unique<QMouseEvent>(aType, aPosition, aPosition, aPosition,
                                         aType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                                         aType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                                         Qt::NoModifier);
}

class ActivityTest : public AdministratorLockTest, public ::testing::WithParamInterface<CasActivite>
{
};

// With a delay of 180 s, an event that counts leaves 200 - 100 = 100 s of inactivity and the lock
// stays open; one that doesn't leaves the full 200 s and it closes.
TEST_P(ActivityTest, PostponesTheLockOrNot)
{
    TAuthentificationZEB &verrou = Creer();
    QObject cible;
    // The pointer was last seen at (40, 40).
    auto avant = Souris(QEvent::MouseMove, {40, 40});
    // Sent before watching starts. Without this known position, the later move to (40, 40) could
    // pass for a real movement.
    QCoreApplication::sendEvent(&cible, avant.get());
    verrou.Surveiller(true);
    Avancer(100);
    auto evenement = GetParam().Evenement();
    QCoreApplication::sendEvent(&cible, evenement.get());
    Avancer(100);
    EXPECT_EQ(verrou.Verrouille(), !GetParam().Reporte);
}

INSTANTIATE_TEST_SUITE_P(
    Events, ActivityTest,
    ::testing::Values(CasActivite{"KeyPress",
                                  [] {
                                      return std::make_unique<QKeyEvent>(QEvent::KeyPress,
                                                                         Qt::Key_A, Qt::NoModifier,
                                                                         QStringLiteral("a"));
                                  },
                                  true},
                      CasActivite{"MouseClick",
                                  [] {
                                      // Same point as the last move: a click counts even though
                                      // the pointer did not travel.
                                      return Souris(QEvent::MouseButtonPress, {40, 40});
                                  },
                                  true},
                      CasActivite{"MouseMoveElsewhere",
                                  [] {
                                      // One pixel to the right is enough to count as movement.
                                      return Souris(QEvent::MouseMove, {41, 40});
                                  },
                                  true},
                      CasActivite{"MouseMoveSamePosition",
                                  [] {
                                      // A move event that repeats the known position is not
                                      // activity, so the lock closes.
                                      return Souris(QEvent::MouseMove, {40, 40});
                                  },
                                  false},
                      CasActivite{"Paint",
                                  [] { return std::make_unique<QEvent>(QEvent::UpdateRequest); },
                                  false}),
    [](const auto &aInfo) { return std::string(aInfo.param.Nom); });

// Surveiller is not called here, so 1000 s, far beyond the 180 s delay, must not lock, and the key
// press must not start the countdown either.
TEST_F(AdministratorLockTest, ActivityWhileNotWatchingPostponesNothingLater)
{
    TAuthentificationZEB &verrou = Creer();
    QObject cible;
    QKeyEvent touche(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // Stopped: activity does not start the watching.
    QCoreApplication::sendEvent(&cible, &touche);
    Avancer(1000);
    EXPECT_FALSE(verrou.Verrouille());
    EXPECT_FALSE(verrou.Controleur()->EnCours());
}

// Covers delay 0 as "no automatic lock": however far the clock moves nothing closes, while an
// explicit DefinirVerrouille still works.
TEST_F(AdministratorLockTest, DelayZeroStopsWatchingButTheButtonStillLocks)
{
    TAuthentificationZEB &verrou = Creer();
    verrou.Surveiller(true);
    verrou.DefinirDelai(0);
    EXPECT_FALSE(verrou.Controleur()->EnCours());
    Avancer(100000);
    EXPECT_FALSE(verrou.Verrouille());
    verrou.DefinirVerrouille(true);
    EXPECT_TRUE(verrou.Verrouille());
    // Back to a delay: watching starts again once unlocked.
    verrou.DefinirVerrouille(false);
    // Setting a non-zero delay on an open lock restarts the countdown without another call to
    // Surveiller. The 100000 s already elapsed do not count: it takes 300 s from here, so 299
    // stays open.
    verrou.DefinirDelai(300);
    EXPECT_TRUE(verrou.Controleur()->EnCours());
    Avancer(299);
    EXPECT_FALSE(verrou.Verrouille());
    Avancer(1);
    EXPECT_TRUE(verrou.Verrouille());
}

TEST_F(AdministratorLockTest, TheDelayIsSavedInTheParametersDocumentAndReadBack)
{
    // One creation and one change give exactly one save, which shows that building the lock saves
    // nothing by itself.
    Creer().DefinirDelai(600);
    EXPECT_EQ(Parametres->Enregistrements, 1);
    EXPECT_TRUE(Parametres->Texte().contains(QStringLiteral(
        "<ControleurActiviteUtilisateur><Delai>600</Delai></ControleurActiviteUtilisateur>")))
        << qPrintable(Parametres->Texte());
    // A second lock on the same document picks up 600 rather than the default.
    EXPECT_EQ(Creer().Delai(), 600u);

    Parametres->DefinirTexte(QStringLiteral(
        "<ROOT><ControleurActiviteUtilisateur><Delai>dix</Delai></ControleurActiviteUtilisateur>"
        "</ROOT>"));
    // "dix" is not a number, so the stored value is ignored and the default of 180 applies, not 0.
    EXPECT_EQ(Creer().Delai(), 180u);
    // Without watching there is no delay.
    EXPECT_EQ(Creer(false).Delai(), 0u);
}

// Walks the menu entries once and compares texts, seconds and ticks separately; 1200 s is 20 x 60,
// so only "20 min" may be ticked.
TEST_F(AdministratorLockTest, TheMenuListsTheDelaysAndTicksTheCurrentOne)
{
    TAuthentificationZEB &verrou = Creer();
    verrou.DefinirDelai(1200);
    QStringList textes;
    QList<quint32> secondes;
    QStringList coches;
    for (const TypeEntreeMenuDelai &e : verrou.EntreesMenuDelais()) {
        textes << e.Texte;
        secondes << e.Secondes;
        if (e.Courant)
            coches << e.Texte;
    }
    EXPECT_EQ(textes, QStringList({"3 min", "5 min", "10 min", "20 min", "30 min", "60 min"}));
    EXPECT_EQ(secondes, QList<quint32>({180, 300, 600, 1200, 1800, 3600}));
    EXPECT_EQ(coches, QStringList{"20 min"});
}

// Image and help text describe what a click would do, not the current state: an open lock offers
// locking, a closed one unlocking.
TEST_F(AdministratorLockTest, TheButtonShowsTheState)
{
    TAuthentificationZEB &verrou = Creer();
    EXPECT_EQ(verrou.EtatBouton().NomImage, QStringLiteral("VerrouillerApplication"));
    EXPECT_EQ(verrou.EtatBouton().Aide, QStringLiteral("Verrouiller l'accès à l'application"));
    verrou.DefinirVerrouille(true);
    EXPECT_EQ(verrou.EtatBouton().NomImage, QStringLiteral("VerrouillerApplicationDeverrouiller"));
    EXPECT_EQ(verrou.EtatBouton().Aide, QStringLiteral("Déverrouiller l'accès à l'application"));
    // Setting the same state again changes nothing and tells nobody.
    verrou.DefinirVerrouille(true);
    // Two calls with true, yet a single entry.
    EXPECT_EQ(Changements, std::vector<bool>{true});
}

TEST_F(AdministratorLockTest, UnlockedAndWatchedAnswersWithoutAsking)
{
    // Surveiller was not called: being built with watching is enough for an open lock to answer
    // yes, even with no countdown running.
    EXPECT_TRUE(Creer().Authentifier());
    EXPECT_TRUE(Dialogue->Logins.isEmpty());
}

TEST_F(AdministratorLockTest, ThreeWrongPasswordsAnswerNo)
{
    TAuthentificationZEB &verrou = Creer();
    verrou.DefinirVerrouille(true);
    // Three near misses: too short, last digit different, and a trailing space, which is compared
    // rather than trimmed.
    Dialogue->Reponses = {QStringLiteral("racine"), QStringLiteral("Racine2025"),
                          QStringLiteral("RACINE2024 ")};
    EXPECT_FALSE(verrou.Authentifier());
    EXPECT_TRUE(verrou.Verrouille());
    // A fourth request would have added a fourth login, even with the queue empty, so this also
    // proves the limit of three.
    EXPECT_EQ(Dialogue->Logins, QStringList(3, QStringLiteral("ADMIN")));
    // The message follows every wrong attempt, the last one included.
    EXPECT_EQ(Boite->Textes, QStringList(3, QStringLiteral("Mot de passe incorrect !")));
}

TEST_F(AdministratorLockTest, TheRightPasswordInLowerCaseUnlocks)
{
    TAuthentificationZEB &verrou = Creer();
    verrou.DefinirVerrouille(true);
    // The first answer is wrong, so the success also shows that a failed attempt does not end the
    // questions.
    Dialogue->Reponses = {QStringLiteral("faux"), QStringLiteral("racine2024")};
    EXPECT_TRUE(verrou.Authentifier());
    EXPECT_FALSE(verrou.Verrouille());
    // Locking and unlocking are each announced once; the wrong attempt announces nothing.
    EXPECT_EQ(Changements, std::vector<bool>({true, false}));
    EXPECT_EQ(Boite->Textes, QStringList{QStringLiteral("Mot de passe incorrect !")});
    // Unlocked, watching runs again.
    EXPECT_TRUE(verrou.Controleur()->EnCours());
}

TEST_F(AdministratorLockTest, CancelAnswersNoAtOnce)
{
    TAuthentificationZEB &verrou = Creer();
    verrou.DefinirVerrouille(true);
    // The correct password waits behind the cancel: if the lock asked again it would open, and the
    // test would fail.
    Dialogue->Reponses = {std::nullopt, QStringLiteral("racine2024")};
    EXPECT_FALSE(verrou.Authentifier());
    EXPECT_EQ(Dialogue->Logins.size(), 1);
    EXPECT_TRUE(Boite->Textes.isEmpty());
}

TEST_F(AdministratorLockTest, WithoutTheBuiltInUserNothingIsAskedAndTheLockStays)
{
    // Withdrawn before the lock is created, so no base can be found from the start. TearDown then
    // removes the same identifier a second time.
    TSingletonDictionnaireExtensions::SupprimerExtension(guids::IGestionNetBaseUtilisateurs);
    TAuthentificationZEB &verrou = Creer();
    verrou.DefinirVerrouille(true);
    // The right password is ready, so a refusal cannot come from a wrong answer.
    Dialogue->Reponses = {QStringLiteral("racine2024")};
    EXPECT_FALSE(verrou.Authentifier());
    EXPECT_TRUE(Dialogue->Logins.isEmpty());
    EXPECT_TRUE(verrou.Verrouille());
    EXPECT_FALSE(verrou.MotDePasseAdministrateurUtilisable());
}

// A success is not remembered: the first call uses up the only answer, the second asks again, gets
// the cancel of an empty queue and answers no.
TEST_F(AdministratorLockTest, WithoutWatchingEveryCommandAsks)
{
    TAuthentificationZEB &verrou = Creer(false);
    Dialogue->Reponses = {QStringLiteral("racine2024")};
    EXPECT_TRUE(verrou.Authentifier());
    EXPECT_EQ(Dialogue->Logins.size(), 1);
    EXPECT_FALSE(verrou.Authentifier());
    EXPECT_EQ(Dialogue->Logins.size(), 2);
}

// With no dialogue set there is nobody to ask. The answer then follows the lock state alone, and a
// closed lock cannot be opened this way.
TEST_F(AdministratorLockTest, WithoutAWindowItAnswersYesUnlessLocked)
{
    TAuthentificationZEB &verrou = Creer(false, false);
    EXPECT_TRUE(verrou.Authentifier());
    verrou.DefinirVerrouille(true);
    EXPECT_FALSE(verrou.Authentifier());
}

TEST_F(AdministratorLockTest, ThePasswordIsUsableFromEightCharacters)
{
    EXPECT_TRUE(Creer().MotDePasseAdministrateurUtilisable());
    // "Racine2" has 7 characters, against 10 for the "Racine2024" accepted just before.
    TypeUtilisateur admin =
        Utilisateur(1, QStringLiteral("admin"), QStringLiteral("Racine2"), GU_SuperUtilisateur);
    // The lock created above is kept on purpose: its answer must change with the base, so the
    // password is looked up at each call and not remembered.
    Base->ModifierUtilisateur(GM_Modification, 1, admin);
    EXPECT_FALSE(Verrou->MotDePasseAdministrateurUtilisable());
    EXPECT_FALSE(Verrou->AuthentificationExterne());
}

struct CasMotDePasse {
    const char *Nom;
    const char *Stocke; // nullptr: the empty-password marker
    // Passed as typed, with no conversion to upper case beforehand.
    const char *Saisi;
    bool Correspond;
};

void PrintTo(const CasMotDePasse &aCas, std::ostream *aFlux)
{
    *aFlux << aCas.Nom;
}

class PasswordMatchTest : public ::testing::TestWithParam<CasMotDePasse>
{
};

// Calls the comparison directly, without the scripted dialogue and its upper-casing, so the
// function has to ignore case by itself.
TEST_P(PasswordMatchTest, ComparesInUpperCase)
{
    const CasMotDePasse &cas = GetParam();
    // A null Stocke takes the separate "no password" value instead of converting a text.
    const TypeMotDePasseCrypte stocke =
        cas.Stocke ? MotDePasseDepuisTexte(QString::fromUtf8(cas.Stocke)) : MotDePasseVide(1234);
    EXPECT_EQ(MotDePasseCorrespond(stocke, QString::fromUtf8(cas.Saisi)), cas.Correspond);
}

// In CutTo12 both sides shrink to their first 12 characters, "abcdefghijkl" and "ABCDEFGHIJKL", so
// the differing tails "mnop" and "xyz" don't matter. For a user without a password only empty
// input matches; typing the marker's own text is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordMatchTest,
    ::testing::Values(CasMotDePasse{"LowerCase", "Racine2024", "racine2024", true},
                      CasMotDePasse{"UpperCase", "Racine2024", "RACINE2024", true},
                      CasMotDePasse{"Shorter", "Racine2024", "racine202", false},
                      CasMotDePasse{"Longer", "Racine2024", "racine20244", false},
                      CasMotDePasse{"Empty", "Racine2024", "", false},
                      CasMotDePasse{"Accents", "élève", "ÉLÈVE", true},
                      // A stored password keeps 12 characters; what is typed is cut the same.
                      CasMotDePasse{"CutTo12", "abcdefghijklmnop", "ABCDEFGHIJKLxyz", true},
                      CasMotDePasse{"NoPasswordEmpty", nullptr, "", true},
                      CasMotDePasse{"NoPasswordMarkerText", nullptr, "<<mdp.vide>>", false}),
    [](const auto &aInfo) { return std::string(aInfo.param.Nom); });

} // namespace
