// zebrelais --verifier-configuration: what it reports on a settings file, and its exit code,
// with the relay's real executable; then the same findings in the log of a relay that starts.
#include "ProcessusEssai.h"
#include "shell/CodesSortie.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// The tests write a settings file into a temporary folder, run the real relay executable against
// that folder, and compare what it prints and how it exits with what that file deserves. Verifier
// runs the check mode to its end and returns exit code and standard output together, while the
// tests using -svc wait for a log line and then stop the relay themselves. Bon is the text without
// findings from which the faulty ones are derived by replacement, so a finding can only come from
// the replaced part. Ecrire has to be called before the relay is started.
struct TSortie {
    int Code = -1;
    QString Standard;
};

class ConfigurationCheck : public ::testing::Test
{
protected:
    // Truncation removes the previous text, so a shorter second one leaves no tail of the first.
    // The assertion leaves only this helper: a failed open marks the test as failed, but the
    // caller goes on.
    void Ecrire(const QByteArray &aContenu)
    {
        QFile fichier(Dossier.filePath("zebrelais.xcfg"));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fichier.write(aContenu);
    }
    TSortie Verifier()
    {
        QProcess relais;
        relais.setProcessEnvironment(essai::EnvironnementRelais(Dossier.path()));
        relais.start(ZEBRELAIS_EXE, {"--verifier-configuration"});
        EXPECT_TRUE(relais.waitForFinished(30000));
        // The exit code means nothing after a crash, so a crash gives -1, which matches neither
        // expected result.
        return {relais.exitStatus() == QProcess::NormalExit ? relais.exitCode() : -1,
                QString::fromUtf8(relais.readAllStandardOutput())};
    }

    QTemporaryDir Dossier;
};

const QByteArray Bon = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<ROOT><ParametresConnexionServeur><ActivationUDP>false</ActivationUDP>"
                       "<PortTCP>50000</PortTCP></ParametresConnexionServeur>"
                       "<PARAMETRESSECURITECLIENTSERVEUR><TOUSPARAMETRES>version 1.0;"
                       "NiveauSecurite:2;IP:10.0.0.1:10.0.0.9:"
                       "ParametreSecuriteClientServeur_AdressePrivilegiee:"
                       "ParametreSecuriteClientServeur_Aucune;</TOUSPARAMETRES>"
                       "</PARAMETRESSECURITECLIENTSERVEUR><NiveauJournal>info</NiveauJournal>"
                       "</ROOT>\n";

TEST_F(ConfigurationCheck, AGoodFileHasNoFinding)
{
    Ecrire(Bon);
    const TSortie sortie = Verifier();
    EXPECT_EQ(sortie.Code, codes_sortie::Succes);
    EXPECT_EQ(sortie.Standard, Dossier.filePath("zebrelais.xcfg") + ": no finding\n");
}

TEST_F(ConfigurationCheck, EachMistakeIsNamedWithWhatIsUsedInstead)
{
    // QByteArray::replace changes every occurrence. "PortTCP>" therefore renames the opening and
    // the closing tag and the XML stays well formed, while "<PortTCP>50000" touches the value
    // alone.
    const struct {
        QByteArray avant, apres;
        const char *constat;
    } cas[] = {
        {"PortTCP>", "PortTPC>", "unknown element ROOT/ParametresConnexionServeur/PortTPC"},
        {"NiveauJournal>", "NiveauJournaux>", "unknown element ROOT/NiveauJournaux"},
        {"<ActivationUDP>false", "<ActivationUDP>non",
         "ROOT/ParametresConnexionServeur/ActivationUDP is \"non\", not true or false: read "
         "as true"},
        {"<PortTCP>50000", "<PortTCP>70000",
         "ROOT/ParametresConnexionServeur/PortTCP is \"70000\", not a port"},
        {"NiveauSecurite:2", "NiveauSecurite:deux", "\"NiveauSecurite:deux\" is not a number"},
        {"10.0.0.9", "10.0.0.999", "\"10.0.0.999\""},
        {"info<", "bavard<", "ROOT/NiveauJournal is \"bavard\""},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.constat);
        // replace works in place, so each case starts from its own copy of Bon and mistakes do not
        // add up.
        QByteArray contenu = Bon;
        Ecrire(contenu.replace(c.avant, c.apres));
        const TSortie sortie = Verifier();
        // Findings do not change the exit code; it becomes Echec only when the document cannot be
        // read at all, as in the next test.
        EXPECT_EQ(sortie.Code, codes_sortie::Succes);
        EXPECT_TRUE(sortie.Standard.contains(QString::fromUtf8(c.constat)))
            << sortie.Standard.toStdString();
        // One line feed means one finding: a renamed PortTCP, for example, must not also be
        // reported as missing.
        EXPECT_EQ(sortie.Standard.count('\n'), 1) << sortie.Standard.toStdString();
    }
}

