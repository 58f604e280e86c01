/*
 * Creer drives the work: it settles the folder, derives the file name with NomFichier, builds the
 * bytes with Contenu, writes them to a new file, makes it executable and then marks it trusted.
 * Contenu escapes the command in two layers, ArgumentExec for each argument and then
 * EchapperValeur for the whole line. The functions share no state, and Creer reports failure
 * through its TypeResultat.
 */
#include "ui/RaccourciBureau.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace raccourci
{

namespace
{

// Control characters other than these four cannot appear in a desktop entry at all.
QString SansControles(const QString &aTexte)
{
    QString resultat;
    resultat.reserve(aTexte.size());
    for (const QChar c : aTexte)
        if (c.unicode() >= 0x20 || c == QLatin1Char('\n') || c == QLatin1Char('\t') ||
            c == QLatin1Char('\r'))
            resultat += c;
    return resultat;
}

// GNOME runs a desktop file only once it is marked trusted; elsewhere this does nothing.
void MarquerDeConfiance(const QString &aChemin)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        return;
    QProcess processus;
    processus.start(gio, {QStringLiteral("set"), aChemin, QStringLiteral("metadata::trusted"),
                          QStringLiteral("true")});
    // Both waits are bounded, 2 s to start and 3 s to finish, because the caller is blocked
    // meanwhile. The outcome is ignored: the shortcut is already written by then.
    if (processus.waitForStarted(2000))
        processus.waitForFinished(3000);
}

} // namespace

QString DossierBureau()
{
    QString dossier = qEnvironmentVariable("XDG_DESKTOP_DIR");
    // The standard location is a fallback for an unset or empty variable. A variable that names
    // something other than a directory gives an empty result instead.
    if (dossier.isEmpty())
        dossier = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir())
        return QString();
    return dossier;
}

QString NomFichier(const QString &aNom)
{
    // -1 stands for "no separator", so that mid(0) keeps the whole name. In "C:\Bases/Lycee" the
    // last separator is the slash at index 8, which gives "Lycee.desktop".
    qsizetype dernier = -1;
    for (const QChar separateur : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        dernier = qMax(dernier, aNom.lastIndexOf(separateur));
    QString nom = SansControles(aNom.mid(dernier + 1));
    // SansControles keeps these three because values can escape them; a file name has no such
    // escaping, so they are dropped.
    nom.remove(QLatin1Char('\n')).remove(QLatin1Char('\t')).remove(QLatin1Char('\r'));
    return nom + QStringLiteral(".desktop");
}

QString EchapperValeur(const QString &aTexte)
{
    QString resultat;
    for (const QChar c : SansControles(aTexte)) {
        if (c == QLatin1Char('\\'))
            resultat += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            resultat += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            resultat += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            resultat += QStringLiteral("\\r");
        else
            resultat += c;
    }
    return resultat;
}

QString ArgumentExec(const QString &aArgument)
{
    // Inside double quotes only these four need a backslash; "%" would start a field code.
    QString resultat = QStringLiteral("\"");
    for (const QChar c : SansControles(aArgument)) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            resultat += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            resultat += QLatin1Char('%');
        resultat += c;
    }
    return resultat + QLatin1Char('"');
}

QByteArray Contenu(const TRaccourci &aRaccourci)
{
    // Quoting must come before the value escaping applied below, since a reader undoes them in the
    // opposite order. The argument a$b is "a\$b" here and "a\\$b" in the file.
    const QString exec = ArgumentExec(aRaccourci.Programme) + QLatin1Char(' ') +
                         ArgumentExec(aRaccourci.Adresse) + QLatin1Char(' ') +
                         ArgumentExec(aRaccourci.Port);
    // One arg call with three values replaces the markers in a single pass. Chained calls would
    // take a "%1" inside a name for a marker.
    const QString texte = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Version=1.0\n"
                                         "Name=%1\n"
                                         "Comment=%2\n"
                                         "Exec=%3\n"
                                         "Terminal=false\n")
                              .arg(EchapperValeur(aRaccourci.Nom),
                                   EchapperValeur(aRaccourci.Description), EchapperValeur(exec));
    return texte.toUtf8();
}

TypeResultat Creer(const TRaccourci &aRaccourci, const QString &aDossier, QString *aChemin)
{
    const QString dossier = aDossier.isEmpty() ? DossierBureau() : aDossier;
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir())
        return TypeResultat::BureauIntrouvable;
    const QString chemin = QDir(dossier).filePath(NomFichier(aRaccourci.Nom));
    // The path is handed back before the checks that follow, so the caller also has it for Existe
    // and Impossible, but not for BureauIntrouvable.
    if (aChemin)
        *aChemin = chemin;
    // exists() follows links and is false for a broken one, hence the separate link test.
    if (QFileInfo::exists(chemin) || QFileInfo(chemin).isSymLink())
        return TypeResultat::Existe;
    // NewOnly: a file that appeared meanwhile is never overwritten.
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fichier.exists() ? TypeResultat::Existe : TypeResultat::Impossible;
    const QByteArray contenu = Contenu(aRaccourci);
    // write may only fill the buffer, so a full disk can first show at flush. The partial file is
    // removed, otherwise the next attempt would answer Existe.
    if (fichier.write(contenu) != contenu.size() || !fichier.flush()) {
        fichier.close();
        fichier.remove();
        return TypeResultat::Impossible;
    }
    // Desktops start only executable entries.
    fichier.setPermissions(fichier.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    fichier.close();
    MarquerDeConfiance(chemin);
    return TypeResultat::Cree;
}

} // namespace raccourci
