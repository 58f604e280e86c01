// The demonstration client as a process: its command line, its exit statuses and what it
// prints, against the demonstration server on loopback.
#include "../common/TestHelpers.h"
#include "commun/EchoDemo.h"
#include "orders/I_ServiceInvocable.h"
#include "serialization/Resultat.h"
#include "shell/DictionnaireExtensions.h"
#include "zebserveur/ServeurDemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// The demonstration programs are built next to the tests, in build/tools/<name>/.
QString Executable(const char *aNom)
{
    // One arg() call fills both %1 markers, so "zebclient" gives ../../tools/zebclient/zebclient.
    // The path starts from the test binary's own directory, which makes it independent of the
    // working directory but needs a live QCoreApplication.
    const QString chemin =
        QDir(QCoreApplication::applicationDirPath())
            .absoluteFilePath(QStringLiteral("../../tools/%1/%1").arg(QString::fromLatin1(aNom)));
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value. The
    // path is returned even when the program is missing, and the start that follows then fails as
    // well.
    EXPECT_TRUE(QFileInfo::exists(chemin)) << chemin.toStdString() << " n'est pas construit";
    return chemin;
}

QString CheminFichierUtilisateurs()
{
    // The macro must expand to a string literal at compile time, since QStringLiteral accepts
    // nothing else.
    return QStringLiteral(ZEB_UTILISATEURS_EXEMPLE);
}

// A loopback TCP port nobody listens on (bound once by the system, then released).
quint16 PortTcpLibre()
{
    // Port 0 asks the system to choose. The listener closes when s is destroyed at the return, so
    // the number is free but not reserved: call this just before the port is needed.
    QTcpServer s;
    EXPECT_TRUE(s.listen(QHostAddress::LocalHost, 0));
    return s.serverPort();
}

quint16 PortUdpLibre()
{
    // UDP ports are numbered apart from TCP ones, so a port found free by PortTcpLibre says
    // nothing about UDP and this needs its own probe.
    QUdpSocket s;
    EXPECT_TRUE(s.bind(QHostAddress::LocalHost, 0));
    return s.localPort();
}

struct Sortie {
    // Stays -1 unless the process exits normally, a value that none of the tests expects as a
    // status.
    int Code = -1;
    QString Stdout;
    QString Stderr;
};

// Runs zebclient with aArguments until it exits (bounded wait, never a measure).
Sortie LancerClient(const QStringList &aArguments, const QString &aMotDePasseEnv = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A password set in the shell that runs the tests would otherwise reach the client and change
    // the outcome of the cases that give none.
    env.remove(QStringLiteral("ZEB_MOT_DE_PASSE"));
    // isNull and not isEmpty: the default argument leaves the variable unset, while an empty but
    // non-null string would set it to an empty value.
    if (!aMotDePasseEnv.isNull())
        env.insert(QStringLiteral("ZEB_MOT_DE_PASSE"), aMotDePasseEnv);
    p.setProcessEnvironment(env);
    p.start(Executable("zebclient"), aArguments);
    EXPECT_TRUE(p.waitForStarted());
    // QProcess goes on collecting both output channels during this wait, so a talkative client
    // can't block on a full pipe before it exits.
    EXPECT_TRUE(p.waitForFinished(60000));
    Sortie s;
    // The exit code means nothing after a crash, so a crash is turned into -1 and can't pass for a
    // real status.
    s.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.Stdout = QString::fromUtf8(p.readAllStandardOutput());
    s.Stderr = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// The demonstration server as a process, its TCP port read from its log.
class ServeurProcessus
{
public:
    // Blocks until the server has logged its port, so a client may connect as soon as the
    // constructor returns. On failure it doesn't throw: Port stays 0, which is why the tests
    // assert on it before going further.
    explicit ServeurProcessus(const QStringList &aArguments = {})
    {
        // With the channels merged, the port line is found whether the server logs to standard
        // output or to standard error.
        FProcessus.setProcessChannelMode(QProcess::MergedChannels);
        // TCP port 0 lets the system choose, so servers of tests running side by side don't
        // collide. The caller's arguments come after these defaults.
        FProcessus.start(Executable("zebserveur"),
                         QStringList{QStringLiteral("--utilisateurs"), CheminFichierUtilisateurs(),
                                     QStringLiteral("--adresse"), QStringLiteral("127.0.0.1"),
                                     QStringLiteral("--port-tcp"), QStringLiteral("0")} +
                             aArguments);
        // The search runs over all the text read so far, since one read may end in the middle of
        // the line: "Écoute TCP" may come first and "sur le port 4000" with the next read.
        const QRegularExpression ecoute(QStringLiteral("Écoute TCP sur le port (\\d+)"));
        QString lu;
        // The 20 seconds bound each wait for new output, not the whole loop. The loop also ends
        // when the server exits early, because no more output can come.
        while (FProcessus.waitForReadyRead(20000)) {
            lu += QString::fromUtf8(FProcessus.readAll());
            if (const auto m = ecoute.match(lu); m.hasMatch()) {
                Port = quint16(m.captured(1).toUInt());
                break;
            }
        }
    }
    // Stops the server in steps: a polite request, 10 seconds to obey, then a kill. The last wait
    // lets the process end before FProcessus is destroyed, as destroying a QProcess that still
    // runs kills it with a warning.
    ~ServeurProcessus()
    {
        FProcessus.terminate();
        if (!FProcessus.waitForFinished(10000))
            FProcessus.kill();
        FProcessus.waitForFinished();
    }
    QString Adresse() const { return QStringLiteral("127.0.0.1:%1").arg(Port); }
    // A console command, as typed on the server's standard input.
    void Commande(const QString &aLigne)
    {
        // The newline ends the command. UTF-8 is needed because the texts sent carry accents, as
        // in "cours annulé".
        FProcessus.write((aLigne + QLatin1Char('\n')).toUtf8());
        // No event loop turns in these tests, so without this wait the line could stay in
        // QProcess's write buffer.
        FProcessus.waitForBytesWritten();
    }

    // 0 means that the listening line was not seen.
    quint16 Port = 0;

private:
    QProcess FProcessus;
};

// One refused command line: the arguments, and a UTF-8 fragment that standard error must contain.
struct CasOptions {
    const char *Nom;
    QStringList Arguments;
    const char *Message;
};

// GoogleTest finds this overload through the namespace of CasOptions, so it must stay beside the
// type. Without it a failing case would be shown as a dump of raw bytes.
void PrintTo(const CasOptions &aCas, std::ostream *aFlux)
{
    *aFlux << aCas.Nom;
}

class ZebClientOptions : public ::testing::TestWithParam<CasOptions>
{
};
} // namespace

