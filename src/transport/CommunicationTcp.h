#pragma once
// TCP layer common to the server and client ends: reception per socket, buffered emission,
// keep-alive, socket error handling, and the connection-level states that the session layer
// drives (exclusive mode, its lock, long treatments). Main thread only.
#include "platform/SocketTcp.h"
#include "transport/CommunicationIp.h"
#include "transport/Type_ClientIP.h"
#include "transport/Type_MessageStr.h"

#include <QTimer>
#include <algorithm>
#include <chrono>

class QTcpSocket;
class Exception;

// The three states an end keeps for itself and, on the listening end, for each connection.
enum TypeDrapeauTcp : quint8 { DT_ModeExclusif, DT_VerrouModeExclusif, DT_TraitementLong };

class TCommunicationTcp : public TCommunicationIp
{
    Q_OBJECT

public:
    explicit TCommunicationTcp(QObject *aParent = nullptr);
    ~TCommunicationTcp() override;

    // ---- Events (called only when assigned) ----
    std::function<void(TCommunicationTcp *aSender, qint32 aIdentConnexion,
                       qint32 aIdentConnexionServeur)>
        SurConnexion;
    std::function<void(TCommunicationTcp *aSender, qint32 aIdentConnexion,
                       qint32 aIdentConnexionServeur)>
        SurDeconnexion;
    std::function<void(TCommunicationTcp *aSender, qint32 aIdentDistant, qint32 aIdentConnexion)>
        SurCommunicationPrete;
    std::function<void(TCommunicationTcp *aSender, qint32 aIdentConnexion,
                       TypeModeDeconnexionApplicatif aCause, double aParam)>
        OnDeconnexionApplicatif;
    std::function<void(TCommunicationTcp *aSender, bool aModeExclusif, TypeGenreProcess aGenreProc,
                       qint32 aIdentConnexion, bool aValider, TypeActionExclusive aAction,
                       qint32 aIdentDemandeur)>
        SurChangementModeExclusif;
    std::function<void(TCommunicationTcp *aSender, bool aVerrou, TypeGenreProcess aGenreProc,
                       qint32 aIdentConnexion)>
        SurChangementVerrouModeExclusif;
    std::function<void(TCommunicationTcp *aSender, bool aEnCours, TypeGenreProcess aGenreProc,
                       qint32 aIdentConnexion)>
        SurChangementTraitementLongEnCours;
    // Replaces the built-in socket error handling when assigned.
    std::function<void(TCommunicationTcp *aSender, QTcpSocket *aSocket,
                       platform::TypeErreurSocket aGenre, int &aCodeErreur)>
        SurErreurSocket;

    // ---- State ----
    bool SocketCree() const { return FSocketCree; }
    bool ModeExclusif() const { return FModeExclusif; }
    bool ModeExclusifVerrouille() const { return FModeExclusifVerrouille; }
    bool TraitementLongEnCours() const { return FTraitementLongEnCours; }
    int CodeErreur() const { return FCodeErreur; }
    platform::TypeErreurSocket ErreurEvenement() const { return FErreurEvenement; }
    bool KeepSocketTcpAlive = false;
    // Context of the next exclusive-mode change, set by the session layer.
    bool ValidationModeExclusif = false;
    qint32 IdentDemandeurModeExclusif = 0;
    TypeActionExclusive ActionModeExclusif = AE_ChangementManuelMode;
    quint8 ModeConnexion = 0; // client end: 0 connects, 1 listens

    QTimer &TimerKeepAlive() { return FTimerKeepAlive; }
    // Starts the keep-alive count from now (a new connection).
    void DemarrerKeepAlive();
    // Time without writing after which a keep-alive leaves (60 s; tests shorten it).
    void DefinirIntervalleKeepAlive(int aMillisecondes);
    // How many times bytes arrived on its sockets: a client that notes it tells a silent peer
    // from a busy one.
    quint64 Receptions() const { return FReceptions; }
    // A connection whose emission buffer grows beyond this is dropped (0x0C800000; tests
    // lower it).
    void DefinirTailleMaxEmission(qint64 aTaille) { FTailleMaxEmission = aTaille; }

    // ---- Exclusive mode, lock, long treatment ----
    // GP_Serveur changes the end's own state (on a client end: the server's state as it was
    // told), GP_Client that of one connection (on a client end: its own). A change that is
    // accepted raises its event, then is sent to the peers it concerns.
    void ChangerDrapeau(TypeDrapeauTcp aDrapeau, bool aValeur, TypeGenreProcess aGenreProc,
                        qint32 aIdentConnexion);

    // ---- Sending ----
    // Emits one encoded frame on a socket, through its emission buffer when it is not empty.
    void EcrireDonnees(QTcpSocket *aSocket, const QByteArray &aDonnees);
    // The same with the socket's emission buffer already looked up (nullptr for none).
    void EcrireDonnees(QTcpSocket *aSocket, const QByteArray &aDonnees,
                       const std::shared_ptr<TBufferDynamique> &aBuffer);
    void EnvoyerMessage(const TypeInfosEchange &aInfosEchange, const TypeMessageStr &aMessage);
    void RepondreOrdreUtil(qint32 aIdentConnexion, quint8 aValeur, qint32 aParam);

    // ---- Channel state ----
    virtual void LireInfosFluxDonnees(qint32 aIdentConnexion, TypeInfosFluxDonnees &aInfos);
    virtual void EcrireInfosFluxDonnees(qint32 aIdentConnexion, const TypeInfosFluxDonnees &aInfos);

