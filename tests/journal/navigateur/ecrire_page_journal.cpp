// Writes an event journal with a known set of events into the folder given as argument and
// produces its HTML page there (Journal.html) the way the program shows it, so that a browser
// can check the page. The events are written out of chronological order, with one tie and one
// title holding a double quote and a line break; the browser check knows the expected order.
#include "journal/JournalEvenementsHTML.h"
#include "platform/Bureau.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace
{
struct Evenement {
    QDateTime Moment;
    const char *Categorie;
    const char *Type;
    const char *Titre;
    const char *Message;
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ecrire_page_journal <dossier>\n");
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    QDir(dossier).removeRecursively();
    if (!QDir().mkpath(dossier)) {
        std::fprintf(stderr, "dossier impossible : %s\n", argv[1]);
        return 2;
    }

    const Evenement evenements[] = {
        {QDateTime(QDate(2026, 3, 5), QTime(10, 0, 0, 0)), "Base", "Informations", "Démarrage",
         "premier écrit"},
        {QDateTime(QDate(2026, 3, 5), QTime(9, 0, 0, 0)), "Sécurité", "Informations",
         "Blacklistage", "127.0.0.9"},
        {QDateTime(QDate(2026, 3, 6), QTime(8, 0, 0, 0)), "Sécurité", "Anomalie",
         "Titre \"cité\"\r\nsuite", "détail <b>brut</b>"},
        {QDateTime(QDate(2026, 3, 5), QTime(10, 0, 0, 0)), "Base", "Informations", "Arrêt",
         "même instant que Démarrage"},
        {QDateTime(QDate(2026, 3, 4), QTime(23, 59, 59, 999)), "Base", "Informations", "Veille",
         "c:\\dossier\\l'adresse"},
        {QDateTime(QDate(2026, 3, 4), QTime(22, 0, 0, 0)), "Base", "Informations", "a\"b\nc",
         "ligne 1\nligne 2"},
    };

    TJournalEvenementsHTML journal(dossier, QStringLiteral("JournalEvenements"));
    journal.AjouterCategorie(QStringLiteral("Base"), QStringLiteral("Base"), QString(), true, 1, 1);
    journal.AjouterCategorie(QStringLiteral("Sécurité"), QStringLiteral("Sécurité"), QString(),
                             false, 1, 1);
    QDateTime moment;
    journal.SetHorloge([&moment] { return moment; });
    for (const Evenement &e : evenements) {
        moment = e.Moment;
        journal.Ecrire(QString::fromUtf8(e.Categorie), QString::fromUtf8(e.Type),
                       QString::fromUtf8(e.Titre), QString::fromUtf8(e.Message), 1);
    }

    // The page as the program shows it: the journal copied to an .html file; the desktop
    // is not asked to open it.
    platform::DefinirOuvreurDocument([](const QString &) { return true; });
    journal.SetDossierTemporaire(dossier);
    journal.Afficher();
    const QString page = QDir(dossier).filePath(QStringLiteral("Journal.html"));
    if (!QFile::exists(page)) {
        std::fprintf(stderr, "page non produite\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(QDir(page).absolutePath()));
    return 0;
}
