// zebserveur: demonstration main server. Options --adresse, --port-tcp, --port-udp,
// --utilisateurs <file>, --version a.b.c.d, --clair, --silencieux. Reads console commands on
// stdin (diffuser, message, recharger, clients, deconnecter).
#include "platform/Exception.h"
#include "platform/SignauxArret.h"
#include "zebserveur/ServeurDemo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace
{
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
    parseur.setApplicationDescription(QStringLiteral("Serveur principal de démonstration"));
    parseur.addHelpOption();
    const QCommandLineOption adresse(QStringLiteral("adresse"),
                                     QStringLiteral("Adresse d'écoute (toutes par défaut)."),
                                     QStringLiteral("adresse"));
    const QCommandLineOption portTcp(QStringLiteral("port-tcp"),
                                     QStringLiteral("Port TCP d'écoute (0 : libre)."),
                                     QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption portUdp(QStringLiteral("port-udp"),
                                     QStringLiteral("Port UDP de présence (aucun par défaut)."),
                                     QStringLiteral("port"));
    const QCommandLineOption utilisateurs(QStringLiteral("utilisateurs"),
                                          QStringLiteral("Fichier des utilisateurs."),
                                          QStringLiteral("fichier"));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Version annoncée (20.0.1.11 par défaut)."),
                                     QStringLiteral("a.b.c.d"), QStringLiteral("20.0.1.11"));
    const QCommandLineOption clair(
        QStringLiteral("clair"),
        QStringLiteral("Canal en clair après le login (démonstration et mesures uniquement)."));
    const QCommandLineOption silencieux(
        QStringLiteral("silencieux"),
        QStringLiteral("Aucune ligne par ordre traité (mesures de charge)."));
    parseur.addOptions({adresse, portTcp, portUdp, utilisateurs, version, clair, silencieux});
    parseur.process(app);
    if (!parseur.isSet(utilisateurs)) {
        Ecrire(QStringLiteral("Option --utilisateurs obligatoire"));
        return 2;
    }
    TOptionsServeurDemo options{parseur.value(adresse), parseur.value(portTcp),
                                parseur.value(portUdp), parseur.value(utilisateurs)};
    if (!LireVersionDemo(parseur.value(version), options.Version)) {
        Ecrire(QStringLiteral("Version incorrecte : %1").arg(parseur.value(version)));
        return 2;
    }
    options.CanalClair = parseur.isSet(clair);
    options.Silencieux = parseur.isSet(silencieux);

    TServeurDemo serveur(&Ecrire);
    try {
        serveur.Demarrer(options);
    } catch (const Exception &e) {
        Ecrire(e.Message());
        return 1;
    }
    platform::InstallerSignauxArret([&](int) {
        Ecrire(QStringLiteral("Signal d'arrêt reçu"));
        serveur.Arreter();
        QCoreApplication::quit();
    });

    // Console commands, one per line.
    QSocketNotifier console(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&console, &QSocketNotifier::activated, [&] {
        char tampon[4096];
        const ssize_t lu = ::read(STDIN_FILENO, tampon, sizeof tampon);
        if (lu <= 0) {
            console.setEnabled(false); // end of input: keep serving until a signal
            return;
        }
        static QString enCours;
        enCours += QString::fromUtf8(tampon, lu);
        qsizetype fin;
        while ((fin = enCours.indexOf(QLatin1Char('\n'))) >= 0) {
            const QString ligne = enCours.left(fin).trimmed();
            enCours.remove(0, fin + 1);
            if (!ligne.isEmpty() && !serveur.ExecuterCommande(ligne))
                Ecrire(QStringLiteral("Commande inconnue : %1").arg(ligne));
        }
    });
    Ecrire(QStringLiteral("Serveur prêt"));
    const int code = app.exec();
    platform::RetirerSignauxArret();
    return code;
}
