#pragma once
// The session component on the connecting side: finds servers by UDP presence and connects
// to one over TCP, identifies, authenticates and logs in with its own credentials, checks the
// server's version, matches replies to the orders it sent (strictly in sending order), and
// shows or hands on messages. When a partner server session is linked (the relay), every
// answer addressed to another ident than its own belongs to an outside client of the partner
// and is carried on to it. Main thread only.
#include "orders/Type_BaseUtilisateurs.h"
#include "session/OvClientServeur.h"
#include "session/Type_LoginClient.h"
#include "session/Type_LoginServeur.h"
#include "shell/Type_Version.h"
#include "transport/Type_ClientIP.h"
#include "transport/Type_Host.h"

#include <functional>

class TCommunicationTcpClient;
class TCommunicationUdpClient;
class TCommunicationTcpServeur;
class TMulticastEventsManager;

class TOvClient : public TOvClientServeur
{
    Q_OBJECT

public:
    // ---- Published event types ----
    using TVerifierVersion = std::function<bool(const TypeVersion &aVersionServeur)>;
    using TNotifyEvent = std::function<void(QObject *aSender)>;
    using TTraitementReponseLogin = std::function<void(
        qint32 aIdentConnexion, quint8 aGenreUtilisateur, quint32 aIdentUtilisateur,
        quint32 aIdentEtendu, TypeStatutConnection aStatut, TypeResultatReponseLogin aResultat)>;
    using TRemplirHostClient = std::function<void(QObject *aSender, qint32 aIdentConnexion,
                                                  TypeEnvoiHostClient &aHostClient)>;
    using TSurReceptionHostServeurSimple = std::function<bool(
        QObject *aSender, qint32 aIdentConnexion, const TypeEnvoiHostServeur &aHostServeur)>;
    using TOnReceptionOrdreModif =
        std::function<void(QObject *aSender, const void *aParametre, quint32 aTailleParametre)>;
    using TOnReponseModeExclusif = std::function<void(QObject *aSender, bool aRetour)>;
    using TRequeteProgression =
        std::function<void(QObject *aSender, IProgressionPtr &aProgression)>;

    // Creates the UDP and TCP client transports, ConnexionTcpAutomatique true, ports "0".
    explicit TOvClient(QObject *aOwner = nullptr);
    ~TOvClient() override;

    // ---- Published properties ----
    // The TCP transport's remote address.
    QString AdresseIpServeur() const;
    void DefinirAdresseIpServeur(const QString &aAdresse);
    bool ConnexionTcpAutomatique() const { return FConnexionTcpAutomatique; }
    void DefinirConnexionTcpAutomatique(bool aValeur) { FConnexionTcpAutomatique = aValeur; }
    // The TCP transport's connected state.
    bool ConnecteEnTcp() const;

    // ---- Published events (called only when assigned) ----
    TVerifierVersion OnVerifierVersionServeur;
    TNotifyEvent SurChangementServeursPresents;
    TTraitementReponseLogin SurReponseLogin;
    TRemplirHostClient RemplirHost;
    TSurReceptionHostServeurSimple SurReceptionHostServeur;
    TOnReceptionOrdreModif TraiterOrdreModifUtilisateur;
    TNotifyEvent TraiterDebutRequete;
    TNotifyEvent TraiterFinRequete;
    TOnReponseModeExclusif SurReponseDemandeModeExclusif;
    TOnReponseModeExclusif SurReponseLiberationModeExclusif;
    TRequeteProgression OnRequeteProgressionAttenteReponse;

    // ---- Own credentials and the answers kept ----
    TypeModeDeLogin ModeDeLogin() const { return FModeDeLogin; }
    const TypeLoginCrypte &Login() const { return FLogin; }
    const TypeMotDePasseCrypte &MotDePasse() const { return FMotDePasse; }
    const TypeLoginCrypte &LoginEtendu() const { return FLoginEtendu; }
    const TypeMotDePasseCrypte &MotDePasseEtendu() const { return FMotDePasseEtendu; }
    TypeStatutConnection StatutDemande() const { return FStatutDemande; }
    void DefinirStatutDemande(TypeStatutConnection aStatut) { FStatutDemande = aStatut; }
    quint8 GenreUtilisateur() const { return FGenreUtilisateur; }
    quint32 IdentUtilisateur() const { return FIdentUtilisateur; }
    quint32 IdentEtendu() const { return FIdentEtendu; }
    // The last version received from the server; empty once TCP went down.
    const TypeVersion &VersionServeur() const { return FVersionServeur; }

