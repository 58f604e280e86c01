// Desktop shortcuts: what a desktop reading the entry would run is exactly the program with
// the two parameters given, whatever quotes, spaces, "$", "`", "\" or "%" they hold; the
// file is never overwritten; no desktop folder, no file.
#include "ui/RaccourciBureau.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// The value of a key as a desktop reads it: the string escapes undone.
QString Valeur(const QString &aContenu, const QString &aCle)
{
    // Splitting on raw line feeds means that a line break left unescaped in a value cuts it short,
    // and the comparison in the test then fails. The "=" in the prefix keeps "Name" from matching
    // a longer key; the first matching line wins.
    for (const QString &ligne : aContenu.split(QLatin1Char('\n')))
        if (ligne.startsWith(aCle + QLatin1Char('='))) {
            const QString brut = ligne.mid(aCle.size() + 1);
            QString valeur;
            for (qsizetype i = 0; i < brut.size(); ++i) {
                // A backslash that ends the value has nothing to escape and is kept as it is.
                if (brut[i] != QLatin1Char('\\') || i + 1 == brut.size()) {
                    valeur += brut[i];
                    continue;
                }
                // The escaped character is consumed together with its backslash, so two
                // backslashes followed by "n" give one backslash and the letter, not a line break.
                // An unknown escape gives the bare character.
                const QChar suivant = brut[++i];
                valeur += suivant == QLatin1Char('s')   ? QChar(' ')
                          : suivant == QLatin1Char('n') ? QChar('\n')
                          : suivant == QLatin1Char('t') ? QChar('\t')
                          : suivant == QLatin1Char('r') ? QChar('\r')
                                                        : suivant;
            }
            return valeur;
        }
    // A missing key gives a null string, which compares equal to an empty value.
    return QString();
}

// The arguments of an Exec value as the desktop entry rules split them (quoting, then the
// field codes); a bare "%" code other than "%%" would be expanded by the desktop.
QStringList Arguments(const QString &aExec, bool *aCodeDeChamp)
{
    // Works in two passes: quotes and spaces first, then "%" on each finished argument. Since
    // Valeur has already removed one level of escapes, a backslash inside quotes takes four in the
    // file: Valeur turns four into two, and this function turns two into one.
    QStringList arguments;
    QString courant;
    // commence records that an argument has been opened even if it holds no character: a quoted
    // empty string gives an empty argument, while repeated spaces give none.
    bool dansGuillemets = false, commence = false;
    *aCodeDeChamp = false;
    for (qsizetype i = 0; i < aExec.size(); ++i) {
        const QChar c = aExec[i];
        if (dansGuillemets) {
            // Inside quotes a backslash takes the next character literally, so an escaped quote
            // does not close the string. Outside quotes a backslash is an ordinary character.
            if (c == QLatin1Char('\\') && i + 1 < aExec.size())
                courant += aExec[++i];
            else if (c == QLatin1Char('"'))
                dansGuillemets = false;
            else
                courant += c;
        } else if (c == QLatin1Char(' ')) {
            // Only a space outside quotes, or the end of the text, closes an argument; a closing
            // quote does not, so text placed right after it joins the same argument.
            if (commence)
                arguments << courant;
            courant.clear();
            commence = false;
        } else if (c == QLatin1Char('"')) {
            dansGuillemets = commence = true;
        } else {
            courant += c;
            commence = true;
        }
    }
    if (commence)
        arguments << courant;
    for (QString &argument : arguments) {
        QString sans;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            // "100%%" becomes "100%": the first "%" is skipped and the second one copied. A lone
            // "%", including one at the very end, is kept but raises the flag, so the test can
            // tell it from a properly doubled one.
            if (argument[i] == QLatin1Char('%')) {
                if (i + 1 < argument.size() && argument[i + 1] == QLatin1Char('%'))
                    ++i;
                else
                    *aCodeDeChamp = true;
            }
            sans += argument[i];
        }
        argument = sans;
    }
    return arguments;
}

} // namespace

