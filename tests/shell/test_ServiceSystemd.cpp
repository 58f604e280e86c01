#include "BoiteMessageEssai.h"
#include "TestHelpers.h"
#include "platform/I_BoiteMessage.h"
#include "shell/ApplicationOrvane.h"
#include "shell/CmdLine.h"
#include "shell/CodesSortie.h"
#include "shell/MotDePasseService.h"
#include "shell/ServiceControlManager.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// The using declaration makes the inherited TraiterCommandesService callable from the tests, so
// service commands can be run without starting the rest of the application.
class TApplicationEssai : public TApplicationCommuneOrvane
{
public:
    QString NomClasse() const override { return "TApplicationEssai"; }
    using TApplicationCommuneOrvane::TraiterCommandesService;
};

using TBoiteEssai = zebtest::TBoiteMessageEssai;

QString Lire(const QString &fichier)
{
    QFile f(fichier);
    // A file that cannot be opened reads as empty text. A check that something is absent from it
    // would then pass, so it needs a check beside it that finds something.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Units and credentials in a temporary folder; systemctl replaced by a script that logs its
// arguments, answers "show" with the state written in etat.txt and fails, with a message,
// the commands whose first word is listed in echecs.txt. The services run as "nobody", an
// account every system has.
class ServiceSystemd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        unites = dossier.filePath("unites");
        credentials = dossier.filePath("credentials");
        // Only the units folder is made in advance. The credentials folder is left to the
        // installation, and one test relies on it not existing after a refusal.
        QDir().mkpath(unites);
        const QString script = dossier.filePath("systemctl");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each call adds one line to the log with its arguments separated by spaces. grep -x
        // compares whole lines, so listing "enable" makes only that command fail. A missing
        // echecs.txt or etat.txt is ignored, which means that by default commands succeed and
        // "show" prints nothing.
        f.write(QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1/appels.txt'\n"
                               "if grep -qx \"$1\" '%1/echecs.txt' 2>/dev/null; then\n"
                               "  echo \"Failed to $1: Access denied\" >&2; exit 1\nfi\n"
                               "if [ \"$1\" = show ]; then cat '%1/etat.txt' 2>/dev/null; fi\n")
                    .arg(dossier.path())
                    .toUtf8());
        // Closing writes out the buffered script, and Linux refuses to run a file that is still
        // open for writing.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
        TServiceControlManager::DefinirDossierUnites(unites);
        TServiceControlManager::DefinirDossierCredentials(credentials);
        TServiceControlManager::DefinirSystemctl(script);
        // Without this, each removal in these tests would wait for the usual delay.
        TServiceControlManager::DefinirDelaiApresSuppression(0);
        TServiceControlManager::DefinirCompteService("nobody");
        platform::InstallerBoiteMessage(boite);
    }
    void TearDown() override
    {
        // These settings are static and would otherwise reach the next test, pointing into a
        // folder that is deleted with this fixture.
        TServiceControlManager::DefinirDossierUnites({});
        TServiceControlManager::DefinirDossierCredentials({});
        TServiceControlManager::DefinirSystemctl({});
        TServiceControlManager::DefinirCompteService({});
        TCmdLine::DefinirParametres({});
        platform::InstallerBoiteMessage(nullptr);
    }
    bool Executer(const QStringList &parametres)
    {
        TCmdLine::DefinirParametres(QStringList{"/opt/relais/zebrelais"} + parametres);
        // The result tells whether a service command was recognised, not whether it worked: failed
        // commands return true as well, and the outcome is in application.CodeSortie().
        return application.TraiterCommandesService();
    }
    void DefinirEtat(const QString &etat) { EcrireFichier("etat.txt", etat + "\n"); }
    // systemctl fails these commands from now on.
    void FaireEchouer(const QStringList &commandes)
    {
        // The list is rewritten on each call, so commands that failed before work again unless
        // they are named once more.
        EcrireFichier("echecs.txt", commandes.join("\n") + "\n");
    }
    void EcrireFichier(const QString &nom, const QString &contenu)
    {
        // The file is closed when f goes out of scope, so the content is on disk before the script
        // reads it.
        QFile f(dossier.filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu.toUtf8());
    }
    // The log is never emptied during a test, so it covers all the commands run since SetUp.
    QString Appels() { return Lire(dossier.filePath("appels.txt")); }
    QStringList FichiersUnites() { return QDir(unites).entryList(QDir::Files, QDir::Name); }
    QStringList Desinstallation(const QString &identifiant)
    {
        return {"-DesinstallerServiceNT", "-Identifiant", identifiant, "-NomApplication", "R"};
    }

    QTemporaryDir dossier;
    QString unites, credentials;
    std::shared_ptr<TBoiteEssai> boite = std::make_shared<TBoiteEssai>();
    TApplicationEssai application;
    // The last two words belong to no option: they are the positional parameters that the unit
    // passes on to the service. Tests append further options, or a scrambled password as a third
    // positional parameter.
    const QStringList installation = {"-InstallerServiceNT",
                                      "-Identifiant",
                                      "RelaisZEB200ABCService",
                                      "-Titre",
                                      "Relais ZEB 200 ABC",
                                      "-Descriptif",
                                      "Service du Relais ZEB",
                                      "-NomApplication",
                                      "Relais ZEB",
                                      "srv",
                                      "49500"};
};

} // namespace