// No server and no password are provided, so status 1 has to come from checking the options alone.
// The message and the usage text go to standard error, and standard output must stay empty.
TEST_P(ZebClientOptions, InvalidOptionExitsWithAFrenchMessage)
{
    const CasOptions &cas = GetParam();
    const Sortie s = LancerClient(cas.Arguments);
    EXPECT_EQ(s.Code, 1);
    EXPECT_TRUE(s.Stderr.contains(QString::fromUtf8(cas.Message))) << s.Stderr.toStdString();
    EXPECT_TRUE(s.Stderr.contains(QStringLiteral("Usage : zebclient")));
    EXPECT_TRUE(s.Stdout.isEmpty()) << s.Stdout.toStdString();
}

// Each case breaks one rule. 70000 is over the 65535 limit and the message quotes just the port,
// whereas an address without a host is quoted whole, as ":4000". The joined form, as in
// "--echo=-1" or "--motif=", passes a value that starts with a dash, or an empty one, inside a
// single argument.
INSTANTIATE_TEST_SUITE_P(
    Refus, ZebClientOptions,
    ::testing::Values(
        CasOptions{"SansLogin", {"--adresse", "127.0.0.1:1"}, "Login absent"},
        CasOptions{
            "OptionInconnue", {"--login", "a", "--vitesse", "3"}, "Option inconnue : --vitesse"},
        CasOptions{"PortHorsLimites",
                   {"--login", "a", "--adresse", "127.0.0.1:70000"},
                   "Valeur invalide pour --adresse : 70000"},
        CasOptions{"AdresseSansHote",
                   {"--login", "a", "--adresse", ":4000"},
                   "Valeur invalide pour --adresse : :4000"},
        CasOptions{
            "ChargeNulle", {"--login", "a", "--charge", "0"}, "Valeur invalide pour --charge : 0"},
        CasOptions{
            "EchoNegatif", {"--login", "a", "--echo=-1"}, "Valeur invalide pour --echo : -1"},
        CasOptions{"NombreNonNumerique",
                   {"--login", "a", "--nombre", "dix"},
                   "Valeur invalide pour --nombre : dix"},
        CasOptions{"ValeurManquante", {"--login"}, "Valeur invalide pour --login"},
        CasOptions{"MotifVide", {"--login", "a", "--motif="}, "Valeur invalide pour --motif"},
        CasOptions{"FichierDepartVide",
                   {"--login", "a", "--depart-fichier="},
                   "Valeur invalide pour --depart-fichier"},
        // A flag takes no value.
        CasOptions{"DrapeauAvecValeur",
                   {"--login", "a", "--attendre=oui"},
                   "Option inconnue : --attendre=oui"}),
    [](const ::testing::TestParamInfo<CasOptions> &aInfo) { return aInfo.param.Nom; });