TEST(DesktopShortcut, CommandRunsTheProgramWithExactlyTheTwoParameters)
{
    // Each case puts its special characters in several fields at once, because the three are
    // quoted side by side on one Exec line and a slip in one would shift the others.
    struct Cas {
        const char *Nom;
        QString Programme, Adresse, Port;
    };
    const Cas cas[] = {
        {"plain", QStringLiteral("/opt/zebrelais/zebrelais"), QStringLiteral("10.0.0.5"),
         QStringLiteral("49500")},
        {"spaces", QStringLiteral("/opt/zeb relais/zebrelais"), QStringLiteral("mon serveur"),
         QStringLiteral("49 500")},
        {"quotes and shell characters", QStringLiteral("/opt/zeb\"$x`/zebrelais"),
         QStringLiteral("a\" ; rm -rf ~ ; \"b"), QStringLiteral("$(reboot)`id`")},
        {"backslashes", QStringLiteral("/opt/z\\eb/zebrelais"), QStringLiteral("srv\\"),
         QStringLiteral("\\\"49500")},
        {"field codes", QStringLiteral("/opt/%u/zebrelais"), QStringLiteral("%f %U"),
         QStringLiteral("100%")},
        {"line breaks", QStringLiteral("/opt/zebrelais"), QStringLiteral("srv\nExec=/bin/sh"),
         QStringLiteral("49500\r\n[Desktop Action x]")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.Nom);
        raccourci::TRaccourci lien{QStringLiteral("Connexion"), c.Programme, c.Adresse, c.Port,
                                   QStringLiteral("d")};
        // The entry is decoded again by the two helpers above rather than compared with a fixed
        // text, so another way of quoting passes as long as it yields the same three arguments.
        const QString contenu = QString::fromUtf8(raccourci::Contenu(lien));
        // One line per key: nothing the fields hold starts another key or group.
        EXPECT_EQ(contenu.count(QStringLiteral("\nExec=")), 1);
        // The "[Desktop Entry]" header opens the text with no line feed before it, so the right
        // count is 0 and not 1.
        EXPECT_EQ(contenu.count(QStringLiteral("\n[")), 0);
        bool codeDeChamp = false;
        // Comparing whole lists also catches an argument too many, as when the space in "mon
        // serveur" is not quoted.
        EXPECT_EQ(Arguments(Valeur(contenu, QStringLiteral("Exec")), &codeDeChamp),
                  (QStringList{c.Programme, c.Adresse, c.Port}));
        EXPECT_FALSE(codeDeChamp);
    }
}

