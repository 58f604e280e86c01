/*
 * Appends each accepted event to an HTML log as one script line calling the page head's
 * AjouterEvenement, and opens a copy of that file for viewing. Ecrire filters by category and
 * level, makes sure the file is open and has its head, starts an oversized file over after copying
 * it to a dated backup, writes the line and hands the result to SuivreEcriture. The steps pass
 * errors as errno values, 0 meaning success. FFichier is the shared state: OuvrirFichier must have
 * succeeded before EcrireLigne or Tourner uses it, and a failed EcrireLigne leaves it null.
 */
#include "journal/JournalEvenementsHTML.h"

#include "journal/Const_JournalEvenements.h"
#include "journal/EntetePageJournal.h"
#include "journal/FormatTrace.h"
#include "platform/Bureau.h"
#include "platform/EcritureAtomique.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace
{
QString JoindreDossier(const QString &base, const QString &sousDossier)
{
    return QDir(base).filePath(sousDossier);
}
} // namespace

TJournalEvenementsHTML::TJournalEvenementsHTML(const QString &aDossier, const QString &aSousDossier,
                                               const QString &aNomBase)
    : FDossier(JoindreDossier(aDossier, aSousDossier.isEmpty() ? QStringLiteral("JournalEvenements")
                                                               : aSousDossier)),
      FNomBase(aNomBase.isEmpty() ? QStringLiteral("Journal") : aNomBase),
      FExtension(QStringLiteral(".log")), FPrefixeSauvegarde(QStringLiteral("Backup")),
      FDossierTemporaire(QDir::tempPath()), FHorloge([] { return QDateTime::currentDateTime(); })
{
    // Registered from the start because Tourner writes its own notice under this category.
    const QString &interne = categories_journal::Interne;
    FCategories.insert(interne, TCategorie(interne, interne, interne, true, 1, 1));
}

TJournalEvenementsHTML::~TJournalEvenementsHTML() = default;

QString TJournalEvenementsHTML::NomFichier() const
{
    return QDir(FDossier).filePath(FNomBase + FExtension);
}

QString TJournalEvenementsHTML::Echapper(const QString &ATexte)
{
    QString texte = ATexte;
    // Backslashes go first, or the ones added by the later steps would be doubled. The CR LF pair
    // goes before the single characters, or one line break would show as two. The text a"b comes
    // out as a\"b.
    texte.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    texte.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    // Texts written on this system break lines with a bare LF: a raw one would end the
    // script line and the page would drop the event.
    texte.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    texte.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    texte.replace(QLatin1String("\""), QLatin1String("\\\""));
    texte.replace(QLatin1String("'"), QLatin1String("\\'"));
    return texte;
}

QString TJournalEvenementsHTML::LigneEvenement(const QString &ANomCategorie,
                                               const QString &ATypeEvenement, const QString &ATitre,
                                               const QString &AMessage,
                                               const QDateTime &AMoment) const
{
    const QTime heure = AMoment.time();
    // Milliseconds carry no leading zeros, as in 09:05:07:42 for 42 ms; the page splits on the
    // colons and reads the last part as a whole number.
    const QString texteHeure =
        heure.toString(QStringLiteral("hh:mm:ss:")) + QString::number(heure.msec());
    // The order is that of AjouterEvenement's parameters in the page head; a change here needs the
    // same change there.
    const QStringList valeurs = {QString::number(QCoreApplication::applicationPid()),
                                 ANomCategorie,
                                 ATypeEvenement,
                                 Echapper(ATitre),
                                 Echapper(AMessage),
                                 AMoment.date().toString(QStringLiteral("dd/MM/yyyy")),
                                 texteHeure};
    return QStringLiteral("<SCRIPT>AjouterEvenement (\"") + valeurs.join(QStringLiteral("\", \"")) +
           QStringLiteral("\");</SCRIPT>");
}