TEST(ZebClient, NoServerAtTheAddressExitsWithServerNotFound)
{
    // Nothing listens on the port just released, so the connection fails although the address is
    // well formed and a password is given.
    const Sortie s = LancerClient({QStringLiteral("--adresse"),
                                   QStringLiteral("127.0.0.1:%1").arg(PortTcpLibre()),
                                   QStringLiteral("--login"), QStringLiteral("martin")},
                                  QStringLiteral("secret"));
    EXPECT_EQ(s.Code, 3);
    EXPECT_TRUE(s.Stderr.contains(QStringLiteral("Serveur introuvable"))) << s.Stderr.toStdString();
}

// The client gets no --adresse and has to wait for a server's presence on a UDP port where none
// announces itself. The small --delai-max keeps that wait short, and the outcome is status 3, as
// for an address that doesn't answer.
TEST(ZebClient, NoPresenceExitsWithServerNotFound)
{
    const Sortie s = LancerClient({QStringLiteral("--diffusion"), QStringLiteral("127.0.0.1"),
                                   QStringLiteral("--port-udp"), QString::number(PortUdpLibre()),
                                   QStringLiteral("--login"), QStringLiteral("martin"),
                                   QStringLiteral("--delai-max"), QStringLiteral("1")},
                                  QStringLiteral("secret"));
    EXPECT_EQ(s.Code, 3);
    EXPECT_TRUE(s.Stderr.contains(QStringLiteral("Serveur introuvable"))) << s.Stderr.toStdString();
}

TEST(ZebClient, LoginThenEchoesWithThePasswordFromTheEnvironment)
{
    ServeurProcessus serveur;
    // ASSERT stops the test here: with port 0 the client would fail too, and its error would hide
    // that the server didn't start.
    ASSERT_NE(serveur.Port, 0);
    const Sortie s =
        LancerClient({QStringLiteral("--adresse"), serveur.Adresse(), QStringLiteral("--login"),
                      QStringLiteral("martin"), QStringLiteral("--echo"), QStringLiteral("100"),
                      QStringLiteral("--nombre"), QStringLiteral("3")},
                     QStringLiteral("secret"));
    // Both outputs go into the failure message, since a client that failed explains itself on one
    // or the other.
    ASSERT_EQ(s.Code, 0) << s.Stdout.toStdString() << s.Stderr.toStdString();
    // The number 2 is what the example users file gives martin, so this check depends on that
    // file.
    EXPECT_TRUE(s.Stdout.contains(QStringLiteral("login accepté (utilisateur 2")))
        << s.Stdout.toStdString();
    // One line per reply: --nombre 3 gives three lines, each with the 100 bytes asked by --echo,
    // and the final total must agree.
    EXPECT_EQ(s.Stdout.count(QStringLiteral("réponse d'écho reçue (100 octets")), 3);
    EXPECT_TRUE(s.Stdout.contains(QStringLiteral("Terminé : 3 réponses reçues")));
    // Neither side was given --clair, so this also pins encryption as the default.
    EXPECT_TRUE(s.Stdout.contains(QStringLiteral("Client 1 : canal chiffré\n")));
    // The password never shows.
    EXPECT_FALSE(s.Stdout.contains(QStringLiteral("secret")));
}

// The environment holds the right password and the command line a wrong one. If the environment
// won, the login would succeed with status 0, so status 2 proves the precedence as well as the
// refusal.
TEST(ZebClient, WrongPasswordExitsWithLoginRefused)
{
    ServeurProcessus serveur;
    ASSERT_NE(serveur.Port, 0);
    // The command line wins over the environment.
    const Sortie s = LancerClient({QStringLiteral("--adresse"), serveur.Adresse(),
                                   QStringLiteral("--login"), QStringLiteral("martin"),
                                   QStringLiteral("--mot-de-passe"), QStringLiteral("faux")},
                                  QStringLiteral("secret"));
    EXPECT_EQ(s.Code, 2) << s.Stdout.toStdString() << s.Stderr.toStdString();
    EXPECT_TRUE(s.Stderr.contains(QStringLiteral("Login refusé"))) << s.Stderr.toStdString();
    // No echo may be answered once the login is refused.
    EXPECT_FALSE(s.Stdout.contains(QStringLiteral("réponse d'écho")));
}

