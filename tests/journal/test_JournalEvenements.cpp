/*
 * Tests the HTML event journal on a real temporary folder, then TJournaux, which passes one event
 * to both the HTML page and the system journal. The JournalHTML fixture gives its tests a journal
 * with one declared category and a clock they can move, and the results are read back from the
 * file on disk. The system journal is observed through a destination callback that stores or
 * counts the reports. Callbacks are process-wide and capture local variables, so a test must clear
 * them before it ends.
 */
#include "journal/EntetePageJournal.h"
#include "journal/JournalEvenementsHTML.h"
#include "journal/JournalEvenementsSysteme.h"
#include "journal/Journaux.h"
#include "platform/Bureau.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// A missing or shorter file gives false, because fewer than three bytes do not compare equal to
// the mark.
bool CommenceParBom(const QString &fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) && f.read(3) == QByteArray("\xEF\xBB\xBF");
}

// Splits on CRLF alone, so a bare line feed inside an event would not count as a new line. The
// empty piece after the final CRLF is dropped: a header and one event give 2. An unreadable file
// gives an empty list, which the size assertions then catch.
QStringList Lignes(const QString &fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lignes = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lignes.isEmpty() && lignes.last().isEmpty())
        lignes.removeLast();
    return lignes;
}

class JournalHTML : public ::testing::Test
{
protected:
    void SetUp() override
    {
        journal = std::make_unique<TJournalEvenementsHTML>(dossier.path());
        // The lambda reads the member at each call, so a test moves time just by assigning
        // maintenant.
        journal->SetHorloge([this] { return maintenant; });
        journal->AjouterCategorie("Sécurité", "Sécurité", "", false, 1, 1);
    }
    // Declared before the journal so that it is destroyed after it: the folder outlives the object
    // writing there.
    QTemporaryDir dossier;
    QDateTime maintenant{QDate(2026, 3, 5), QTime(7, 8, 9, 45)};
    std::unique_ptr<TJournalEvenementsHTML> journal;
    const QString pid = QString::number(QCoreApplication::applicationPid());
};

} // namespace

TEST_F(JournalHTML, FirstEventWritesTheHeaderThenTheScriptLine)
{
    journal->Ecrire("Sécurité", "Informations", "Blacklistage", "motif", 1);
    EXPECT_EQ(journal->NomFichier(),
              QDir(dossier.path()).filePath("JournalEvenements/Journal.log"));
    const QStringList lignes = Lignes(journal->NomFichier());
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_TRUE(CommenceParBom(journal->NomFichier()));
    EXPECT_TRUE(lignes[0].contains("function AjouterEvenement(AProcessID, ACategorie, APriorite"));
    // Compares the whole line to pin the argument order: process id, category, type, title,
    // message, date, time. The 45 milliseconds appear without padding.
    EXPECT_EQ(lignes[1], "<SCRIPT>AjouterEvenement (\"" + pid +
                             "\", \"Sécurité\", \"Informations\", \"Blacklistage\", \"motif\", "
                             "\"05/03/2026\", \"07:08:09:45\");</SCRIPT>");
}

TEST_F(JournalHTML, UnknownCategoryAndTooHighLevelAreNotWritten)
{
    journal->Ecrire("Inconnue", "Informations", "t", "m", 1);
    journal->Ecrire("Sécurité", "Informations", "t", "m", 2);
    // Refused events must not even create the file, so no header is left behind by them.
    EXPECT_FALSE(QFile::exists(journal->NomFichier()));
    // Raising the category to level 2 lets through the same event that was refused just above.
    journal->ChangerNiveauActivation("Sécurité", 2);
    journal->Ecrire("Sécurité", "Informations", "t", "m", 2);
    EXPECT_EQ(Lignes(journal->NomFichier()).size(), 2);
}

TEST_F(JournalHTML, QuotesBackslashesAndLineBreaksAreEscaped)
{
    struct Cas {
        QString brut, echappe;
    };
    const Cas cas[] = {
        {"a\"b", "a\\\"b"},    {"l1\r\nl2", "l1\\nl2"},          {"l1\nl2", "l1\\nl2"},
        {"l1\rl2", "l1\\nl2"}, {"c:\\dossier", "c:\\\\dossier"}, {"l'adresse", "l\\'adresse"},
        {"\\\"", "\\\\\\\""}};
    // The last case guards the order of replacements: a backslash and a quote must become four
    // characters. Escaping the quote first and doubling backslashes afterwards would give five and
    // leave the quote bare. CRLF must give one \n, not two.
    for (const Cas &c : cas)
        EXPECT_EQ(TJournalEvenementsHTML::Echapper(c.brut), c.echappe) << c.brut.toStdString();
    journal->Ecrire("Sécurité", "Informations", "ti\"tre\r\nsuite", "m", 1);
    const QStringList lignes = Lignes(journal->NomFichier());
    ASSERT_EQ(lignes.size(), 2); // the line break did not split the script line
    EXPECT_TRUE(lignes[1].contains("\"ti\\\"tre\\nsuite\""));
}

