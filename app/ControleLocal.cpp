/*
 * Answers one-line administration requests on a local socket, and sends them when the same
 * executable acts as the client. The server listens from its constructor on: each connection waits
 * for a full line, splits it into words, passes them to Repondre, writes back the returned text
 * and closes. Repondre reaches the live relay through FApplication, so it reads and changes the
 * suspensions and TCP clients that the relay itself uses. ExecuterCommandeControle finds the
 * socket with the same path function and takes its exit code from the "error:" prefix of the
 * answer.
 */
#include "ControleLocal.h"

#include "ApplicationRelais.h"
#include "Const_Application.h"
#include "EtatExploitation.h"
#include "platform/Horloge.h"
#include "platform/JournalOperationnel.h"
#include "relay/ModuleServeurRelais.h"
#include "relay/OvServeurRelais.h"
#include "security/BlackListageClientServeur.h"
#include "security/ParametreSecuriteClientServeur.h"
#include "settings/DossierParametres.h"
#include "shell/CodesSortie.h"
#include "shell/Crc32.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/XiClientConnecte.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <cmath>
#include <cstdio>

namespace
{
// Applies to the connection and again to each wait for data, so a slow exchange can last longer
// than ten seconds in all.
constexpr int DelaiClientMs = 10000;
// A request is one short line: anything longer is not one.
constexpr qint64 TailleMaxRequete = 256;

QString Adresse(const TypeBlackListageCSIP &aEnregistrement)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(aEnregistrement.IP_1)
        .arg(aEnregistrement.IP_2)
        .arg(aEnregistrement.IP_3)
        .arg(aEnregistrement.IP_4);
}
} // namespace

// Server and client must compute the same path, so it depends only on the environment and the
// settings file. The CRC of that file's path is written as eight hexadecimal digits padded with
// zeros: 0x1A2B gives zebrelais-00001a2b.sock. A client started with another XDG_RUNTIME_DIR looks
// in another folder and finds no relay.
QString CheminSocketControle()
{
    const QByteArray fichier = parametres::FichierParametresParDefaut().toUtf8();
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR", QDir::tempPath()))
        .filePath(QStringLiteral("zebrelais-%1.sock")
                      .arg(Crc32SansInversion(fichier), 8, 16, QLatin1Char('0')));
}