TEST_F(ConfigurationCheck, AFileThatIsNotXmlCannotBeUsed)
{
    Ecrire("PortTCP=50000\n");
    const TSortie sortie = Verifier();
    EXPECT_EQ(sortie.Code, codes_sortie::Echec);
    EXPECT_TRUE(sortie.Standard.contains("is not an XML document"))
        << sortie.Standard.toStdString();
    EXPECT_TRUE(QFile::exists(Dossier.filePath("zebrelais.xcfg"))) << "the check changes nothing";
}

TEST_F(ConfigurationCheck, AtStartFindingsAreWarningsAndAFileSetAsideIsAnError)
{
    QByteArray contenu = Bon;
    // Both tags are renamed, since changing one alone would break the XML and lead to the other
    // outcome, the file set aside.
    Ecrire(contenu.replace("<PortTCP>", "<PortTPC>").replace("</PortTCP>", "</PortTPC>"));
    essai::TProcessus relais;
    relais.P->setProcessEnvironment(essai::EnvironnementRelais(Dossier.path()));
    relais.P->start(ZEBRELAIS_EXE, {"-svc"});
    EXPECT_FALSE(relais
                     .Attendre(QRegularExpression(" warning: Settings: unknown element "
                                                  "ROOT/ParametresConnexionServeur/PortTPC"))
                     .isEmpty())
        << relais.Sortie();
    // The first relay is stopped before its settings file is overwritten and a second one starts
    // on the same folder.
    relais.Terminer();

    Ecrire("pas du XML");
    essai::TProcessus deuxieme;
    deuxieme.P->setProcessEnvironment(essai::EnvironnementRelais(Dossier.path()));
    deuxieme.P->start(ZEBRELAIS_EXE, {"-svc"});
    // The path goes into a pattern, where its dots would match any character, hence the escaping.
    const QString fichier = Dossier.filePath("zebrelais.xcfg");
    EXPECT_FALSE(deuxieme
                     .Attendre(QRegularExpression(
                         " error: Settings file " + QRegularExpression::escape(fichier) +
                         " is not a settings document: renamed to " +
                         QRegularExpression::escape(fichier + ".bak") + ", the defaults are used"))
                     .isEmpty())
        << deuxieme.Sortie();
    deuxieme.Terminer();
}

} // namespace

namespace
{

TEST_F(ConfigurationCheck, AnEditMadeWhileTheRelayRunsSurvivesItsStop)
{
    Ecrire(Bon);
    essai::TProcessus relais;
    relais.P->setProcessEnvironment(essai::EnvironnementRelais(Dossier.path()));
    relais.P->start(ZEBRELAIS_EXE, {"-svc"});
    // The edit must land after the relay has read Bon, otherwise there would be no change to
    // notice. An assertion is used because the rest proves nothing if the relay did not start.
    ASSERT_FALSE(relais.Attendre(QRegularExpression(" notice: Starting zebrelais")).isEmpty())
        << relais.Sortie();
    QByteArray edition = Bon;
    edition.replace("<PortTCP>50000", "<PortTCP>50001");
    Ecrire(edition);
    // The relay has to be stopped before the file is read back, as saving on stop is what could
    // overwrite the edit.
    EXPECT_EQ(relais.Terminer(), 0);
    QFile fichier(Dossier.filePath("zebrelais.xcfg"));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichier.readAll(), edition);
    EXPECT_TRUE(relais.Lu.contains(" warning: Settings file " + fichier.fileName() +
                                   " changed on disk since the relay read it"))
        << relais.Sortie();
}

} // namespace