TEST(ZebClient, ServerFoundByPresence)
{
    // Server and client must be given the same UDP port. The TCP port is withheld from the client,
    // so a successful login shows that it found the server through its presence.
    const quint16 portUdp = PortUdpLibre();
    ServeurProcessus serveur({QStringLiteral("--port-udp"), QString::number(portUdp)});
    ASSERT_NE(serveur.Port, 0);
    const Sortie s = LancerClient({QStringLiteral("--diffusion"), QStringLiteral("127.0.0.1"),
                                   QStringLiteral("--port-udp"), QString::number(portUdp),
                                   QStringLiteral("--login"), QStringLiteral("durand")},
                                  QStringLiteral("azerty"));
    ASSERT_EQ(s.Code, 0) << s.Stdout.toStdString() << s.Stderr.toStdString();
    EXPECT_TRUE(s.Stdout.contains(QStringLiteral("login accepté (utilisateur 3")));
    // With neither --echo nor --nombre, the defaults apply: one echo of 1024 bytes.
    EXPECT_EQ(s.Stdout.count(QStringLiteral("réponse d'écho reçue (1024 octets")), 1);
}

// 4 clients with 5 echoes each make 20 replies. The final total counts all of them, while the load
// line counts those of the measured window and so may show fewer.
TEST(ZebClient, LoadCountsTheAnswersOfEveryClient)
{
    ServeurProcessus serveur;
    ASSERT_NE(serveur.Port, 0);
    const Sortie s =
        LancerClient({QStringLiteral("--adresse"), serveur.Adresse(), QStringLiteral("--login"),
                      QStringLiteral("martin"), QStringLiteral("--charge"), QStringLiteral("4"),
                      QStringLiteral("--nombre"), QStringLiteral("5")},
                     QStringLiteral("secret"));
    ASSERT_EQ(s.Code, 0) << s.Stdout.toStdString() << s.Stderr.toStdString();
    EXPECT_TRUE(s.Stdout.contains(QStringLiteral("Terminé : 20 réponses reçues")))
        << s.Stdout.toStdString();
    // Only the replies of the measured window count: from the common start until the
    // first client is done (its 5 replies at least, all 20 at most).
    const QRegularExpressionMatch charge =
        QRegularExpression(QStringLiteral("Charge : 4 clients, (\\d+) ordres")).match(s.Stdout);
    // Without a match captured(1) is empty and toInt gives 0, so the bounds below would fail for a
    // misleading reason.
    ASSERT_TRUE(charge.hasMatch()) << s.Stdout.toStdString();
    EXPECT_GE(charge.captured(1).toInt(), 5);
    EXPECT_LE(charge.captured(1).toInt(), 20);
    // Just the form of the line is checked, as the latencies depend on the machine.
    EXPECT_TRUE(s.Stdout.contains(QRegularExpression(QStringLiteral("p50 \\d+ µs, p99 \\d+ µs"))));
    // Its own CPU over the same window, to tell when the load generator is what bounds it.
    EXPECT_TRUE(s.Stdout.contains(QRegularExpression(
        QStringLiteral("CPU du client : \\d+\\.\\d µs par ordre, \\d+ % de la fenêtre"))))
        << s.Stdout.toStdString();
    // Load mode prints the summary, not every step.
    EXPECT_FALSE(s.Stdout.contains(QStringLiteral("réponse d'écho reçue")));
}

TEST(ZebClient, CommandAndMessagePushedByTheServerAreShown)
{
    ServeurProcessus serveur;
    ASSERT_NE(serveur.Port, 0);
    // LancerClient returns after the client has exited, but here the client must stay connected
    // while the server pushes to it, so the process is driven by hand.
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZEB_MOT_DE_PASSE"), QStringLiteral("secret"));
    client.setProcessEnvironment(env);
    client.start(Executable("zebclient"),
                 {QStringLiteral("--adresse"), serveur.Adresse(), QStringLiteral("--login"),
                  QStringLiteral("martin"), QStringLiteral("--duree"), QStringLiteral("60")});
    // Reads the client's output until aTexte shows (bounded wait).
    QString sortie;
    // The text already read is searched before any wait. Both pushes may arrive in a single read,
    // and waiting first for the second one would then run into the timeout.
    const auto attendre = [&](const QString &aTexte) {
        while (!sortie.contains(aTexte) && client.waitForReadyRead(20000))
            sortie += QString::fromUtf8(client.readAllStandardOutput());
        return sortie.contains(aTexte);
    };
    // The commands must wait for this line: sent earlier, they could go out before the client is
    // logged in and would not reach it.
    ASSERT_TRUE(attendre(QStringLiteral("connexion gardée"))) << sortie.toStdString();
    serveur.Commande(QStringLiteral("diffuser cours annulé"));
    serveur.Commande(QStringLiteral("message réunion à 17 h"));
    // The command is numbered 1 because this server was started for this test and has sent no
    // other.
    EXPECT_TRUE(attendre(QStringLiteral("Commande 1 reçue du serveur : cours annulé")))
        << sortie.toStdString();
    EXPECT_TRUE(attendre(QStringLiteral("Message de zebserveur reçu : réunion à 17 h")))
        << sortie.toStdString();
    // Ends the client at once instead of waiting for the end of its --duree.
    client.terminate();
    client.waitForFinished();
}

