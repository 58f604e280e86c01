#pragma once
// Common base of the two session components (server session and client session). It owns one
// UDP and one TCP transport, handed over by the subclass through SetCommunicationUdp /
// SetCommunicationTcp, forwards their events to its own published events, carries the
// settings the transports share, sends order objects synchronously (waiting on a nested event
// loop) or asynchronously, executes and answers received orders, and shows or hands on
// free-text messages. Partenaire is the component of the other half of the relay.
// Main thread only.
#include "orders/I_CommuniquantReseau.h"
#include "orders/OrdreReseau.h"
#include "orders/Type_BaseUtilisateurs.h"
#include "platform/Exception.h"
#include "session/Const_Session.h"
#include "session/I_Progression.h"
#include "session/Type_Session.h"
#include "transport/CommunicationTcp.h"
#include "transport/CommunicationUdp.h"
#include "transport/Type_MessageStr.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

// A synchronous send whose answer did not come within the component's longest wait.
class EDelaiReponseDepasse : public Exception
{
public:
    using Exception::Exception;
};

class TOvClientServeur : public QObject, public virtual ICommuniquantReseau
{
    Q_OBJECT

public:
    // ---- Published event types ----
    using TSurRequeteActivation = std::function<bool(QObject *aSender)>;
    using TSurActivation = std::function<void(QObject *aSender)>;
    using TSurRequeteConnexion =
        std::function<bool(QObject *aSender, const TypeSockAddrIn &aAdresse)>;
    using TSurConnexionDeconnexion = std::function<void(QObject *aSender, qint32 aIdentConnexion,
                                                        qint32 aIdentConnexionServeur)>;
    using TSurCommunicationPreteCS = std::function<void(QObject *aSender, qint32 aIdent)>;
    using TOnModificationBaseUtilisateurs =
        std::function<void(TypeGenreModif aGenreModif, quint32 aIdent)>;
    using TOnChangementModeExclusif = std::function<void(
        QObject *aSender, bool aModeExclusif, TypeGenreProcess aGenreProc, qint32 aIdentConnexion,
        bool aValider, TypeActionExclusive aAction, qint32 aIdentDemandeur)>;
    using TOnChangementVerrouModeExclusif = std::function<void(
        QObject *aSender, bool aVerrou, TypeGenreProcess aGenreProc, qint32 aIdentConnexion)>;
    using TSurDeconnexionApplicatif =
        std::function<void(QObject *aSender, qint32 aIdentConnexion,
                           TypeModeDeconnexionApplicatif aCause, double aParam)>;
    using TSurReceptionMessage = std::function<bool(const TypeMessageStr &aMessage)>;
    using TSurTraitementOrdreReseauAutorise =
        std::function<bool(qint32 aIdentConnexion, const QString &aNomOrdre,
                           qint32 aAutorisationsSpeciales, qint32 aIdentifiantInterlocuteur)>;
    // The TCP transport's own event types (stored there).
    using TSocketErrorEvent = decltype(TCommunicationTcp::SurErreurSocket);
    using TOnChangementTraitementLongEnCours =
        decltype(TCommunicationTcp::SurChangementTraitementLongEnCours);

    // Creation: GenreApplication GP_Client, empty NomApplication, no transports, no partner,
    // the users-base notifications registered.
    explicit TOvClientServeur(QObject *aOwner = nullptr);
    // Deactivates UDP then TCP directly (MDA_Aucun, no request events), frees them, and
    // unregisters the users-base notifications.
    ~TOvClientServeur() override;