TEST_F(ServiceSystemd, InstallCommandWritesAnEnabledUnitWithTheQuotedPositionalParameters)
{
    EXPECT_TRUE(Executer(installation));
    const QString unite = Lire(TServiceControlManager::FichierUnite("RelaisZEB200ABCService"));
    // The line breaks around the searched text make sure that a whole line of the unit matches,
    // not part of a longer one.
    EXPECT_TRUE(unite.contains("\nDescription=Orvane - Relais ZEB 200 ABC\n"));
    // Positional parameters are quoted one by one, and -svc comes last as the switch that
    // CommutateurServicePresent looks for.
    EXPECT_TRUE(unite.contains(" \"srv\" \"49500\" -svc\n")) << unite.toStdString();
    EXPECT_TRUE(unite.contains("\nType=notify\n"));
    EXPECT_TRUE(unite.contains("\nRestart=on-failure\nRestartSec=60\n"));
    EXPECT_TRUE(unite.contains("\nWantedBy=multi-user.target\n"));
    // Without a password there is no credential to load, so the line must be left out.
    EXPECT_FALSE(unite.contains("LoadCredential"));
    EXPECT_EQ(boite->Textes, QStringList({"Au prochain démarrage de l'ordinateur Relais ZEB sera "
                                          "exécuté comme un service Windows."}));
    EXPECT_TRUE(Appels().contains("enable RelaisZEB200ABCService.service"));
    EXPECT_EQ(application.CodeSortie(), codes_sortie::Succes);
}

TEST_F(ServiceSystemd, InstallingTwiceFailsTheSecondTime)
{
    Executer(installation);
    // The unit is read before the second attempt, to show at the end that the refusal did not
    // rewrite it.
    const QString unite = Lire(TServiceControlManager::FichierUnite("RelaisZEB200ABCService"));
    Executer(installation);
    // mid(1) skips the message of the first installation, which succeeded.
    EXPECT_EQ(boite->Textes.mid(1),
              QStringList({"Le service \"RelaisZEB200ABCService\" est déjà installé.",
                           "Veuillez renouveler l'opération plus tard."}));
    EXPECT_EQ(application.CodeSortie(), codes_sortie::Echec);
    EXPECT_EQ(Lire(TServiceControlManager::FichierUnite("RelaisZEB200ABCService")), unite);
}

