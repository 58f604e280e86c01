// The daily connections journal: file per local day, header on the first snapshot only,
// snapshot lines, file errors, and the timer's handling of them.
#include "ContexteParametresSecurite.h"
#include "JournalEspion.h"
#include "security/JournalConnexions.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <gtest/gtest.h>
#include <sys/file.h>

using platform::AvancerHorloge;
using platform::EncoderDateHeure;
using platform::FixerHorloge;
using platform::UneMinute;

namespace
{
// Ends each line with CRLF, the last one included, so more bytes can be added directly after the
// result.
QByteArray Lignes(std::initializer_list<const char *> aLignes)
{
    QByteArray resultat;
    for (const char *ligne : aLignes) {
        resultat += ligne;
        resultat += "\r\n";
    }
    return resultat;
}

// Works in bytes rather than QString, so the UTF-8 byte order mark and the uneven indentation of
// the style sheet count in the comparison. The date line is built outside Lignes because aJour
// varies, which is why it carries its own CRLF.
QByteArray EnteteAttendue(const char *aJour)
{
    return QByteArray("\xEF\xBB\xBF") +
           Lignes({"<HTML>",
                   "<head>",
                   " <style>",
                   " .titre",
                   "  {",
                   "    border-left:1px solid black;",
                   "    border-top:1px solid black;",
                   "    border-bottom:1px solid black;",
                   "  }",
                   "  .titreborddroit",
                   "  {",
                   "    border-left:1px solid black;",
                   "    border-top:1px solid black;",
                   "    border-right:1px solid black;",
                   "    border-bottom:1px solid black;",
                   "      }",
                   "  .contenu, .contenuborddroit, .contenubordgauche",
                   " {",
                   "    border-bottom:1px solid #999999;",
                   "  }",
                   " .contenu",
                   "  {",
                   "    border-left:1px solid grey;",
                   "  }",
                   "  .contenubordgauche",
                   "  {",
                   "    border-left:1px solid black;",
                   "  }",
                   "  .contenuborddroit",
                   "  {",
                   "    border-left:1px solid grey;",
                   "    border-right:1px solid black;",
                   "  }",
                   "  .body,.titre,.titreborddroit,.contenu, .contenuborddroit, "
                   ".contenubordgauche,.contenu,.contenuborddroit,.contenubordgauche",
                   " {",
                   "    font-family: Verdana, Arial, Helvetica, sans-serif;",
                   "    font-size:10px;",
                   "  }",
                   "</style>",
                   "</head>",
                   "<BODY class=body>"}) +
           "Suivi des connexions du " + aJour + "<BR><BR>\r\n";
}

// A file that cannot be opened gives the same empty result as an empty file, so callers that need
// content compare it with an expected start.
QByteArray Lire(const QString &aChemin)
{
    QFile fichier(aChemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

TEST(ConnectionsJournal, HeaderAndLinesOfASnapshot)
{
    // Month, hour, minute and second have one digit, which makes the zero padding visible:
    // 2012-05-31.log in the file name, 08:05:09 in the snapshot.
    const TDateTime moment = EncoderDateHeure(2012, 5, 31, 8, 5, 9);
    EXPECT_EQ(TJournalConnexions::NomFichier(moment), QStringLiteral("2012-05-31.log"));
    EXPECT_EQ(TJournalConnexions::Entete(moment), EnteteAttendue("31/05/2012"));
    // The second argument becomes a line of its own and the third goes inside the table cell;
    // accents must come out as UTF-8, C3 A9 for é. The expected literal is cut after \xA9 because
    // a following e would be read as one more hexadecimal digit of the escape.
    EXPECT_EQ(TJournalConnexions::Instantane(moment, QStringLiteral("<LIM>"),
                                             QStringLiteral("<TABLE>é</TABLE>")),
              Lignes({"<br><hr align=\"left\" width=\"800px\">08:05:09<br>", "<LIM>",
                      "<table><tr><td width=440px class=body valign=\"top\">Adresses IP "
                      "connect\xC3\xA9"
                      "es",
                      "<TABLE>\xC3\xA9</TABLE></td><td class=body valign=\"top\">",
                      "Postes connect\xC3\xA9s identifi\xC3\xA9s", "</td></tr></table>"}));
    // Without saturation the limiter's line is empty.
    EXPECT_TRUE(TJournalConnexions::Instantane(moment, QString(), QString())
                    .contains("<br>\r\n\r\n<table>"));
}

class ConnectionsJournalFile : public ::testing::Test
{
protected:
    void SetUp() override { C.Creer(); }
    // Spells out the folder layout instead of asking the tested object, so a change of location
    // makes the tests fail.
    QString Chemin(const char *aFichier) const
    {
        return QDir(C.Dossier.path())
            .filePath(QStringLiteral("journaux/connexions_relais/") + QLatin1String(aFichier));
    }
    TContexteParametresSecurite C;
};

TEST_F(ConnectionsJournalFile, FirstSnapshotOfTheDayWithHeaderNextOnesAppended)
{
    for (int i = 0; i < 3; ++i)
        C.Echec(QStringLiteral("10.0.0.7"));
    C.P->EcrireJournalConnexions();
    const QString chemin = Chemin("2026-03-10.log");
    const QByteArray premier = Lire(chemin);
    ASSERT_TRUE(premier.startsWith(EnteteAttendue("10/03/2026"))) << premier.left(200).data();
    const QByteArray instantane = premier.mid(EnteteAttendue("10/03/2026").size());
    EXPECT_TRUE(instantane.startsWith(
        "<br><hr align=\"left\" width=\"800px\">10:00:00<br>\r\n\r\n<table>"));
    EXPECT_TRUE(instantane.contains("10.0.0.7"));
    EXPECT_TRUE(instantane.endsWith("</td></tr></table>\r\n"));

    AvancerHorloge(10 * UneMinute);
    C.P->EcrireJournalConnexions();
    const QByteArray deuxieme = Lire(chemin);
    // The first content must be an unchanged prefix: the file is appended to, not rewritten.
    // ASSERT stops here because the cut by size below would otherwise mean nothing.
    ASSERT_TRUE(deuxieme.startsWith(premier));
    const QByteArray ajout = deuxieme.mid(premier.size());
    EXPECT_TRUE(ajout.startsWith("<br><hr align=\"left\" width=\"800px\">10:10:00<br>\r\n"));
    EXPECT_FALSE(ajout.contains("\xEF\xBB\xBF"));
    EXPECT_FALSE(ajout.contains("<HTML>"));

    // The next local day starts a new file with its own header.
    FixerHorloge(EncoderDateHeure(2026, 3, 11, 0, 0, 5));
    C.P->EcrireJournalConnexions();
    EXPECT_EQ(Lire(chemin), deuxieme);
    EXPECT_TRUE(Lire(Chemin("2026-03-11.log")).startsWith(EnteteAttendue("11/03/2026")));
}

// The header depends on the file being empty, not on its having just been created.
TEST_F(ConnectionsJournalFile, ExistingEmptyFileGetsTheHeader)
{
    // QFile::open does not create folders, so the path has to exist before the empty file can be
    // made.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Chemin("2026-03-10.log")).path()));
    QFile vide(Chemin("2026-03-10.log"));
    ASSERT_TRUE(vide.open(QIODevice::WriteOnly));
    vide.close();
    C.P->EcrireJournalConnexions();
    EXPECT_TRUE(Lire(Chemin("2026-03-10.log")).startsWith(EnteteAttendue("10/03/2026")));
}

TEST_F(ConnectionsJournalFile, FileHeldByAnotherWriterNothingIsWritten)
{
    C.P->EcrireJournalConnexions();
    const QString chemin = Chemin("2026-03-10.log");
    const QByteArray avant = Lire(chemin);
    QFile autre(chemin);
    ASSERT_TRUE(autre.open(QIODevice::ReadWrite));
    // flock ties the lock to this open file, so a second open of the same path conflicts even
    // within one process. LOCK_NB makes the call return at once instead of waiting, and the lock
    // lasts until autre is closed at the end of the test.
    ASSERT_EQ(::flock(autre.handle(), LOCK_EX | LOCK_NB), 0);
    try {
        C.P->EcrireJournalConnexions();
        ADD_FAILURE() << "a held file was written";
    } catch (const EErreurJournalConnexions &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Impossible d'ouvrir le fichier ") + chemin);
    }
    // The refusal must come before the first byte is written: no partial snapshot.
    EXPECT_EQ(Lire(chemin), avant);
}

TEST_F(ConnectionsJournalFile, ImpossibleFolderErrorGoesToTheEventJournalAndTimerGoesOn)
{
    // A file where the journal folder should be.
    QFile bouchon(QDir(C.Dossier.path()).filePath(QStringLiteral("journaux")));
    // Opening for writing creates an ordinary file called journaux, and a folder cannot be made
    // beneath a file.
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    const QString dossier = Chemin("");
    // Called directly, the method lets the exception out; the timer's handler, tested next, has to
    // catch it.
    EXPECT_THROW(C.P->EcrireJournalConnexions(), EErreurJournalConnexions);

    TJournalPublie journal;
    // The accessor gives a const timer, but emitting its signal needs a non-const one. The signal
    // is invoked by name to avoid a real wait, and the direct connection runs the handler before
    // the next line.
    auto *timer = const_cast<QTimer *>(&C.P->TimerJournal());
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
    ASSERT_EQ(journal.Espion->Ecritures.size(), 1u);
    const TypeEcritureJournal &e = journal.Espion->Ecritures[0];
    EXPECT_EQ(e.Categorie, QStringLiteral("Sécurité"));
    EXPECT_EQ(e.TypeEvenement, QStringLiteral("Anomalie"));
    EXPECT_EQ(e.Titre, QStringLiteral("Journal des connexions"));
    EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Impossible de créer le répertoire ")))
        << e.Message.toStdString();
    EXPECT_TRUE(C.P->TimerJournal().isActive());

    // Once the folder can be made, the next tick writes.
    ASSERT_TRUE(bouchon.remove());
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
    // Still one entry: a successful tick reports nothing.
    EXPECT_EQ(journal.Espion->Ecritures.size(), 1u);
    EXPECT_TRUE(Lire(Chemin("2026-03-10.log")).startsWith(EnteteAttendue("10/03/2026")));
}

TEST_F(ConnectionsJournalFile, StatisticsLogProviderGivesThePreviousDay)
{
    EXPECT_EQ(C.P->NomLogStatistiques(), QStringLiteral("ConnexionsTCP"));
    EXPECT_EQ(C.P->NomFichierLogStatistiques(), Chemin("2026-03-09.log"));
    // The step back crosses a month end, 28 February as 2026 is no leap year, then a year end. The
    // times 00:30 and 23:59 show that the hour plays no part.
    FixerHorloge(EncoderDateHeure(2026, 3, 1, 0, 30, 0));
    EXPECT_EQ(C.P->NomFichierLogStatistiques(), Chemin("2026-02-28.log"));
    FixerHorloge(EncoderDateHeure(2025, 1, 1, 23, 59, 0));
    EXPECT_EQ(C.P->NomFichierLogStatistiques(), Chemin("2024-12-31.log"));
}

} // namespace