    // The keep-alive timer's work (public so that its expiry can be simulated).
    virtual void TopKeepAlive();

    // ---- Destinations ----
    virtual void DestinationTousLogues(qint32 aIdent, TypeInfosEchange &aDestination) const = 0;
    virtual void DestinationTousLoguesBasePubliee(qint32 aIdent,
                                                  TypeInfosEchange &aDestination) const = 0;
    virtual void DestinationTousConnectes(qint32 aIdent, TypeInfosEchange &aDestination) const = 0;
    virtual void DestinationUnique(qint32 aIdent, TypeInfosEchange &aDestination) const = 0;

protected:
    // The two halves of ChangerDrapeau's decision; false when nothing changes (or the
    // change is refused).
    virtual bool ModifierDrapeau(TypeDrapeauTcp aDrapeau, bool aValeur) = 0;
    virtual bool ModifierDrapeauClient(TypeDrapeauTcp aDrapeau, bool aValeur,
                                       qint32 aIdentConnexion) = 0;
    // Raises the flag's event; an exclusive-mode change carries the context fields above.
    virtual void NotifierDrapeau(TypeDrapeauTcp aDrapeau, bool aValeur, TypeGenreProcess aGenreProc,
                                 qint32 aIdentConnexion);
    // Tells the peers; the client end tells nobody.
    virtual void EnvoyerDrapeau(TypeDrapeauTcp, const TypeInfosEchange &, bool, TypeGenreProcess) {}
    bool &DrapeauPropre(TypeDrapeauTcp aDrapeau);
    // aSens: 0 emission, 1 reception. False for an unknown socket.
    virtual bool InfosConnexion(QTcpSocket *aSocket, int aSens, qint32 &aIdentConnexion,
                                TypeFormatFluxDonnees &aFormat,
                                std::shared_ptr<TBufferDynamique> &aBuffer, QString &aHost);
    virtual bool TraitementOrdreReseauAutorise(qint32 aIdentConnexion, const QString &aNomOrdre,
                                               qint32 aAutorisationsSpeciales,
                                               qint32 aIdentifiantInterlocuteur);
    virtual bool AutoriserLecture(const TypeSockAddrIn &aAdresse,
                                  const QString &aIdentifiantMachine, qint32 aIdentConnexion);
    virtual void GestionExceptionErreurCommunication(QTcpSocket *aSocket,
                                                     const Exception &aException);
    virtual void DeconnecterSocket(QTcpSocket *aSocket, TypeModeDeconnexionApplicatif aCause);
    virtual void CreerSocket();
    virtual void LibererSocket();

    // Raises OnDeconnexionApplicatif for a CM_DECONNEXION with a well-formed parameter. Each
    // end decides in its own TraiterDeconnexion whether the frame ends the link it came on.
    void SignalerDeconnexionApplicative(const TypeInfosEchange &aInfosEchange,
                                        const quint8 *aParametre, quint32 aTaille);
    bool TraiterEnvoyerOrdreReseau(const TypeSockAddrIn &aAdresse,
                                   const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                   const quint8 *aParametre, quint32 aTaille) override;

    // The TCP layer's part of the activation and deactivation.
    bool ActiverCommunicationTcp();
    void DesactiverCommunicationTcp(TypeModeDeconnexionApplicatif aCause);

    // Socket notifications.
    void LireSocket(QTcpSocket *aSocket);
    void EcrireSocket(QTcpSocket *aSocket);
    void TraiterErreurSocket(QTcpSocket *aSocket, QAbstractSocket::SocketError aErreur);
    // Routes a connection socket's read, write and (unless the caller handles them itself)
    // error notifications to this layer.
    void RouterSocket(QTcpSocket *aSocket, bool aRouterErreurs = true);
    // Writes what the emission buffer holds, as far as the socket takes it.
    void ViderBufferEmission(QTcpSocket &aSocket, TBufferDynamique &aBuffer);
    // Remote address of a socket in the wire form.
    static TypeSockAddrIn AdresseDistante(const QTcpSocket &aSocket);

    void DefinirSocketCree(bool aValeur) { FSocketCree = aValeur; }
    void DefinirCodeErreur(int aCode) { FCodeErreur = aCode; }

    bool FModeExclusif = false;
    bool FModeExclusifVerrouille = false;
    bool FTraitementLongEnCours = false;

private:
    bool FSocketCree = false;
    int FCodeErreur = 0;
    platform::TypeErreurSocket FErreurEvenement = platform::TypeErreurSocket::Generale;
    // The keep-alive timer is not restarted for every frame written, which would cost more
    // than the frame's own bookkeeping: the time of the last write is kept, and an expiry
    // that comes sooner than an interval after it waits for the rest.
    void NoterEcriture();
    void ExpirationKeepAlive();
    QTimer FTimerKeepAlive;
    int FIntervalleKeepAlive = 60000;
    std::chrono::steady_clock::time_point FDerniereEcriture;
    qint64 FTailleMaxEmission = 0x0C800000;
    quint64 FReceptions = 0;
};

// The texts of the socket error kinds and of the journal values.
QString TexteErreurSocket(platform::TypeErreurSocket aGenre);
QString TexteGenreProcess(TypeGenreProcess aGenre);
QString TexteBooleen(bool aValeur);
QString TexteActionExclusive(TypeActionExclusive aAction);
