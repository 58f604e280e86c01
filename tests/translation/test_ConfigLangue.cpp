/*
 * These tests check how TConfigLangue reads the text of "Config.lng" and picks a module file from
 * it. Most build the object from bytes in memory and a temporary folder, then compare the path or
 * error text given by ChoixFr. The choice depends on which files exist in that folder, so creating
 * one between two calls can change the answer for the same text. The tests of the missing file and
 * of the code page go through Lire, which takes the text from disk.
 */
#include "platform/Exception.h"
#include "translation/ConfigLangue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// A folder standing for the executable's, holding the module files that "exist".
class ConfigLangueTest : public ::testing::Test
{
protected:
    QString Dossier() const { return dossier_.path() + u'/'; }
    // Creates an empty file: choosing a module looks only at whether the file is there, not at its
    // content. The QFile closes itself on leaving the function.
    void CreerModule(const QString &nom)
    {
        QFile f(Dossier() + nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TConfigLangue Config(const QByteArray &contenu) const { return {contenu, Dossier()}; }
    // The module chosen for French/France, or the error text.
    QString ChoixFr(const QByteArray &contenu, bool presence = true) const
    {
        // Turning the exception into a text lets one EXPECT_EQ check either outcome, and a wrong
        // error shows its message in the failure.
        try {
            return Config(contenu).NomModule(QStringLiteral("fr"), QStringLiteral("fr-FR"),
                                             presence);
        } catch (const Exception &e) {
            return QStringLiteral("ERREUR ") + e.Message();
        }
    }

    QTemporaryDir dossier_;
};

TEST_F(ConfigLangueTest, LanguageLineThenDefaultChoosesTheFirstWhoseFileExists)
{
    // Both lines suit French. While only B.qm exists the "fr" line is passed over; once A.qm is
    // there the same text gives A.qm.
    const QByteArray contenu = "fr=A.qm\r\nDefaut=B.qm\r\n";
    CreerModule(QStringLiteral("B.qm"));
    EXPECT_EQ(ChoixFr(contenu), Dossier() + "B.qm");
    CreerModule(QStringLiteral("A.qm"));
    EXPECT_EQ(ChoixFr(contenu), Dossier() + "A.qm");
}

TEST_F(ConfigLangueTest, AnUpdateAddressTakesAMissingModule)
{
    // Neither file exists, yet A.qm is taken at its own line although the address comes on a later
    // one. The address therefore counts for the whole text, not just for the lines below it.
    EXPECT_EQ(ChoixFr("fr=A.qm\r\nCheminMiseAJour=http://h/langues/\r\nDefaut=B.qm"),
              Dossier() + "A.qm");
}

TEST_F(ConfigLangueTest, WithoutPresenceCheckTheFirstMatchingLineIsTaken)
{
    // No file is created here: with the presence check off, only the key decides, so "en" is
    // skipped and "fr" taken.
    EXPECT_EQ(ChoixFr("en=E.qm\r\nfr=A.qm\r\nDefaut=B.qm", false), Dossier() + "A.qm");
}

TEST_F(ConfigLangueTest, LinesAreTakenInFileOrderNotByPrecision)
{
    CreerModule(QStringLiteral("A.qm"));
    CreerModule(QStringLiteral("B.qm"));
    // "Defaut" comes first and its file exists, so it wins over the more precise "fr-FR" line.
    EXPECT_EQ(ChoixFr("Defaut=B.qm\r\nfr-FR=A.qm"), Dossier() + "B.qm");
    EXPECT_EQ(ChoixFr("FR=B.qm\r\nfr-FR=A.qm"), Dossier() + "A.qm"); // keys compared exactly
}

TEST_F(ConfigLangueTest, NoLineTakenRaisesTheIncorrectFileError)
{
    const QString erreur = QStringLiteral("ERREUR Fichier Config.lng incorrect");
    // Both keys match but neither file exists.
    EXPECT_EQ(ChoixFr("fr=A.qm\r\nDefaut=B.qm"), erreur);
    // No key matches, and a line without "=" is passed over.
    EXPECT_EQ(ChoixFr("en=E.qm\r\nautre ligne"), erreur);
    // Start-up: no locale, so a line with an empty key is no match either.
    CreerModule(QStringLiteral("A.qm"));
    // A.qm exists, so only the keys can rule these lines out: the empty language must not match
    // the empty key.
    EXPECT_THROW(Config("fr=A.qm\r\n=A.qm").NomModule({}, {}, true), Exception);
    EXPECT_EQ(Config("fr=A.qm\r\nDefaut=A.qm").NomModule({}, {}, true), Dossier() + "A.qm");
}

TEST_F(ConfigLangueTest, MissingOrEmptyFileGivesNoModule)
{
    // A missing or empty file gives an empty name without an exception, unlike a text that has
    // lines but none to take.
    EXPECT_TRUE(TConfigLangue::Lire(Dossier()).Vide());
    EXPECT_EQ(ChoixFr(""), QString());
}

TEST_F(ConfigLangueTest, UpdateAddressAndMenuAreRecognisedOnlyAfterCrLf)
{
    struct Cas {
        QByteArray contenu;
        QString chemin;
        bool menu;
    };
    // An entry counts only when CR LF stands just before it, so one on the first line is ignored,
    // as are those after a lone LF or CR. The end of the text closes a value as well as CR LF
    // does: the second row's address has nothing after it, the third stops before "x".
    const Cas cas[] = {
        {"CheminMiseAJour=http://h/\r\nMenuChangementDeLangue=Visible", {}, true},
        {"MenuChangementDeLangue=Visible\r\nCheminMiseAJour=http://h/", "http://h/", false},
        {"fr=A.qm\r\nCheminMiseAJour=https://u:p@h/m/\r\nx", "https://u:p@h/m/", false},
        {"fr=A.qm\r\nMenuChangementDeLangue=Invisible", {}, false},
        {"fr=A.qm\nCheminMiseAJour=http://h/\nMenuChangementDeLangue=Visible", {}, false},
        {"fr=A.qm\rCheminMiseAJour=http://h/\rMenuChangementDeLangue=Visible", {}, false},
    };
    for (const Cas &c : cas) {
        const TConfigLangue config = Config(c.contenu);
        EXPECT_EQ(config.CheminMiseAJour(), c.chemin) << c.contenu.toStdString();
        EXPECT_EQ(config.MenuChangementDeLangueAutorise(), c.menu) << c.contenu.toStdString();
    }
    // An address on the first line does not make a missing module acceptable.
    EXPECT_EQ(ChoixFr("CheminMiseAJour=http://h/\r\nfr=A.qm"),
              QStringLiteral("ERREUR Fichier Config.lng incorrect"));
}

TEST_F(ConfigLangueTest, LfOrCrOnlyFileIsOneLine)
{
    CreerModule(QStringLiteral("A.qm"));
    CreerModule(QStringLiteral("B.qm"));
    // The whole text is one "fr" line whose value names no file.
    EXPECT_EQ(ChoixFr("fr=A.qm\nDefaut=B.qm"),
              QStringLiteral("ERREUR Fichier Config.lng incorrect"));
    // A lone CR separates nothing either, so the "fr" value runs to the end of the text.
    EXPECT_EQ(ChoixFr("fr=A.qm\rDefaut=B.qm"),
              QStringLiteral("ERREUR Fichier Config.lng incorrect"));
    // B.qm exists, but its "Defaut" is part of the "en" line's value and is not seen as a key.
    EXPECT_EQ(ChoixFr("en=E.qm\nDefaut=B.qm"),
              QStringLiteral("ERREUR Fichier Config.lng incorrect"));
}

TEST_F(ConfigLangueTest, FileIsReadInTheAnsiCodePage)
{
    CreerModule(QStringLiteral("modèle.qm"));
    QFile f(Dossier() + TConfigLangue::NomFichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Byte E8 is "è" in Windows-1252, while in UTF-8 it would be malformed before "l". The escape
    // stops there because "l" is not a hexadecimal digit.
    f.write("Defaut=mod\xE8le.qm\r\n");
    f.close();
    EXPECT_EQ(TConfigLangue::Lire(Dossier()).NomModule({}, {}, true),
              Dossier() + QStringLiteral("modèle.qm"));
}

} // namespace
