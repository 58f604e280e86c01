#pragma once
// Listening end of the TCP transport: one record per connection in ClientsConnectes, idents
// that only grow, sub-connections announced by an intermediary, recipients chosen by the
// destination kind, black-listing at accept and at each read, dead-client sweep, budgets of
// the connections that have not logged in, clients to contact, host records with the
// per-kind address filter, exclusive mode and long treatments.
#include "transport/CommunicationTcp.h"
#include "transport/I_BlackListageConnexions.h"
#include "transport/XiClientConnecte.h"

#include <optional>

class QTcpServer;

class TCommunicationTcpServeur : public TCommunicationTcp
{
    Q_OBJECT

public:
    explicit TCommunicationTcpServeur(QObject *aParent = nullptr);
    ~TCommunicationTcpServeur() override;

    // ---- Events ----
    std::function<void(quint32 aIdentProfilServeur, TypeGenreChangementClientsConnectes aChangement,
                       quint32 aIdentConnexion)>
        SurChangementClientsConnectes;
    std::function<void()> SurChangementClientsAContacter;
    // Asked before a serialised order from a connection is executed.
    std::function<bool(qint32 aIdentConnexion, const QString &aNomOrdre,
                       qint32 aAutorisationsSpeciales, qint32 aIdentifiantInterlocuteur)>
        SurTraitementOrdreReseauAutorise;
    // For a refused serialised order: the serialised exception reply (message
    // " Réponse forcée sur requete non autorisée") when the order expects a reply, nothing
    // otherwise. The serialisation layer provides it; without it nothing is answered.
    std::function<std::optional<QByteArray>(const QString &aNomOrdre, const quint8 *aDonnees,
                                            quint32 aTaille, const QString &aMessage)>
        ConstruireReponseRefusee;
    // A server process whose connection goes; the users base checks whether its profile is
    // loaded.
    std::function<void(quint32 aIdentProfilServeur)> SurDepartServeur;

    bool DeconnecterClientsMorts = false;
    // Silence after which a connection counts as dead (120 s).
    double DelaiInactivite = 120 * platform::UneSeconde;

    // ---- Connections that have not logged in (direct ones; an intermediary answers for
    // its sub-connections) ----
    // They may send only the orders of the login conversation, each inflating to 16 KiB at
    // most (BudgetReception.h). One still not logged in after DelaiLogin is sent
    // CM_DECONNEXION (MDA_Silencieux) and closed; 0 keeps them.
    double DelaiLogin = 30 * platform::UneSeconde;
    // A new connection is closed at accept when there are already this many from its address
    // (127.0.0.1 excepted: a program or proxy on this machine speaks for many clients), or
    // this many in all. 0: no cap.
    int MaxAttentesLoginParAdresse = 10;
    int MaxAttentesLogin = 256;

    // ---- Tables ----
    TXiClientConnecte *ClientsConnectes() const { return FClientsConnectes.get(); }
    TXiClientAContacter &ClientsAContacter() { return *FClientsAContacter; }
    qint32 ProchainIdentConnexion() const { return FProchainIdentConnexion; }
    // Port the server socket listens on (useful with port 0).
    quint16 PortEcoute() const;
    void DefinirBlackListageConnexions(std::shared_ptr<IBlackListageConnexions> aBlackListage);

    bool ChercherClient(qint32 aIdentConnexion, quint32 &aCle, TypeClientIP &aClient) const;
    bool ChercherClientParSocket(const QTcpSocket *aSocket, quint32 &aCle,
                                 TypeClientIP &aClient) const;
    bool ChercherClientParAdresse(const TypeSockAddrIn &aAdresse, quint32 &aCle,
                                  TypeClientIP &aClient) const;
    bool ChercherConnexionRacine(qint32 aIdentConnexion, quint32 &aCle,
                                 TypeClientIP &aClient) const;
    // The direct connection carrying aIdentConnexion, read in place (nullptr when none);
    // valid until the table changes.
    const TypeClientIP *ConnexionRacine(qint32 aIdentConnexion, quint32 *aCle = nullptr) const;
    void ModifierClient(quint32 aCle, const TypeClientIP &aClient, bool aNotifier);
    void DeconnecterClient(quint32 aCle, TypeModeDeconnexionApplicatif aCause, double aParam);
    void DeconnecterClientParIdent(qint32 aIdentConnexion, TypeModeDeconnexionApplicatif aCause,
                                   double aParam);
    void ClientNumeroDeconnecte(quint32 aCle, bool aNotifier);
    void AjouterClientAContacter(const TypeClientAContacter &aClient);

