#pragma once
// TOvServeur: the session component on the listening side. It owns a UDP server and a TCP
// server transport and the black-listing they consult, answers the login conversation of its
// clients (forwarded to the partner when one is linked, decided here otherwise), relays
// free-text messages, fills the host record, decides whether a received order may run,
// executes or forwards serialised orders, broadcasts users-base changes of a reference copy
// and tells its owner when its tables of clients change. Main thread only.
#include "orders/I_ChangementBaseDemandee.h"
#include "session/DecisionLoginServeur.h"
#include "session/I_ActivationServeur.h"
#include "session/I_BlackListageServeur.h"
#include "session/I_ClientsServeur.h"
#include "session/I_EvenementsServeur.h"
#include "session/I_ParametresTransportsServeur.h"
#include "session/I_PortsServeur.h"
#include "session/OvClientServeur.h"
#include "session/PublisherServeur.h"

#include <memory>

class TClassBlackListageClientServeur;
class TClassLimitationDemandeDePresence;
class TCommunicationTcpServeur;
class TCommunicationUdpServeur;
class IGestionNetBaseUtilisateurs;

// Published under guids::IServeur; each caller takes the interface it needs.
class TOvServeur : public TOvClientServeur,
                   public virtual IActivationServeur,
                   public virtual IPortsServeur,
                   public virtual IParametresTransportsServeur,
                   public virtual IClientsServeur,
                   public virtual IEvenementsServeur,
                   public virtual IBlackListageServeur,
                   public virtual IChangementBaseDemandee
{
    Q_OBJECT

public:
    // Writes the record back (GCCC_Modification), and re-sends the server-wide exclusive
    // mode to a granted client while the TCP side is in it.
    void StockerClient(quint32 aCle, const TypeClientIP &aClient);
    using TSurChangementClientsConnectes = std::function<void(
        quint32 aIdentProfilServeur, TypeGenreChangementClientsConnectes aChangement,
        quint32 aIdentConnexion)>;
    using TDemandeCreationInfosDistant = std::function<bool(const TypeSockAddrIn &aAdresse)>;
    using TSurDetectionServeurPresent =
        std::function<void(const TypeSockAddrIn &aAdresse, const TypeClientIP &aServeur)>;
    using TRemplirHostServeur = std::function<void(QObject *aSender, qint32 aIdentConnexion,
                                                   TypeEnvoiHostServeur &aHostServeur)>;
    using TSurReceptionHostClient = std::function<void(QObject *aSender, qint32 aIdentConnexion,
                                                       const TypeEnvoiHostClient &aHostClient)>;
    using TOnDebutFinRequete = std::function<void()>;
    using TNotifyEvent = std::function<void(QObject *aSender)>;
    using TOnExecutionRequete =
        std::function<void(QObject *aSender, qint32 aIdentConnexion, quint32 aRequete,
                           quint32 aValeur, const void *aParametre, quint32 aTaille)>;

    explicit TOvServeur(QObject *aOwner = nullptr);
    ~TOvServeur() override;

    // ---- Published events ----
    TNotifyEvent SurChangementClientsPresents;
    TSurChangementClientsConnectes SurChangementClientsConnectes;
    TRemplirHostServeur RemplirHost;
    TSurReceptionHostClient SurReceptionHostClient;
    // Guest and extended access checks of the local login decision.
    TEvenementsAccesLoginServeur::TypeVerifierAccesInvite SurVerifierAccesServeur;
    TEvenementsAccesLoginServeur::TypeVerifierAccesInvite SurVerifierAccesServeurHttp;
    TEvenementsAccesLoginServeur::TypeVerifierAccesInvite SurVerifierAccesRelais;
    TEvenementsAccesLoginServeur::TypeVerifierAccesEtendu SurVerifierAccesEtendu;
    TEvenementsAccesLoginServeur::TypeVerifierAccesEtendu SurVerifierAccesRestreint;
    TOnDebutFinRequete SurDebutRequete;
    TOnDebutFinRequete SurFinRequete;
    // Kept for owners; this component does not raise them.
    std::function<void()> SurIdentifierClientEtendu;
    TNotifyEvent OnPostModificationInfoClientConnecte;
    TNotifyEvent OnConnectionInternetChange;
    TNotifyEvent OnModeFonctionnementChange;
    TNotifyEvent OnSauverBaseCourante;
    TNotifyEvent OnEntreeParametres;
    TOnExecutionRequete OnExecutionRequete;

    // Stored in the transports.
    void SetSurChangementClientsAContacter(std::function<void()> aEvenement);
    void SetSurDemandeCreationClientPresent(TDemandeCreationInfosDistant aEvenement);

    TCommunicationTcpServeur *CommunicationTcpServeur() const;
    TCommunicationUdpServeur *CommunicationUdpServeur() const;
    TClassBlackListageClientServeur &BlackListage() const { return *FBlackListage; }
    TClassLimitationDemandeDePresence &LimitationDemandeDePresence() const
    {
        return *FLimitationDemandeDePresence;
    }

    // ---- IActivationServeur ----
    bool Actif() const override;
    void Demarrer() override;
    void Arreter(TypeModeDeconnexionApplicatif aCause) override;
    // ---- IPortsServeur ----
    QString GetPortUdpServeur() const override { return PortLocalUdp(); }
    void SetPortUdpServeur(const QString &aValeur) override;
    QString GetPortTcpServeur() const override { return PortLocalTcp(); }
    void SetPortTcpServeur(const QString &aValeur) override;
    void InitialiserPorts() override;
    // ---- IParametresTransportsServeur ----
    bool ActiverUdp() const override { return FActiverUdp; }
    void DefinirActiverUdp(bool aValeur) override { FActiverUdp = aValeur; }
    QString PortLocalUdp() const override;
    void DefinirPortLocalUdp(const QString &aPort) override;
    QString PortLocalTcp() const override;
    void DefinirPortLocalTcp(const QString &aPort) override;
    bool DeconnecterClientsMorts() const override;
    void DefinirDeconnecterClientsMorts(bool aValeur) override;
    const TXiClientAContacter *ClientsAContacter() const override;
    void AjouterClientAContacter(const TypeClientAContacter &aClient) override;
    // ---- IClientsServeur ----
    const TXiClientConnecte *ClientsConnectes() const override;
    const TXiClientPresent *ClientsPresents() const override;
    void SupprimerClientConnecte(qint32 aIdentConnexion, TypeModeDeconnexionApplicatif aCause,
                                 double aParam) override;
    // ---- IEvenementsServeur ----
    TPublisherServeur *PublisherServeur() override { return FPublisher.get(); }
    // ---- IBlackListageServeur ----
    void EffacerBlackListe() override;
    // ---- IChangementBaseDemandee ----
    void ChangerBaseDemandee(qint32 aIdentConnexion, TypeGenreBaseDemandee aGenre,
                             const QString &aStrBase) override;

    // Whether the TCP transport opens with Demarrer (it does unless told otherwise).
    void DefinirActiverTcp(bool aValeur) { FActiverTcp = aValeur; }
    // A connected client by IdentConnexion; false when unknown.
    bool LireClientConnecte(qint32 aIdentConnexion, TypeClientIP &aClient) const;

    // ---- Operations added by the server ----
    virtual void ChangementClientsConnectes(quint32 aIdentProfilServeur,
                                            TypeGenreChangementClientsConnectes aChangement,
                                            quint32 aIdentConnexion);
    virtual void ReceptionHostClient(QObject *aSender, qint32 aIdentConnexion,
                                     const TypeEnvoiHostClient &aHostClient);
    virtual bool TraiterDemanderModeExclusif(const TypeSockAddrIn &aAdresse,
                                             const TypeInfosEchange &aInfosEchange,
                                             quint32 aOrdreID, const quint8 *aParametre,
                                             quint32 aTaille);
    virtual bool TraiterQuitterModeExclusif(const TypeSockAddrIn &aAdresse,
                                            const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                            const quint8 *aParametre, quint32 aTaille);
    virtual void DebutRequete() {}
    virtual void SignalerDebutRequete();
    virtual void FinRequete() {}
    virtual void SignalerFinRequete();

    // An exception that requires the server to stop: both transports closed (forced) with
    // MDA_ArretFonctionServeur and an "Anomalie" journal entry. Others are ignored.
    void GestionExceptionArretServeur(const std::exception &aException, const QString &aContexte);

    // ---- Overrides of the common base ----
    void BrancherCommunicationUdp() override;
    void BrancherCommunicationTcp() override;
    void AvantTraitementOrdre(TOrdreReseau &aOrdre) override;
    void ApresTraitementOrdre(TOrdreReseau &aOrdre) override;
    void SurModificationProfilServeur(TypeGenreModif aGenreModif, quint32 aIdent) override;
    void SurModificationUtilisateur(TypeGenreModif aGenreModif, quint32 aIdent) override;
    void SurModificationGroupeUtilisateurs(TypeGenreModif aGenreModif, quint32 aIdent) override;
    void SurModificationAffectationUtilisateur(TypeGenreModif aGenreModif, quint32 aIdent) override;
    // Without a partner the connection learns its ident at once (a direct one its own, an
    // intermediary the ident of its new sub-connection); with one, pairing comes first.
    void CommunicationPrete(QObject *aSender, qint32 aIdentDistant,
                            qint32 aIdentConnexion) override;
    qint32 IdentConnexionPartenaire(qint32 aIdentConnexion) override;
    bool TraiterEnvoyerMessage(const TypeSockAddrIn &aAdresse,
                               const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                               const quint8 *aParametre, quint32 aTaille) override;
    bool TraitementOrdreReseauAutorise(qint32 aIdentConnexion, const QString &aNomOrdre,
                                       qint32 aAutorisationsSpeciales,
                                       qint32 aIdentifiantInterlocuteur) override;
    bool DeserialiserEtGererOrdreReseauTcp(qint32 aIdentifiantInterlocuteur,
                                           const TypeSockAddrIn &aAdresse,
                                           bool aInterceptionPossible, const quint8 *aDonnees,
                                           quint32 aTaille, const TypeInfosEchange &aInfosEchange,
                                           const QString &aNomOrdre) override;
    void ReceptionOrdreReseauTcp(QObject *aSender, const TypeSockAddrIn &aAdresse,
                                 const TypeInfosEchange &aInfosEchange, const QString &aNomOrdre,
                                 qint32 aAutorisationsSpeciales, qint32 aIdentifiantInterlocuteur,
                                 const quint8 *aDonnees, quint32 aTaille) override;
    void ReceptionReponseOrdreReseauTcp(const TypeInfosEchange &, const QString &, const quint8 *,
                                        quint32) override
    {
    }
    void ReceptionOrdreReseauUdp(QObject *aSender, const TypeSockAddrIn &aAdresse,
                                 const TypeInfosEchange &aInfosEchange, const QString &aNomOrdre,
                                 qint32 aAutorisationsSpeciales, qint32 aIdentifiantInterlocuteur,
                                 const quint8 *aDonnees, quint32 aTaille) override;
    void ReceptionReponseOrdreReseauUdp(const TypeInfosEchange &, const QString &, const quint8 *,
                                        quint32) override
    {
    }
    void EnvoyerMessage(qint32 aDestinataire, TypeGenreMessage aGenre, const QString &aTexte,
                        quint32 aPrmCard1) override;
    void EnvoyerMessageLibre(qint32 aDestinataire, const QString &aTexte) override;
    void EnvoyerMessageUtilisateur(const TypeOctetsLoginCrypte &aUtilisateurDest,
                                   const QString &aTexte) override;

protected:
    // Handlers of the login conversation.
    bool TraiterDemanderIdentification(const TypeSockAddrIn &aAdresse,
                                       const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                       const quint8 *aParametre, quint32 aTaille);
    bool TraiterDemanderAuthentification(const TypeSockAddrIn &aAdresse,
                                         const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                         const quint8 *aParametre, quint32 aTaille);
    bool TraiterDemanderLogin(const TypeSockAddrIn &aAdresse, const TypeInfosEchange &aInfosEchange,
                              quint32 aOrdreID, const quint8 *aParametre, quint32 aTaille);
    bool TraiterAnnulerLogin(const TypeSockAddrIn &aAdresse, const TypeInfosEchange &aInfosEchange,
                             quint32 aOrdreID, const quint8 *aParametre, quint32 aTaille);

    // The connected-client record of an ident with its record number; false when unknown.
    bool ChercherClient(qint32 aIdentConnexion, quint32 &aCle, TypeClientIP &aClient) const;
    // The record read in place (nullptr when none); valid until the table changes.
    const TypeClientIP *ClientEnPlace(qint32 aIdentConnexion) const;
    // The partner's TCP transport when a partner is linked and its TCP side is active.
    TCommunicationTcp *TcpPartenaireActif() const;
    // Whether the connection aIdentConnexion has a granted login: only then is what it sends
    // carried to the partner.
    bool ClientLogue(qint32 aIdentConnexion) const;
    // Sends a session order for the connection aIdentConnexion, same payload, to its paired
    // ident on the main server through the partner; false when it cannot go.
    bool TransmettreOrdrePartenaire(qint32 aIdentConnexion, quint32 aOrdreID,
                                    const void *aParametre, quint32 aTaille);

private:
    TypeTraitementOrdre Traitement(bool (TOvServeur::*aMethode)(const TypeSockAddrIn &,
                                                                const TypeInfosEchange &, quint32,
                                                                const quint8 *, quint32));
    void RemplirHostServeur(QObject *aSender, qint32 aIdentConnexion, TypeEnvoiHostServeur &aHost);
    void DiffuserModificationBase(const TOrdreReseauPtr &aOrdre, qint32 aOption);
    void RepondreException(qint32 aProto, const TypeInfosEchange &aDestination,
                           const QString &aMessage);
    void EnregistrerEvenementBlackListage(const char *aEvenement, const TypeClientIP &aClient,
                                          bool aEchec, const QString &aRaison);
    TContexteDecisionLoginServeur
    ContexteDecisionLogin(quint32 aCle, const std::shared_ptr<IGestionNetBaseUtilisateurs> &aBase);

    bool FActiverUdp = true;
    bool FActiverTcp = true;
    std::shared_ptr<TClassBlackListageClientServeur> FBlackListage;
    std::shared_ptr<TClassLimitationDemandeDePresence> FLimitationDemandeDePresence;
    std::unique_ptr<TPublisherServeur> FPublisher;
};
