// The state the relay gives the service manager (STATUS=, shown by systemctl status) follows
// what it does, next to its watchdog pings.
#include "EtatExploitation.h"
#include "ProcessusEssai.h"
#include "shell/MotDePasseService.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

TEST(OperationState, OneLineForEachSituation)
{
    // The first flag says the relay is in service, the second that it is connected to the main
    // server. The counts 12, 1 and 0 check the plural: only 1 gives "client".
    const struct {
        TEtatExploitation etat;
        const char *texte;
    } cas[] = {
        {{true, true, 12, "10.0.0.5:49500"}, "in service, 12 clients, main server 10.0.0.5:49500"},
        {{true, true, 1, "10.0.0.5:49500"}, "in service, 1 client, main server 10.0.0.5:49500"},
        {{true, true, 0, "h:1"}, "in service, 0 clients, main server h:1"},
        {{false, true, 0, "h:1"}, "connected to main server h:1, not in service"},
        {{false, false, 0, "h:1"}, "waiting for main server h:1"},
    };
    for (const auto &c : cas)
        EXPECT_EQ(TexteEtatExploitation(c.etat), c.texte);
}

// Follows the reports of a real relay through a client's arrival and departure, playing the
// service manager's part with a notification socket and a watchdog period.
TEST(EtatService, StatusFollowsClientsAndWatchdogIsPinged)
{
    QTemporaryDir dossier;
    QFile utilisateurs(dossier.filePath("utilisateurs.txt"));
    ASSERT_TRUE(utilisateurs.open(QIODevice::WriteOnly));
    utilisateurs.write("utilisateur 2 martin secret standard Paul Martin\n"
                       "utilisateur 4 spr relais super Compte du relais\n"
                       "groupe 2 modif Enseignants\nprofil 1 Essai\naffectation 2 1 2 2\n");
    utilisateurs.close();
    essai::TProcessus serveur;
    const QString portServeur = essai::DemarrerServeur(serveur, utilisateurs.fileName());
    ASSERT_FALSE(portServeur.isEmpty());

    // Created before the relay starts, so that its first reports have somewhere to arrive.
    essai::TSocketNotification notifications(dossier.filePath("notify"));
    const QString portRelais = essai::PortLibre();
    const QString dossierRelais = dossier.filePath("relais");
    essai::EcrireParametresRelais(dossierRelais, portRelais);
    QProcessEnvironment env = essai::EnvironnementRelais(dossierRelais);
    env.insert("NOTIFY_SOCKET", dossier.filePath("notify"));
    // In microseconds, as systemd passes it: 400000 is 0.4 s, short enough for pings to occur
    // during the waits below.
    env.insert("WATCHDOG_USEC", "400000");
    essai::TProcessus relais;
    relais.P->setProcessEnvironment(env);
    relais.P->start(
        QStringLiteral(ZEBRELAIS_EXE),
        {"127.0.0.1", portServeur, BrouillerMotDePasse(essai::MotDePasseRelais), "-svc"});
    const QString serveurPrincipal = "main server 127.0.0.1:" + portServeur;
    // Reads the reports until aAttendu (or the deadline); counts the pings met on the way.
    int pings = 0;
    // Reports are consumed in order and those not expected are skipped, so passing states do no
    // harm. Since earlier reports are gone, the second wait for "0 clients" cannot be met by the
    // one that satisfied the first. An empty report means the deadline passed and gives false.
    const auto attendre = [&](const QString &aAttendu) {
        for (QString rapport; !(rapport = notifications.Lire(true, true)).isEmpty();) {
            if (rapport == "WATCHDOG=1")
                ++pings;
            if (rapport == aAttendu)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(attendre("STATUS=in service, 0 clients, " + serveurPrincipal)) << relais.Sortie();
    essai::TProcessus client;
    // With --attendre the client stays connected, so the count remains at 1 until the test ends
    // it.
    essai::LancerClient(client, portRelais, "martin", "secret", {"--attendre"});
    EXPECT_TRUE(attendre("STATUS=in service, 1 client, " + serveurPrincipal)) << relais.Sortie();
    client.Terminer();
    EXPECT_TRUE(attendre("STATUS=in service, 0 clients, " + serveurPrincipal)) << relais.Sortie();
    // Counts only the pings read while waiting for a status, hence a minimum and not an exact
    // number.
    EXPECT_GT(pings, 0);
    EXPECT_EQ(relais.Terminer(), 0);
}

} // namespace