    // ---- Senders ----
    void RepondreTraitementLong(const TypeInfosEchange &aDestination, quint8 aValeur);
    void EnvoyerIdentConnexion(qint32 aIdentConnexion, qint32 aIdentDistant, qint32 aIdentAttribue);
    void EnvoyerReponseLogin(qint32 aIdentConnexion, const void *aDonnees, quint32 aTaille);
    void EnvoyerReponseIdentification(qint32 aIdentConnexion, const void *aDonnees,
                                      quint32 aTaille);
    void EnvoyerReponseAuthentification(qint32 aIdentConnexion, const void *aDonnees,
                                        quint32 aTaille);
    void EnvoyerReponseDemModeExclusif(qint32 aIdentConnexion, quint8 aValeur);
    void EnvoyerReponseLibModeExclusif(qint32 aIdentConnexion, quint8 aValeur);

    // One pass of the dead-client sweep (run every second by the transport's timer).
    void BalayerClientsMorts();
    // One pass of the login-delay sweep (run by the same timer): closes the connections that
    // are late, and journals the refusals at accept of the last interval.
    void BalayerAttentesLogin();
    // One round of the clients to contact (run every 10 s).
    void ContacterClients();

    void LireInfosFluxDonnees(qint32 aIdentConnexion, TypeInfosFluxDonnees &aInfos) override;
    void EcrireInfosFluxDonnees(qint32 aIdentConnexion,
                                const TypeInfosFluxDonnees &aInfos) override;

    void DestinationTousLogues(qint32, TypeInfosEchange &aDestination) const override
    {
        aDestination = {0, GE_TousLogues};
    }
    void DestinationTousLoguesBasePubliee(qint32, TypeInfosEchange &aDestination) const override
    {
        aDestination = {0, GE_TousLoguesAvecBasePublieeDemandee};
    }
    void DestinationTousConnectes(qint32, TypeInfosEchange &aDestination) const override
    {
        aDestination = {0, GE_TousConnectes};
    }
    void DestinationUnique(qint32 aIdent, TypeInfosEchange &aDestination) const override
    {
        aDestination = {aIdent, GE_Unique};
    }

protected:
    TypeBudgetReception BudgetReception(qint32 aIdentSource) const override;
    // A sender suspended by its anomalies is told so and closed at once, not at its next read.
    void ApresAnomaliesEchange(qint32 aIdentSource, const TypeSockAddrIn &aAdresse,
                               const QString &aIdentifiantMachine) override;
    bool IdentEmetteurAdmis(qint32 aIdentSource, qint32 aIdentTrame) const override;
    bool ActiverCommunication() override;
    bool DesactiverCommunication(TypeModeDeconnexionApplicatif aCause) override;
    void EnvoyerDonnees(const TypeInfosEchange &aInfosEchange, const QByteArray &aTrame) override;
    bool TraiterEnvoyerHost(const TypeSockAddrIn &aAdresse, const TypeInfosEchange &aInfosEchange,
                            quint32 aOrdreID, const quint8 *aParametre, quint32 aTaille) override;
    bool TraiterDemanderHost(const TypeSockAddrIn &aAdresse, const TypeInfosEchange &aInfosEchange,
                             quint32 aOrdreID, const quint8 *aParametre, quint32 aTaille) override;
    bool TraiterDeconnexion(const TypeSockAddrIn &aAdresse, const TypeInfosEchange &aInfosEchange,
                            quint32 aOrdreID, const quint8 *aParametre, quint32 aTaille) override;
    bool TraiterEnvoyerOrdreReseau(const TypeSockAddrIn &aAdresse,
                                   const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                   const quint8 *aParametre, quint32 aTaille) override;
    bool TraiterDemandeIdentConnexion(const TypeSockAddrIn &aAdresse,
                                      const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                      const quint8 *aParametre, quint32 aTaille);
    bool TraiterEnvoyerTraitementLong(const TypeSockAddrIn &aAdresse,
                                      const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                      const quint8 *aParametre, quint32 aTaille);

