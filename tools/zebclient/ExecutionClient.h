#pragma once
// A run of the demonstration client: one client printing every step, or N clients in this
// process measuring orders per second and latency. Runs on a local event loop, so it can be
// driven in-process as well as from main.
#include "ClientDemo.h"
#include "OptionsClient.h"
#include "Statistiques.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

enum CodeSortieClient {
    SortieSucces = 0,
    SortieOptions = 1,
    SortieLoginRefuse = 2,
    SortieServeurIntrouvable = 3,
    SortieConnexionPerdue = 4,
    SortieEchoIncorrect = 5,
    SortieDeconnecte = 6,   // CM_DECONNEXION received from the server
    SortieDepartAbsent = 7, // the start file did not appear within the time limit
};

// Writes aLigne and a line feed to aFlux, flushed.
void EcrireLigne(FILE *aFlux, const QString &aLigne);

// The summary of a finished run.
struct TResultatExecution {
    int Code = SortieConnexionPerdue;
    int Clients = 0;
    TMesureFenetre Mesure; // over the measured window only
};

class TExecutionClient
{
public:
    explicit TExecutionClient(const TOptionsClient &aOptions) : FOptions(aOptions) {}
    // Runs until every client finished, one failed, or the time limit passed; prints the
    // steps (single client) or the summary (load mode), the failure on stderr.
    TResultatExecution Executer();
    // A stop signal: the run ends now; a client waiting after its echoes ends successfully.
    void Arreter();

private:
    // Starts the next client not started yet, where the first one connected.
    void DemarrerSuivant();
    // Every client logged in: the measured window opens and they all start.
    void Partir();
    void Fin(TClientDemo::Fin aFin, const QString &aTexte);
    void Echouer(int aCode, const QString &aTexte);
    TResultatExecution Resumer();

    TOptionsClient FOptions;
    std::vector<std::unique_ptr<TClientDemo>> FClients;
    QEventLoop FBoucle;
    QTimer FDelai;
    QTimer FAttenteDepart; // for the start file
    // The measured window, on TClientDemo::MaintenantNs's clock.
    qint64 FDebutNs = 0;
    qint64 FFinNs = 0;
    // CPU time of the measured process at both ends of the window (µs).
    std::optional<qint64> FCpuDebut;
    std::optional<qint64> FCpuFin;
    // This process's own CPU time over the window: a load generator busy all through it
    // bounds the orders per second it can measure.
    std::optional<qint64> FCpuClientDebut;
    std::optional<qint64> FCpuClientFin;
    QString FAdresse;
    quint16 FPort = 0;
    size_t FDemarres = 1;
    int FLogues = 0;
    int FTermines = 0;
    int FCode = -1;
    bool FAttenteEnCours = false;
};