namespace
{
// zebclient kept running: its output read line by line, with bounded waits.
class ClientProcessus
{
public:
    // Returns without waiting for anything, unlike ServeurProcessus: callers synchronise through
    // Attendre.
    ClientProcessus(const QStringList &aArguments, const QString &aMotDePasse)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZEB_MOT_DE_PASSE"), aMotDePasse);
        FProcessus.setProcessEnvironment(env);
        // Errors and normal output come through one channel, so Attendre and Lu see both in one
        // stream.
        FProcessus.setProcessChannelMode(QProcess::MergedChannels);
        FProcessus.start(Executable("zebclient"), aArguments);
    }
    // A failed ASSERT leaves the test while the client still runs, so it is killed here. After Fin
    // there is normally nothing left to stop.
    ~ClientProcessus()
    {
        if (FProcessus.state() != QProcess::NotRunning) {
            FProcessus.kill();
            FProcessus.waitForFinished();
        }
    }
    // The first capture of the first line matching aMotif; empty when the process ended or
    // the deadline passed first.
    QString Attendre(const QRegularExpression &aMotif)
    {
        // Lines are consumed as they are read, so a later call starts after the line matched by
        // the previous one. Calls must therefore follow the order in which the client prints.
        // Lines passed over are not lost: they are kept in Lu.
        for (;;) {
            // Takes whole lines only. A line cut by a read stays in the buffer until its end
            // arrives, so a pattern can't match half a number.
            while (FProcessus.canReadLine()) {
                // Trimming removes the line end, which lets patterns anchored with ^ and $ match.
                // Lu gets a plain newline back.
                const QString ligne = QString::fromUtf8(FProcessus.readLine()).trimmed();
                Lu += ligne + QLatin1Char('\n');
                // A pattern without a group has 0 as its last captured index, so the whole line is
                // returned. With one, "Client 1 connecté (connexion 12)" matched on (\d+) returns
                // "12".
                if (const auto m = aMotif.match(ligne); m.hasMatch())
                    return m.lastCapturedIndex() >= 1 ? m.captured(1) : ligne;
            }
            // The end of the process is looked at after the buffered lines are used up, so what a
            // finished client had printed is still searched.
            if (FProcessus.state() == QProcess::NotRunning || !FProcessus.waitForReadyRead(20000))
                return QString();
        }
    }
    // Waits for the exit and adds the remaining output to Lu. Call it before looking in Lu for the
    // client's last lines, which Attendre may not have read.
    int Fin()
    {
        // The state is tested first because waitForFinished returns false for a process that has
        // already ended.
        EXPECT_TRUE(FProcessus.state() == QProcess::NotRunning ||
                    FProcessus.waitForFinished(20000));
        Lu += QString::fromUtf8(FProcessus.readAll());
        return FProcessus.exitStatus() == QProcess::NormalExit ? FProcessus.exitCode() : -1;
    }
    void Terminer() { FProcessus.terminate(); }
    bool FiniDans(int aMillisecondes) { return FProcessus.waitForFinished(aMillisecondes); }

    // Everything read so far, for searches after the exit and for failure messages.
    QString Lu;

private:
    QProcess FProcessus;
};

// It has no group, so Attendre returns the line itself and an empty result can only mean that the
// line didn't come.
const QRegularExpression AttenteArret(QStringLiteral("^Échos terminés ; connexion gardée "
                                                     "jusqu'à l'arrêt$"));
} // namespace

TEST(ZebClient, WaitsUntilTheStopSignal)
{
    ServeurProcessus serveur;
    ASSERT_NE(serveur.Port, 0);
    ClientProcessus client({QStringLiteral("--adresse"), serveur.Adresse(),
                            QStringLiteral("--login"), QStringLiteral("martin"),
                            QStringLiteral("--attendre")},
                           QStringLiteral("secret"));
    // Once this line is printed the echoes are over, so the total of 1 reply below doesn't depend
    // on when the stop request arrives.
    ASSERT_FALSE(client.Attendre(AttenteArret).isEmpty()) << client.Lu.toStdString();
    client.Terminer();
    // A client killed by the signal instead of handling it would give -1 here.
    EXPECT_EQ(client.Fin(), 0) << client.Lu.toStdString();
    EXPECT_TRUE(client.Lu.contains(QStringLiteral("Signal d'arrêt reçu")));
    EXPECT_TRUE(client.Lu.contains(QStringLiteral("Terminé : 1 réponses reçues")));
}