    // The lock holds the exclusive modes as they are.
    bool ModifierDrapeau(TypeDrapeauTcp aDrapeau, bool aValeur) override;
    bool ModifierDrapeauClient(TypeDrapeauTcp aDrapeau, bool aValeur,
                               qint32 aIdentConnexion) override;
    // Journals the exclusive-mode and lock changes; a connection's long treatment makes the
    // server-wide one follow.
    void NotifierDrapeau(TypeDrapeauTcp aDrapeau, bool aValeur, TypeGenreProcess aGenreProc,
                         qint32 aIdentConnexion) override;
    // CM_MODE_EXCLUSIF_MODIFIE, CM_VERROU_MODE_EXCLUSIF_MODIFIE, and CM_TRAITEMENT_LONG_MODIFIE
    // for the server-wide long treatment only; nothing while inactive.
    void EnvoyerDrapeau(TypeDrapeauTcp aDrapeau, const TypeInfosEchange &aDestination, bool aValeur,
                        TypeGenreProcess aGenreProc) override;

    bool InfosConnexion(QTcpSocket *aSocket, int aSens, qint32 &aIdentConnexion,
                        TypeFormatFluxDonnees &aFormat, std::shared_ptr<TBufferDynamique> &aBuffer,
                        QString &aHost) override;
    bool TraitementOrdreReseauAutorise(qint32 aIdentConnexion, const QString &aNomOrdre,
                                       qint32 aAutorisationsSpeciales,
                                       qint32 aIdentifiantInterlocuteur) override;
    bool AutoriserLecture(const TypeSockAddrIn &aAdresse, const QString &aIdentifiantMachine,
                          qint32 aIdentConnexion) override;
    void GestionExceptionErreurCommunication(QTcpSocket *aSocket,
                                             const Exception &aException) override;
    void DeconnecterSocket(QTcpSocket *aSocket, TypeModeDeconnexionApplicatif aCause) override;
    void CreerSocket() override;
    void LibererSocket() override;

    void ConnexionSocket(QTcpSocket *aSocket);
    void DeconnexionSocket(QTcpSocket *aSocket);
    void ClientContacte(QTcpSocket *aSocket);

private:
    TypeClientIP NouveauClient(const TypeSockAddrIn &aAdresse, QTcpSocket *aSocket,
                               qint32 aIdentParent) const;
    void ViderClientsConnectes();
    void NotifierClientsConnectes(quint32 aIdentProfilServeur,
                                  TypeGenreChangementClientsConnectes aChangement,
                                  quint32 aIdentConnexion);
    void RecalculerTraitementLong();
    // The lock of every eligible connection (aIdentConnexion 0) or of one; the server-wide
    // lock follows whether any connection is locked.
    bool ModifierVerrouClients(bool aValeur, qint32 aIdentConnexion);
    void ReinitialiserClientAContacter(const QTcpSocket *aSocket);
    void EcrireJournal(const QString &aCategorie, const QString &aType, const QString &aTitre,
                       const QString &aMessage);
    void EnvoyerUnique(qint32 aIdentConnexion, quint32 aOrdreID, const void *aDonnees,
                       quint32 aTaille);
    // Whether one more connection that has not logged in may come from this address.
    bool PlacePourAttenteLogin(const TypeSockAddrIn &aAdresse) const;
    void RefuserConnexion(QTcpSocket *aSocket, const TypeSockAddrIn &aAdresse);
    void JournaliserRefus(TDateTime aMaintenant);

    QTcpServer *FServeur = nullptr;
    std::unique_ptr<TXiClientConnecte> FClientsConnectes;
    std::unique_ptr<TXiClientAContacter> FClientsAContacter;
    qint32 FProchainIdentConnexion = 1;
    QTimer FTimerContact;
    QTimer FTimerBalayage;
    std::shared_ptr<IBlackListageConnexions> FBlackListageConnexions;
    // Connections refused at accept since the last journal line, journaled once a minute.
    struct TypeRefusAttentes {
        int Nombre = 0;
        QString DerniereAdresse;
        TDateTime DernierJournal = 0;
    } FRefus;
};
