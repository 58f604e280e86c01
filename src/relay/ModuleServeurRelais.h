#pragma once
// The data module of the relay's server half: it owns the server component, gives it its
// identity and ports, turns its events into server events of its publisher (which the
// windows subscribe to), owns the security parameters applied to its black-listing and
// presence limiter, and reports socket errors. No relay logic lives here.
#include "platform/I_PersistanceParametresApplicatif.h"
#include "platform/SocketTcp.h"
#include "relay/I_InfosServeurDonnee.h"
#include "session/PublisherServeur.h"
#include "transport/Type_ClientIP.h"

#include <QObject>
#include <QString>
#include <memory>

class QTcpSocket;
class TCommunicationTcp;
class TOvServeurRelais;
class TParametreSecuriteClientServeur;
struct TypeEnvoiHostServeur;
struct TypeSockAddrIn;

class TModuleServeurRelais : public QObject
{
    Q_OBJECT

public:
    // Keeps the parameters document and creates the module (DataModuleCreate).
    explicit TModuleServeurRelais(std::shared_ptr<IPersistanceParametresApplicatif> aPersistance,
                                  QObject *aOwner = nullptr);
    // DataModuleDestroy, then the component goes with the module.
    ~TModuleServeurRelais() override;

    TOvServeurRelais *Serveur() const { return FServeur.get(); }
    TParametreSecuriteClientServeur *ParametresSecurite() const
    {
        return FParametresSecurite.get();
    }
    const QString &NomBase() const { return FNomBase; }
    const QString &IdentifiantBase() const { return FIdentifiantBase; }

    // The edition's identity and ports; these ports become the ones InitialiserPorts goes
    // back to. With aCharger the stored connection parameters then replace what they hold.
    void Configurer(const QString &aNomApplication, const QString &aPortUdp, bool aCharger,
                    const QString &aPortTcp);

    // Handler of the application's TInfosServeurDonneeChangeEvent.
    void SurInfosServeurDonneeChange(IInfosServeurDonnee *aInfosServeurDonnee,
                                     TypeEventInfosServeurDonnee aTypeEvent);

private:
    bool ServeurDesactivationQuery(QObject *aSender);
    void ServeurSurChangementActivationTcp(QObject *aSender);
    void ServeurSurChangementClientsPresents(QObject *aSender);
    void ServeurSurChangementClientsConnectes(quint32 aIdentProfilServeur,
                                              TypeGenreChangementClientsConnectes aChangement,
                                              quint32 aIdentConnexion);
    void FServeurSurChangementModeExclusif();
    void FServeurSurChangementVerrouModeExclusif();
    void FServeurSurChangementClientsAContacter();
    void ServeurRemplirHost(QObject *aSender, qint32 aIdentConnexion,
                            TypeEnvoiHostServeur &aHostServeur);
    bool ServeurSurDemandeCreationClientPresent(const TypeSockAddrIn &aAdresse);
    void DataModuleDestroy();
    void DataModuleCreate();
    void FServeurSurErreurSocketTcp(TCommunicationTcp *aSender, QTcpSocket *aSocket,
                                    platform::TypeErreurSocket aErreurEvenement, int &aCodeErreur);

    void CreerParametresSecurite();
    void Notifier(TypeEvenementServeur aEvenement, void *aArgument = nullptr);

    std::shared_ptr<IPersistanceParametresApplicatif> FPersistance;
    std::unique_ptr<TOvServeurRelais> FServeur;
    std::shared_ptr<TParametreSecuriteClientServeur> FParametresSecurite;
    QString FNomBase;
    QString FIdentifiantBase;
};
