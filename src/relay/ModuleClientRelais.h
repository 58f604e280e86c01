#pragma once
// The relay client module: owns the relay's connection to the main server (component
// "Client"), gives it its identity, turns connection problems and refusals into messages
// shown later, reports each step of the connection to the connection sequence, has the
// main server's version checked and keeps the main server's base name and identifier.
// Created as a std::shared_ptr; main thread only.
#include "platform/SocketTcp.h"
#include "relay/I_GestionClient.h"
#include "relay/I_InfosServeurDonnee.h"
#include "session/I_Progression.h"
#include "session/Type_LoginServeur.h"
#include "shell/Type_Version.h"
#include "transport/Type_ClientIP.h"
#include "transport/Type_Host.h"
#include "transport/Type_Transport.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TOvClientRelais;
class TCommunicationTcp;
class TMulticastEventsManager;
class QTcpSocket;

class TModuleClientRelais : public QObject, public IGestionClient
{
    Q_OBJECT

public:
    // Runs DataModuleCreate.
    explicit TModuleClientRelais(QObject *aOwner = nullptr);
    // Runs DataModuleDestroy.
    ~TModuleClientRelais() override;

    // Application name (cut to the component's room), UDP and TCP ports of the main server,
    // which also become the component's default ports.
    void Configurer(const QString &aNomApplication, const QString &aPortUdp,
                    const QString &aPortTcp);
    // The application's multicast events, for the component and the base information.
    void DonnerGestionnaireEvenements(TMulticastEventsManager *aGestionnaire);
    std::shared_ptr<IInfosServeurDonnee> InfosServeur() const { return FInfosServeur; }

    // ---- IGestionClient ----
    TOvClientRelais *Client() const override { return FClient.get(); }
    double FinSuspension() const override { return FFinSuspension; }
    bool Faux() const override { return false; }
    QObject *Module() override { return this; }
    void EnregistrerConfiguration() override;
    // As a service or under automatic reconnection the box closes by itself after 5 s;
    // otherwise it is an ordinary error box.
    void AfficherMessageEnAttente() override;

    const QString &MessageEnAttente() const { return FMessageEnAttente; }
    const QString &TitreMessage() const { return FTitreMessage; }
    bool MiseAJourEnCours() const { return FMiseAJourEnCours; }

    // The progress display shown while connecting (a patience window in the window
    // program); none without it.
    std::function<IProgressionPtr(const QString &aTexte)> CreerProgression;
    // Ends any input in progress in the windows (an application-level disconnection came).
    std::function<void()> TerminerSaisies;

    // ---- Event handlers of the component ----
    void ClientDeconnexionApplicatif(QObject *aSender, qint32 aIdentConnexion,
                                     TypeModeDeconnexionApplicatif aCause, double aParam);
    bool ClientVerifierVersionServeur(const TypeVersion &aVersionServeur);
    void ClientRemplirHost(QObject *aSender, qint32 aIdentConnexion,
                           TypeEnvoiHostClient &aHostClient);
    void ClientSurActivationTcp(QObject *aSender);
    void ClientSurChangementServeursPresents(QObject *aSender);
    void ClientConnexionServeur(QObject *aSender, qint32 aIdentConnexion,
                                qint32 aIdentConnexionServeur);
    void ClientSurDeconnexionServeur(QObject *aSender, qint32 aIdentConnexion,
                                     qint32 aIdentConnexionServeur);
    void ClientSurDesactivationTcp(QObject *aSender);
    void ClientSurErreurSocketTcp(TCommunicationTcp *aSender, QTcpSocket *aSocket,
                                  platform::TypeErreurSocket aGenre, int &aCodeErreur);
    bool ClientSurReceptionHostServeur(QObject *aSender, qint32 aIdentConnexion,
                                       const TypeEnvoiHostServeur &aHostServeur);
    void ClientSurReponseLogin(qint32 aIdentConnexion, quint8 aGenreUtilisateur,
                               quint32 aIdentUtilisateur, quint32 aIdentEtendu,
                               TypeStatutConnection aStatut, TypeResultatReponseLogin aResultat);
    void ClientTraiterDebutRequete(QObject *aSender);
    void ClientTraiterFinRequete(QObject *aSender);
    void DataModuleCreate();
    void DataModuleDestroy();

private:
    void ArreterProgression();
    // "main server <address>:<port>", for the operator's log.
    QString ServeurPrincipal() const;
    void DefinirMessage(const QString &aTitre, const QString &aMessage);
    void DefinirEtatSequence(quint8 aEtat);

    QString FMessageEnAttente;
    QString FTitreMessage;
    bool FMiseAJourEnCours = false;
    IProgressionPtr FProgression;
    double FFinSuspension = 0;
    std::shared_ptr<IInfosServeurDonnee> FInfosServeur;
    std::unique_ptr<TOvClientRelais> FClient;
};
