/*
 * Converts a password to and from a printable hex form, and finds that form wherever a service
 * parameter says it is. LireMotDePasseService picks the source by prefix, and each source ends in
 * DebrouillerMotDePasse. RemplacerMotDePasseParReference splits a quoted line and puts a
 * credential reference in place of the third parameter, which LireMotDePasseService can later
 * resolve. Failures give an empty string, which callers cannot tell from an empty password.
 */
#include "shell/MotDePasseService.h"

#include <QDir>
#include <QFile>

namespace
{
const QLatin1String PrefixeReference("@credential:");
// By hand, so that no user sees the form through ps: a file, or an environment variable.
const QLatin1String PrefixeFichier("@fichier:");
const QLatin1String PrefixeEnvironnement("@env:");

// Surrounding white space is trimmed, since a final newline would otherwise make the form
// malformed.
QString LireFormeDansFichier(const QString &aChemin)
{
    QFile fichier(aChemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return QString();
    return DebrouillerMotDePasse(QString::fromLatin1(fichier.readAll()).trimmed());
}

// Each byte of the UTF-8 form is mixed with its position so that the form does not show
// the password's repeated characters, then written as two upper-case hex digits.
quint8 Masque(qsizetype position)
{
    // The cast keeps the low 8 bits, so the sum may grow past 255. Positions 0 and 1 give 0xA5 and
    // 0xAC, which turns "AA" into E4ED.
    return static_cast<quint8>(0xA5 + 7 * position);
}
} // namespace

QString BrouillerMotDePasse(const QString &aMotDePasse)
{
    QByteArray octets = aMotDePasse.toUtf8();
    for (qsizetype i = 0; i < octets.size(); ++i)
        octets[i] = static_cast<char>(static_cast<quint8>(octets[i]) ^ Masque(i));
    return QString::fromLatin1(octets.toHex().toUpper());
}

QString DebrouillerMotDePasse(const QString &aForme)
{
    if (aForme.size() % 2 != 0)
        return QString();
    // Checked beforehand because fromHex skips invalid characters instead of reporting them.
    // Lower-case digits are refused too, as BrouillerMotDePasse writes only upper case.
    for (QChar c : aForme)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return QString();
    QByteArray octets = QByteArray::fromHex(aForme.toLatin1());
    // The same XOR as in BrouillerMotDePasse, applied a second time, restores the bytes.
    for (qsizetype i = 0; i < octets.size(); ++i)
        octets[i] = static_cast<char>(static_cast<quint8>(octets[i]) ^ Masque(i));
    return QString::fromUtf8(octets);
}

QStringList ParametresPositionnelsService(const QString &aLigne)
{
    QStringList parametres;
    QString courant;
    bool dansGuillemets = false;
    bool present = false;
    for (QChar c : aLigne) {
        if (c == QLatin1Char('"')) {
            dansGuillemets = !dansGuillemets;
            // Marks a parameter even if nothing stands between the quotes, so "" yields an empty
            // parameter and the later ones keep their positions.
            present = true;
        } else if (c == QLatin1Char(' ') && !dansGuillemets) {
            if (present)
                parametres << courant;
            courant.clear();
            present = false;
        } else {
            courant += c;
            present = true;
        }
    }
    if (present)
        parametres << courant;
    return parametres;
}

QString NomCredentialMotDePasse()
{
    return QStringLiteral("motdepasse");
}

QString RemplacerMotDePasseParReference(const QString &aLigne)
{
    QStringList parametres = ParametresPositionnelsService(aLigne);
    // With fewer than three parameters there is no password to replace, and the line is returned
    // as it was.
    if (parametres.size() < 3)
        return aLigne;
    parametres[2] = PrefixeReference + NomCredentialMotDePasse();
    QString ligne;
    for (const QString &p : parametres)
        ligne += QStringLiteral(" \"") + p + QLatin1Char('"');
    return ligne;
}

QString LireMotDePasseService(const QString &aParametre)
{
    // The prefixes begin with "@", which is not a hex digit, so a well-formed password form is not
    // mistaken for a reference.
    if (aParametre.startsWith(PrefixeFichier))
        return LireFormeDansFichier(aParametre.mid(PrefixeFichier.size()));
    if (aParametre.startsWith(PrefixeEnvironnement))
        return DebrouillerMotDePasse(
            qEnvironmentVariable(qUtf8Printable(aParametre.mid(PrefixeEnvironnement.size())))
                .trimmed());
    if (!aParametre.startsWith(PrefixeReference))
        return DebrouillerMotDePasse(aParametre);
    const QString nom = aParametre.mid(PrefixeReference.size());
    const QString dossier = qEnvironmentVariable("CREDENTIALS_DIRECTORY");
    // A name with a slash or a leading dot is refused, which keeps the path directly inside the
    // credentials folder.
    if (dossier.isEmpty() || nom.contains(QLatin1Char('/')) || nom.startsWith(QLatin1Char('.')))
        return QString();
    return LireFormeDansFichier(QDir(dossier).filePath(nom));
}