    // ---- Published events (called only when assigned; an unassigned request means yes) ----
    TSurRequeteActivation SurRequeteActivationUdp;
    TSurRequeteActivation SurRequeteDesactivationUdp;
    TSurRequeteActivation SurRequeteActivationTcp;
    TSurRequeteActivation SurRequeteDesactivationTcp;
    TSurActivation SurActivationUdp;
    TSurActivation SurDesactivationUdp;
    TSurActivation SurActivationTcp;
    TSurActivation SurDesactivationTcp;
    TSurRequeteConnexion SurRequeteConnexionServeur;
    TSurRequeteConnexion SurRequeteDeconnexionServeur;
    TSurConnexionDeconnexion SurConnexionServeur;
    TSurConnexionDeconnexion SurDeconnexionServeur;
    TSurCommunicationPreteCS SurCommunicationPrete;
    TOnModificationBaseUtilisateurs SurChangementUtilisateurs;
    TOnModificationBaseUtilisateurs SurChangementGroupesUtilisateurs;
    TOnModificationBaseUtilisateurs SurChangementProfilsServeurs;
    TOnModificationBaseUtilisateurs SurChangementAffectationsUtilisateurs;
    TOnChangementModeExclusif SurChangementModeExclusif;
    TOnChangementVerrouModeExclusif SurChangementVerrouModeExclusif;
    TSurDeconnexionApplicatif DeconnexionApplicatif;
    TSurReceptionMessage SurReceptionMessage;
    TSurTraitementOrdreReseauAutorise SurTraitementOrdreReseauAutorise;

    // ---- Published properties ----
    QString PortUdpServeur() const { return GetPortUdpServeur(); }
    void DefinirPortUdpServeur(const QString &aValeur) { SetPortUdpServeur(aValeur); }
    QString PortTcpServeur() const { return GetPortTcpServeur(); }
    void DefinirPortTcpServeur(const QString &aValeur) { SetPortTcpServeur(aValeur); }
    TypeGenreProcess GenreApplication() const { return FGenreApplication; }
    // Also copied into both transports.
    void SetGenreApplication(TypeGenreProcess aGenre);
    const QString &NomApplication() const { return FNomApplication; }
    // Cut to LONGUEUR_NOM_APPLICATION characters; also copied into both transports.
    void SetNomApplication(const QString &aNom);
    // Stored in the TCP transport (false without one).
    bool KeepSocketTcpAlive() const;
    void SetKeepSocketTcpAlive(bool aValeur);
    TSocketErrorEvent SurErreurSocketTcp() const;
    void SetSurErreurSocketTcp(TSocketErrorEvent aEvenement);
    TOnChangementTraitementLongEnCours SurChangementTraitementLongEnCours() const;
    void SetSurChangementTraitementLongEnCours(TOnChangementTraitementLongEnCours aEvenement);

    // The first non-empty value ever written to PortUdpServeur / PortTcpServeur.
    const QString &PortUdpParDefaut() const { return FPortUdpParDefaut; }
    const QString &PortTcpParDefaut() const { return FPortTcpParDefaut; }

    // ---- Other state ----
    quint8 GenreComposant() const { return FGenreComposant; }
    TOvClientServeur *Partenaire() const { return FPartenaire; }
    void SetPartenaire(TOvClientServeur *aPartenaire) { FPartenaire = aPartenaire; }
    quint32 IdentProfilServeur() const { return FIdentProfilServeur; }
    // Stores the ident, then calls ChangementIdentProfilServeur.
    void SetIdentProfilServeur(quint32 aIdent);
    // Second TCP flag, false by default; the client clears it in InitialiserPorts.
    bool TcpSecondaire() const { return FTcpSecondaire; }
    void SetTcpSecondaire(bool aValeur) { FTcpSecondaire = aValeur; }
    TCommunicationUdp *CommunicationUdp() const { return FCommunicationUdp.get(); }
    TCommunicationTcp *CommunicationTcp() const { return FCommunicationTcp.get(); }
    // True while a synchronous send waits for its answer.
    bool EnvoiSynchroneEnCours() const { return FEnvoiSynchroneEnCours; }
    const std::deque<TInfosOrdreEnAttente> &OrdresEnAttente() const { return FOrdresEnAttente; }

    // ---- Activation ----
    // Opens the transports of aGenres (see the .cpp for the order of the questions). An
    // escaping exception first closes both transports (forced) and then goes on.
    void Activer(TypeEnsembleProtocoles aGenres);
    // An empty aGenres means both. Unless aForcer, the request events are asked first.
    void Desactiver(TypeModeDeconnexionApplicatif aCause = MDA_Aucun,
                    TypeEnsembleProtocoles aGenres = {}, bool aForcer = false);