    // Where the communication events (TEvenementCommunicationClient) are multicast; not owned.
    void DefinirEvenementsMulticast(TMulticastEventsManager *aGestionnaire)
    {
        FEvenementsMulticast = aGestionnaire;
    }

    // ---- Operations ----
    // Stores the credentials (MemoriserIdentifiants), then sends CM_DEMANDER_IDENTIFICATION
    // with the login mode and the mask enciphered under the login pair.
    void DemanderIdentification(qint32 aIdentConnexion, TypeModeDeLogin aModeDeLogin,
                                const TypeLoginCrypte &aLogin,
                                const TypeMotDePasseCrypte &aMotDePasse,
                                const TypeLoginCrypte &aLoginEtendu,
                                const TypeMotDePasseCrypte &aMotDePasseEtendu);
    // CM_DEMANDER_LOGIN with this component's IdentProfilServeur and aStatut.
    void DemanderLogin(qint32 aIdentConnexion, TypeStatutConnection aStatut);
    // Closes UDP (MDA_Silencieux, not forced), sets the TCP remote address and port, opens TCP.
    void ConnecterServeur(const QString &aAdresse, const QString &aPort);
    // Fetches the users base synchronously from the users-base interlocutor (ident 8) and,
    // unless the result is a failure, loads it into the published users base.
    void RecupererBaseUtilisateurs();
    // Stores aVersion as the server's; OnVerifierVersionServeur decides when assigned,
    // otherwise the first three numbers must be this program's.
    bool VerifierVersionServeur(const TypeVersion &aVersion);
    // The own connection's ident (the TCP transport's).
    qint32 IdentConnexion() const;
    TCommunicationTcpClient *CommunicationTcpClient() const;
    TCommunicationUdpClient *CommunicationUdpClient() const;

    // ---- Overridable operations added by the client ----
    virtual bool ReceptionHostServeur(QObject *aSender, qint32 aIdentConnexion,
                                      const TypeEnvoiHostServeur &aHostServeur);
    // Genre := GenreApplication; Host := this computer's name, cut to 31 characters.
    virtual void RemplirHostClient(QObject *aSender, qint32 aIdentConnexion,
                                   TypeEnvoiHostClient &aHostClient);
    virtual bool TraiterRepondreIdentification(const TypeSockAddrIn &aAdresse,
                                               const TypeInfosEchange &aInfosEchange,
                                               quint32 aOrdreID, const quint8 *aParametre,
                                               quint32 aTaille);
    virtual bool TraiterRepondreAuthentification(const TypeSockAddrIn &aAdresse,
                                                 const TypeInfosEchange &aInfosEchange,
                                                 quint32 aOrdreID, const quint8 *aParametre,
                                                 quint32 aTaille);
    virtual bool TraiterRepondreLogin(const TypeSockAddrIn &aAdresse,
                                      const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                      const quint8 *aParametre, quint32 aTaille);
    virtual bool TraiterRepondreDemModeExclusif(const TypeSockAddrIn &aAdresse,
                                                const TypeInfosEchange &aInfosEchange,
                                                quint32 aOrdreID, const quint8 *aParametre,
                                                quint32 aTaille);
    virtual bool TraiterRepondreLibModeExclusif(const TypeSockAddrIn &aAdresse,
                                                const TypeInfosEchange &aInfosEchange,
                                                quint32 aOrdreID, const quint8 *aParametre,
                                                quint32 aTaille);
    virtual bool TraiterModeExclusifModifie(const TypeSockAddrIn &aAdresse,
                                            const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                            const quint8 *aParametre, quint32 aTaille);
    virtual bool TraiterVerrouModeExclusifModifie(const TypeSockAddrIn &aAdresse,
                                                  const TypeInfosEchange &aInfosEchange,
                                                  quint32 aOrdreID, const quint8 *aParametre,
                                                  quint32 aTaille);
    virtual void SignalerDebutRequeteServeur(QObject *aSender, qint32 aIdentConnexion);
    virtual void SignalerFinRequeteServeur(QObject *aSender, qint32 aIdentConnexion);
    // The main server gave the partner's connection aIdentConnexion the ident aIdentServeur.
    virtual void AffecterIdentConnexionServeur(qint32 aIdentConnexion, qint32 aIdentServeur);
    // A CM_REPONDRE_ORDRE_UTIL for another ident than the own one goes on to the partner's
    // client.
    virtual void TransmettreAuPartenaire(qint32 aIdentConnexion, quint8 aOctet, qint32 aValeur);
    virtual void DebutAttenteReponse();
    // Keeps the five values when aIdentConnexion is the own connection (0 counts as own).
    virtual void MemoriserIdentifiants(qint32 aIdentConnexion, TypeModeDeLogin aModeDeLogin,
                                       const TypeLoginCrypte &aLogin,
                                       const TypeMotDePasseCrypte &aMotDePasse,
                                       const TypeLoginCrypte &aLoginEtendu,
                                       const TypeMotDePasseCrypte &aMotDePasseEtendu);
    // CM_ANNULER_LOGIN for aIdentConnexion (0: the own connection); clears the transport's
    // own and server-wide exclusive-mode flags.
    virtual void AnnulerLogin(qint32 aIdentConnexion);