TEST_F(ServiceSystemd, MissingRequiredOptionShowsTheErrorAndInstallsNothing)
{
    struct Cas {
        QStringList parametres;
        QString erreur;
    };
    // Each command lacks exactly one required option, so exactly one message is expected. In the
    // last case the option is given, but after "--".
    const Cas cas[] = {
        {{"-InstallerServiceNT", "-Identifiant", "id", "-Descriptif", "d", "-NomApplication", "n"},
         "Paramètre \"Titre\" manquant"},
        {{"-DesinstallerServiceNT", "-NomApplication", "n"}, "Paramètre \"Identifiant\" manquant"},
        {{"-DesinstallerServicesNTOrvane"}, "Paramètre \"Critere\" manquant"},
        // Options after "--" are not read.
        {{"-InstallerServiceNT", "-Identifiant", "id", "-Titre", "t", "-Descriptif", "d", "--",
          "-NomApplication", "n"},
         "Paramètre \"NomApplication\" manquant"},
    };
    for (const Cas &c : cas) {
        boite->Textes.clear();
        // The command counts as handled even though it is incomplete, so the program does not go
        // on to run normally. Its exit code is Utilisation, distinct from the Echec of an
        // operation that was tried and failed.
        EXPECT_TRUE(Executer(c.parametres));
        EXPECT_EQ(boite->Textes, QStringList({c.erreur}));
        EXPECT_EQ(application.CodeSortie(), codes_sortie::Utilisation);
    }
    EXPECT_TRUE(QDir(unites).entryList(QDir::Files).isEmpty());
}

TEST_F(ServiceSystemd, NoServiceCommandLetsTheProgramRun)
{
    // Neither call holds a service command: the first is written in the wrong case, and in the
    // second the switch comes after "--".
    EXPECT_FALSE(Executer({"-installerservicent", "srv", "49500"}));
    EXPECT_FALSE(Executer({"--", "-InstallerServiceNT"}));
    EXPECT_TRUE(boite->Textes.isEmpty());
}

TEST_F(ServiceSystemd, GroupBecomesATargetCreatedOnlyWhenMissing)
{
    const QString cible = QDir(unites).filePath("ZEB.target");
    QFile f(cible);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The marker text shows whether an existing target is kept; a rewritten file would lose it.
    f.write("# already there\n");
    f.close();
    EXPECT_TRUE(Executer(installation + QStringList{"-Groupe", "ZEB"}));
    EXPECT_EQ(Lire(cible), "# already there\n");
    const QString unite = Lire(TServiceControlManager::FichierUnite("RelaisZEB200ABCService"));
    // PartOf makes systemd pass a stop or restart of the target on to the service, while the added
    // WantedBy entry starts the service along with the target.
    EXPECT_TRUE(unite.contains("\nPartOf=ZEB.target\n"));
    EXPECT_TRUE(unite.contains("\nWantedBy=multi-user.target ZEB.target\n"));
    EXPECT_FALSE(unite.contains("\"ZEB\"")); // the group is an option, not a positional parameter
}

