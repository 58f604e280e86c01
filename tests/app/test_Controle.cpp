// The control command against a real relay on loopback: zebrelais --etat, --debloquer,
// --debloquer-tout and --deconnecter reach the running relay through its Unix socket, which
// only its own user may use.
#include "ProcessusEssai.h"
#include "shell/CodesSortie.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

using essai::TProcessus;

// What one finished command left. Code is -1 when the process did not end normally, a value no
// Unix exit status (0 to 255) can take, so a crash never passes for a reported failure.
struct TSortie {
    int Code = -1;
    QString Standard, Erreur;
};

// Each test gets its own main server, a relay logged in to it and a temporary folder, so a
// suspension or a disconnection in one test cannot reach the next.
class Control : public ::testing::Test
{
protected:
    // The steps depend on each other: the folder and its user file come first, the server reads
    // that file and yields PortServeur, and the relay needs that port. A failed ASSERT here skips
    // the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(Dossier.isValid());
        // A runtime folder every user may cross: only the socket's own mode keeps others out.
        QFile::setPermissions(Dossier.path(), QFile::Permissions(0x7755));
        QDir().mkpath(Dossier.filePath("run"));
        QFile::setPermissions(Dossier.filePath("run"), QFile::Permissions(0x7755));
        // Kept so that TearDown can put it back: qputenv changes the whole test process, including
        // the tests that follow. An unset variable reads as empty and is unset again.
        RuntimeAvant = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", Dossier.filePath("run").toUtf8());
        QFile fichier(Dossier.filePath("utilisateurs.txt"));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        // The user numbers matter: martin is 2 and durand is 3, and the tests look for these
        // numbers in the report of --etat and in the relay's log.
        fichier.write("utilisateur 2 martin secret standard Paul Martin\n"
                      "utilisateur 3 durand azerty standard Claire Durand\n"
                      "utilisateur 4 spr relais super Compte du relais\n"
                      "groupe 2 modif Enseignants\nprofil 1 Essai\n"
                      "affectation 2 1 2 2\naffectation 3 1 2 3\n");
        // Closing flushes the text to disk; the server started next would otherwise risk reading
        // an incomplete file.
        fichier.close();
        PortServeur = essai::DemarrerServeur(Serveur, fichier.fileName());
        ASSERT_FALSE(PortServeur.isEmpty());
        PortRelais = essai::DemarrerRelais(Relais, "127.0.0.1", PortServeur,
                                           essai::MotDePasseRelais, Dossier.filePath("relais"));
        ASSERT_FALSE(PortRelais.isEmpty()) << Relais.Sortie();
    }

    void TearDown() override
    {
        if (RuntimeAvant.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", RuntimeAvant);
    }

    // zebrelais with aParametres in the relay's environment (so that it finds its socket).
    TSortie Commande(const QStringList &aParametres, const QString &aProgramme = ZEBRELAIS_EXE)
    {
        QProcess p;
        p.setProcessEnvironment(essai::EnvironnementRelais(Dossier.filePath("relais")));
        p.start(aProgramme, aParametres);
        // EXPECT rather than ASSERT, because the ASSERT macros can only be used in functions that
        // return void.
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Returns once the client has printed that its echoes are over, so it is known to be logged
    // in; --attendre then keeps it connected. A failed ASSERT leaves this helper only, not the
    // calling test.
    void ClientAttendant(TProcessus &aClient, const QString &aLogin, const QString &aMotDePasse)
    {
        essai::LancerClient(aClient, PortRelais, aLogin, aMotDePasse, {"--attendre"});
        ASSERT_FALSE(aClient.Attendre(QRegularExpression("^Échos terminés")).isEmpty())
            << aClient.Sortie();
    }

    // Wrong passwords from the loopback until it is suspended.
    void Suspendre()
    {
        // Ten attempts at most, ending as soon as the relay's output shows the suspension, so the
        // tests do not depend on the exact number of failures it tolerates.
        for (int i = 0; i < 10 && !Relais.Lu.contains("Suspended address"); ++i) {
            TProcessus intrus;
            essai::LancerClient(intrus, PortRelais, "durand", "mauvais");
            intrus.AttendreFin();
            Relais.Attendre(QRegularExpression("Failed|Suspended|Refused"));
            // The wait above stops at the first matching line. If "Failed" matched and "Suspended
            // address" is already buffered behind it, reading the remaining whole lines lets the
            // loop condition see it and avoids one more attempt.
            while (Relais.P->canReadLine())
                Relais.Lu += QString::fromUtf8(Relais.P->readLine());
        }
        ASSERT_TRUE(Relais.Lu.contains("Suspended address 127.0.0.1")) << Relais.Sortie();
    }

    // Declared before the processes, hence destroyed after them: the folder holding their files
    // outlives both objects.
    QTemporaryDir Dossier;
    QByteArray RuntimeAvant;
    TProcessus Serveur;
    TProcessus Relais;
    QString PortServeur;
    QString PortRelais;
};

// Both clients must log in before the suspension, since they share the loopback address with the
// intruder. The count of 2 afterwards also shows that suspending an address leaves its open
// connections alone.
TEST_F(Control, EtatListsTheClientsAndTheSuspendedAddress)
{
    TProcessus martin, durand;
    ClientAttendant(martin, "martin", "secret");
    ClientAttendant(durand, "durand", "azerty");
    Suspendre();
    const TSortie etat = Commande({"--etat"});
    EXPECT_EQ(etat.Code, codes_sortie::Succes) << etat.Erreur.toStdString();
    const std::string texte = etat.Standard.toStdString();
    EXPECT_TRUE(etat.Standard.startsWith(
        "in service, 2 clients, main server 127.0.0.1:" + PortServeur + "\n"))
        << texte;
    EXPECT_TRUE(etat.Standard.contains("ports: TCP " + PortRelais + ", presence off\n")) << texte;
    EXPECT_TRUE(etat.Standard.contains("security level: 3\n")) << texte;
    // MultilineOption lets ^ and $ match at every line of the report; without it the pattern could
    // only match the whole text. The single captured digit is the user number.
    const QRegularExpression client("^  #\\d+ 127\\.0\\.0\\.1 user (\\d) for \\d+ s$",
                                    QRegularExpression::MultilineOption);
    QStringList utilisateurs;
    for (auto it = client.globalMatch(etat.Standard); it.hasNext();)
        utilisateurs << it.next().captured(1);
    // Sorted so that the comparison does not depend on the order in which the relay lists its
    // clients.
    utilisateurs.sort();
    EXPECT_EQ(utilisateurs, (QStringList{"2", "3"})) << texte;
    // Other suspended entries may come before the loopback one. The remaining time must begin with
    // 1 to 9, so "0 s left" does not match.
    EXPECT_TRUE(etat.Standard.contains(
        QRegularExpression("suspended:\n(  .*\n)*  127\\.0\\.0\\.1 \\((any machine|machine "
                           "\"[^\"]*\")\\) [1-9]\\d* s left\n")))
        << texte;
}

TEST_F(Control, DebloquerLetsTheAddressInAgainAndDeconnecterDropsAClient)
{
    Suspendre();
    // An address that is not suspended gives a failure, and must not lift the suspension of
    // another one.
    EXPECT_EQ(Commande({"--debloquer", "10.9.9.9"}).Code, codes_sortie::Echec);
    const TSortie debloquer = Commande({"--debloquer", "127.0.0.1"});
    EXPECT_EQ(debloquer.Code, codes_sortie::Succes) << debloquer.Standard.toStdString();
    EXPECT_FALSE(
        Relais.Attendre(QRegularExpression("lifted the suspension of 127\\.0\\.0\\.1$")).isEmpty())
        << Relais.Sortie();
    TProcessus martin;
    // This login comes from the address that was suspended, so its success proves that the
    // suspension is really lifted, beyond what the log says.
    ClientAttendant(martin, "martin", "secret");
    const QString ident = Relais.Attendre(
        QRegularExpression("Client #(\\d+) from 127\\.0\\.0\\.1 logged in as user 2$"));
    ASSERT_FALSE(ident.isEmpty()) << Relais.Sortie();

    EXPECT_EQ(Commande({"--deconnecter", "99999"}).Code, codes_sortie::Echec);
    EXPECT_EQ(Commande({"--deconnecter", ident}).Code, codes_sortie::Succes);
    // Waiting for the client's end ensures that it has printed the cause before its output is
    // examined.
    martin.AttendreFin();
    EXPECT_TRUE(martin.Lu.contains("cause MDA_DeconnexionParAdministrateur (2)"))
        << martin.Sortie();
    // The only suspension was lifted above, so this also shows that lifting everything succeeds
    // when nothing is left to lift.
    EXPECT_EQ(Commande({"--debloquer-tout"}).Code, codes_sortie::Succes);
}

TEST_F(Control, AnotherUserIsRefused)
{
    // Only root can run a command as another user through runuser without a password.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the client as nobody";
    const QString runuser = QStandardPaths::findExecutable("runuser");
    if (runuser.isEmpty())
        GTEST_SKIP() << "runuser is not installed";
    const TSortie autre = Commande({"-u", "nobody", "--", ZEBRELAIS_EXE, "--etat"}, runuser);
    EXPECT_EQ(autre.Code, codes_sortie::Echec) << autre.Erreur.toStdString();
    EXPECT_TRUE(autre.Erreur.contains("No relay answers")) << autre.Erreur.toStdString();
    EXPECT_EQ(autre.Standard, "");
    // The same command from the relay's own user still succeeds, so the refusal above came from
    // the user and not from a relay that had died.
    EXPECT_EQ(Commande({"--etat"}).Code, codes_sortie::Succes);
}

// Uses no fixture, so no relay is started: the client looks for a socket from a fresh folder and
// must fail with a message instead of waiting.
TEST(ControlWithoutRelay, NoRelayIsAFailureWithTheSocketNamed)
{
    QTemporaryDir dossier;
    QProcess p;
    p.setProcessEnvironment(essai::EnvironnementRelais(dossier.path()));
    p.start(ZEBRELAIS_EXE, {"--etat"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), codes_sortie::Echec);
    EXPECT_TRUE(p.readAllStandardError().contains("No relay answers on "));
}

} // namespace
