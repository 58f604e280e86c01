/*
 * Writes files through EcrireFichierAtomique in a temporary folder and checks both the result and
 * what is left around it. A success replaces the content, keeps an existing file's permissions and
 * follows a link to its target. A failure changes nothing and is told in three ways: the reason
 * given to the caller, a line on standard error and the installed report. Reports are installed
 * under an owner's address and withdrawn with the same address, which the fixture does around each
 * test.
 */
#include "platform/EcritureAtomique.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

// A file that cannot be opened reads as empty, so this alone does not tell a missing file from an
// empty one.
QByteArray Lire(const QString &chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

void Ecrire(const QString &chemin, const QByteArray &contenu)
{
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(fichier.write(contenu), contenu.size());
}

mode_t Droits(const QString &chemin)
{
    struct stat etat {
    };
    ::stat(QFile::encodeName(chemin).constData(), &etat);
    // Drops the file type bits and keeps the permissions with the set-id and sticky bits.
    return etat.st_mode & 07777;
}

class AtomicWrite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        // The report writes into this fixture, so TearDown has to withdraw it before the fixture
        // is destroyed.
        platform::InstallerRapportEchecEnregistrement(
            this, [this](const QString &, const QString &message) { rapports << message; });
    }
    void TearDown() override { platform::RetirerRapportEchecEnregistrement(this); }

    QString Chemin(const QString &nom) const { return dossier.filePath(nom); }
    QStringList Contenu(const QString &sousDossier = QString()) const
    {
        // Hidden entries are listed too, so a temporary file left under a dotted name would show.
        // Sorting by name makes the lists comparable, and an empty name stands for the temporary
        // folder itself.
        return QDir(Chemin(sousDossier))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dossier;
    QStringList rapports;
};

} // namespace

TEST_F(AtomicWrite, ReplacesTheWholeFileAndKeepsItsPermissions)
{
    const QString fichier = Chemin("reglages.xcfg");
    // Longer than the new content, so writing over it without cutting the file would leave a
    // visible tail.
    Ecrire(fichier, "un ancien contenu bien plus long que le nouveau");
    ::chmod(QFile::encodeName(fichier).constData(), 0640);

    ASSERT_TRUE(platform::EcrireFichierAtomique(fichier, "nouveau"));

    EXPECT_EQ(Lire(fichier), "nouveau");
    // The file had been given 0640, and the replacement must carry the same rights.
    EXPECT_EQ(Droits(fichier), 0640u);
    EXPECT_EQ(Contenu(), QStringList{"reglages.xcfg"});
    EXPECT_TRUE(rapports.isEmpty());
}

TEST_F(AtomicWrite, ANewFileGetsTheRightsAskedLessTheUmaskInAFolderMadeForIt)
{
    // The mask belongs to the whole process. It is fixed for the two writes and restored before
    // the first assertion, which could leave the test early.
    const mode_t masque = ::umask(022);
    const QString prive = Chemin("a/b/secret");
    const QString public_ = Chemin("a/b/public");
    // The folders a and b do not exist yet, so the write has to create them.
    const bool secretEcrit = platform::EcrireFichierAtomique(prive, "s", nullptr, 0600);
    const bool publicEcrit = platform::EcrireFichierAtomique(public_, "p");
    ::umask(masque);

    ASSERT_TRUE(secretEcrit);
    ASSERT_TRUE(publicEcrit);
    // The mask 022 takes write access from group and others. 0600 has neither bit and stays as
    // asked.
    EXPECT_EQ(Droits(prive), 0600u);
    EXPECT_EQ(Droits(public_), 0644u);
    EXPECT_EQ(Contenu("a/b"), (QStringList{"public", "secret"}));
}

TEST_F(AtomicWrite, ALinkStaysALinkAndItsTargetIsReplaced)
{
    const QString cible = Chemin("vrai.cfg");
    const QString lien = Chemin("lien.cfg");
    Ecrire(cible, "avant");
    ASSERT_TRUE(QFile::link(cible, lien));

    ASSERT_TRUE(platform::EcrireFichierAtomique(lien, "apres"));

    // Replacing the link itself would have left an ordinary file here and the old content in the
    // target.
    EXPECT_TRUE(QFileInfo(lien).isSymLink());
    EXPECT_EQ(Lire(cible), "apres");
    EXPECT_EQ(Contenu(), (QStringList{"lien.cfg", "vrai.cfg"}));
}

