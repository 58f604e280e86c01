/*
 * Exercises a settings document that loads an XML file when it is built, is edited through its DOM
 * tree and goes back to disk on Enregistrer. The tests put chosen bytes on disk or leave the file
 * out, build a document on that path, then check the root element, the files left in the folder
 * and the backup path. In each load tried here the caller gets a usable ROOT element, even when
 * the content had to be moved aside. Edits live in memory until they are saved, so a second
 * document built on the same path shows what really reached the disk.
 */
#include "FixtureParametres.h"
#include "platform/Environnement.h"
#include "settings/ImplPersistanceParametresApplicatif.h"

#include <QDomDocument>
#include <QFileInfo>

namespace
{

class PersistanceParametres : public FixtureParametres
{
protected:
    QString Fichier() const { return CheminParametres("zeb.xcfg"); }
    QStringList FichiersDuDossier() const
    {
        // Hidden files are listed too, so a leftover temporary file whose name starts with a dot
        // would also show up.
        return QDir(Chemin("parametres")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

void AttendreRacineVide(const TPersistanceParametresApplicatif &aDocument)
{
    const QDomElement racine = aDocument.DocumentElement();
    // ASSERT leaves only this helper, not the calling test, which carries on with its own checks.
    ASSERT_FALSE(racine.isNull());
    EXPECT_EQ(racine.tagName(), "ROOT");
    EXPECT_FALSE(racine.hasChildNodes());
}

TEST_F(PersistanceParametres, MissingOrEmptyFileGivesAnEmptyRoot)
{
    TPersistanceParametresApplicatif absent(Fichier());
    AttendreRacineVide(absent);
    EXPECT_FALSE(QFileInfo::exists(Fichier())); // loading writes nothing

    // Unlike a missing file, an empty one is removed by loading: the folder listing below comes
    // back empty, without a backup.
    EcrireFichier(Fichier(), QByteArray());
    TPersistanceParametresApplicatif vide(Fichier());
    AttendreRacineVide(vide);
    // Nothing worth keeping in an empty file.
    EXPECT_TRUE(vide.DerniereSauvegarde().isEmpty());
    EXPECT_TRUE(FichiersDuDossier().isEmpty());
}

TEST_F(PersistanceParametres, DefaultFileIsNamedAfterTheExecutableInTheSettingsFolder)
{
    TPersistanceParametresApplicatif document;
    EXPECT_EQ(document.NomFichier(),
              QDir(Chemin("parametres")).filePath(platform::NomExecutable() + ".xcfg"));

    // An empty folder drops the one set explicitly, which lets the environment variable decide;
    // once that is unset too, the executable's folder is used.
    parametres::DefinirDossierParametres(QString());
    qputenv("ZEB_DOSSIER_PARAMETRES", Chemin("ailleurs").toUtf8());
    EXPECT_EQ(parametres::DossierParametres(), Chemin("ailleurs"));
    EXPECT_EQ(parametres::FichierConfigurationClient(),
              QDir(Chemin("ailleurs")).filePath("Client.cfg"));
    qunsetenv("ZEB_DOSSIER_PARAMETRES");
    EXPECT_EQ(parametres::DossierParametres(), platform::DossierExecutable());
}

TEST_F(PersistanceParametres, UnreadableDocumentIsKeptAsideThenReplaced)
{
    struct Cas {
        const char *nom;
        QByteArray contenu;
    };
    // The last case is well-formed XML and is refused only because "root" differs from "ROOT" in
    // case.
    const Cas cas[] = {
        {"not XML", "ceci n'est pas du XML"},
        {"truncated XML", "<?xml version=\"1.0\"?><ROOT><PortTCP>1"},
        {"other root", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><A/></root>"},
    };
    QStringList sauvegardes;
    // Backups pile up from one round to the next, and the numbered names expected at the end
    // depend on that and on the order of the cases.
    for (const Cas &c : cas) {
        EcrireFichier(Fichier(), c.contenu);
        TPersistanceParametresApplicatif document(Fichier());
        AttendreRacineVide(document);
        EXPECT_FALSE(QFileInfo::exists(Fichier())) << c.nom;
        ASSERT_FALSE(document.DerniereSauvegarde().isEmpty()) << c.nom;
        EXPECT_EQ(LireFichier(document.DerniereSauvegarde()), c.contenu) << c.nom;
        sauvegardes << document.DerniereSauvegarde();
    }
    // Each incident keeps its own copy.
    EXPECT_EQ(sauvegardes,
              QStringList({Fichier() + ".bak", Fichier() + ".bak.1", Fichier() + ".bak.2"}));
}

TEST_F(PersistanceParametres, SavedDocumentReloadsWithItsDeclarationAndOwners)
{
    {
        TPersistanceParametresApplicatif document(Fichier());
        QDomElement racine = document.DocumentElement();
        // QDomElement is a handle on a shared node, so appending to racine changes the tree that
        // Enregistrer writes. New nodes have to be created by the document that owns the root.
        QDomDocument dom = racine.ownerDocument();
        QDomElement securite = dom.createElement("PARAMETRESSECURITECLIENTSERVEUR");
        securite.appendChild(dom.createTextNode(QString::fromUtf8("élève")));
        racine.appendChild(securite);
        ASSERT_TRUE(document.Enregistrer());
    }
    const QByteArray contenu = LireFichier(Fichier());
    EXPECT_TRUE(contenu.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << contenu.data();
    EXPECT_TRUE(contenu.contains(QString::fromUtf8("élève").toUtf8()));
    // Written through a temporary file: nothing but the document is left behind.
    EXPECT_EQ(FichiersDuDossier(), QStringList{"zeb.xcfg"});

    TPersistanceParametresApplicatif relu(Fichier());
    const QDomElement securite =
        relu.DocumentElement().firstChildElement("PARAMETRESSECURITECLIENTSERVEUR");
    ASSERT_FALSE(securite.isNull());
    EXPECT_EQ(securite.text(), QString::fromUtf8("élève"));
    EXPECT_TRUE(relu.DerniereSauvegarde().isEmpty());
}

TEST_F(PersistanceParametres, ReloadDropsUnsavedChanges)
{
    TPersistanceParametresApplicatif document(Fichier());
    QDomElement racine = document.DocumentElement();
    // This change is never saved and the file does not exist, so reloading has to come back to an
    // empty root.
    racine.appendChild(racine.ownerDocument().createElement("ControleurActiviteUtilisateur"));
    document.Recharger();
    AttendreRacineVide(document);
}

TEST_F(PersistanceParametres, SaveCreatesTheFolderAndReportsFailure)
{
    TPersistanceParametresApplicatif nouveau(Chemin("neuf/sous/zeb.xcfg"));
    EXPECT_TRUE(nouveau.Enregistrer());
    EXPECT_TRUE(QFileInfo::exists(Chemin("neuf/sous/zeb.xcfg")));

    // A folder that is a file cannot hold the document.
    EcrireFichier(Chemin("fichier"), "x");
    // Building the document on an impossible path goes through without an error; the failure is
    // reported by the save.
    TPersistanceParametresApplicatif impossible(Chemin("fichier/zeb.xcfg"));
    EXPECT_FALSE(impossible.Enregistrer());
}

} // namespace