int TJournalEvenementsHTML::OuvrirFichier()
{
    if (const int erreur = platform::CreerDossier(FDossier))
        return erreur;
    const QString nom = NomFichier();
    // Tested before the open below, which creates a missing file. An open handle on a deleted file
    // would go on accepting lines that nobody could find by name.
    const bool existe = QFile::exists(nom);
    if (FFichier && !existe)
        FFichier.reset(); // deleted by someone else: start a new file
    if (!FFichier) {
        // Unbuffered: each line reaches the file, or fails, when it is written.
        auto fichier = std::make_unique<QFile>(nom);
        errno = 0;
        if (!fichier->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            return errno ? errno : EACCES;
        FFichier = std::move(fichier);
    }
    // A file that exists but is empty needs the head too, since event lines mean nothing without
    // the script.
    if (!existe || FFichier->size() == 0)
        return EcrireLigne(EntetePageJournal());
    return 0;
}

int TJournalEvenementsHTML::EcrireLigne(const QString &ALigne)
{
    const QByteArray octets = (ALigne + QStringLiteral("\r\n")).toUtf8();
    // The size before the write is both the place to append and the point to return to if only
    // part of the line gets through.
    const qint64 fin = FFichier->size();
    FFichier->seek(fin);
    errno = 0;
    if (FFichier->write(octets) == octets.size())
        return 0;
    const int erreur = errno ? errno : EIO;
    // Half a line would break the page's script: back to the last whole line, and the file
    // is opened afresh for the next event.
    FFichier->resize(fin);
    FFichier.reset();
    return erreur;
}

// Reports a run of failures once, on stderr and in the system journal; the first success arms the
// report again. Ten failed events in a row give one message.
void TJournalEvenementsHTML::SuivreEcriture(int AErreur)
{
    if (AErreur == 0) {
        FEchecSignale = false;
        return;
    }
    if (FEchecSignale)
        return;
    FEchecSignale = true;
    const QString message = journal::FormaterTrace(
        platform::Texte(ressources::JE_JournalInaccessible),
        {QDir::toNativeSeparators(NomFichier()), platform::TexteErreurSysteme(AErreur)});
    std::fprintf(stderr, "[error] %s\n", qUtf8Printable(message));
    std::fflush(stderr);
    FJournalSysteme.EcrireMessageErreur(message, 0, 0);
}

void TJournalEvenementsHTML::Ecrire(const QString &ACategorie, const QString &ATypeEvenement,
                                    const QString &ATitre, const QString &AMessage, quint32 ANiveau)
{
    try {
        auto categorie = FCategories.constFind(ACategorie);
        // An unknown category drops the event. With an activation level of 1, an event of level 1
        // is written and one of level 2 is not.
        if (categorie == FCategories.cend() || ANiveau > categorie->NiveauActivation())
            return;
        int erreur = OuvrirFichier();
        // Read once, so a backup's name, the rotation notice and the event carry the same moment.
        const QDateTime maintenant = FHorloge();
        // The size is checked before the new line is added, so the file can pass the limit by its
        // last line and is rotated at the next event.
        if (!erreur && FFichier->size() > FTailleMaximale)
            erreur = Tourner(maintenant);
        if (!erreur)
            erreur = EcrireLigne(
                LigneEvenement(categorie->Nom(), ATypeEvenement, ATitre, AMessage, maintenant));
        SuivreEcriture(erreur);
    } catch (...) {
        // A journal never stops the program: the event is lost.
    }
}

int TJournalEvenementsHTML::Tourner(const QDateTime &AMoment)
{
    const QString nomSauvegarde = QDir(FDossier).filePath(
        FPrefixeSauvegarde + QLatin1Char('_') +
        AMoment.toString(QStringLiteral("dd_MM_yy__hh_mm_ss_zzz")) + FExtension);
    // QFile::copy does not overwrite, so a file already bearing this name would make it fail.
    QFile::remove(nomSauvegarde);
    QFile::copy(NomFichier(), nomSauvegarde);
    // Emptying the file in place keeps the handle valid; the head must then be the first line
    // written again.
    FFichier->resize(0);
    const QString &interne = categories_journal::Interne;
    int erreur = EcrireLigne(EntetePageJournal());
    // Skipped after a failed head, because EcrireLigne has then reset FFichier.
    if (!erreur)
        erreur = EcrireLigne(LigneEvenement(
            FCategories.value(interne, TCategorie(interne, interne, interne, true, 1, 1)).Nom(),
            platform::Texte(ressources::JE_Informations),
            platform::Texte(ressources::JE_TailleMaximaleAtteinte),
            platform::Texte(ressources::JE_SauvegardeDansLeFichier) + nomSauvegarde, AMoment));
    SupprimerPlusAncienneSauvegarde();
    return erreur;
}

// Removes at most one file per call, which matches the one backup made per rotation: with a limit
// of 5, a sixth backup pushes out the oldest.
void TJournalEvenementsHTML::SupprimerPlusAncienneSauvegarde()
{
    const QFileInfoList fichiers =
        QDir(FDossier).entryInfoList({FPrefixeSauvegarde + QLatin1Char('*')}, QDir::Files);
    QFileInfoList sauvegardes;
    // QDir's name filters ignore case by default, so this second test keeps a file such as
    // "backup_x.log" out of the count and out of reach of the deletion.
    for (const QFileInfo &fichier : fichiers)
        if (fichier.fileName().startsWith(FPrefixeSauvegarde, Qt::CaseSensitive))
            sauvegardes << fichier;
    if (sauvegardes.size() <= static_cast<qsizetype>(FNombreMaxSauvegardes))
        return;
    // Some file systems record no creation time; the modification time then stands in.
    auto creation = [](const QFileInfo &f) {
        const QDateTime naissance = f.birthTime();
        return naissance.isValid() ? naissance : f.lastModified();
    };
    // The list cannot be empty here, as its size exceeds a limit of at least 0. On equal times the
    // first one found is kept.
    const QFileInfo *plusAncienne = &sauvegardes.first();
    for (const QFileInfo &fichier : sauvegardes)
        if (creation(fichier) < creation(*plusAncienne))
            plusAncienne = &fichier;
    QFile::remove(plusAncienne->absoluteFilePath());
}

void TJournalEvenementsHTML::AjouterCategorie(const QString &AIdent, const QString &ANom,
                                              const QString &ADescription, bool AObligatoire,
                                              quint32 ANiveauActivationMax,
                                              quint32 ANiveauActivation)
{
    // Inserting under an existing identifier replaces that category, its activation level
    // included.
    FCategories.insert(AIdent, TCategorie(AIdent, ANom, ADescription, AObligatoire,
                                          ANiveauActivationMax, ANiveauActivation));
}

void TJournalEvenementsHTML::ChangerNiveauActivation(const QString &AIdent, quint32 ANiveau)
{
    auto categorie = FCategories.find(AIdent);
    // An unknown identifier is ignored and creates nothing.
    if (categorie != FCategories.end())
        categorie->SetNiveauActivation(ANiveau);
}

void TJournalEvenementsHTML::Afficher()
{
    try {
        // Also creates the file with its head if need be, so a journal without events still opens
        // as a page.
        if (OuvrirFichier() != 0)
            return;
        // The journal's own extension is .log; the copy's .html lets the desktop pick a browser.
        // It is a snapshot: later events appear only after another call.
        const QString copie = QDir(FDossierTemporaire).filePath(FNomBase + QStringLiteral(".html"));
        QFile::remove(copie);
        if (QFile::copy(NomFichier(), copie))
            platform::OuvrirDocument(copie);
    } catch (...) {
    }
}