// Failures that need no special file system: the old entry is untouched, nothing is left
// behind, and the caller, standard error and the installed report all learn it.
TEST_F(AtomicWrite, FailureLeavesEverythingAsItWasAndIsReported)
{
    struct Cas {
        const char *Nom;
        const char *Fichier; // in the case's own folder
        std::function<void(const QDir &)> Preparer;
        const char *Raison;
    };
    const Cas cas[] = {
        {"the target is a folder", "cible",
         [](const QDir &d) { ASSERT_TRUE(d.mkpath("cible/dedans")); },
         "le chemin d'accès désigne un dossier"},
        {"a folder of the path is a file", "fichier/reglages.xcfg",
         [](const QDir &d) { Ecrire(d.filePath("fichier"), "je suis un fichier"); },
         "un élément du chemin d'accès n'est pas un dossier"},
    };
    int numero = 0;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.Nom);
        // Each case gets its own folder, cas1 then cas2, so that one case's entries do not show in
        // the other's listing.
        const QString sousDossier = "cas" + QString::number(++numero);
        const QDir dossierCas(Chemin(sousDossier));
        ASSERT_TRUE(dossierCas.mkpath("."));
        rapports.clear();
        c.Preparer(dossierCas);
        // Taken after the preparation, so the comparison below sees just what the failed write
        // did.
        const QStringList avant = Contenu(sousDossier);
        // In the first case there is no such entry and both readings are empty. In the second it
        // is the file standing where a folder is needed, and its bytes must survive.
        const QByteArray octetsAvant = Lire(dossierCas.filePath("fichier"));
        const QString fichier = dossierCas.filePath(c.Fichier);

        QString raison;
        ::testing::internal::CaptureStderr();
        const bool ecrit = platform::EcrireFichierAtomique(fichier, "contenu", &raison);
        const std::string erreurStandard = ::testing::internal::GetCapturedStderr();

        EXPECT_FALSE(ecrit);
        EXPECT_EQ(raison, QString::fromUtf8(c.Raison));
        EXPECT_EQ(Contenu(sousDossier), avant); // nothing replaced, no temporary file left
        EXPECT_EQ(Lire(dossierCas.filePath("fichier")), octetsAvant);
        // The same sentence is expected in the report and, after a prefix, on standard error.
        const QString attendu = "Impossible d'enregistrer le fichier \"" + fichier +
                                "\" : " + QString::fromUtf8(c.Raison) + ".";
        EXPECT_EQ(rapports, QStringList{attendu});
        EXPECT_EQ(erreurStandard,
                  "[error] Enregistrement d'un fichier: " + attendu.toStdString() + "\n");
    }
}

TEST_F(AtomicWrite, RemovingAnOlderReportKeepsTheNewerOne)
{
    QStringList recus;
    // Only the addresses of these two variables matter: they identify the owners of the reports.
    int premier = 0, second = 0;
    platform::InstallerRapportEchecEnregistrement(
        &premier, [&](const QString &, const QString &m) { recus << "premier " + m; });
    platform::InstallerRapportEchecEnregistrement(
        &second, [&](const QString &, const QString &m) { recus << "second " + m; });
    // The second report has already taken over, so withdrawing the first must not take the second
    // away.
    platform::RetirerRapportEchecEnregistrement(&premier);

    ::testing::internal::CaptureStderr();
    platform::SignalerEchecEnregistrement("/x", "raison");
    platform::RetirerRapportEchecEnregistrement(&second);
    // Sent after the second report is withdrawn, so it must reach neither. That leaves the message
    // about /x as the single one received.
    platform::SignalerEchecEnregistrement("/y", "raison");
    ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(recus.size(), 1);
    EXPECT_TRUE(recus[0].startsWith("second Impossible d'enregistrer le fichier \"/x\""))
        << recus[0].toStdString();
}