// Several load processes start together: each logs its clients in, then waits for the file.
TEST(ZebClient, LoadStartsOnlyOnceTheStartFileExists)
{
    ServeurProcessus serveur;
    ASSERT_NE(serveur.Port, 0);
    QTemporaryDir dossier;
    // Just a path: nothing creates the file yet, and the temporary directory guarantees that no
    // earlier run left one.
    const QString depart = dossier.filePath(QStringLiteral("depart"));
    ClientProcessus client({QStringLiteral("--adresse"), serveur.Adresse(),
                            QStringLiteral("--login"), QStringLiteral("martin"),
                            QStringLiteral("--charge"), QStringLiteral("3"),
                            QStringLiteral("--nombre"), QStringLiteral("4"),
                            QStringLiteral("--depart-fichier"), depart},
                           QStringLiteral("secret"));
    // The count shows that the three clients are ready before the file exists, so the wait that
    // follows tests the start file and not a slow login. The .* stands for the temporary path.
    ASSERT_FALSE(client
                     .Attendre(QRegularExpression(QStringLiteral("^Clients prêts : 3, départ "
                                                                 "quand .* existe$")))
                     .isEmpty())
        << client.Lu.toStdString();
    // Twelve echoes take milliseconds: still running after this wait, they did not start.
    EXPECT_FALSE(client.FiniDans(300)) << client.Lu.toStdString();
    // Opening for writing creates the file. It stays empty, since its existence is the signal.
    QFile fichier(depart);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    EXPECT_EQ(client.Fin(), 0) << client.Lu.toStdString();
    // 3 clients with 4 echoes each.
    EXPECT_TRUE(client.Lu.contains(QStringLiteral("Terminé : 12 réponses reçues")))
        << client.Lu.toStdString();
}

// The clients log in, then wait for a file that is not created. --delai-max 1 bounds that wait,
// and status 7 tells this end apart from status 3, a server not found.
TEST(ZebClient, StartFileThatNeverAppearsEndsTheRunWithItsOwnCode)
{
    ServeurProcessus serveur;
    ASSERT_NE(serveur.Port, 0);
    QTemporaryDir dossier;
    const Sortie s = LancerClient(
        {QStringLiteral("--adresse"), serveur.Adresse(), QStringLiteral("--login"),
         QStringLiteral("martin"), QStringLiteral("--charge"), QStringLiteral("2"),
         QStringLiteral("--delai-max"), QStringLiteral("1"), QStringLiteral("--depart-fichier"),
         dossier.filePath(QStringLiteral("jamais"))},
        QStringLiteral("secret"));
    EXPECT_EQ(s.Code, 7) << s.Stdout.toStdString() << s.Stderr.toStdString();
    // Two searches, because the temporary directory's path stands between the two parts of the
    // message.
    EXPECT_TRUE(s.Stderr.contains(QStringLiteral("Départ non donné : ")) &&
                s.Stderr.contains(QStringLiteral("jamais n'existe toujours pas")))
        << s.Stderr.toStdString();
}

TEST(ZebClient, DisconnectionByTheServerIsShownWithItsExitCode)
{
    ServeurProcessus serveur;
    ASSERT_NE(serveur.Port, 0);
    ClientProcessus client({QStringLiteral("--adresse"), serveur.Adresse(),
                            QStringLiteral("--login"), QStringLiteral("martin"),
                            QStringLiteral("--attendre")},
                           QStringLiteral("secret"));
    // A direct client's ident is its ident on the server.
    const QString ident = client.Attendre(
        QRegularExpression(QStringLiteral("^Client 1 connecté \\(connexion (\\d+)\\)$")));
    ASSERT_FALSE(ident.isEmpty()) << client.Lu.toStdString();
    // The connection line is printed before this one, so the two Attendre calls can't be swapped.
    // Waiting here also keeps the disconnection from falling in the middle of the echo.
    ASSERT_FALSE(client.Attendre(AttenteArret).isEmpty()) << client.Lu.toStdString();
    // The ident read from the client's output becomes the argument, for instance "deconnecter 12".
    serveur.Commande(QStringLiteral("deconnecter ") + ident);
    EXPECT_EQ(client.Fin(), 6) << client.Lu.toStdString();
    EXPECT_TRUE(
        client.Lu.contains(QStringLiteral("Client 1 : déconnecté par le serveur, cause "
                                          "MDA_DeconnexionParAdministrateur (2), date 0\n")))
        << client.Lu.toStdString();
    // The newline matters: the client's own line has a comma after "serveur", so this matches just
    // the closing summary.
    EXPECT_TRUE(client.Lu.contains(QStringLiteral("Déconnecté par le serveur\n")));
}

