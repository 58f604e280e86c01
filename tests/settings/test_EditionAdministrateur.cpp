// A settings file edited on disk while the program runs is the administrator's: the save
// at stop keeps it instead of writing back what the program read before.
#include "settings/ImplPersistanceParametresApplicatif.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

void Ecrire(const QString &aChemin, const QByteArray &aContenu)
{
    QFile f(aChemin);
    // A fatal assertion needs a function returning void, and it leaves only this helper: the
    // calling test goes on. The local QFile closes on return, which flushes the content before the
    // next read.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(aContenu);
}

QByteArray Lire(const QString &aChemin)
{
    QFile f(aChemin);
    // A file that cannot be opened reads as empty, so an absent file and an empty one look alike
    // to the caller.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(AdministratorEdition, AnEditOnDiskSurvivesTheSave)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("zeb.xcfg");
    Ecrire(chemin, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT><A>1</A></ROOT>\n");
    TPersistanceParametresApplicatif document(chemin);
    QDomElement racine = document.DocumentElement();
    // Leaves an unsaved change in memory, so that the save has something it could write over the
    // edit.
    racine.appendChild(racine.ownerDocument().createElement("DuProgramme"));
    // Same length as the first content, with 1 turned into 2: a comparison of sizes alone would
    // miss this edit.
    const QByteArray edition =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT><A>2</A></ROOT>\n";
    Ecrire(chemin, edition);
    // Keeping the edit counts as success, not as a failed save.
    EXPECT_TRUE(document.Enregistrer());
    EXPECT_EQ(Lire(chemin), edition);

    // Once read again, the program's own changes are saved as before.
    document.Recharger();
    racine = document.DocumentElement();
    racine.appendChild(racine.ownerDocument().createElement("DuProgramme"));
    EXPECT_TRUE(document.Enregistrer());
    EXPECT_TRUE(Lire(chemin).contains("<DuProgramme/>"));
}

TEST(AdministratorEdition, AFileCreatedMeanwhileIsKeptToo)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("zeb.xcfg");
    TPersistanceParametresApplicatif document(chemin);
    const QByteArray edition = "<ROOT><B/></ROOT>";
    Ecrire(chemin, edition);
    EXPECT_TRUE(document.Enregistrer());
    EXPECT_EQ(Lire(chemin), edition);
}

TEST(AdministratorEdition, SavingTwiceRewritesOnlyWhatChanged)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("zeb.xcfg");
    TPersistanceParametresApplicatif document(chemin);
    ASSERT_TRUE(document.Enregistrer());
    const QByteArray premier = Lire(chemin);
    ASSERT_FALSE(premier.isEmpty());
    QDomElement racine = document.DocumentElement();
    racine.appendChild(racine.ownerDocument().createElement("C"));
    // The program's own first save must not pass for an outside edit, or this second one would
    // leave the new element out.
    ASSERT_TRUE(document.Enregistrer());
    EXPECT_TRUE(Lire(chemin).contains("<C/>"));
}

} // namespace