// A failure is logged and leaves the object alive without a listening socket; Ecoute gives the
// outcome.
TServeurControle::TServeurControle(TApplicationRelais &aApplication)
    : FApplication(aApplication), FServeur(std::make_unique<QLocalServer>())
{
    const QString chemin = CheminSocketControle();
    // Must come before listen, which applies the access rights when it creates the socket.
    FServeur->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a relay that did not stop cleanly: nobody answers on it any more.
    QLocalSocket sonde;
    // The probe has to precede removeServer, which deletes the socket file even if a live relay is
    // using it; that relay could then no longer be reached. A running relay has 200 ms to accept.
    sonde.connectToServer(chemin);
    if (sonde.waitForConnected(200)) {
        platform::ConsignerErreur(
            QStringLiteral("Control socket %1 is in use by another relay: no control").arg(chemin));
        return;
    }
    QLocalServer::removeServer(chemin);
    if (!FServeur->listen(chemin)) {
        platform::ConsignerErreur(QStringLiteral("Cannot open the control socket %1: %2")
                                      .arg(chemin, FServeur->errorString()));
        return;
    }
    platform::ConsignerInfo(QStringLiteral("Control socket %1").arg(chemin));
    QObject::connect(FServeur.get(), &QLocalServer::newConnection, [this] {
        while (QLocalSocket *client = FServeur->nextPendingConnection()) {
            // The socket is a child of FServeur, so without this it would stay in memory until the
            // server is destroyed.
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            QObject::connect(client, &QLocalSocket::readyRead, client, [this, client] {
                // readyRead can come with only part of a line. The bytes then stay buffered until
                // the newline arrives; with none, 256 waiting bytes are tolerated and 257 end the
                // connection.
                if (!client->canReadLine()) {
                    if (client->bytesAvailable() > TailleMaxRequete)
                        client->abort();
                    return;
                }
                const QString ligne = QString::fromUtf8(client->readLine(TailleMaxRequete));
                // Splitting after simplified drops the newline and repeated spaces: " deconnecter
                // 12\n" gives the two words "deconnecter" and "12".
                client->write(
                    Repondre(ligne.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                        .toUtf8());
                // Lets the pending answer go out before closing, where abort would discard it.
                client->disconnectFromServer();
            });
        }
    });
}

// The path is read before close, which clears it. A server that never listened removes nothing, so
// the socket of another relay found by the constructor stays in place.
TServeurControle::~TServeurControle()
{
    if (FServeur && FServeur->isListening()) {
        const QString chemin = FServeur->fullServerName();
        FServeur->close();
        QFile::remove(chemin);
    }
}

bool TServeurControle::Ecoute() const
{
    return FServeur && FServeur->isListening();
}

// Without a server module the answer is the state line alone, which is why Repondre serves "etat"
// before its own null check.
QString TServeurControle::Etat()
{
    const TEtatExploitation etat = FApplication.EtatExploitation();
    QString texte = TexteEtatExploitation(etat) + QLatin1Char('\n');
    TModuleServeurRelais *module = FApplication.ModuleServeur();
    if (!module)
        return texte;
    TOvServeurRelais *serveur = module->Serveur();
    texte +=
        QStringLiteral("ports: TCP %1, presence %2\n")
            .arg(serveur->PortTcpServeur(),
                 serveur->ActiverUdp() ? QStringLiteral("on UDP %1").arg(serveur->PortUdpServeur())
                                       : QStringLiteral("off"));
    if (const auto *securite = module->ParametresSecurite())
        texte += QStringLiteral("security level: %1\n").arg(securite->NiveauSecurite());
    const TCommunicationTcpServeur *tcp = serveur->CommunicationTcpServeur();
    texte += QStringLiteral("clients:\n");
    if (tcp && tcp->ClientsConnectes())
        for (quint32 numero : tcp->ClientsConnectes()->Numeros()) {
            const TypeClientIP *c = tcp->ClientsConnectes()->Article(numero);
            if (!c || !c->EstDirecte())
                continue;
            // A connection time of 0 prints as 0 s; otherwise the fraction is dropped, so 59.9
            // seconds print as 59.
            const qint64 depuis =
                c->HeureConnexion > 0
                    ? qint64((platform::Maintenant() - c->HeureConnexion) / platform::UneSeconde)
                    : 0;
            texte += QStringLiteral("  #%1 %2 %3 for %4 s\n")
                         .arg(c->IdentConnexion)
                         .arg(c->Adresse.AdresseTexte(),
                              c->IdentUtilisateur != 0
                                  ? QStringLiteral("user %1").arg(c->IdentUtilisateur)
                                  : QStringLiteral("not logged in"))
                         .arg(depuis);
        }
    texte += QStringLiteral("suspended:\n");
    TClassBlackListageClientServeur &liste = serveur->BlackListage();
    for (quint32 numero : liste.TableBlackListageCSIP().IndexDate->Numeros()) {
        const TypeBlackListageCSIP *e = liste.TableBlackListageCSIP().Article(numero);
        // The mark alone does not decide: an entry still marked but with no seconds left is not
        // listed.
        if (!e || !e->EnBlacklist || liste.SecondesRestantes(*e) == 0)
            continue;
        texte += QStringLiteral("  %1 %2 %3 s left\n")
                     .arg(Adresse(*e),
                          e->IdentifiantMachine.isEmpty()
                              ? QStringLiteral("(any machine)")
                              : QStringLiteral("(machine \"%1\")").arg(e->IdentifiantMachine),
                          QString::number(liste.SecondesRestantes(*e)));
    }
    return texte;
}

// Commands are matched exactly, case included, and except for "etat" the number of words counts
// too: "debloquer" without an address is an unknown request. Failures must keep the "error:"
// prefix, since the client side turns it into its exit code.
QString TServeurControle::Repondre(const QStringList &aRequete)
{
    const QString commande = aRequete.value(0);
    TModuleServeurRelais *module = FApplication.ModuleServeur();
    if (commande == QLatin1String("etat"))
        return Etat();
    if (!module)
        return QStringLiteral("error: the relay is stopping\n");
    TOvServeurRelais *serveur = module->Serveur();
    if (commande == QLatin1String("debloquer") && aRequete.size() == 2) {
        const int levees = serveur->BlackListage().LeverSuspensions(
            aRequete[1], platform::Texte(ressources::CT_LeveeParAdministrateur));
        if (levees == 0)
            return QStringLiteral("error: %1 is not suspended\n").arg(aRequete[1]);
        platform::ConsignerNotice(
            QStringLiteral("Control: the administrator lifted the suspension of %1")
                .arg(aRequete[1]));
        return QStringLiteral("ok: %1 may connect again\n").arg(aRequete[1]);
    }
    if (commande == QLatin1String("debloquer-tout") && aRequete.size() == 1) {
        // Answers ok even when nothing was suspended, unlike the lifting of a single address.
        serveur->BlackListage().EffacerBlacklist();
        platform::ConsignerNotice(
            QStringLiteral("Control: the administrator lifted every suspension"));
        return QStringLiteral("ok: every suspension lifted\n");
    }
    if (commande == QLatin1String("deconnecter") && aRequete.size() == 2) {
        bool nombre = false;
        const qint32 ident = aRequete[1].toInt(&nombre);
        TCommunicationTcpServeur *tcp = serveur->CommunicationTcpServeur();
        // The tests run left to right, so the search is reached only with a valid number and an
        // existing client list. A search result of 0 means not found.
        if (!nombre || !tcp || !tcp->ClientsConnectes() ||
            tcp->ClientsConnectes()->ChercherParIdent(ident) == 0)
            return QStringLiteral("error: no client #%1\n").arg(aRequete[1]);
        platform::ConsignerNotice(
            QStringLiteral("Control: the administrator disconnects client #%1").arg(ident));
        tcp->DeconnecterClientParIdent(ident, MDA_DeconnexionParAdministrateur, 0);
        return QStringLiteral("ok: client #%1 disconnected\n").arg(ident);
    }
    return QStringLiteral("error: unknown request\n");
}

// The words are joined by spaces and split again by the relay, so a word that itself holds a space
// would arrive as two.
int ExecuterCommandeControle(const QStringList &aRequete)
{
    const QString chemin = CheminSocketControle();
    QLocalSocket socket;
    socket.connectToServer(chemin);
    if (!socket.waitForConnected(DelaiClientMs)) {
        std::fputs(
            qUtf8Printable(
                QStringLiteral("No relay answers on %1: %2\n").arg(chemin, socket.errorString())),
            stderr);
        return codes_sortie::Echec;
    }
    socket.write((aRequete.join(QLatin1Char(' ')) + QLatin1Char('\n')).toUtf8());
    QByteArray reponse;
    // The answer carries no length or end mark: its end is the relay closing the connection. Ten
    // seconds without data also end the loop.
    while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(DelaiClientMs))
        reponse += socket.readAll();
    // Picks up bytes that arrived together with the closing, after which the loop no longer runs.
    reponse += socket.readAll();
    std::fputs(reponse.constData(), stdout);
    return reponse.startsWith("error:") || reponse.isEmpty() ? codes_sortie::Echec
                                                             : codes_sortie::Succes;
}