TEST(ZebClient, ExclusiveModeAskedBeforeTheEchoes)
{
    ServeurProcessus serveur;
    ASSERT_NE(serveur.Port, 0);
    const Sortie s =
        LancerClient({QStringLiteral("--adresse"), serveur.Adresse(), QStringLiteral("--login"),
                      QStringLiteral("martin"), QStringLiteral("--mode-exclusif")},
                     QStringLiteral("secret"));
    ASSERT_EQ(s.Code, 0) << s.Stdout.toStdString() << s.Stderr.toStdString();
    const qsizetype reponse =
        s.Stdout.indexOf(QStringLiteral("réponse à la demande de mode exclusif : accordé (1)"));
    // indexOf gives -1 for a missing text. With this position known to be 0 or more, the
    // comparison below also fails if no echo request was printed at all.
    ASSERT_GE(reponse, 0) << s.Stdout.toStdString();
    EXPECT_GT(s.Stdout.indexOf(QStringLiteral("requête d'écho")), reponse);
}

// Demonstration only: both ends keep the channel clear after the login.
TEST(ZebClient, ClearChannelWhenBothEndsAskForIt)
{
    // The server needs --clair as much as the client does: the channel is left clear when both
    // ends ask for it.
    ServeurProcessus serveur({QStringLiteral("--clair")});
    ASSERT_NE(serveur.Port, 0);
    const Sortie s = LancerClient(
        {QStringLiteral("--adresse"), serveur.Adresse(), QStringLiteral("--login"),
         QStringLiteral("martin"), QStringLiteral("--clair"), QStringLiteral("--nombre"),
         QStringLiteral("3"), QStringLiteral("--motif"), QStringLiteral("xyz")},
        QStringLiteral("secret"));
    ASSERT_EQ(s.Code, 0) << s.Stdout.toStdString() << s.Stderr.toStdString();
    EXPECT_TRUE(s.Stdout.contains(QStringLiteral("Client 1 : canal en clair\n")));
    EXPECT_EQ(s.Stdout.count(QStringLiteral("réponse d'écho reçue (1024 octets")), 3);
}

namespace
{
// An echo service that answers with what the case says, for the payload it was given.
class TServiceEchoFaux : public IServiceInvocable
{
public:
    using TReponse = std::function<IResultatPtr(QByteArray, TObjetSerialisablePtr &)>;
    // Takes the answer by value and moves it in, so the service owns its function for as long as
    // the dictionary keeps the service.
    explicit TServiceEchoFaux(TReponse aReponse) : FReponse(std::move(aReponse)) {}
    IResultatPtr Invoquer(const QString &, const TObjetSerialisablePtr &aArguments,
                          TObjetSerialisablePtr &aRetour) override
    {
        // Arguments of another type give a null pointer, and the answer then receives an empty
        // payload. The method name is ignored, so any call gets the case's answer.
        const auto charge = std::dynamic_pointer_cast<TChargeEchoDemo>(aArguments);
        return FReponse(charge ? charge->Octets() : QByteArray(), aRetour);
    }

private:
    TReponse FReponse;
};

struct CasEchoFaux {
    const char *Nom;
    TServiceEchoFaux::TReponse Reponse; // empty: no echo service published at all
    // UTF-8 fragment expected on the client's standard error.
    const char *Message;
};

void PrintTo(const CasEchoFaux &aCas, std::ostream *aFlux)
{
    *aFlux << aCas.Nom;
}

// A null result means that nothing failed, so the client goes on to compare the bytes placed in
// aRetour.
IResultatPtr Renvoyer(const QByteArray &aOctets, TObjetSerialisablePtr &aRetour)
{
    aRetour = std::make_shared<TChargeEchoDemo>(aOctets);
    return nullptr;
}

// The demonstration server runs in the test, its echo service replaced by the case's; the
// client is the real program.
class ZebClientWrongEcho : public ::testing::TestWithParam<CasEchoFaux>
{
protected:
    // The service is swapped after Demarrer, so that the case's version is the one in place when
    // the client calls. The dictionary belongs to this process, which is why the server has to run
    // inside the test.
    void SetUp() override
    {
        Serveur.Demarrer({QStringLiteral("127.0.0.1"), QStringLiteral("0"), QString(),
                          CheminFichierUtilisateurs()});
        // If this fails, GoogleTest skips the test body but still calls TearDown.
        ASSERT_NE(Serveur.PortTcp(), 0);
        TSingletonDictionnaireExtensions::SupprimerExtension(echodemo::GuidService);
        // An empty function leaves the service removed, which is the ServiceAbsent case.
        if (GetParam().Reponse)
            TSingletonDictionnaireExtensions::AjouterExtension(
                echodemo::GuidService, std::make_shared<TServiceEchoFaux>(GetParam().Reponse));
    }
    void TearDown() override { Serveur.Arreter(); }

