// An event journal that cannot be written, and the journals as the place where files that
// could not be saved are reported.
#include "SystemeFichiersEssai.h"
#include "journal/EventLogger.h"
#include "journal/JournalEvenementsHTML.h"
#include "journal/Journaux.h"
#include "platform/EcritureAtomique.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

// A file that is missing or cannot be opened gives an empty array, the same as an empty file, so
// callers that need a page must check for content.
QByteArray Lire(const QString &chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// Three ways for the journal's folder to refuse writes, each with its way back.
struct Blocage {
    const char *Nom;
    bool SurDisqueEssai; // needs the test's own file system (root)
    // Both functions return false on failure, which stops the test. The disk pointer is null when
    // SurDisqueEssai is false, so such an entry must work from base alone.
    std::function<bool(const QString &base, zebtest::TSystemeFichiersEssai *)> Bloquer;
    std::function<bool(const QString &base, zebtest::TSystemeFichiersEssai *)> Debloquer;
    // Compared word for word: it must stand between " : " and the final period of the reported
    // message.
    const char *Raison;
};

const Blocage Blocages[] = {
    {"a file where the journal's folder goes", false,
     [](const QString &base, zebtest::TSystemeFichiersEssai *) {
         // Removing the folder takes the earlier page with it; a plain file of the same name then
         // prevents the folder from being created again.
         QDir(base).removeRecursively();
         QFile fichier(base);
         return fichier.open(QIODevice::WriteOnly);
     },
     [](const QString &base, zebtest::TSystemeFichiersEssai *) { return QFile::remove(base); },
     "un élément du chemin d'accès n'est pas un dossier"},
    {"a read-only file system", true,
     [](const QString &, zebtest::TSystemeFichiersEssai *disque) {
         return disque->PasserEnLectureSeule();
     },
     [](const QString &, zebtest::TSystemeFichiersEssai *disque) {
         return disque->PasserEnLectureEcriture();
     },
     "le système de fichiers est en lecture seule"},
    {"a full file system", true,
     [](const QString &, zebtest::TSystemeFichiersEssai *disque) { return disque->Remplir(); },
     [](const QString &, zebtest::TSystemeFichiersEssai *disque) {
         // Deleting the filler file gives the space back, with the file system still mounted.
         return QFile::remove(QDir(disque->Dossier()).filePath("remplissage"));
     },
     "il n'y a plus de place sur le disque"},
};

// GoogleTest finds this by argument lookup and prints the name where it would otherwise show a
// pointer address.
void PrintTo(const Blocage *blocage, std::ostream *os)
{
    *os << blocage->Nom;
}

class UnreachableJournal : public ::testing::TestWithParam<const Blocage *>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        base = dossier.filePath("donnees");
        if (GetParam()->SurDisqueEssai) {
            disque = std::make_unique<zebtest::TSystemeFichiersEssai>(base);
            // Where the disk cannot be mounted, the case is skipped instead of failing. TearDown
            // still runs after a skip, so it has to cope with a half-finished SetUp.
            if (!disque->Monte())
                GTEST_SKIP() << "no read-only or full file system to try: "
                             << disque->Raison().toStdString();
        }
        TEventLogger::DefinirDestination(
            [this](const TEventLogger::Rapport &r) { systeme.push_back(r); });
    }
    void TearDown() override
    {
        // The callback captures this, so it must go before the fixture is destroyed.
        TEventLogger::DefinirDestination({});
        // Releases the disk while dossier, which contains its mount point, still exists.
        disque.reset();
    }
    // Successive calls give separate objects on the same folder, and so the same file. The
    // category has to be declared again for each one, or its events would be dropped.
    std::unique_ptr<TJournalEvenementsHTML> NouveauJournal() const
    {
        auto journal = std::make_unique<TJournalEvenementsHTML>(base);
        journal->AjouterCategorie("Base", "Base", "", true, 1, 1);
        return journal;
    }

    QTemporaryDir dossier;
    QString base;
    std::unique_ptr<zebtest::TSystemeFichiersEssai> disque;
    std::vector<TEventLogger::Rapport> systeme;
};

// Test names accept letters, digits and underscores, so "a read-only file system" becomes
// a_read_only_file_system. A new entry whose name holds any other punctuation needs that character
// added here.
std::string NomBlocage(const ::testing::TestParamInfo<const Blocage *> &info)
{
    std::string nom = info.param->Nom;
    for (char &c : nom)
        if (c == ' ' || c == '\'' || c == '-')
            c = '_';
    return nom;
}

} // namespace