    // ---- Overrides of the common base ----
    bool MemoriserOrdresEnAttente() override { return true; }
    bool AfficherProgressionAttente() override;
    void DemanderProgressionAttente(IProgressionPtr &aProgression) override;
    void TraiterDesactivationTcp(QObject *aSender) override;
    QString GetPortUdpServeur() const override;
    void SetPortUdpServeur(const QString &aValeur) override;
    QString GetPortTcpServeur() const override;
    void SetPortTcpServeur(const QString &aValeur) override;
    void InitialiserPorts() override;
    qint32 IdentConnexionPartenaire(qint32 aIdentConnexion) override;
    void DeconnexionServeur(QObject *aSender, qint32 aIdentConnexion,
                            qint32 aIdentConnexionServeur) override;
    void CommunicationPrete(QObject *aSender, qint32 aIdentDistant,
                            qint32 aIdentConnexion) override;
    bool TraiterEnvoyerMessage(const TypeSockAddrIn &aAdresse,
                               const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                               const quint8 *aParametre, quint32 aTaille) override;
    void BrancherCommunicationUdp() override;
    // Host records, the same on both transports.
    void BrancherHost(TCommunicationIp &aCommunication);
    void BrancherCommunicationTcp() override;
    void ReceptionOrdreReseauTcp(QObject *aSender, const TypeSockAddrIn &aAdresse,
                                 const TypeInfosEchange &aInfosEchange, const QString &aNomOrdre,
                                 qint32 aAutorisationsSpeciales, qint32 aIdentifiantInterlocuteur,
                                 const quint8 *aDonnees, quint32 aTaille) override;
    void ReceptionReponseOrdreReseauTcp(const TypeInfosEchange &aInfosEchange,
                                        const QString &aNomOrdre, const quint8 *aDonnees,
                                        quint32 aTaille) override;
    void ReceptionOrdreReseauUdp(QObject *aSender, const TypeSockAddrIn &aAdresse,
                                 const TypeInfosEchange &aInfosEchange, const QString &aNomOrdre,
                                 qint32 aAutorisationsSpeciales, qint32 aIdentifiantInterlocuteur,
                                 const quint8 *aDonnees, quint32 aTaille) override;
    void ReceptionReponseOrdreReseauUdp(const TypeInfosEchange &aInfosEchange,
                                        const QString &aNomOrdre, const quint8 *aDonnees,
                                        quint32 aTaille) override;
    void EnvoyerMessage(qint32 aDestinataire, TypeGenreMessage aGenre, const QString &aTexte,
                        quint32 aPrmCard1) override;
    void EnvoyerMessageLibre(qint32 aDestinataire, const QString &aTexte) override;
    void EnvoyerMessageUtilisateur(const TypeOctetsLoginCrypte &aUtilisateurDest,
                                   const QString &aTexte) override;

protected:
    // A server that stays connected but does not answer is given up: the connection is closed
    // so that whoever drives it starts again.
    void ReponseNonRecue(const QString &aNomOrdre) override;
    // Handler of CM_RECONNEXION: identifies again with the stored credentials.
    virtual bool TraiterReconnexion(const TypeSockAddrIn &aAdresse,
                                    const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                    const quint8 *aParametre, quint32 aTaille);
    // Records a result in the partner server's black-listing (nothing without a partner
    // server session).
    virtual void EnregistrerResultatBlackListage(const QString &aNomEvenement,
                                                 const QString &aTexte, const TypeClientIP &aClient,
                                                 bool aEchec);
    // Stores a partner client's record (raising the partner's change notification).
    virtual void StockerClientPartenaire(quint32 aCle, const TypeClientIP &aClient);

