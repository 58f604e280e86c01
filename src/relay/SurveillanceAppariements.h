#pragma once
// Watches the sub-connection requests that the relay sent to the main server for its outside
// clients. A request left unanswered past the delay drops its client, told why; when the main
// server has sent nothing at all since the oldest of the overdue requests, the main server
// itself is given up (the relay closes its connection and starts its sequence again). One
// timer, running only while requests are pending.
#include <QHash>
#include <QObject>
#include <QTimer>

class TOvServeurRelais;

class TSurveillanceAppariements : public QObject
{
public:
    // Default longest wait for the main server's answer to a sub-connection request.
    static constexpr int DELAI_APPARIEMENT_MS = 20000;

    explicit TSurveillanceAppariements(TOvServeurRelais &aServeur);

    int Delai() const { return FDelaiMs; }
    void DefinirDelai(int aMs);
    // A request just went to the main server for the outside connection aIdentConnexion.
    void NoterDemande(qint32 aIdentConnexion);
    // One pass over the pending requests (the timer runs it).
    void Verifier();

private:
    void AbandonnerServeurPrincipal(double aDepuis);
    quint64 ReceptionsDuServeurPrincipal() const;
    void CongedierClient(qint32 aIdentConnexion);

    TOvServeurRelais &FServeur;
    struct TDemande {
        double Heure = 0;       // when it was asked
        quint64 Receptions = 0; // what the client half had received from the main server then
    };
    QHash<qint32, TDemande> FDemandes; // by relay-side ident
    QTimer FMinuterie;
    int FDelaiMs = DELAI_APPARIEMENT_MS;
};
