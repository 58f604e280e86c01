// The operator's log on standard error: which lines go out at each level, their two forms
// (terminal and journald) and that one event is always one line.
#include "platform/JournalOperationnel.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

using platform::NiveauJournal;

// Standard error goes to a file while the fixture lives; the level and JOURNAL_STREAM are
// put back afterwards.
class JournalOperationnel : public ::testing::Test
{
protected:
    // Each test starts with descriptor 2 pointing to an empty temporary file. The variable is
    // removed so that the terminal form is the starting point even when the run itself is under
    // journald; tests of the other form set it themselves.
    void SetUp() override
    {
        ASSERT_TRUE(Fichier.open());
        // Flushed before the switch, or text already buffered would end up in the captured file.
        std::fflush(stderr);
        // This second descriptor is the only way back to the real standard error once dup2 has
        // replaced descriptor 2.
        Sauvegarde = ::dup(STDERR_FILENO);
        ASSERT_GE(::dup2(Fichier.handle(), STDERR_FILENO), 0);
        NiveauAvant = platform::NiveauJournalCourant();
        FluxAvant = qgetenv("JOURNAL_STREAM");
        qunsetenv("JOURNAL_STREAM");
    }
    void TearDown() override
    {
        // Flushed while descriptor 2 still leads to the file, so that captured text does not come
        // out on the restored stream.
        std::fflush(stderr);
        ::dup2(Sauvegarde, STDERR_FILENO);
        ::close(Sauvegarde);
        platform::DefinirNiveauJournal(NiveauAvant);
        if (!FluxAvant.isEmpty())
            qputenv("JOURNAL_STREAM", FluxAvant);
    }
    QStringList Lignes()
    {
        // Reads through a second handle, from the start, so each call returns everything written
        // since SetUp. Empty parts are dropped because the final line break would otherwise add an
        // empty entry.
        std::fflush(stderr);
        QFile lecture(Fichier.fileName());
        EXPECT_TRUE(lecture.open(QIODevice::ReadOnly));
        return QString::fromUtf8(lecture.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryFile Fichier;
    int Sauvegarde = -1;
    NiveauJournal NiveauAvant = NiveauJournal::Notice;
    QByteArray FluxAvant;
};

TEST_F(JournalOperationnel, LinesAboveTheLevelSetStayOut)
{
    platform::DefinirNiveauJournal(NiveauJournal::Notice);
    platform::ConsignerErreur("e");
    platform::ConsignerAvertissement("w");
    platform::ConsignerNotice("n");
    platform::ConsignerInfo("i");
    platform::ConsignerDebogage("d");
    // The new level applies to the calls after it: "w2" is dropped and "e2" passes, which leaves
    // four lines out of seven calls.
    platform::DefinirNiveauJournal(NiveauJournal::Erreur);
    platform::ConsignerAvertissement("w2");
    platform::ConsignerErreur("e2");
    const QStringList lignes = Lignes();
    ASSERT_EQ(lignes.size(), 4) << lignes.join('|').toStdString();
    // Terminal form: UTC time to the second, level name, then the text, as in
    // "2024-01-31T08:05:09Z error: e".
    const QRegularExpression forme("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ (\\w+): (\\w+)$");
    const char *attendus[][2] = {
        {"error", "e"}, {"warning", "w"}, {"notice", "n"}, {"error", "e2"}};
    for (int i = 0; i < 4; ++i) {
        const auto m = forme.match(lignes[i]);
        ASSERT_TRUE(m.hasMatch()) << lignes[i].toStdString();
        EXPECT_EQ(m.captured(1), attendus[i][0]);
        EXPECT_EQ(m.captured(2), attendus[i][1]);
    }
}

TEST_F(JournalOperationnel, UnderJournaldLinesCarryThePriorityPrefix)
{
    qputenv("JOURNAL_STREAM", "8:1234");
    platform::DefinirNiveauJournal(NiveauJournal::Debogage);
    platform::ConsignerAvertissement("Failed authentication from 10.0.0.7");
    platform::ConsignerDebogage("detail");
    // The number in angle brackets is the syslog priority, 4 for warning and 7 for debug; time and
    // level name are absent.
    EXPECT_EQ(Lignes(), (QStringList{"<4>Failed authentication from 10.0.0.7", "<7>detail"}));
}

TEST_F(JournalOperationnel, AValueWithALineBreakCannotForgeASecondLine)
{
    qputenv("JOURNAL_STREAM", "8:1234");
    platform::DefinirNiveauJournal(NiveauJournal::Notice);
    platform::ConsignerNotice("Client from x\n<4>Failed authentication from 10.6.6.6\r");
    // The line feed and the carriage return each become one space, hence the trailing one. The
    // inner "<4>" is then ordinary text, since the priority is read only at the start of a line.
    EXPECT_EQ(Lignes(), (QStringList{"<5>Client from x <4>Failed authentication from 10.6.6.6 "}));
}

TEST(JournalLevel, NamesReadInAnyCaseAndNothingElse)
{
    const struct {
        const char *texte;
        std::optional<NiveauJournal> niveau;
    } cas[] = {{"error", NiveauJournal::Erreur},
               {"WARNING", NiveauJournal::Avertissement},
               {"Notice", NiveauJournal::Notice},
               {"info", NiveauJournal::Info},
               {"debug", NiveauJournal::Debogage},
               {"", std::nullopt},
               {"warn", std::nullopt},
               {"5", std::nullopt},
               {" info", std::nullopt}};
    for (const auto &c : cas)
        EXPECT_EQ(platform::LireNiveauJournal(c.texte), c.niveau) << c.texte;
    // Every name given out must read back as the same level, so the two functions have to change
    // together.
    for (NiveauJournal n : {NiveauJournal::Erreur, NiveauJournal::Avertissement,
                            NiveauJournal::Notice, NiveauJournal::Info, NiveauJournal::Debogage})
        EXPECT_EQ(platform::LireNiveauJournal(platform::NomNiveauJournal(n)), n);
}

} // namespace