    // The partner's TCP server transport when a partner is linked, nullptr otherwise.
    TCommunicationTcpServeur *TcpPartenaire() const;
    // The partner's client whose IdentConnexionServeur is aIdentServeur.
    bool ChercherClientPartenaire(qint32 aIdentServeur, quint32 &aCle, TypeClientIP &aClient) const;
    bool EstConnexionPropre(qint32 aIdentConnexion) const
    {
        return aIdentConnexion == IdentConnexion();
    }

private:
    void IdentificationRelayee(const TypeReponseIdentification &aReponse, const quint8 *aParametre,
                               quint32 aTaille, qint32 aIdentServeur);
    void AuthentificationRelayee(const TypeReponseAuthentification &aReponse,
                                 const quint8 *aParametre, quint32 aTaille, qint32 aIdentServeur);
    void LoginRelaye(const TypeReponseLogin &aReponse, qint32 aIdentServeur);
    // The own login's last steps: users-base fetch, connected user, SurReponseLogin.
    void TerminerLogin(const TypeReponseLogin &aReponse);
    void InvoquerEvenementCommunication(qint32 aGenre, qint32 aIdent, qint32 aSecond);
    void ChangementServeursPresents();
    void ReponseOrdreRecue(const quint8 *aDonnees, quint32 aTaille);
    // Executes a received order here when its class is known.
    void ExecuterSiConnu(const TypeSockAddrIn &aAdresse, const TypeInfosEchange &aInfosEchange,
                         const QString &aNomOrdre, qint32 aIdentifiantInterlocuteur,
                         const quint8 *aDonnees, quint32 aTaille);
    // Sends serialised order bytes on through the partner when its TCP side is active.
    void TransmettreOrdrePartenaire(const TypeInfosEchange &aDestination, const QString &aNomOrdre,
                                    qint32 aAutorisationsSpeciales,
                                    qint32 aIdentifiantInterlocuteur, const quint8 *aDonnees,
                                    quint32 aTaille);

    TypeModeDeLogin FModeDeLogin = ML_ModeAdministratif;
    TypeLoginCrypte FLogin;
    TypeMotDePasseCrypte FMotDePasse;
    TypeLoginCrypte FLoginEtendu;
    TypeMotDePasseCrypte FMotDePasseEtendu;
    TypeStatutConnection FStatutDemande = DemandeModif;
    quint8 FGenreUtilisateur = 0;
    quint32 FIdentUtilisateur = 0;
    quint32 FIdentEtendu = 0;
    TypeVersion FVersionServeur;
    bool FConnexionTcpAutomatique = true;
    TMulticastEventsManager *FEvenementsMulticast = nullptr;
    bool FDestructionEnCours = false;
};
