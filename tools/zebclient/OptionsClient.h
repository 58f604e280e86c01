#pragma once
// The command line of the demonstration client.
#include <QString>
#include <QStringList>
#include <optional>

struct TOptionsClient {
    QString Adresse;     // empty: the server is found by UDP presence
    quint16 PortTcp = 0; // 0: the session's default port
    QString PortUdp;     // empty: the session's default port
    QString Diffusion;   // where presence requests go (default: broadcast)
    QString Login;
    QString MotDePasse;
    int TailleEcho = 1024;
    int Nombre = 1;
    int Charge = 0; // 0: one client printing every step
    int DelaiMaxSecondes = 30;
    int DureeSecondes = 0; // how long to stay logged in after the echoes, printing what comes
    bool Attendre = false; // stay logged in after the echoes until a stop signal or disconnection
    bool ModeExclusif = false; // ask exclusive mode after the login, before the echoes
    // Demonstration only: keep the channel clear after the login; the server must have been
    // started with --clair as well.
    bool CanalClair = false;
    QString Motif; // the echo payload repeats this text; empty: a fixed alphabet pattern
    // Load runs: the process (a relay or proxy on the way) whose CPU time over the measured
    // window is printed per order; 0: none.
    int ProcessusMesure = 0;
    // Load runs: once every client is logged in, they wait for this file to exist before
    // starting together (several load processes started at once); empty: they start at once.
    QString FichierDepart;
};

// Reads aArguments (without the program name); the password comes from
// aMotDePasseEnvironnement unless given on the line. On failure returns nothing and
// aErreur holds the French message.
std::optional<TOptionsClient> LireOptionsClient(const QStringList &aArguments,
                                                const QString &aMotDePasseEnvironnement,
                                                QString &aErreur);