    // ---- ICommuniquantReseau ----
    // aProto: 0 UDP, 1 TCP. Raises the network error when no answer arrives and the
    // unexpected-answer error for an answer of another class that is not an order.
    void EnvoyerOrdreReseauSynchrone(qint32 aProto, const TypeInfosEchange &aDestination,
                                     IResultatPtr &aResultat, qint32 aOption,
                                     const TOrdreReseauPtr &aOrdre) override;
    void EnvoyerOrdreReseauAsynchrone(qint32 aProto, const TypeInfosEchange &aDestination,
                                      IResultatPtr &aResultat, qint32 aOption,
                                      const TOrdreReseauPtr &aOrdre) override;
    bool UdpActif() const override;
    bool TcpActif() const override;
    bool TcpEnModeExclusif() const override;

    // ---- Sending records over TCP ----
    void EnvoyerMessageStr(const TypeInfosEchange &aDestination, const TypeMessageStr &aMessage);
    void EnvoyerDeconnexionApplicative(const TypeInfosEchange &aDestination,
                                       TypeModeDeconnexionApplicatif aCause);

    // ---- Overridable operations (base behaviour in the .cpp) ----
    virtual void TraiterDesactivationTcp(QObject *aSender);
    virtual bool MemoriserOrdresEnAttente();
    virtual bool AfficherProgressionAttente();
    virtual void DemanderProgressionAttente(IProgressionPtr &aProgression);
    virtual QString GetPortUdpServeur() const = 0;
    virtual void SetPortUdpServeur(const QString &aValeur) = 0;
    virtual QString GetPortTcpServeur() const = 0;
    virtual void SetPortTcpServeur(const QString &aValeur) = 0;
    // A raw synchronous answer: first byte = raw result, the rest = the answer.
    virtual void ReceptionReponseSynchrone(const quint8 *aDonnees, quint32 aTaille);
    virtual void SurModificationProfilServeur(TypeGenreModif aGenreModif, quint32 aIdent);
    virtual bool ReponseDemandeSynchroneA(qint32 aIdentConnexion, qint32 aParam);
    virtual void SurModificationUtilisateur(TypeGenreModif aGenreModif, quint32 aIdent);
    virtual bool ReponseDemandeSynchroneB(qint32 aIdentConnexion, qint32 aParam);
    virtual void SurModificationGroupeUtilisateurs(TypeGenreModif aGenreModif, quint32 aIdent);
    virtual void SurModificationAffectationUtilisateur(TypeGenreModif aGenreModif, quint32 aIdent);
    // Handler of CM_ENVOYER_MESSAGE in the TCP transport's order table.
    virtual bool TraiterEnvoyerMessage(const TypeSockAddrIn &aAdresse,
                                       const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                       const quint8 *aParametre, quint32 aTaille);
    virtual bool TraitementOrdreReseauAutorise(qint32 aIdentConnexion, const QString &aNomOrdre,
                                               qint32 aAutorisationsSpeciales,
                                               qint32 aIdentifiantInterlocuteur);
    virtual void ChangementModeExclusif(QObject *aSender, bool aModeExclusif,
                                        TypeGenreProcess aGenreProc, qint32 aIdentConnexion,
                                        bool aValider, TypeActionExclusive aAction,
                                        qint32 aIdentDemandeur);
    virtual void BrancherCommunicationUdp();
    virtual void BrancherCommunicationTcp();
    virtual void ConnexionServeur(QObject *aSender, qint32 aIdentConnexion,
                                  qint32 aIdentConnexionServeur);
    virtual void DeconnexionServeur(QObject *aSender, qint32 aIdentConnexion,
                                    qint32 aIdentConnexionServeur);
    virtual void DeconnexionApplicative(QObject *aSender, qint32 aIdentConnexion,
                                        TypeModeDeconnexionApplicatif aCause, double aParam);
    // The transport's "connection ready" (aIdentDistant, aIdentConnexion); the base raises
    // SurCommunicationPrete(aSender, aIdentConnexion).
    virtual void CommunicationPrete(QObject *aSender, qint32 aIdentDistant, qint32 aIdentConnexion);
    // A connected client's record was removed from the TCP transport. The partner is told to
    // drop aIdentConnexionServeur, the ident the record had on the partner's side.
    virtual void SuppressionClientConnecte(qint32 aIdentConnexion, qint32 aIdentConnexionServeur);
    virtual void ChangementIdentProfilServeur();
    virtual void AvantTraitementOrdre(TOrdreReseau &aOrdre);
    virtual void ApresTraitementOrdre(TOrdreReseau &aOrdre);
    virtual bool IntercepterOrdreReseau(qint32 aIdentifiantInterlocuteur,
                                        const TypeSockAddrIn &aAdresse, const quint8 *aDonnees,
                                        quint32 aTaille, const TypeInfosEchange &aInfosEchange,
                                        const QString &aNomOrdre);
    // Reads, executes and answers a received serialised order; always answers true.
    virtual bool DeserialiserEtGererOrdreReseauTcp(qint32 aIdentifiantInterlocuteur,
                                                   const TypeSockAddrIn &aAdresse,
                                                   bool aInterceptionPossible,
                                                   const quint8 *aDonnees, quint32 aTaille,
                                                   const TypeInfosEchange &aInfosEchange,
                                                   const QString &aNomOrdre);
    virtual bool DeserialiserEtGererOrdreReseauUdp(qint32 aIdentifiantInterlocuteur,
                                                   const TypeSockAddrIn &aAdresse,
                                                   bool aInterceptionPossible,
                                                   const quint8 *aDonnees, quint32 aTaille,
                                                   const TypeInfosEchange &aInfosEchange,
                                                   const QString &aNomOrdre);
    // The transports' serialised orders and answers (wired by BrancherCommunicationUdp/Tcp).
    virtual void ReceptionOrdreReseauTcp(QObject *aSender, const TypeSockAddrIn &aAdresse,
                                         const TypeInfosEchange &aInfosEchange,
                                         const QString &aNomOrdre, qint32 aAutorisationsSpeciales,
                                         qint32 aIdentifiantInterlocuteur, const quint8 *aDonnees,
                                         quint32 aTaille) = 0;
    virtual void ReceptionReponseOrdreReseauTcp(const TypeInfosEchange &aInfosEchange,
                                                const QString &aNomOrdre, const quint8 *aDonnees,
                                                quint32 aTaille) = 0;
    virtual void ReceptionOrdreReseauUdp(QObject *aSender, const TypeSockAddrIn &aAdresse,
                                         const TypeInfosEchange &aInfosEchange,
                                         const QString &aNomOrdre, qint32 aAutorisationsSpeciales,
                                         qint32 aIdentifiantInterlocuteur, const quint8 *aDonnees,
                                         quint32 aTaille) = 0;
    virtual void ReceptionReponseOrdreReseauUdp(const TypeInfosEchange &aInfosEchange,
                                                const QString &aNomOrdre, const quint8 *aDonnees,
                                                quint32 aTaille) = 0;
    virtual qint32 IdentConnexionPartenaire(qint32 aIdentConnexion);
    // Sets the local and remote ports of both transports to "0".
    virtual void InitialiserPorts();
    virtual void EnvoyerMessage(qint32 aDestinataire, TypeGenreMessage aGenre,
                                const QString &aTexte, quint32 aPrmCard1) = 0;
    virtual void EnvoyerMessageLibre(qint32 aDestinataire, const QString &aTexte) = 0;
    virtual void EnvoyerMessageUtilisateur(const TypeOctetsLoginCrypte &aUtilisateurDest,
                                           const QString &aTexte) = 0;
    virtual void AvantEnvoiOrdreSynchrone();
    virtual void ApresEnvoiOrdreSynchrone();