TEST_F(ServiceSystemd, PasswordGoesToARootOnlyCredentialNotIntoTheUnit)
{
    const QString forme = BrouillerMotDePasse("s3cret");
    // The scrambled password is the third positional parameter, after "srv" and "49500". In the
    // unit its place is taken by a reference to the credential.
    EXPECT_TRUE(Executer(installation + QStringList{forme}));
    const QString unite = Lire(TServiceControlManager::FichierUnite("RelaisZEB200ABCService"));
    EXPECT_FALSE(unite.contains(forme));
    EXPECT_TRUE(unite.contains(" \"srv\" \"49500\" \"@credential:motdepasse\" -svc\n"));
    const QString fichier = QDir(credentials).filePath("RelaisZEB200ABCService.motdepasse");
    EXPECT_TRUE(unite.contains("\nLoadCredential=motdepasse:" + fichier + "\n"));
    // This is mode 0600. Qt lists it as four flags because it reports the rights of the current
    // user, who owns the file here, besides those of the owner.
    EXPECT_EQ(QFile::permissions(fichier), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadUser | QFileDevice::WriteUser);
    // The credential holds the scrambled form, which the service decodes when it reads the
    // password.
    EXPECT_EQ(Lire(fichier), forme);

    // The service finds the password back through the folder systemd gives it.
    QTemporaryDir donnees;
    // This imitates systemd, which puts each loaded credential under its own name in the folder
    // given by CREDENTIALS_DIRECTORY. The file therefore loses its service prefix and becomes
    // plain "motdepasse".
    QFile::copy(fichier, donnees.filePath("motdepasse"));
    qputenv("CREDENTIALS_DIRECTORY", donnees.path().toUtf8());
    EXPECT_EQ(LireMotDePasseService("@credential:motdepasse"), "s3cret");
    // A name that would lead out of the credentials folder gives an empty password.
    EXPECT_EQ(LireMotDePasseService("@credential:../motdepasse"), "");
    qunsetenv("CREDENTIALS_DIRECTORY");
    EXPECT_EQ(LireMotDePasseService(forme), "s3cret"); // the positional form still works

    // Removing the service has to take its credential along, or the password would stay on disk.
    Executer({"-DesinstallerServiceNT", "-Identifiant", "RelaisZEB200ABCService", "-NomApplication",
              "R"});
    EXPECT_FALSE(QFile::exists(fichier));
}

TEST_F(ServiceSystemd, StatesMapOntoTheServiceStates)
{
    // The service has to be installed first, since one that is not installed gives 0 whatever
    // systemctl answers.
    Executer(installation);
    const struct {
        QString systemd;
        // "inactive" and "failed" both give 1. A word that is not known, such as "bizarre", gives
        // 0, the same as a service that is not installed.
        quint32 etat;
    } cas[] = {{"inactive", 1}, {"failed", 1},    {"activating", 2}, {"deactivating", 3},
               {"active", 4},   {"reloading", 5}, {"bizarre", 0}};
    for (const auto &c : cas) {
        DefinirEtat(c.systemd);
        EXPECT_EQ(TServiceControlManager::EtatDuServiceNT("RelaisZEB200ABCService"), c.etat)
            << c.systemd.toStdString();
    }
    EXPECT_EQ(TServiceControlManager::EtatDuServiceNT("Absent"), 0u);
    EXPECT_FALSE(TServiceControlManager::ServiceNTEstInstalle("Absent"));
}

TEST_F(ServiceSystemd, RemovingEveryMakerServiceMatchingTheCriterionReportsEach)
{
    Executer(installation);
    Executer({"-InstallerServiceNT", "-Identifiant", "Autre", "-Titre", "Autre chose",
              "-Descriptif", "d", "-NomApplication", "n"});
    QStringList idents, titres;
    // Empty criteria select all of this maker's services.
    EXPECT_TRUE(TServiceControlManager::ChercherServicesOrvane(idents, titres, "", ""));
    // "Autre" was installed last but comes first, so the list does not follow the order of
    // installation.
    EXPECT_EQ(idents, QStringList({"Autre", "RelaisZEB200ABCService"}));
    // The last argument narrows the search to one program path, and no installed unit runs this
    // one.
    EXPECT_FALSE(TServiceControlManager::IlExisteUnServiceOrvane("", "/ailleurs/zebrelais"));

    boite->Textes.clear();
    // The criterion is compared with the title, so it matches "Relais ZEB 200 ABC" and leaves
    // "Autre chose" installed.
    Executer({"-DesinstallerServicesNTOrvane", "-Critere", "Relais ZEB"});
    EXPECT_EQ(boite->Textes,
              QStringList({"Le service Orvane - Relais ZEB 200 ABC a été supprimé, il "
                           "n'est plus enregistré comme service Windows ..."}));
    EXPECT_TRUE(QFile::exists(TServiceControlManager::FichierUnite("Autre")));
    EXPECT_FALSE(QFile::exists(TServiceControlManager::FichierUnite("RelaisZEB200ABCService")));
}