TEST(DesktopShortcut, NameAndCommentKeepTheirTextLiterally)
{
    // The name mixes quotes, an accent, "%", a backslash and a line break followed by a false Exec
    // key. Name and Comment are read with Valeur alone: the quoting and "%%" of Exec do not apply
    // there, so "100%" must come back with a single "%".
    const QString nom = QStringLiteral("Connexion au serveur \"Lycée\" à 100% \\ fin\nExec=x");
    const QString description = QStringLiteral("Connexion à ZEB Serveur sur le poste \"a b\"");
    const QString contenu = QString::fromUtf8(raccourci::Contenu(
        {nom, QStringLiteral("/p"), QStringLiteral("a"), QStringLiteral("1"), description}));
    EXPECT_EQ(Valeur(contenu, QStringLiteral("Name")), nom);
    EXPECT_EQ(Valeur(contenu, QStringLiteral("Comment")), description);
    EXPECT_EQ(contenu.count(QStringLiteral("\nExec=")), 1);
    EXPECT_TRUE(contenu.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
}

// Both "/" and "\" count as separators, whatever the platform, so a server name cannot move the
// file out of the desktop folder: "../../.bashrc" is reduced to ".bashrc" before the suffix is
// added. Quotes and "%" are kept.
TEST(DesktopShortcut, FileNameDropsWhatPrecedesTheLastSeparator)
{
    const std::pair<QString, QString> cas[] = {
        {QStringLiteral("Connexion à la base EDT"),
         QStringLiteral("Connexion à la base EDT.desktop")},
        {QStringLiteral("Connexion au serveur ../../.bashrc"), QStringLiteral(".bashrc.desktop")},
        {QStringLiteral("Connexion au serveur C:\\x\\y"), QStringLiteral("y.desktop")},
        {QStringLiteral("Connexion au serveur a:b/c"), QStringLiteral("c.desktop")},
        {QStringLiteral("Connexion au serveur \"%1\""),
         QStringLiteral("Connexion au serveur \"%1\".desktop")},
    };
    for (const auto &[nom, fichier] : cas)
        EXPECT_EQ(raccourci::NomFichier(nom), fichier) << qPrintable(nom);
}

TEST(DesktopShortcut, CreatedOnceExecutableNeverOverwritten)
{
    // The folder and what it holds are deleted when the test ends.
    QTemporaryDir bureau;
    ASSERT_TRUE(bureau.isValid());
    const raccourci::TRaccourci lien{QStringLiteral("Connexion au serveur \"Lycée\" 100%"),
                                     QStringLiteral("/opt/zebrelais/zebrelais"),
                                     QStringLiteral("srv"), QStringLiteral("49500"),
                                     QStringLiteral("d")};
    QString chemin;
    ASSERT_EQ(raccourci::Creer(lien, bureau.path(), &chemin), raccourci::TypeResultat::Cree);
    // Compares path strings, so the path returned must be built on the folder as it was given.
    EXPECT_EQ(QFileInfo(chemin).dir().path(), bureau.path());
    EXPECT_TRUE(QFileInfo(chemin).isExecutable());
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichier.readAll(), raccourci::Contenu(lien));
    // Closed so that the same object can be opened again below and read from the start.
    fichier.close();

    // Same name, hence same file name, but a different address: had the second call written
    // anything, the content would no longer equal that of lien.
    raccourci::TRaccourci autre = lien;
    autre.Adresse = QStringLiteral("autre");
    EXPECT_EQ(raccourci::Creer(autre, bureau.path()), raccourci::TypeResultat::Existe);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichier.readAll(), raccourci::Contenu(lien));
}

TEST(DesktopShortcut, MissingDesktopFolderCreatesNothing)
{
    QTemporaryDir parent;
    // A path inside a fresh temporary folder, so it surely does not exist. The call has to report
    // this and must not create the folder itself.
    const QString absent = QDir(parent.path()).filePath(QStringLiteral("Bureau"));
    EXPECT_EQ(raccourci::Creer({QStringLiteral("n"), QStringLiteral("/p"), QStringLiteral("a"),
                                QStringLiteral("1"), QString()},
                               absent),
              raccourci::TypeResultat::BureauIntrouvable);
    EXPECT_FALSE(QFileInfo::exists(absent));
}

TEST(DesktopShortcut, DesktopFolderComesFromXdgDesktopDirWhenItExists)
{
    QTemporaryDir bureau;
    // A null result means the variable was not set, as opposed to set but empty; the end of the
    // test needs that difference to restore the environment exactly.
    const QByteArray avant = qgetenv("XDG_DESKTOP_DIR");
    qputenv("XDG_DESKTOP_DIR", bureau.path().toLocal8Bit());
    // EXPECT rather than ASSERT from here on: a failed ASSERT would leave the function before the
    // variable is restored, and later tests in the process would see the changed value.
    EXPECT_EQ(raccourci::DossierBureau(), bureau.path());
    qputenv("XDG_DESKTOP_DIR",
            QDir(bureau.path()).filePath(QStringLiteral("absent")).toLocal8Bit());
    // A folder that does not exist gives an empty path rather than the path named by the variable.
    EXPECT_TRUE(raccourci::DossierBureau().isEmpty());
    if (avant.isNull())
        qunsetenv("XDG_DESKTOP_DIR");
    else
        qputenv("XDG_DESKTOP_DIR", avant);
}
