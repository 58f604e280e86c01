// A command line the relay cannot use ends it at once with a clear message and the usage exit
// code, before anything is read, written or listened on; the relay's own long options are
// taken out of what the positional forms read.
#include "LigneDeCommandeRelais.h"
#include "ProcessusEssai.h"
#include "shell/CodesSortie.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Runs the parser alone, without a process, over accepted and refused command lines.
TEST(RelayCommandLine, RefusesWhatNoFormAccepts)
{
    // The pair of address and port stands alone or with the service switch; "A1B2" is accepted
    // only when -svc follows. Ports run from 1 to 65535, and "-1" is reported as an option because
    // of its dash. Words after "--" are not checked as options, and a service command such as
    // -InstallerServiceNT keeps its own parameters, so "port" passes there. The journal level may
    // be joined by "=" and written in capitals.
    const struct {
        QStringList parametres;
        const char *motif; // in the message; nullptr: accepted
    } cas[] = {
        {{}, nullptr},
        {{"srv.lycee.fr", "49500"}, nullptr},
        {{"10.0.0.5", "1"}, nullptr},
        {{"10.0.0.5", "65535", "A1B2", "-svc"}, nullptr},
        {{"10.0.0.5", "49500", "/SVC"}, nullptr},
        {{"-svc"}, nullptr},
        {{"10.0.0.5", "49500", "--", "--anything", "-x"}, nullptr},
        {{"-InstallerServiceNT", "-Identifiant", "R", "10.0.0.5", "port"}, nullptr},
        {{"--niveau-journal", "debug", "10.0.0.5", "49500"}, nullptr},
        {{"--niveau-journal=WARNING"}, nullptr},
        {{"--verifier-configuration"}, nullptr},
        {{"--aide"}, "Option inconnue : --aide"},
        {{"10.0.0.5", "49500", "-vebose"}, "Option inconnue : -vebose"},
        {{"10.0.0.5", "abc"}, "Port invalide : « abc »"},
        {{"10.0.0.5", "70000"}, "Port invalide : « 70000 »"},
        {{"10.0.0.5", "0"}, "Port invalide : « 0 »"},
        {{"10.0.0.5", "-1"}, "Option inconnue : -1"},
        {{"10.0.0.5", " 80"}, "Port invalide"},
        {{"10.0.0.256", "49500"}, "Adresse du serveur principal invalide : « 10.0.0.256 »"},
        {{"10.0.5", "49500"}, "Adresse du serveur principal invalide"},
        {{"serveur lycée", "49500"}, "Adresse du serveur principal invalide"},
        {{"10.0.0.5"}, "Paramètres inattendus : 10.0.0.5"},
        {{"10.0.0.5", "49500", "A1B2"}, "Paramètres inattendus"},
        {{"--niveau-journal", "bavard"}, "Niveau de journal inconnu : « bavard »"},
        {{"--niveau-journal"}, "Niveau de journal inconnu"},
    };
    for (const auto &c : cas) {
        const TLigneDeCommandeRelais ligne = LireLigneDeCommandeRelais(c.parametres);
        const QString titre = c.parametres.join(' ');
        // An accepted line must leave the error empty; a refused one only has to contain the
        // expected fragment.
        if (!c.motif)
            EXPECT_EQ(ligne.Erreur, "") << titre.toStdString();
        else
            EXPECT_TRUE(ligne.Erreur.contains(QString::fromUtf8(c.motif)))
                << titre.toStdString() << " → " << ligne.Erreur.toStdString();
    }
}

TEST(RelayCommandLine, OwnOptionsAreTakenOutOfThePositionalForms)
{
    // The options are mixed with the positional words on purpose: "info" has to leave with its
    // option, and the address and port must end up side by side again. The "--" stays in the list
    // for the later reading.
    const TLigneDeCommandeRelais ligne = LireLigneDeCommandeRelais(
        {"--niveau-journal", "info", "10.0.0.5", "--verifier-configuration", "49500", "--", "x"});
    EXPECT_EQ(ligne.Erreur, "");
    EXPECT_EQ(ligne.Parametres, (QStringList{"10.0.0.5", "49500", "--", "x"}));
    EXPECT_EQ(ligne.Niveau, platform::NiveauJournal::Info);
    EXPECT_TRUE(ligne.VerifierConfiguration);
    // Without the option the level has no value, which a caller can tell apart from a level that
    // was asked for.
    EXPECT_FALSE(LireLigneDeCommandeRelais({"10.0.0.5", "49500"}).Niveau.has_value());
}

TEST(RelayCommandLine, ProcessEndsWithTheUsageCodeAndTouchesNothing)
{
    QTemporaryDir dossier;
    const QString port = essai::PortLibre();
    for (const QStringList &parametres :
         {QStringList{"--inconnue"}, QStringList{"127.0.0.1", "70000"},
          QStringList{"127.0.0.1", "abc"}, QStringList{"127.0.0.1:49500", port}}) {
        QProcess relais;
        relais.setProcessEnvironment(essai::EnvironnementRelais(dossier.filePath("relais")));
        relais.start(ZEBRELAIS_EXE, parametres);
        ASSERT_TRUE(relais.waitForFinished(30000));
        EXPECT_EQ(relais.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(relais.exitCode(), codes_sortie::Utilisation)
            << parametres.join(' ').toStdString();
        const QString erreur = QString::fromUtf8(relais.readAllStandardError());
        // The message has to quote the faulty word, which is the last one for a bad port ("70000")
        // and the first for a bad address.
        EXPECT_TRUE(erreur.contains(parametres.last()) || erreur.contains(parametres.first()))
            << erreur.toStdString();
        // The error goes to standard error only, so a script reading standard output receives
        // nothing.
        EXPECT_EQ(relais.readAllStandardOutput(), "");
    }
    // QDir also returns an empty list for a folder that does not exist, so the check holds whether
    // or not the folder was created.
    EXPECT_TRUE(
        QDir(dossier.filePath("relais")).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty())
        << "nothing is read or written";
}

} // namespace
