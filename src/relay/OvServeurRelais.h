#pragma once
// The relay's server half: listens to the outside clients and, for each of them, asks the
// main server (through the partner client half) for a sub-connection, keeps the pair
// (relay-side ident, main-server ident) in the connected-client record and forwards what the
// outside client sends with the ident rewritten. Main thread only.
#include "session/OvServeur.h"

#include <memory>

class TOvClientRelais;
class TSurveillanceAppariements;

class TOvServeurRelais : public TOvServeur
{
    Q_OBJECT

public:
    explicit TOvServeurRelais(QObject *aOwner = nullptr);
    ~TOvServeurRelais() override;

    // The partner as the relay's client half; nullptr when none is linked.
    TOvClientRelais *ClientRelais() const;
    // What watches the sub-connection requests sent for its outside clients.
    TSurveillanceAppariements &SurveillanceAppariements() { return *FSurveillance; }

    // A new outside connection: marked not ready and announced to the main server, which
    // answers with the sub-connection's ident. The client learns its own ident only then.
    void ConnexionServeur(QObject *aSender, qint32 aIdentConnexion,
                          qint32 aIdentConnexionServeur) override;
    // CM_DECONNEXION from an outside client: its socket is closed (or its sub-connection
    // record removed); the removal tells the main server.
    void DeconnexionApplicative(QObject *aSender, qint32 aIdentConnexion,
                                TypeModeDeconnexionApplicatif aCause, double aParam) override;
    // The outside client's host record goes on, unchanged, to its sub-connection.
    void ReceptionHostClient(QObject *aSender, qint32 aIdentConnexion,
                             const TypeEnvoiHostClient &aHostClient) override;
    // Exclusive-mode requests are the main server's business: forwarded, never acted on.
    bool TraiterDemanderModeExclusif(const TypeSockAddrIn &aAdresse,
                                     const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                     const quint8 *aParametre, quint32 aTaille) override;
    bool TraiterQuitterModeExclusif(const TypeSockAddrIn &aAdresse,
                                    const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                    const quint8 *aParametre, quint32 aTaille) override;
    // aIdentConnexion is a main-server ident here; the record is updated without
    // notification and nobody else is told.
    void ChangerBaseDemandee(qint32 aIdentConnexion, TypeGenreBaseDemandee aGenre,
                             const QString &aStrBase) override;

private:
    std::unique_ptr<TSurveillanceAppariements> FSurveillance;
};