    // Longest wait of a synchronous send for its answer, in milliseconds; 0 waits for ever.
    void DefinirDelaiMaxReponse(int aMs) { FDelaiMaxReponse = aMs; }

protected:
    // The subclass constructor creates its transports and hands them over here; each setter
    // stores the transport and wires it (BrancherCommunicationUdp / BrancherCommunicationTcp).
    void SetCommunicationUdp(std::unique_ptr<TCommunicationUdp> aCommunication);
    void SetCommunicationTcp(std::unique_ptr<TCommunicationTcp> aCommunication);
    void SetGenreComposant(quint8 aGenre) { FGenreComposant = aGenre; }

    // The port setters of the subclasses call these: the first non-empty value is kept.
    void NoterPortUdpParDefaut(const QString &aValeur);
    void NoterPortTcpParDefaut(const QString &aValeur);

    // Ends the synchronous wait with the serialised answer aReponse (client answer handlers).
    void TerminerAttenteSynchrone(const QByteArray &aReponse);
    // The interlocutor that a received order names (the published manager's; nullptr when
    // none): the context its order is read with.
    virtual IInterlocuteurPtr InterlocuteurRecu(qint32 aIdentifiantInterlocuteur) const;
    // The interlocutor that users-base orders travel with (ident 8): the published one, or one
    // of this component's own when none is published, so that the ident is right either way.
    IInterlocuteurPtr InterlocuteurBaseUtilisateurs();
    // A synchronous send of aNomOrdre got no answer within DelaiMaxReponse; called before the
    // sender gets EDelaiReponseDepasse. Writes it to the event journal.
    virtual void ReponseNonRecue(const QString &aNomOrdre);
    QString TexteDelaiReponseDepasse(const QString &aNomOrdre) const;
    // Ends the synchronous wait without an answer.
    void TerminerAttente() { FFinAttente = true; }
    // Pending orders, oldest first (the client takes its answers off the front).
    std::deque<TInfosOrdreEnAttente> &OrdresEnAttenteModifiables() { return FOrdresEnAttente; }
    const QByteArray &Reponse() const { return FReponse; }