TEST_F(JournalHTML, FileDeletedBySomeoneElseStartsAgainWithTheHeader)
{
    journal->Ecrire("Sécurité", "Informations", "un", "m", 1);
    // The same journal object goes on writing, so the need for a header has to be judged from the
    // file and not remembered from the first write.
    QFile::remove(journal->NomFichier());
    journal->Ecrire("Sécurité", "Informations", "deux", "m", 1);
    const QStringList lignes = Lignes(journal->NomFichier());
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_TRUE(CommenceParBom(journal->NomFichier()));
    EXPECT_TRUE(lignes[1].contains("\"deux\""));
}

TEST_F(JournalHTML, PassingTheMaximumSizeRotatesIntoADatedBackup)
{
    // Just above the header: the first event fits, the second finds the file too large.
    const qint64 tailleEntete = EntetePageJournal().toUtf8().size() + 2;
    // The limit is ten bytes above the header and its CRLF. One script line is longer than that,
    // so the file is over the limit once the first event is in, and the second write triggers the
    // rotation.
    journal->SetTailleMaximale(tailleEntete + 10);
    journal->Ecrire("Sécurité", "Informations", "premier", "m", 1);
    // Moving the clock between the two events shows that the backup is named after the moment of
    // rotation, not that of the events it holds.
    maintenant = QDateTime(QDate(2026, 3, 6), QTime(10, 11, 12, 7));
    journal->Ecrire("Sécurité", "Informations", "second", "m", 1);

    const QString sauvegarde =
        QDir(dossier.path()).filePath("JournalEvenements/Backup_06_03_26__10_11_12_007.log");
    const QStringList anciennes = Lignes(sauvegarde);
    ASSERT_EQ(anciennes.size(), 2);
    EXPECT_TRUE(anciennes[1].contains("\"premier\""));

    const QStringList lignes = Lignes(journal->NomFichier());
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_TRUE(CommenceParBom(journal->NomFichier()));
    // The journal inserts this event itself, under a category the fixture did not declare. Its
    // time ends in an unpadded 7, while the backup's name has 007. The path goes through Echapper
    // like any other text.
    EXPECT_EQ(lignes[1], "<SCRIPT>AjouterEvenement (\"" + pid +
                             "\", \"Interne\", \"Informations\", \"Taille maximale atteinte\", "
                             "\"Sauvegarde dans le fichier : " +
                             TJournalEvenementsHTML::Echapper(sauvegarde) +
                             "\", \"06/03/2026\", \"10:11:12:7\");</SCRIPT>");
    EXPECT_TRUE(lignes[2].contains("\"second\""));
}

