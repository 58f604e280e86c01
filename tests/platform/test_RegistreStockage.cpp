// Registry store: persistence, error state, keys, and writes that never leave a broken file.
#include "platform/RegistreStockage.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace platform;

namespace
{

// Three levels, Software, Orvane and Traces; the doubled backslashes are C++ escapes.
const QString CleTraces = QStringLiteral("Software\\Orvane\\Traces");

// Gives each test its own temporary folder with one subfolder per scope. The subfolders are not
// created here: the first write has to make them.
class RegistreStockage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDossier.isValid());
        DefinirDossierRegistre(PorteeRegistre::Machine, FDossier.filePath("machine"));
        DefinirDossierRegistre(PorteeRegistre::Utilisateur, FDossier.filePath("utilisateur"));
    }
    void TearDown() override
    {
        // An empty folder withdraws the override. It is set outside the fixture object, so it
        // would otherwise go on naming a deleted folder.
        DefinirDossierRegistre(PorteeRegistre::Machine, QString());
        DefinirDossierRegistre(PorteeRegistre::Utilisateur, QString());
    }
    static QByteArray Contenu(const QString &chemin)
    {
        // A missing file and an empty one both give an empty array, so a test that relies on the
        // content must first check that there is some.
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir FDossier;
};

TEST_F(RegistreStockage, ValuesReadBack)
{
    {
        TRegistreStockage machine(PorteeRegistre::Machine, VueRegistre::Registre64);
        ASSERT_TRUE(machine.EcrireEntier32(CleTraces, "Reseau", 2));
        ASSERT_TRUE(machine.EcrireChaine(CleTraces, "Nom", QStringLiteral("Relais « été »")));
        // The empty string in the middle must survive: a list that ended at its first empty
        // element would come back as "Base" alone.
        ASSERT_TRUE(machine.EcrireMultiChaine("SYSTEM\\CurrentControlSet\\Control", "List",
                                              {"Base", "", "Orvane"}));
        // The largest 32-bit value, which a signed 32-bit conversion on the way to the file or
        // back would spoil.
        ASSERT_TRUE(machine.EcrireEntier32(CleTraces, "Max", 0xFFFFFFFFu));
    }
    // Another object, another view: same store, read from the file.
    TRegistreStockage relu(PorteeRegistre::Machine, VueRegistre::Registre32);
    // Case and a trailing backslash do not matter in a key path, nor does case in a value name.
    // The default, 7, differs from the stored 2 so that a failed lookup shows.
    EXPECT_EQ(relu.LireEntier32("software\\ORVANE\\traces\\", "RESEAU", 7), 2u);
    EXPECT_FALSE(relu.Erreur());
    EXPECT_EQ(relu.LireChaine(CleTraces, "nom"), QStringLiteral("Relais « été »"));
    EXPECT_EQ(relu.LireMultiChaine("\\SYSTEM\\CurrentControlSet\\Control", "List"),
              (QStringList{"Base", "", "Orvane"}));
    EXPECT_EQ(relu.LireEntier32(CleTraces, "Max"), 0xFFFFFFFFu);
    EXPECT_EQ(relu.GenreValeur(CleTraces, "Nom"), GenreValeurRegistre::Chaine);

    // The user scope is a separate store.
    TRegistreStockage utilisateur(PorteeRegistre::Utilisateur);
    // A stored 0 would give the same result as the default; the error state is what tells them
    // apart.
    EXPECT_EQ(utilisateur.LireEntier32(CleTraces, "Reseau", 0), 0u);
    EXPECT_TRUE(utilisateur.Erreur());

    // The file is readable JSON, one object per key, values tagged with their kind.
    const QJsonObject racine =
        QJsonDocument::fromJson(Contenu(FichierRegistre(PorteeRegistre::Machine))).object();
    // The member name is the whole key path, not nested objects, and QJsonObject looks it up with
    // case, so the spelling used when writing must be kept in the file.
    EXPECT_EQ(racine.value(CleTraces).toObject().value("Reseau").toObject().value("REG_DWORD"), 2);
    EXPECT_TRUE(racine.contains("Software\\Orvane"));
}