    // Sends serialised order bytes as a serialised-order frame over aProto.
    void EnvoyerOctetsOrdre(qint32 aProto, const TypeInfosEchange &aDestination,
                            const QString &aNomOrdre, qint32 aIdentifiantInterlocuteur,
                            qint32 aOption, const QByteArray &aOctets);
    // The transport of aProto (0 UDP, 1 TCP); nullptr when none.
    TCommunicationIp *Communication(qint32 aProto) const;

    // (Un)registers the four users-base handlers in the process-wide notifier lists.
    void EnregistrerNotificationsBaseUtilisateurs(bool aEnregistrer);

private:
    void AttendreReponse();
    bool DeserialiserEtGererOrdreReseau(qint32 aProto, qint32 aIdentifiantInterlocuteur,
                                        const TypeSockAddrIn &aAdresse, bool aInterceptionPossible,
                                        const quint8 *aDonnees, quint32 aTaille,
                                        const TypeInfosEchange &aInfosEchange,
                                        const QString &aNomOrdre);

    std::unique_ptr<TCommunicationUdp> FCommunicationUdp;
    std::unique_ptr<TCommunicationTcp> FCommunicationTcp;
    QTimer FTimerAttente;
    quint8 FGenreComposant = 0;
    TOvClientServeur *FPartenaire = nullptr;
    quint32 FIdentProfilServeur = 0;
    bool FEnvoiSynchroneEnCours = false;
    bool FFinAttente = false;
    bool FDelaiDepasse = false;
    int FDelaiMaxReponse = DELAI_MAX_REPONSE_SYNCHRONE_MS;
    quint8 FResultatBrut = 0;
    QByteArray FReponse;
    std::deque<TInfosOrdreEnAttente> FOrdresEnAttente;
    QString FPortUdpParDefaut;
    QString FPortTcpParDefaut;
    TypeGenreProcess FGenreApplication = GP_Client;
    QString FNomApplication;
    bool FTcpSecondaire = false;
    bool FNotificationsEnregistrees = false;
};
