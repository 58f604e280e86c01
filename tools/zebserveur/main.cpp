// zebserveur: demonstration main server. Options --adresse, --port-tcp, --port-udp,
// --utilisateurs <file>, --version a.b.c.d, --clair, --silencieux. Reads console commands on
// stdin (diffuser, message, recharger, clients, deconnecter).
#include "platform/Exception.h"
#include "platform/SignauxArret.h"
#include "zebserveur/Const_ZebServeur.h"
#include "zebserveur/ServeurDemo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace
{
// Also handed to the server as its log function, so console replies and log lines share one
// output. The flush makes each line appear at once even when stdout is a pipe, which stdio buffers
// in blocks.
void Ecrire(const QString &aTexte)
{
    const QByteArray ligne = aTexte.toUtf8() + '\n';
    std::fwrite(ligne.constData(), 1, static_cast<size_t>(ligne.size()), stdout);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zebserveur"));
    QCommandLineParser parseur;
    parseur.setApplicationDescription(TexteZebServeur(TexteServeur::Description));
    parseur.addHelpOption();
    const QCommandLineOption adresse(QStringLiteral("adresse"),
                                     TexteZebServeur(TexteServeur::AideAdresse),
                                     QStringLiteral("adresse"));
    const QCommandLineOption portTcp(QStringLiteral("port-tcp"),
                                     TexteZebServeur(TexteServeur::AidePortTcp),
                                     QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption portUdp(QStringLiteral("port-udp"),
                                     TexteZebServeur(TexteServeur::AidePortUdp),
                                     QStringLiteral("port"));
    const QCommandLineOption utilisateurs(QStringLiteral("utilisateurs"),
                                          TexteZebServeur(TexteServeur::AideUtilisateurs),
                                          QStringLiteral("fichier"));
    const QCommandLineOption version(QStringLiteral("version"),
                                     TexteZebServeur(TexteServeur::AideVersion),
                                     QStringLiteral("a.b.c.d"), QStringLiteral("20.0.1.11"));
    const QCommandLineOption clair(QStringLiteral("clair"),
                                   TexteZebServeur(TexteServeur::AideClair));
    const QCommandLineOption silencieux(QStringLiteral("silencieux"),
                                        TexteZebServeur(TexteServeur::AideSilencieux));
    parseur.addOptions({adresse, portTcp, portUdp, utilisateurs, version, clair, silencieux});
    // Ends the process itself on --help or an unknown option, so the checks below see only a
    // well-formed command line.
    parseur.process(app);
    if (!parseur.isSet(utilisateurs)) {
        Ecrire(TexteZebServeur(TexteServeur::UtilisateursObligatoire));
        return 2;
    }
    // Fills the first four members in declaration order. All are QString, so reordering them in
    // the struct would still compile and swap their values.
    TOptionsServeurDemo options{parseur.value(adresse), parseur.value(portTcp),
                                parseur.value(portUdp), parseur.value(utilisateurs)};
    if (!LireVersionDemo(parseur.value(version), options.Version)) {
        Ecrire(TexteZebServeur(TexteServeur::VersionIncorrecte).arg(parseur.value(version)));
        return 2;
    }
    options.CanalClair = parseur.isSet(clair);
    options.Silencieux = parseur.isSet(silencieux);

    // Declared after app, hence destroyed before it: its timer and file watcher never outlive the
    // application object.
    TServeurDemo serveur(&Ecrire);
    try {
        serveur.Demarrer(options);
    } catch (const Exception &e) {
        Ecrire(e.Message());
        // Exit code 1 means the start failed; 2 is kept for a bad command line.
        return 1;
    }
    // The handler holds serveur by reference, so it must be withdrawn before main returns.
    platform::InstallerSignauxArret([&](int) {
        Ecrire(TexteZebServeur(TexteServeur::SignalArret));
        serveur.Arreter();
        QCoreApplication::quit();
    });

    // Console commands, one per line.
    QSocketNotifier console(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&console, &QSocketNotifier::activated, [&] {
        char tampon[4096];
        const ssize_t lu = ::read(STDIN_FILENO, tampon, sizeof tampon);
        if (lu <= 0) {
            // A descriptor at end of input stays readable, so an enabled notifier would fire
            // without pause. A read error takes the same path.
            console.setEnabled(false); // end of input: keep serving until a signal
            return;
        }
        // Static, to keep an unfinished line between activations: "clie" then "nts\n" runs
        // "clients" once.
        static QString enCours;
        enCours += QString::fromUtf8(tampon, lu);
        qsizetype fin;
        // One read can bring several lines: "clients\nrecharger\nmes" runs two commands and leaves
        // "mes" waiting. Trimming also drops the carriage return of a CRLF ending, and blank lines
        // are skipped.
        while ((fin = enCours.indexOf(QLatin1Char('\n'))) >= 0) {
            const QString ligne = enCours.left(fin).trimmed();
            enCours.remove(0, fin + 1);
            if (!ligne.isEmpty() && !serveur.ExecuterCommande(ligne))
                Ecrire(TexteZebServeur(TexteServeur::CommandeInconnue).arg(ligne));
        }
    });
    Ecrire(TexteZebServeur(TexteServeur::ServeurPret));
    const int code = app.exec();
    // Done while serveur still exists, since the handler refers to it.
    platform::RetirerSignauxArret();
    return code;
}
