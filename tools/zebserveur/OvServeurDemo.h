#pragma once
// The demonstration main server's session: a server session with no partner that answers an
// intermediary's sub-connections, logs and answers exclusive-mode requests, and may keep
// direct channels clear for measurements.
#include "session/OvServeur.h"

#include <functional>

// The session itself: a sub-connection opened by an intermediary gets this server's host
// record in return for its own.
class TOvServeurDemo : public TOvServeur
{
public:
    TOvServeurDemo();

    void ReceptionHostClient(QObject *aSender, qint32 aIdentConnexion,
                             const TypeEnvoiHostClient &aHostClient) override;
    // Exclusive mode is only logged and granted to logged-in connections: the demonstration
    // has no data to protect.
    bool TraiterDemanderModeExclusif(const TypeSockAddrIn &aAdresse,
                                     const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                     const quint8 *aParametre, quint32 aTaille) override;
    bool TraiterQuitterModeExclusif(const TypeSockAddrIn &aAdresse,
                                    const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                    const quint8 *aParametre, quint32 aTaille) override;
    // An intermediary's CM_DECONNEXION for one of its sub-connections: that sub-connection
    // has no socket whose closure would remove it, so its record goes now.
    void DeconnexionApplicative(QObject *aSender, qint32 aIdentConnexion,
                                TypeModeDeconnexionApplicatif aCause, double aParam) override;

    // The connection whose serialised order is running, 0 between orders: a service that the
    // order invokes learns from it whom it serves.
    qint32 IdentConnexionEnCours() const { return FIdentConnexionEnCours; }

    // Demonstration only: a direct connection stays clear after its login, to measure what
    // the encryption costs. The client must be told to do the same (zebclient --clair).
    bool CanalClair = false;
    // Told of each exclusive-mode request: the asking ident and whether it asks to enter.
    std::function<void(qint32 aIdentConnexion, bool aEntrer)> SurDemandeModeExclusif;

protected:
    void AvantTraitementOrdre(TOrdreReseau &aOrdre) override;
    void ApresTraitementOrdre(TOrdreReseau &aOrdre) override;

private:
    bool Logue(qint32 aIdentConnexion) const;

    qint32 FIdentConnexionEnCours = 0;
};