TEST_F(RegistreStockage, AbsenceGivesTheDefaultAndTheError)
{
    TRegistreStockage r(PorteeRegistre::Machine);
    // Missing file, missing key, missing value, wrong kind.
    EXPECT_EQ(r.LireEntier32(CleTraces, "Reseau", 5), 5u);
    EXPECT_TRUE(r.Erreur());
    EXPECT_EQ(r.CodeErreur(), ERREUR_REGISTRE_INTROUVABLE);
    EXPECT_FALSE(r.MessageErreur().isEmpty());
    // Reading an absent store does not create it.
    EXPECT_FALSE(QFile::exists(FichierRegistre(PorteeRegistre::Machine)));

    ASSERT_TRUE(r.EcrireChaine(CleTraces, "Texte", "12"));
    EXPECT_FALSE(r.Erreur());
    EXPECT_TRUE(r.MessageErreur().isEmpty());
    EXPECT_EQ(r.LireChaine("Software\\Autre", "Texte", "défaut"), "défaut");
    EXPECT_EQ(r.CodeErreur(), ERREUR_REGISTRE_INTROUVABLE);
    EXPECT_EQ(r.LireChaine(CleTraces, "Absent", "défaut"), "défaut");
    EXPECT_EQ(r.CodeErreur(), ERREUR_REGISTRE_INTROUVABLE);
    // "12" could be read as a number, but kinds are not converted: the default comes back with the
    // invalid data code, distinct from the not found code of an absent value.
    EXPECT_EQ(r.LireEntier32(CleTraces, "Texte", 3), 3u);
    EXPECT_EQ(r.CodeErreur(), ERREUR_REGISTRE_DONNEES_INVALIDES);
    const QStringList liste{"garde"};
    EXPECT_EQ(r.LireMultiChaine(CleTraces, "Texte", liste), liste);
    EXPECT_TRUE(r.Erreur());
    // The next success clears the state.
    EXPECT_EQ(r.LireChaine(CleTraces, "Texte"), "12");
    EXPECT_FALSE(r.Erreur());
}