TEST_F(ServiceSystemd, InstalledUnitRunsAsTheServiceAccountInsideItsFolders)
{
    EXPECT_TRUE(Executer(installation));
    const QString unite = Lire(TServiceControlManager::FichierUnite("RelaisZEB200ABCService"));
    // ProtectSystem=strict makes the file system read-only for the service, so /etc/zebrelais
    // needs its own ReadWritePaths line for settings to be saved there. The empty
    // CapabilityBoundingSet leaves no capability at all. systemd replaces %N with the unit name
    // without its suffix, which gives each service its own runtime folder, while the state and
    // configuration folders are common to them.
    for (const char *ligne :
         {"\nUser=nobody\n", "\nNoNewPrivileges=yes\n", "\nProtectSystem=strict\n",
          "\nProtectHome=yes\n", "\nPrivateTmp=yes\n", "\nPrivateDevices=yes\n",
          "\nCapabilityBoundingSet=\n", "\nStateDirectory=zebrelais\n",
          "\nConfigurationDirectory=zebrelais\n", "\nRuntimeDirectory=%N\n",
          "\nReadWritePaths=/etc/zebrelais\n", "\nExecReload=/bin/kill -HUP $MAINPID\n",
          "\nWatchdogSec=60\n",
          "\nEnvironment=ZEB_DOSSIER_PARAMETRES=/etc/zebrelais "
          "ZEB_REGISTRE_MACHINE=/etc/zebrelais\n"})
        EXPECT_TRUE(unite.contains(ligne)) << ligne;
}

