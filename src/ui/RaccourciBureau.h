#pragma once
// Desktop shortcuts that start the relay connected to one main server: a freedesktop.org
// desktop entry (".desktop" file) in the user's desktop folder whose command is this program
// with the server's address and port as its two parameters. Every field is escaped, so that
// a name, address or port holding quotes, spaces, backslashes or "%" stays one literal
// argument or one literal text and never changes the command.
#include <QString>

namespace raccourci
{

enum class TypeResultat { Cree, Existe, Impossible, BureauIntrouvable };

struct TRaccourci {
    QString Nom;         // "Name=" and, without what precedes its last separator, the file name
    QString Programme;   // the executable started
    QString Adresse;     // first parameter
    QString Port;        // second parameter
    QString Description; // "Comment="
};

// The user's desktop folder: $XDG_DESKTOP_DIR, else the desktop of the user-dirs file that
// xdg-user-dir reads (~/Desktop when it names none). Empty when that folder does not exist.
QString DossierBureau();

// The file name of a shortcut: the name without whatever precedes its last "/", "\" or ":",
// followed by ".desktop".
QString NomFichier(const QString &aNom);
// A string value of a desktop entry (backslash, newline, tab and carriage return escaped).
QString EchapperValeur(const QString &aTexte);
// One argument of the Exec key: quoted, its reserved characters escaped, "%" doubled (the
// string escaping of EchapperValeur still applies to the whole key afterwards).
QString ArgumentExec(const QString &aArgument);
// The whole desktop entry.
QByteArray Contenu(const TRaccourci &aRaccourci);

// Creates the shortcut in aDossier (DossierBureau() when empty); never overwrites a file.
// aChemin receives the file's path.
TypeResultat Creer(const TRaccourci &aRaccourci, const QString &aDossier = QString(),
                   QString *aChemin = nullptr);

} // namespace raccourci