    // The callback drops the text it is given, which keeps the test output readable.
    TServeurDemo Serveur{[](const QString &) {}};
};
} // namespace

// Every byte of each echo is checked, and a failed result is printed with its message: the
// client ends with the wrong-echo status either way.
TEST_P(ZebClientWrongEcho, WrongAnswerExitsWithIncorrectEcho)
{
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZEB_MOT_DE_PASSE"), QStringLiteral("secret"));
    client.setProcessEnvironment(env);
    client.start(Executable("zebclient"),
                 {QStringLiteral("--adresse"),
                  QStringLiteral("127.0.0.1:%1").arg(Serveur.PortTcp()), QStringLiteral("--login"),
                  QStringLiteral("martin"), QStringLiteral("--nombre"), QStringLiteral("2")});
    // The server answers from this process's event loop: no blocking wait here.
    ASSERT_TRUE(
        zebtest::AttendreQue([&] { return client.state() == QProcess::NotRunning; }, 60000));
    // Read once the process has ended, so each channel is complete.
    const QString sortie = QString::fromUtf8(client.readAllStandardOutput());
    const QString erreurs = QString::fromUtf8(client.readAllStandardError());
    EXPECT_EQ(client.exitCode(), 5) << sortie.toStdString() << erreurs.toStdString();
    EXPECT_TRUE(erreurs.contains(QString::fromUtf8(GetParam().Message))) << erreurs.toStdString();
    // Two echoes were asked for, and neither may be reported as good.
    EXPECT_FALSE(sortie.contains(QStringLiteral("réponse d'écho reçue"))) << sortie.toStdString();
}

// The cases cover a missing service, a failed result, a wrong byte at either end, a short payload
// and no payload. The two changed-byte messages read "1024 octets au lieu de 1024" because the
// length is right and just the content differs.
INSTANTIATE_TEST_SUITE_P(
    Refus, ZebClientWrongEcho,
    ::testing::Values(
        // What a client sees when an intermediary runs the order itself.
        CasEchoFaux{"ServiceAbsent", nullptr,
                    "Client 1 : écho en échec : Service "
                    "{78609F91-8408-47C1-BB26-9E29A0119E17} non disponible"},
        CasEchoFaux{"ResultatEnEchec",
                    [](QByteArray, TObjetSerialisablePtr &) {
                        // The text given here must come out unchanged after "écho en échec : ".
                        return CreerErreur(QStringLiteral("Base verrouillée"));
                    },
                    "Client 1 : écho en échec : Base verrouillée"},
        CasEchoFaux{"DernierOctetChange",
                    [](QByteArray aOctets, TObjetSerialisablePtr &aRetour) {
                        // Needs a payload that isn't empty, which the default 1024 bytes ensure,
                        // and one whose last byte isn't already 'A'. Together with the first-byte
                        // case, it catches a comparison that stops short of either end.
                        aOctets.back() = 'A';
                        return Renvoyer(aOctets, aRetour);
                    },
                    "réponse d'écho incorrecte (1024 octets au lieu de 1024)"},
        CasEchoFaux{"PremierOctetChange",
                    [](QByteArray aOctets, TObjetSerialisablePtr &aRetour) {
                        aOctets.front() = 'A';
                        return Renvoyer(aOctets, aRetour);
                    },
                    "réponse d'écho incorrecte (1024 octets au lieu de 1024)"},
        CasEchoFaux{"ChargeTronquee",
                    [](QByteArray aOctets, TObjetSerialisablePtr &aRetour) {
                        // Drops one byte, 1024 to 1023, and leaves the others intact, so here the
                        // length alone gives the fault away.
                        aOctets.chop(1);
                        return Renvoyer(aOctets, aRetour);
                    },
                    "réponse d'écho incorrecte (1023 octets au lieu de 1024)"},
        CasEchoFaux{"SansRetour",
                    [](QByteArray, TObjetSerialisablePtr &) { return IResultatPtr(); },
                    "réponse d'écho incorrecte (0 octets au lieu de 1024)"}),
    [](const ::testing::TestParamInfo<CasEchoFaux> &aInfo) { return aInfo.param.Nom; });
