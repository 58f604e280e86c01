// The relay's command line as a terminal or a script sees it: the informing options, and the
// exit status and messages of the service commands.
#include "InformationApplicationZeb.h"
#include "OptionsInformation.h"
#include "ProcessusEssai.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace
{

// Code stays at -1 unless the process exits normally, so a crash or a timeout cannot pass for
// status 0.
struct TSortie {
    int Code = -1;
    QString Standard, Erreur;
};

TSortie Executer(const QStringList &parametres, const QProcessEnvironment &environnement)
{
    QProcess relais;
    relais.setProcessEnvironment(environnement);
    relais.start(ZEBRELAIS_EXE, parametres);
    // EXPECT rather than ASSERT: GoogleTest's fatal assertions return without a value and cannot
    // be used in a function that returns one.
    EXPECT_TRUE(relais.waitForFinished(30000));
    TSortie sortie;
    // Qt gives a meaningful exit code only after a normal exit.
    if (relais.exitStatus() == QProcess::NormalExit)
        sortie.Code = relais.exitCode();
    sortie.Standard = QString::fromUtf8(relais.readAllStandardOutput());
    sortie.Erreur = QString::fromUtf8(relais.readAllStandardError());
    return sortie;
}

} // namespace

TEST(CommandLine, InformingOptionsAreFoundBeforeTheSeparatorOnly)
{
    const QString version = "zebrelais " + TInformationApplicationZeb().Version().Texte() + "\n";
    EXPECT_EQ(TexteOptionInformation({"--version"}), version);
    // The first informing option wins, even after positional parameters: --version comes before
    // --help, so the version is returned.
    EXPECT_EQ(TexteOptionInformation({"srv", "49500", "--version", "--help"}), version);
    EXPECT_TRUE(TexteOptionInformation({"--help"})->startsWith("Utilisation :\n"));
    // After "--" the words are plain parameters, so --version is no longer an option and nothing
    // is returned. The single-dash spellings below are not informing options either.
    EXPECT_EQ(TexteOptionInformation({"srv", "49500", "--", "--version"}), std::nullopt);
    EXPECT_EQ(TexteOptionInformation({"-version", "-help", "-svc"}), std::nullopt);
}

TEST(CommandLine, VersionAndHelpPrintAndEndWithoutADisplay)
{
    QTemporaryDir dossier;
    QProcessEnvironment environnement = essai::EnvironnementRelais(dossier.path());
    // With neither variable set, a program that tried to open a window would have no display to
    // use; both options have to answer before that point.
    environnement.remove("QT_QPA_PLATFORM");
    environnement.remove("DISPLAY");
    const TSortie version = Executer({"--version"}, environnement);
    EXPECT_EQ(version.Code, 0);
    // The version is written out here, whereas the test above builds it from the application's own
    // data, so a change of version has to be made here too.
    EXPECT_EQ(version.Standard, "zebrelais 20.0.1.11\n");
    EXPECT_EQ(version.Erreur, "");
    const TSortie aide = Executer({"--help"}, environnement);
    EXPECT_EQ(aide.Code, 0);
    for (const char *forme : {"-InstallerServiceNT", "-DesinstallerServiceNT",
                              "-DesinstallerServicesNTOrvane", "-svc", "--version", "zebrelais(8)"})
        EXPECT_TRUE(aide.Standard.contains(forme)) << forme;
    EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty())
        << "nothing is read or written";
}

TEST(CommandLine, ServiceCommandsExitNonZeroAndNeverReportSuccessAfterAFailure)
{
    QTemporaryDir dossier;
    QProcessEnvironment environnement = essai::EnvironnementRelais(dossier.filePath("relais"));
    // This folder is never created, and the command named on the next line exits with a failure,
    // so no case can really install or remove a service.
    environnement.insert("ZEB_DOSSIER_UNITES", dossier.filePath("absent"));
    environnement.insert("ZEB_SYSTEMCTL", "/bin/false");
    // Status 2 stands for a missing parameter, as in the first case, which has no -Titre. Status 1
    // stands for a complete command that could not be carried out.
    const struct {
        QStringList parametres;
        int code;
        QString message;
    } cas[] = {
        {{"-InstallerServiceNT", "-Identifiant", "R", "-Descriptif", "d", "-NomApplication", "n"},
         2,
         "Paramètre \"Titre\" manquant"},
        {{"-InstallerServiceNT", "-Identifiant", "R", "-Titre", "t", "-Descriptif", "d",
          "-NomApplication", "n", "srv", "49500"},
         1,
         "Le dossier des services \"" + dossier.filePath("absent") + "\" n'existe pas"},
        {{"-DesinstallerServiceNT", "-Identifiant", "R", "-NomApplication", "n"},
         1,
         "Le service \"R\" n'est pas installé."},
        {{"-DesinstallerServicesNTOrvane"}, 2, "Paramètre \"Critere\" manquant"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.parametres.join(' ').toStdString());
        const TSortie sortie = Executer(c.parametres, environnement);
        EXPECT_EQ(sortie.Code, c.code);
        EXPECT_TRUE(sortie.Erreur.contains(c.message)) << sortie.Erreur.toStdString();
        // These two phrases announce success, so neither may appear beside a failure status.
        EXPECT_FALSE(sortie.Erreur.contains("sera exécuté"));
        EXPECT_FALSE(sortie.Erreur.contains("ne sera plus exécuté"));
    }
}

TEST(CommandLine, TheServiceKeepsRunningWhenItsManagerReloadsIt)
{
    for (const QString &commutateur : {QString("-svc"), QString("/SVC")}) {
        SCOPED_TRACE(commutateur.toStdString());
        // A new folder and socket for each switch, so that a message from the first run cannot be
        // read during the second.
        QTemporaryDir dossier;
        essai::TSocketNotification notifications(dossier.filePath("notify"));
        QProcess relais;
        QProcessEnvironment environnement = essai::EnvironnementRelais(dossier.filePath("relais"));
        environnement.insert("NOTIFY_SOCKET", dossier.filePath("notify"));
        relais.setProcessEnvironment(environnement);
        relais.start(ZEBRELAIS_EXE, {commutateur});
        ASSERT_TRUE(relais.waitForStarted(10000));
        // The signals wait for READY=1. Sent during start-up, SIGHUP could arrive while its
        // default action, ending the process, still applies.
        ASSERT_EQ(notifications.Lire(), "READY=1");
        // Both pending at once: SIGHUP is delivered first and would end the process first.
        ::kill(pid_t(relais.processId()), SIGHUP);
        ::kill(pid_t(relais.processId()), SIGTERM);
        ASSERT_TRUE(relais.waitForFinished(30000));
        // A process ended by a signal is reported by Qt as a crash. A normal exit with status 0
        // therefore shows that SIGHUP was survived and SIGTERM led to an orderly stop.
        EXPECT_EQ(relais.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(relais.exitCode(), 0);
        EXPECT_EQ(notifications.Lire(), "STOPPING=1");
    }
}