// systemd's own checks of the installed files, where systemd-analyze exists.
TEST_F(ServiceSystemd, InstalledUnitsVerifyAndTheServiceIsRatedSafe)
{
    // findExecutable returns an empty string when the tool is not in the PATH, and the test is
    // then skipped, not failed.
    const QString analyse = QStandardPaths::findExecutable("systemd-analyze");
    if (analyse.isEmpty())
        GTEST_SKIP() << "systemd-analyze absent : vérification des unités ignorée";
    EXPECT_TRUE(Executer(installation + QStringList{"-Groupe", "ZEB", BrouillerMotDePasse("x")}));
    const QString unite = TServiceControlManager::FichierUnite("RelaisZEB200ABCService");
    // Runs the tool and returns its exit code, or -1 after a crash so that it cannot pass for
    // success. Both output channels are merged, so error messages end up in sortie and can be
    // shown or searched.
    auto lancer = [&](const QStringList &arguments, QString &sortie) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(analyse, arguments);
        EXPECT_TRUE(p.waitForFinished(60000));
        sortie = QString::fromUtf8(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    QString sortie;
    // The target is given along with the service because the unit refers to it.
    EXPECT_EQ(lancer({"verify", "--man=no", unite, QDir(unites).filePath("ZEB.target")}, sortie), 0)
        << sortie.toStdString();
    // The figure is printed for the record; above 2.5 the command fails.
    const int code = lancer({"security", "--offline=yes", "--threshold=25", unite}, sortie);
    // Some systemd versions lack the offline analysis. This has to be checked before the exit
    // code, which would otherwise be taken for a bad rating.
    if (sortie.contains("Unknown command verb") || sortie.contains("unrecognized option"))
        GTEST_SKIP() << "systemd-analyze sans analyse hors ligne : exposition non mesurée";
    // The output ends with a line break, so its last section is empty. Starting at the one before
    // it gives the last line: "a\nb\n" gives "b" after trimming.
    const QString niveau = sortie.section('\n', -2).trimmed();
    std::printf("%s\n", qUtf8Printable(niveau));
    EXPECT_EQ(code, 0) << sortie.toStdString();
    EXPECT_TRUE(niveau.contains("Overall exposure level")) << sortie.toStdString();
}

TEST_F(ServiceSystemd, ValuesStayOnOneLineAndAreNotReadAsSpecifiers)
{
    // A line break in the title would start a new line in the unit, where systemd could read it as
    // another setting, so it becomes a space.
    EXPECT_TRUE(Executer({"-InstallerServiceNT", "-Identifiant", "R", "-Titre", "100% relais\nZEB",
                          "-Descriptif", "d", "-NomApplication", "n", "srv$HOME", "49500"}));
    const QString unite = Lire(TServiceControlManager::FichierUnite("R"));
    // systemd expands % sequences in unit files; doubling the sign keeps it as plain text.
    EXPECT_TRUE(unite.contains("\nDescription=Orvane - 100%% relais ZEB\n")) << unite.toStdString();
    // In a command line systemd replaces $HOME with the variable's value, and $$ stands for a
    // plain dollar sign.
    EXPECT_TRUE(unite.contains(" \"srv$$HOME\" \"49500\" -svc\n"));
}

TEST_F(ServiceSystemd, MissingServiceAccountRefusesTheInstallation)
{
    TServiceControlManager::DefinirCompteService("zeb-compte-absent");
    // The group and the password are there so that the checks below cover all the files an
    // installation can create: unit, target and credential.
    EXPECT_TRUE(Executer(installation + QStringList{"-Groupe", "ZEB", BrouillerMotDePasse("x")}));
    EXPECT_EQ(boite->Textes,
              QStringList({"Le compte système \"zeb-compte-absent\" n'existe pas : installez le "
                           "paquet zebrelais, ou créez ce compte (adduser --system --group "
                           "zeb-compte-absent).",
                           "Veuillez renouveler l'opération plus tard."}));
    EXPECT_EQ(application.CodeSortie(), codes_sortie::Echec);
    // The account is checked before anything is written: there is no unit, no target and not even
    // the credentials folder.
    EXPECT_TRUE(FichiersUnites().isEmpty());
    EXPECT_FALSE(QDir(credentials).exists());
}

TEST_F(ServiceSystemd, FailedSystemctlUndoesTheInstallationAndIsNeverCalledASuccess)
{
    // The two commands fail at different stages. In the second round daemon-reload works again, so
    // the installation gets further before it has to be undone.
    for (const QString &commande : {QString("daemon-reload"), QString("enable")}) {
        SCOPED_TRACE(commande.toStdString());
        FaireEchouer({commande});
        boite->Textes.clear();
        // The second round also proves the first one was undone: a unit left behind would give the
        // "déjà installé" message instead of the expected one.
        EXPECT_TRUE(
            Executer(installation + QStringList{"-Groupe", "ZEB", BrouillerMotDePasse("x")}));
        // The size is checked with ASSERT because the two texts are read by index below.
        ASSERT_EQ(boite->Textes.size(), 2);
        EXPECT_TRUE(boite->Textes[0].startsWith("La commande \"systemctl " + commande))
            << boite->Textes[0].toStdString();
        // The end of the message is what systemctl wrote on its error channel, so the user sees
        // the actual cause.
        EXPECT_TRUE(
            boite->Textes[0].endsWith("a échoué : Failed to " + commande + ": Access denied"));
        EXPECT_EQ(boite->Textes[1], "Veuillez renouveler l'opération plus tard.");
        EXPECT_EQ(application.CodeSortie(), codes_sortie::Echec);
        // Nothing is left that would make the next attempt fail.
        EXPECT_TRUE(FichiersUnites().isEmpty()) << FichiersUnites().join(' ').toStdString();
        // Only files are checked here: the credentials folder itself may remain.
        EXPECT_TRUE(QDir(credentials).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(ServiceSystemd, FailedStopKeepsTheServiceAndFailsTheRemoval)
{
    Executer(installation);
    // Removal starts with "disable --now", which stops the service as well. If that fails the unit
    // has to stay, or a service could still be running with no file left to manage it.
    FaireEchouer({"disable"});
    boite->Textes.clear();
    Executer(Desinstallation("RelaisZEB200ABCService"));
    EXPECT_EQ(boite->Textes, QStringList({"La commande \"systemctl disable --now "
                                          "RelaisZEB200ABCService.service\" a échoué : Failed to "
                                          "disable: Access denied",
                                          "Veuillez renouveler l'opération plus tard."}));
    EXPECT_EQ(application.CodeSortie(), codes_sortie::Echec);
    EXPECT_TRUE(QFile::exists(TServiceControlManager::FichierUnite("RelaisZEB200ABCService")));
}

TEST_F(ServiceSystemd, RemovingAServiceThatIsNotInstalledFails)
{
    Executer(Desinstallation("Absent"));
    EXPECT_EQ(boite->Textes, QStringList({"Le service \"Absent\" n'est pas installé.",
                                          "Veuillez renouveler l'opération plus tard."}));
    EXPECT_EQ(application.CodeSortie(), codes_sortie::Echec);
}

TEST_F(ServiceSystemd, GroupTargetGoesWithTheLastServiceOfTheGroup)
{
    // The identifier also serves as title. The group is passed as an option, so services given the
    // same name share one target.
    auto installer = [&](const QString &identifiant, const QString &groupe) {
        EXPECT_TRUE(
            Executer({"-InstallerServiceNT", "-Identifiant", identifiant, "-Titre", identifiant,
                      "-Descriptif", "d", "-Groupe", groupe, "-NomApplication", "n"}));
    };
    installer("A", "ZEB");
    installer("B", "ZEB");
    installer("C", "Autre");
    EXPECT_EQ(FichiersUnites(),
              QStringList({"A.service", "Autre.target", "B.service", "C.service", "ZEB.target"}));

    Executer(Desinstallation("A"));
    EXPECT_EQ(application.CodeSortie(), codes_sortie::Succes);
    // B still belongs to the group, so its target has to stay and must not be disabled either.
    EXPECT_TRUE(QFile::exists(QDir(unites).filePath("ZEB.target")));
    EXPECT_FALSE(Appels().contains("disable ZEB.target"));

    Executer(Desinstallation("B"));
    EXPECT_EQ(application.CodeSortie(), codes_sortie::Succes);
    // With B gone the group is empty and its target goes too, while C and its own target are left
    // alone.
    EXPECT_EQ(FichiersUnites(), QStringList({"Autre.target", "C.service"}));
    const QStringList appels = Appels().split('\n');
    // The log is split into lines and searched for a whole one, so the position found also gives
    // the command that followed.
    const qsizetype cible = appels.indexOf("disable ZEB.target");
    ASSERT_GE(cible, 0);
    EXPECT_EQ(appels.value(cible + 1), "daemon-reload"); // systemd forgets the removed target
}

TEST(MotDePasseService, ScramblingIsReversiblePrintableAndWithoutSpacesOrQuotes)
{
    // The samples cover an empty password, a repeated letter, spaces with quotes, and characters
    // outside ASCII, one of which takes two UTF-16 units.
    for (const QString &motDePasse : {QString(""), QString("a"), QString("aaaa"),
                                      QString("mot de \"passe\""), QString("çé€😀")}) {
        const QString forme = BrouillerMotDePasse(motDePasse);
        // The scrambled form travels as a command line parameter, where spaces and quotes would
        // cause trouble.
        EXPECT_FALSE(forme.contains(' '));
        EXPECT_FALSE(forme.contains('"'));
        EXPECT_EQ(DebrouillerMotDePasse(forme), motDePasse);
    }
    // The exact result is fixed here because a change in the scrambling would make forms already
    // stored unreadable. Four letters give eight hexadecimal digits.
    EXPECT_EQ(BrouillerMotDePasse("aaaa"), "C4CDD2DB"); // same letter, different bytes
    // An odd number of digits, or characters that are not hexadecimal, give an empty password.
    EXPECT_EQ(DebrouillerMotDePasse("C4C"), "");
    EXPECT_EQ(DebrouillerMotDePasse("zz"), "");
}

TEST(ServiceNTOrvane, StopControlReportsOnceAndEndsTheLoop)
{
    TServiceNTOrvane &service = TServiceNTOrvane::Instance();
    QStringList rapports;
    // The lambda holds a reference to the local list, so the notification has to be cleared before
    // the test ends; the service instance lives on.
    service.DefinirNotification(
        [&](const QByteArray &etat) { rapports << QString::fromLatin1(etat); });
    // The loop is shared by the whole process as well, and is reset before each run.
    platform::TBoucleEvenements::Instance().Reinitialiser();
    service.Demarrer();
    // A zero delay timer fires only once the loop is running, so the stop arrives from inside the
    // loop as it would in service. Boucler returns because of it.
    QTimer::singleShot(0, [&] { service.CtrlHandler(1); });
    platform::TBoucleEvenements::Instance().Boucler();
    service.Arreter(); // the end of the program does not report again
    service.DefinirNotification({});
    EXPECT_EQ(rapports, QStringList({"READY=1", "STOPPING=1"}));
}

TEST(ServiceNTOrvane, WatchdogIntervalComesFromTheServiceManagerForThisProcessOnly)
{
    const struct {
        const char *usec, *pid;
        qint64 attendu;
    } cas[] = {{"", "", 0},           {"abc", "", 0},          {"0", "", 0},
               {"-5000", "", 0},      {"60000000", "", 60000}, {"60000000", "42", 60000},
               {"60000000", "43", 0}, {"1500", "", 1}};
    for (const auto &c : cas)
        EXPECT_EQ(TServiceNTOrvane::DelaiChienDeGarde(c.usec, c.pid, 42), c.attendu)
            << c.usec << " " << c.pid;
}

TEST(ServiceNTOrvane, WatchdogPingsComeFromTheLoopAndEndWithTheStop)
{
    TServiceNTOrvane &service = TServiceNTOrvane::Instance();
    QStringList rapports;
    service.DefinirNotification(
        [&](const QByteArray &etat) { rapports << QString::fromLatin1(etat); });
    // The variable has to be set before Demarrer, which reads it; that is why it can be unset
    // straight after. 20000 microseconds are 20 ms, and pinging at half of that leaves a margin
    // before the service manager's limit.
    qputenv("WATCHDOG_USEC", "20000"); // a ping every 10 ms
    platform::TBoucleEvenements::Instance().Reinitialiser();
    service.Demarrer();
    qunsetenv("WATCHDOG_USEC");
    QTimer arret;
    // Every 5 ms this looks at the reports and asks for the stop once three pings have come in.
    QObject::connect(&arret, &QTimer::timeout, [&] {
        if (rapports.count("WATCHDOG=1") >= 3)
            service.CtrlHandler(1);
    });
    arret.start(5);
    QTimer::singleShot(10000, [&] { service.CtrlHandler(1); }); // no ping at all: fail, not hang
    platform::TBoucleEvenements::Instance().Boucler();
    arret.stop();
    // Nothing pings once the stop is reported, even if the loop ran on.
    zebtest::AttendreQue([] { return false; }, 50);
    service.Arreter();
    service.DefinirNotification({});
    // Five is the minimum: READY=1, three pings and STOPPING=1.
    ASSERT_GE(rapports.size(), 5);
    EXPECT_EQ(rapports.first(), "READY=1");
    EXPECT_EQ(rapports.last(), "STOPPING=1");
    // Whatever lies between the first and last reports has to be pings: with five reports, mid(1,
    // 3) is compared with a list of three.
    EXPECT_EQ(rapports.mid(1, rapports.size() - 2),
              QStringList(rapports.size() - 2, QStringLiteral("WATCHDOG=1")));
}