TEST_P(UnreachableJournal, SaysSoOnceThenKeepsTryingSilently)
{
    const Blocage &blocage = *GetParam();
    QString fichier;
    {
        // The journal in use before the trouble: there is a page to protect.
        auto avant = NouveauJournal();
        avant->Ecrire("Base", "Informations", "avant", "m", 1);
        fichier = avant->NomFichier();
    }
    const QByteArray pageAvant = Lire(fichier);
    // Without a page written beforehand, the later comparison would prove nothing.
    ASSERT_FALSE(pageAvant.isEmpty());
    ASSERT_TRUE(blocage.Bloquer(base, disque.get()));

    // A new object is created after the blocking, so it meets the trouble on its very first write.
    auto journal = NouveauJournal();
    ::testing::internal::CaptureStderr();
    // Three attempts show that the report is not repeated. The long message gives a write on a
    // full disk the chance to stop partway, which the comparison of the page would reveal.
    for (int i = 0; i < 3; ++i)
        journal->Ecrire("Base", "Informations", "perdu", QString(3000, 'x'), 1);
    const std::string erreurStandard = ::testing::internal::GetCapturedStderr();

    const std::string attendu = "Impossible d'écrire dans le journal d'évènements \"" +
                                fichier.toStdString() + "\" : " + blocage.Raison + ".";
    // Position 0 means nothing was printed before the report. The next check wants the first line
    // break to be the last character, hence a single line.
    EXPECT_EQ(erreurStandard.find("[error] " + attendu), 0u) << erreurStandard;
    EXPECT_EQ(erreurStandard.find('\n'), erreurStandard.size() - 1) << "said more than once";
    ASSERT_EQ(systeme.size(), 1u);
    EXPECT_EQ(systeme[0].Type, TypeEvenementSysteme::Erreur);
    EXPECT_TRUE(systeme[0].Message.startsWith(QString::fromStdString(attendu)))
        << systeme[0].Message.toStdString();
    // The file is gone when a plain file replaced the folder; in the other cases the page must be
    // identical byte for byte.
    if (QFile::exists(fichier)) {
        EXPECT_EQ(Lire(fichier), pageAvant); // no half line left in the page
    }

    ASSERT_TRUE(blocage.Debloquer(base, disque.get()));
    ::testing::internal::CaptureStderr();
    // The same object must recover by itself once the way is clear. In the first case this
    // includes creating the folder again, since unblocking just removes the file that stood in its
    // place. Recovery is not announced on either channel.
    journal->Ecrire("Base", "Informations", "retour", "m", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(systeme.size(), 1u);
    EXPECT_TRUE(Lire(fichier).contains("\"retour\""));
}

// The entries are listed one by one, so a blockage added to the table is not tried until it is
// added here too.
INSTANTIATE_TEST_SUITE_P(Blocages, UnreachableJournal,
                         ::testing::Values(&Blocages[0], &Blocages[1], &Blocages[2]), NomBlocage);

TEST(Journals, FilesThatCouldNotBeSavedAreJournaledUntilTheJournalsGo)
{
    QTemporaryDir dossier;
    std::vector<TEventLogger::Rapport> systeme;
    TEventLogger::DefinirDestination([&](const TEventLogger::Rapport &r) { systeme.push_back(r); });
    QString page;
    ::testing::internal::CaptureStderr();
    {
        TJournaux journaux(dossier.path());
        journaux.CreerJournaux();
        journaux.DeclarerCategoriesRelais();
        // Nothing in the test connects this call to the journals: TJournaux has to do so itself
        // and undo it when destroyed.
        platform::SignalerEchecEnregistrement("/etc/zebrelais/registre.json",
                                              "il n'y a plus de place sur le disque");
        // The name is taken now because the journals are gone when the page is read.
        page = journaux.NomFichier(GJE_HTML);
    }
    platform::SignalerEchecEnregistrement("/plus/de/journal", "raison"); // must not reach it
    ::testing::internal::GetCapturedStderr();
    TEventLogger::DefinirDestination({});

    // Written as it appears in the page, after escaping: the file holds \' for the apostrophe and
    // \" for the quotes around the path.
    const QString message = "Impossible d\\'enregistrer le fichier "
                            "\\\"/etc/zebrelais/registre.json\\\" : il n\\'y a plus de place "
                            "sur le disque.";
    EXPECT_TRUE(QString::fromUtf8(Lire(page))
                    .contains("\"Base\", \"Anomalie\", \"Enregistrement d\\'un fichier\", \"" +
                              message + "\""))
        << Lire(page).right(400).toStdString();
    // Two failures were signalled but one report is expected, since the second came after the
    // journals were destroyed.
    ASSERT_EQ(systeme.size(), 1u);
    EXPECT_EQ(systeme[0].Type, TypeEvenementSysteme::Erreur);
    EXPECT_TRUE(systeme[0].Message.contains("registre.json")) << systeme[0].Message.toStdString();
}
