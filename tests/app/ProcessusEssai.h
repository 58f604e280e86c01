#pragma once
// Real processes for the end-to-end tests: the demonstration server and client and the
// relay, on loopback with ports chosen by the system. Every wait is for an output line or
// an exit, bounded by a generous deadline; nothing sleeps.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <memory>

namespace essai
{

// The relay logs in to the main server as the guest code with the extended account "SPR"
// (in the users files of the tests) and this password.
inline const QString MotDePasseRelais = QStringLiteral("relais");

// The demonstration program aNom ("zebserveur", "zebclient"), built next to the relay.
QString ProgrammeDemo(const QString &aNom);

// Reads aProcessus's output until a line matches aMotif; returns its first capture (the
// whole line when the pattern has none), empty when the process ended or the deadline
// passed first. Every line read is appended to aLu.
QString AttendreLigne(QProcess &aProcessus, const QRegularExpression &aMotif, QString &aLu);

// One started program, its standard output and error merged; terminated (then killed) if
// still running when it goes.
struct TProcessus {
    std::unique_ptr<QProcess> P = std::make_unique<QProcess>();
    QString Lu;

    TProcessus();
    ~TProcessus();
    TProcessus(const TProcessus &) = delete;
    TProcessus &operator=(const TProcessus &) = delete;

    QString Attendre(const QRegularExpression &aMotif) { return AttendreLigne(*P, aMotif, Lu); }
    // A line for the program's standard input.
    void Commande(const QString &aLigne);
    // Waits for the exit; the exit code, -1 for a crash or a signal, -2 when still running.
    int AttendreFin();
    // Sends SIGTERM, then waits for the exit.
    int Terminer();
    // Everything read so far, for failure messages.
    std::string Sortie() const { return Lu.toStdString(); }
};

// Starts zebserveur on 127.0.0.1 with the users file aFichier and aAutres; returns its TCP
// port once it listens, empty otherwise (the test then fails).
QString DemarrerServeur(TProcessus &aServeur, const QString &aFichier,
                        const QStringList &aAutres = {});

// The environment of a relay whose settings, registry store and data all live under
// aDossier (created when missing), off-screen.
QProcessEnvironment EnvironnementRelais(const QString &aDossier);

// Writes the relay's settings file in aDossier: outside clients on TCP aPortTcp, presence
// off.
void EcrireParametresRelais(const QString &aDossier, const QString &aPortTcp);

// A TCP port of the loopback nobody listens on right now.
QString PortLibre();

// Starts the relay as its service runs, against the main server aHote:aPort, its password
// given in the printable form, its files under aDossier, listening on a free port written
// to its settings file; returns that port. The one place that knows the relay's command
// line.
QString LancerRelais(TProcessus &aRelais, const QString &aHote, const QString &aPort,
                     const QString &aMotDePasse, const QString &aDossier,
                     const QStringList &aAutres = {});
// Whether something accepts connections on 127.0.0.1:aPort before the deadline, or before
// aProcessus ends.
bool AttendreEcoute(TProcessus &aProcessus, const QString &aPort);
// LancerRelais, then waits until the relay serves outside clients; returns its listening
// port, empty otherwise (the test then fails).
QString DemarrerRelais(TProcessus &aRelais, const QString &aHote, const QString &aPort,
                       const QString &aMotDePasse, const QString &aDossier,
                       const QStringList &aAutres = {});

// A datagram socket where the relay's service reports arrive, as systemd's would.
class TSocketNotification
{
public:
    explicit TSocketNotification(const QString &aChemin);
    ~TSocketNotification();
    TSocketNotification(const TSocketNotification &) = delete;
    TSocketNotification &operator=(const TSocketNotification &) = delete;
    // The next report; with aAttendre false only one already there. Empty when none came.
    // The status texts (STATUS=) are passed over unless aEtats.
    QString Lire(bool aAttendre = true, bool aEtats = false);

private:
    QByteArray FChemin;
    int FDescripteur = -1;
};

// Starts zebclient against 127.0.0.1:aPort as aLogin (password in the environment) with
// aAutres.
void LancerClient(TProcessus &aClient, const QString &aPort, const QString &aLogin,
                  const QString &aMotDePasse, const QStringList &aAutres = {});

} // namespace essai