TEST_F(RegistreStockage, KeysAndSubKeys)
{
    TRegistreStockage r(PorteeRegistre::Utilisateur);
    // With false the key must already exist; with true it is created along with the levels above
    // it, which is why the shorter path exists afterwards.
    EXPECT_FALSE(r.OuvrirCle("Software\\Orvane\\ZEB\\20.0\\Session", false));
    EXPECT_EQ(r.CodeErreur(), ERREUR_REGISTRE_INTROUVABLE);
    ASSERT_TRUE(r.OuvrirCle("Software\\Orvane\\ZEB\\20.0\\Session", true));
    EXPECT_TRUE(r.CleExiste("software\\orvane\\zeb"));
    ASSERT_TRUE(r.EcrireChaine("Software\\Orvane\\ZEB\\20.0\\Client", "Port UDP Envoi", "55200"));
    ASSERT_TRUE(r.EcrireChaine("Software\\Orvane\\ZEB\\20.0\\Client", "Desc", "x"));
    // Same name in another case: this replaces the value and adds none. The listing below keeps
    // the first spelling, "Desc", while the content read is "y".
    ASSERT_TRUE(r.EcrireChaine("Software\\Orvane\\ZEB\\20.0\\Client", "DESC", "y"));
    // Only direct sub-keys are listed, and in name order: Session was created before Client.
    EXPECT_EQ(r.SousCles("software\\orvane\\zeb\\20.0"), (QStringList{"Client", "Session"}));
    EXPECT_EQ(r.SousCles(""), QStringList{"Software"});
    EXPECT_EQ(r.NomsValeurs("Software\\Orvane\\ZEB\\20.0\\Client"),
              (QStringList{"Desc", "Port UDP Envoi"}));
    EXPECT_EQ(r.LireChaine("Software\\Orvane\\ZEB\\20.0\\Client", "desc"), "y");
    // An empty list could also mean a key without sub-keys; the error state tells that the key is
    // absent.
    EXPECT_TRUE(r.SousCles("Software\\Absent").isEmpty());
    EXPECT_TRUE(r.Erreur());

    EXPECT_TRUE(r.SupprimerValeur("Software\\Orvane\\ZEB\\20.0\\Client", "Desc"));
    EXPECT_FALSE(r.ValeurExiste("Software\\Orvane\\ZEB\\20.0\\Client", "Desc"));
    EXPECT_FALSE(r.SupprimerValeur("Software\\Orvane\\ZEB\\20.0\\Client", "Desc"));
    EXPECT_EQ(r.CodeErreur(), ERREUR_REGISTRE_INTROUVABLE);

    // Deleting a key takes its sub-keys with it, and nothing beside it.
    ASSERT_TRUE(r.EcrireChaine("Software\\Orvane\\ZEBRA", "Garde", "1"));
    // ZEBRA begins with the same letters as ZEB, so a deletion that compared prefixes without the
    // separator would take it too.
    ASSERT_TRUE(r.SupprimerCle("SOFTWARE\\Orvane\\ZEB"));
    EXPECT_FALSE(r.CleExiste("Software\\Orvane\\ZEB\\20.0\\Client"));
    EXPECT_EQ(r.SousCles("Software\\Orvane"), QStringList{"ZEBRA"});
    EXPECT_FALSE(r.SupprimerCle("Software\\Orvane\\ZEB"));
    EXPECT_EQ(r.CodeErreur(), ERREUR_REGISTRE_INTROUVABLE);
    // A lone backslash stands for the root, which cannot be deleted.
    EXPECT_FALSE(r.SupprimerCle("\\"));
    EXPECT_TRUE(r.CleExiste("Software"));
}

// Makes the writes of this process fail beyond a file size, as on a full disk.
class LimiteTailleFichier
{
public:
    explicit LimiteTailleFichier(rlim_t octets)
    {
        // The default action of SIGXFSZ ends the process. Once it is ignored, a write beyond the
        // limit returns an error instead, so this must come before the limit is lowered.
        FAncienSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FAncienne);
        // Only the soft limit goes down. An unprivileged process cannot raise a lowered hard
        // limit, and the destructor could not put it back.
        rlimit nouvelle{octets, FAncienne.rlim_max};
        setrlimit(RLIMIT_FSIZE, &nouvelle);
    }
    ~LimiteTailleFichier()
    {
        // The limit is lifted before the signal regains its old handler, the reverse of the
        // constructor's order.
        setrlimit(RLIMIT_FSIZE, &FAncienne);
        std::signal(SIGXFSZ, FAncienSignal);
    }

private:
    rlimit FAncienne{};
    void (*FAncienSignal)(int) = nullptr;
};

TEST_F(RegistreStockage, FailedWriteLeavesTheFileIntact)
{
    TRegistreStockage r(PorteeRegistre::Machine);
    ASSERT_TRUE(r.EcrireEntier32(CleTraces, "Reseau", 2));
    ASSERT_TRUE(r.EcrireChaine(CleTraces, "Nom", "avant"));
    const QString fichier = FichierRegistre(PorteeRegistre::Machine);
    const QByteArray avant = Contenu(fichier);
    ASSERT_FALSE(avant.isEmpty());

    {
        // The store holds two short values, so 64 bytes beyond its size cannot take 20000
        // characters. The block ends before the checks because the limit applies to the whole
        // process.
        LimiteTailleFichier limite(static_cast<rlim_t>(avant.size() + 64));
        EXPECT_FALSE(r.EcrireChaine(CleTraces, "Nom", QString(20000, QLatin1Char('x'))));
    }
    EXPECT_EQ(r.CodeErreur(), ERREUR_REGISTRE_ACCES_REFUSE);
    EXPECT_EQ(Contenu(fichier), avant);
    // The object that failed must also answer with the old value, not the one it could not save.
    EXPECT_EQ(r.LireChaine(CleTraces, "Nom"), "avant");
    // No temporary file or lock is left behind.
    EXPECT_EQ(QDir(QFileInfo(fichier).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"registre.json"});
}

