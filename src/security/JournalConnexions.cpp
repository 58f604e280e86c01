/*
 * Builds the HTML text of a snapshot in memory, then appends it to the file of its day in a single
 * write. The static methods only produce names and bytes, while EcrireInstantane does all the disk
 * work: folder, file, lock, then content. One moment serves for the file name, the page header and
 * the time shown, so they agree even when the call runs across midnight. Each disk failure becomes
 * an exception whose text names the path concerned.
 */
#include "security/JournalConnexions.h"

#include "platform/Ressources.h"
#include "security/Const_Securite.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <sys/file.h>

using platform::Texte;

namespace
{
// The style sheet and the opening of the page; the body is never closed, so that each
// snapshot appended shows below the previous one.
const char *const LignesEntete[] = {
    "<HTML>",
    "<head>",
    " <style>",
    " .titre",
    "  {",
    "    border-left:1px solid black;",
    "    border-top:1px solid black;",
    "    border-bottom:1px solid black;",
    "  }",
    "  .titreborddroit",
    "  {",
    "    border-left:1px solid black;",
    "    border-top:1px solid black;",
    "    border-right:1px solid black;",
    "    border-bottom:1px solid black;",
    "      }",
    "  .contenu, .contenuborddroit, .contenubordgauche",
    " {",
    "    border-bottom:1px solid #999999;",
    "  }",
    " .contenu",
    "  {",
    "    border-left:1px solid grey;",
    "  }",
    "  .contenubordgauche",
    "  {",
    "    border-left:1px solid black;",
    "  }",
    "  .contenuborddroit",
    "  {",
    "    border-left:1px solid grey;",
    "    border-right:1px solid black;",
    "  }",
    "  .body,.titre,.titreborddroit,.contenu, .contenuborddroit, "
    ".contenubordgauche,.contenu,.contenuborddroit,.contenubordgauche",
    " {",
    "    font-family: Verdana, Arial, Helvetica, sans-serif;",
    "    font-size:10px;",
    "  }",
    "</style>",
    "</head>",
    "<BODY class=body>",
};

const QByteArray FinDeLigne("\r\n");

void AjouterLigne(QByteArray &aContenu, const QString &aLigne)
{
    aContenu += aLigne.toUtf8();
    aContenu += FinDeLigne;
}

// The path replaces the %s of the text directly, in the form the platform displays.
QString AvecChemin(const TRessourceTexte &aTexte, const QString &aChemin)
{
    return Texte(aTexte).replace(QLatin1String("%s"), QDir::toNativeSeparators(aChemin));
}
} // namespace

TJournalConnexions::TJournalConnexions(QString ADossier) : FDossier(std::move(ADossier)) {}

// With year, month and day in that order and padded with zeros, sorting the names also sorts the
// days.
QString TJournalConnexions::NomFichier(TDateTime AMoment)
{
    return platform::VersQDateTime(AMoment).date().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".log");
}

QString TJournalConnexions::CheminFichier(TDateTime AMoment) const
{
    return QDir(FDossier).filePath(NomFichier(AMoment));
}

QByteArray TJournalConnexions::Entete(TDateTime AMoment)
{
    // The mark is added as raw bytes with no line end, because it must be the very first thing in
    // the file. The lines after it are encoded as UTF-8, which is what it announces.
    QByteArray contenu("\xEF\xBB\xBF");
    for (const char *ligne : LignesEntete)
        AjouterLigne(contenu, QString::fromUtf8(ligne));
    AjouterLigne(contenu, Texte(ressources::SEC_SuiviDesConnexions)
                                  .replace(QLatin1String("%s"), platform::FormatDate(AMoment)) +
                              QStringLiteral("<BR><BR>"));
    return contenu;
}

// The two HTML fragments are inserted as they are, without escaping, so the caller must supply
// finished markup. The saturations come first, above a table of two columns: the left one holds
// the address title and the black-list fragment, the right one only its title. An empty fragment
// adds no markup but keeps its line end.
QByteArray TJournalConnexions::Instantane(TDateTime AMoment, const QString &AHtmlLimitation,
                                          const QString &AHtmlBlackListe)
{
    QByteArray contenu;
    AjouterLigne(contenu, QStringLiteral("<br><hr align=\"left\" width=\"800px\">") +
                              platform::FormatHeure(AMoment) + QStringLiteral("<br>"));
    AjouterLigne(contenu, AHtmlLimitation);
    AjouterLigne(contenu, QStringLiteral("<table><tr><td width=440px class=body valign=\"top\">") +
                              Texte(ressources::SEC_AdressesIPConnectees));
    AjouterLigne(contenu, AHtmlBlackListe + QStringLiteral("</td><td class=body valign=\"top\">"));
    AjouterLigne(contenu, Texte(ressources::SEC_PostesConnectesIdentifies));
    AjouterLigne(contenu, QStringLiteral("</td></tr></table>"));
    return contenu;
}

void TJournalConnexions::EcrireInstantane(TDateTime AMoment, const QString &AHtmlLimitation,
                                          const QString &AHtmlBlackListe) const
{
    // mkpath also succeeds when the folder is already there, so this can run before each snapshot
    // and restores a folder deleted in the meantime.
    if (!QDir().mkpath(FDossier))
        throw EErreurJournalConnexions(
            AvecChemin(ressources::SEC_CreationDossierImpossible, FDossier));
    const QString chemin = CheminFichier(AMoment);
    QFile fichier(chemin);
    // WriteOnly is used only to create a missing file, as it would empty an existing one. Creating
    // it separately also lets the error tell a creation failure from an opening failure.
    if (!fichier.exists() && !fichier.open(QIODevice::WriteOnly))
        throw EErreurJournalConnexions(
            AvecChemin(ressources::SEC_CreationFichierImpossible, chemin));
    // Does nothing if the file already existed; otherwise the handle must be closed before the
    // file is opened again below.
    fichier.close();
    // Another writer holding the file (a second relay on the same folder) makes this
    // snapshot fail rather than interleave with it.
    if (!fichier.open(QIODevice::ReadWrite) || ::flock(fichier.handle(), LOCK_EX | LOCK_NB) != 0)
        throw EErreurJournalConnexions(
            AvecChemin(ressources::SEC_OuvertureFichierImpossible, chemin));
    QByteArray contenu;
    // The size is read once the lock is held, so two writers that respect it cannot both add a
    // header. A file left empty by an earlier failure still gets its header here.
    if (fichier.size() == 0)
        contenu = Entete(AMoment);
    contenu += Instantane(AMoment, AHtmlLimitation, AHtmlBlackListe);
    // A short write counts as a failure, and flush pushes the buffered bytes out while an error
    // can still be reported.
    const bool ecrit =
        fichier.seek(fichier.size()) && fichier.write(contenu) == contenu.size() && fichier.flush();
    // Closing also releases the lock, so it is done before the result is examined.
    fichier.close();
    if (!ecrit)
        throw EErreurJournalConnexions(
            AvecChemin(ressources::SEC_EcritureFichierImpossible, chemin));
}