TEST_F(JournalHTML, RotationDeletesOnlyTheOldestBackupBeyondTheMaximum)
{
    const QString sousDossier = QDir(dossier.path()).filePath("JournalEvenements");
    QDir().mkpath(sousDossier);
    // Eleven backups already there, the oldest written first.
    for (int i = 0; i < 11; ++i) {
        // Two-digit padding gives Backup_00.log to Backup_10.log, dated 1 to 11 January 2020.
        QFile f(
            QDir(sousDossier).filePath(QStringLiteral("Backup_%1.log").arg(i, 2, 10, QChar('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        const QDateTime date = QDateTime(QDate(2020, 1, 1 + i), QTime(0, 0));
        // Setting a file time needs an open file; ReadWrite keeps the existing content.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(date, QFileDevice::FileModificationTime);
        // The results are not checked because some systems cannot set a birth time. Creating the
        // files in this order still leaves Backup_00 the oldest.
        f.setFileTime(date, QFileDevice::FileBirthTime);
        f.close();
    }
    // 12 is the header's CRLF plus ten bytes, so "a" is accepted and "b" causes the rotation that
    // adds a twelfth backup.
    journal->SetTailleMaximale(EntetePageJournal().toUtf8().size() + 12);
    journal->Ecrire("Sécurité", "Informations", "a", "m", 1);
    journal->Ecrire("Sécurité", "Informations", "b", "m", 1);
    const QStringList restantes = QDir(sousDossier).entryList({"Backup*"}, QDir::Files);
    EXPECT_EQ(restantes.size(), 11); // twelve after the rotation, one deleted
    // The oldest by creation time is the one that went.
    EXPECT_FALSE(restantes.contains("Backup_00.log"));
}

TEST_F(JournalHTML, ShowingCopiesThePageAsHtmlAndOpensIt)
{
    QString ouvert;
    platform::DefinirOuvreurDocument([&](const QString &chemin) {
        ouvert = chemin;
        return true;
    });
    QTemporaryDir temporaire;
    journal->SetDossierTemporaire(temporaire.path());
    // No event was written beforehand, so showing must also produce a page when the log does not
    // exist yet.
    journal->Afficher();
    // The opener captures ouvert by reference and must be removed before that variable goes out of
    // scope.
    platform::DefinirOuvreurDocument({});
    EXPECT_EQ(ouvert, QDir(temporaire.path()).filePath("Journal.html"));
    EXPECT_TRUE(CommenceParBom(ouvert));
}

TEST(JournalSysteme, CategoriesNumberKindsAndUnknownCategory)
{
    std::vector<TEventLogger::Rapport> rapports;
    TEventLogger::DefinirDestination(
        [&](const TEventLogger::Rapport &r) { rapports.push_back(r); });
    TJournaux journaux(QDir::tempPath());
    journaux.CreerJournaux();
    // With the HTML journal off, these events leave no page in the shared temporary folder.
    journaux.Activer(GJE_HTML, false);
    journaux.DeclarerCategoriesRelais();
    journaux.Ecrire("Sécurité", "Informations", "Blacklistage", "motif", 1);
    journaux.Ecrire("Base", "Anomalie", "t", "m", 5);        // the level is not used here
    journaux.Ecrire("Jamais", "EchecSecurite", "t", "m", 1); // never declared: number 0
    // "Autre" is not a known type; the report is expected to fall back to an error.
    journaux.Ecrire("Divers", "Autre", "t", "m", 1);
    // Cleared before the assertions: a failing ASSERT leaves the function at once and would leave
    // the callback pointing at a destroyed vector.
    TEventLogger::DefinirDestination({});

    ASSERT_EQ(rapports.size(), 4u);
    // The identifier is the category's number: 9 for Sécurité, 2 for Base, 1 for Divers, 0 when
    // undeclared.
    EXPECT_EQ(rapports[0].Identifiant, 9u);
    EXPECT_EQ(rapports[0].Type, TypeEvenementSysteme::Information);
    // Category, title and message are joined in that order, each closed by CRLF.
    EXPECT_EQ(rapports[0].Message, "Sécurité\r\nBlacklistage\r\nmotif\r\n");
    EXPECT_EQ(rapports[1].Identifiant, 2u);
    EXPECT_EQ(rapports[1].Type, TypeEvenementSysteme::Erreur);
    EXPECT_EQ(rapports[2].Identifiant, 0u);
    EXPECT_EQ(rapports[2].Type, TypeEvenementSysteme::EchecAudit);
    EXPECT_EQ(rapports[3].Identifiant, 1u);
    EXPECT_EQ(rapports[3].Type, TypeEvenementSysteme::Erreur);
}

TEST(Journals, DisabledJournalReceivesNothing)
{
    QTemporaryDir dossier;
    int rapports = 0;
    TEventLogger::DefinirDestination([&](const TEventLogger::Rapport &) { ++rapports; });
    TJournaux journaux(dossier.path());
    journaux.CreerJournaux();
    journaux.DeclarerCategoriesRelais();
    journaux.Activer(GJE_Windows, false);
    journaux.Ecrire("Base", "Informations", "t", "m", 1);
    TEventLogger::DefinirDestination({});
    EXPECT_EQ(rapports, 0);
    // The header and one event: switching off the system journal must not stop the HTML one.
    EXPECT_EQ(Lignes(journaux.NomFichier(GJE_HTML)).size(), 2);
    // The system journal has no file, which shows as an empty name.
    EXPECT_EQ(journaux.NomFichier(GJE_Windows), QString());
    EXPECT_NE(journaux.Flux(GJE_HTML), nullptr);
}