TEST_F(RegistreStockage, UnreadableFileIsNeverOverwritten)
{
    const QString fichier = FichierRegistre(PorteeRegistre::Utilisateur);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(fichier).path()));
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Well-formed JSON with text where a number is due: the store is refused for its content,
        // not its syntax.
        f.write("{ \"Software\": { \"A\": { \"REG_DWORD\": \"pas un nombre\" } } }");
    }
    const QByteArray avant = Contenu(fichier);
    TRegistreStockage r(PorteeRegistre::Utilisateur);
    EXPECT_EQ(r.LireEntier32("Software", "A", 9), 9u);
    EXPECT_EQ(r.CodeErreur(), ERREUR_REGISTRE_DONNEES_INVALIDES);
    // B has nothing to do with the damaged A, yet it is refused too, since the write would replace
    // a file whose content could not be read.
    EXPECT_FALSE(r.EcrireEntier32("Software", "B", 1));
    EXPECT_EQ(r.CodeErreur(), ERREUR_REGISTRE_DONNEES_INVALIDES);
    EXPECT_EQ(Contenu(fichier), avant);
}

TEST_F(RegistreStockage, FoldersByVariableOrCall)
{
    // The folders set by SetUp would hide the variables, so they are withdrawn first.
    DefinirDossierRegistre(PorteeRegistre::Machine, QString());
    DefinirDossierRegistre(PorteeRegistre::Utilisateur, QString());
    // A null array means the variable was unset, an empty one that it was set to nothing; the end
    // of the test restores it accordingly.
    const QByteArray ancienMachine = qgetenv("ZEB_REGISTRE_MACHINE");
    const QByteArray ancienUtilisateur = qgetenv("ZEB_REGISTRE_UTILISATEUR");
    qputenv("ZEB_REGISTRE_MACHINE", FDossier.filePath("env-m").toUtf8());
    qputenv("ZEB_REGISTRE_UTILISATEUR", FDossier.filePath("env-u").toUtf8());
    EXPECT_EQ(DossierRegistre(PorteeRegistre::Machine), FDossier.filePath("env-m"));
    EXPECT_EQ(FichierRegistre(PorteeRegistre::Utilisateur),
              FDossier.filePath("env-u/registre.json"));
    // The call wins over the variable.
    DefinirDossierRegistre(PorteeRegistre::Machine, FDossier.filePath("appel"));
    EXPECT_EQ(DossierRegistre(PorteeRegistre::Machine), FDossier.filePath("appel"));
    TRegistreStockage r(PorteeRegistre::Machine);
    ASSERT_TRUE(r.EcrireChaine("K", "V", "x"));
    EXPECT_TRUE(QFile::exists(FDossier.filePath("appel/registre.json")));

    qunsetenv("ZEB_REGISTRE_UTILISATEUR");
    // With neither call nor variable a default folder applies. Only its path is checked, and
    // nothing is written there.
    EXPECT_TRUE(DossierRegistre(PorteeRegistre::Utilisateur).endsWith("/zebrelais"));
    if (ancienMachine.isNull())
        qunsetenv("ZEB_REGISTRE_MACHINE");
    else
        qputenv("ZEB_REGISTRE_MACHINE", ancienMachine);
    if (!ancienUtilisateur.isNull())
        qputenv("ZEB_REGISTRE_UTILISATEUR", ancienUtilisateur);
}

} // namespace
