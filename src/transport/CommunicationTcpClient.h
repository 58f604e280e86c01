#pragma once
// Client end of a TCP connection to a server transport: one connection, opened (mode 0) or
// accepted from a server that contacts it (mode 1); its own ident learnt from the server,
// keep-alive, synchronous waits on a nested event loop, the transport orders of this end and
// the two login requests whose payloads carry secrets.
#include "transport/CommunicationTcp.h"

#include <array>

class QTcpServer;

class TCommunicationTcpClient : public TCommunicationTcp
{
    Q_OBJECT

public:
    explicit TCommunicationTcpClient(QObject *aParent = nullptr);
    ~TCommunicationTcpClient() override;

    // ---- Events ----
    std::function<void(qint32 aIdentDistant, qint32 aIdentConnexion)> SurAttributionIdent;
    // Raised after the reply has been stored and the pending wait ended, so the handler may send
    // synchronously again.
    std::function<void(qint32 aIdentConnexion, quint8 aValeur, qint32 aParam)> SurReponseOrdreUtil;
    std::function<void(TCommunicationTcpClient *aSender, qint32 aIdentConnexion)> SurDebutRequete;
    std::function<void(TCommunicationTcpClient *aSender, qint32 aIdentConnexion)> SurFinRequete;
    // Raised by DebutAttente, not by EnvoyerOrdreSynchrone.
    std::function<void(TCommunicationTcpClient *aSender)> SurDebutAttente;

    // ---- State ----
    bool Connecte() const { return FConnecte; }
    // Is 0 from activation until the server gives an ident. The old value remains after a
    // disconnection, until the next activation.
    qint32 IdentConnexion() const { return FIdentConnexion; }
    bool AttenteEnCours() const { return FAttenteEnCours; }
    bool ModeExclusifServeur() const { return FModeExclusifServeur; }
    bool TraitementLongServeur() const { return FTraitementLongServeur; }
    // Refers to the live member, so its content changes with the next masked identification
    // request; copy it to keep it.
    const TypeMasqueCryptage &Masque() const { return FMasque; }
    const TypeChallenge &Challenge() const { return FChallenge; }
    // Also true when no wait was ever started.
    bool AttenteTerminee() const { return FAttenteTerminee; }
    // EnvoyerOrdreSynchrone puts the earlier value back before returning, so the outcome of a send
    // must be taken from its return value and not from here.
    bool ResultatAttente() const { return FResultatAttente; }
    // This value and the parameter below come from the last well-formed reply and stay until the
    // next one.
    quint8 ReponseOrdreUtilValeur() const { return FReponseOrdreUtilValeur; }
    qint32 ReponseOrdreUtilParam() const { return FReponseOrdreUtilParam; }
    quint8 ReponseTraitementLong() const { return FReponseTraitementLong; }
    // Mode 1: the port the listening socket took (useful with port 0).
    quint16 PortEcoute() const;

    // ---- Synchronous wait ----
    // Sends an order and serves the event loop until TerminerAttente, the delay (ms, 0 = none)
    // or the application's end; a pending wait is waited for first. Returns ResultatAttente.
    bool EnvoyerOrdreSynchrone(const TypeInfosEchange &aDestination, quint32 aOrdreID,
                               quint32 aDelai);
    // Other handlers run during the wait and may close the link or send orders of their own, so
    // the caller must check again any state it read before the call.
    bool EnvoyerOrdreSynchrone(const TypeInfosEchange &aDestination, quint32 aOrdreID,
                               quint32 aDelai, const void *aParametre, quint32 aTaille);
    // Ends the current wait with the given result; a reply handler, a shutdown or the owner can
    // call it.
    void TerminerAttente(bool aResultat);
    void DebutAttente();

    // ---- Senders ----
    void DemanderIdentConnexion(qint32 aIdentDistant, const TypeSockAddrIn &aAdresse);
    void EnvoyerDemandeLogin(qint32 aIdent, quint32 aValeur1, quint32 aValeur2);
    void EnvoyerAnnulerLogin(qint32 aIdent);
    // The credentials come as their text forms (the users layer turns its encrypted records
    // into these texts; both ends build the cipher keys from them).
    void EnvoyerDemandeIdentificationMasquee(qint32 aIdent, quint8 aValeur, const QString &aLogin,
                                             const QString &aLoginEtendu);
    // Needs the mask drawn by EnvoyerDemandeIdentificationMasquee. Two calls with the same value
    // differ in the filler bytes, but the real bytes keep their places until a new mask is drawn.
    void DisperserReponse(const std::array<quint8, 16> &aValeur,
                          std::array<quint8, 32> &aSortie) const;
    // aReponse has the size that DisperserReponse produces. The call replaces the stored
    // challenge.
    void EnvoyerDemandeAuthentificationChiffree(qint32 aIdent,
                                                const std::array<quint8, 32> &aReponse,
                                                const QString &aLogin, const QString &aMotDePasse,
                                                const QString &aLoginEtendu,
                                                const QString &aMotDePasseEtendu);
    void EnvoyerDemandeModeExclusif(const TypeInfosEchange &aDestination, quint8 aValeur);
    // With aSynchrone the call returns only when the wait ends, and events are served meanwhile.
    void EnvoyerQuitterModeExclusif(const TypeInfosEchange &aDestination, quint8 aOctet1,
                                    quint8 aOctet2, bool aSynchrone);

    void TopKeepAlive() override;
    // The ident is ignored in both directions of this pair, since one set of formats serves the
    // whole link.
    void LireInfosFluxDonnees(qint32, TypeInfosFluxDonnees &aInfos) override
    {
        aInfos = FInfosFluxDonnees;
    }
    void EcrireInfosFluxDonnees(qint32, const TypeInfosFluxDonnees &aInfos) override
    {
        // The formats are looked up again for each frame sent and each InfosConnexion call, so the
        // new ones apply from the next use.
        FInfosFluxDonnees = aInfos;
    }
    // This end sees only its server, so the broadcast destinations come down to a single one.
    // Giving them another kind would make EnvoyerDonnees drop the frame.
    void DestinationTousLogues(qint32 aIdent, TypeInfosEchange &aDestination) const override
    {
        DestinationUnique(aIdent, aDestination);
    }
    void DestinationTousLoguesBasePubliee(qint32 aIdent,
                                          TypeInfosEchange &aDestination) const override
    {
        DestinationUnique(aIdent, aDestination);
    }
    void DestinationTousConnectes(qint32 aIdent, TypeInfosEchange &aDestination) const override
    {
        DestinationUnique(aIdent, aDestination);
    }
    void DestinationUnique(qint32 aIdent, TypeInfosEchange &aDestination) const override
    {
        // With an own ident of 7, an aIdent of 0 gives 7, while 9 stays 9.
        aDestination = {aIdent ? aIdent : FIdentConnexion, GE_Unique};
    }

protected:
    bool ActiverCommunication() override;
    bool DesactiverCommunication(TypeModeDeconnexionApplicatif aCause) override;
    void DestinationParDefaut(TypeInfosEchange &aInfosEchange) const override
    {
        aInfosEchange = {FIdentConnexion, GE_Unique};
    }
    void EnvoyerDonnees(const TypeInfosEchange &aInfosEchange, const QByteArray &aTrame) override;
    bool TraiterEnvoyerHost(const TypeSockAddrIn &aAdresse, const TypeInfosEchange &aInfosEchange,
                            quint32 aOrdreID, const quint8 *aParametre, quint32 aTaille) override;
    bool TraiterDemanderHost(const TypeSockAddrIn &aAdresse, const TypeInfosEchange &aInfosEchange,
                             quint32 aOrdreID, const quint8 *aParametre, quint32 aTaille) override;
    bool TraiterDeconnexion(const TypeSockAddrIn &aAdresse, const TypeInfosEchange &aInfosEchange,
                            quint32 aOrdreID, const quint8 *aParametre, quint32 aTaille) override;

    // The server's states as it told them, and this connection's own. A long treatment is
    // taken as told even when unchanged, so that its event is raised each time.
    bool ModifierDrapeau(TypeDrapeauTcp aDrapeau, bool aValeur) override;
    // The last argument is ignored: there is just one set of own flags.
    bool ModifierDrapeauClient(TypeDrapeauTcp aDrapeau, bool aValeur, qint32) override;

    bool InfosConnexion(QTcpSocket *aSocket, int aSens, qint32 &aIdentConnexion,
                        TypeFormatFluxDonnees &aFormat, std::shared_ptr<TBufferDynamique> &aBuffer,
                        QString &aHost) override;
    // This end filters neither orders nor reads: both authorisations are granted whatever the
    // arguments.
    bool TraitementOrdreReseauAutorise(qint32, const QString &, qint32, qint32) override
    {
        return true;
    }
    bool AutoriserLecture(const TypeSockAddrIn &, const QString &, qint32) override { return true; }
    // Without a stated cause, closing the live current socket is reported like a close by the
    // peer.
    void DeconnecterSocket(QTcpSocket *aSocket, TypeModeDeconnexionApplicatif aCause) override;
    void CreerSocket() override;
    void LibererSocket() override;

    void ConnexionSocket();
    void ConnexionAcceptee();
    void DeconnexionSocket();

private:
    bool TraiterEnvoyerIdentConnexion(const TypeSockAddrIn &, const TypeInfosEchange &, quint32,
                                      const quint8 *, quint32);
    bool TraiterDebutRequete(const TypeSockAddrIn &, const TypeInfosEchange &, quint32,
                             const quint8 *, quint32);
    bool TraiterFinRequete(const TypeSockAddrIn &, const TypeInfosEchange &, quint32,
                           const quint8 *, quint32);
    bool TraiterRepondreOrdreUtil(const TypeSockAddrIn &, const TypeInfosEchange &, quint32,
                                  const quint8 *, quint32);
    bool TraiterRepondreTraitementLong(const TypeSockAddrIn &, const TypeInfosEchange &, quint32,
                                       const quint8 *, quint32);
    bool TraiterTraitementLongModifie(const TypeSockAddrIn &, const TypeInfosEchange &, quint32,
                                      const quint8 *, quint32);
    QTcpSocket *SocketCourant() const;
    void Attendre(quint32 aDelai);
    // The one connection carries the orders of every connection it stands for: the frames
    // written while the event loop handles one pass leave together once the pass has handled
    // its events, one send for many frames instead of one each. What is gathered is sent
    // before the socket is released or closed, and dropped when the peer has gone, so it
    // always belongs to the current socket.
    void GrouperEnvoi(const QByteArray &aTrame);
    void ViderEnvoiGroupe();

    QTcpSocket *FSocket = nullptr;
    QTcpServer *FSocketEcoute = nullptr;
    QTcpSocket *FSocketAccepte = nullptr;
    std::array<std::shared_ptr<TBufferDynamique>, 2> FBuffersCommunication;
    QByteArray FEnvoiGroupe;
    bool FVidagePrevu = false;
    bool FConnecte = false;
    qint32 FIdentConnexion = 0;
    TypeInfosFluxDonnees FInfosFluxDonnees;
    bool FAttenteEnCours = false;
    // This flag and the two below mirror the server; the client's own flags are reached through
    // DrapeauPropre.
    bool FModeExclusifServeur = false;
    bool FVerrouServeur = false;
    bool FTraitementLongServeur = false;
    // Written by the masked identification request and read by DisperserReponse: only the low five
    // bits of each byte give a position.
    TypeMasqueCryptage FMasque{};
    TypeChallenge FChallenge{};
    // Starts true because no wait is pending; otherwise the first synchronous send would begin by
    // waiting for an answer that was never asked for.
    bool FAttenteTerminee = true;
    bool FResultatAttente = false;
    quint8 FReponseOrdreUtilValeur = 0;
    qint32 FReponseOrdreUtilParam = 0;
    quint8 FReponseTraitementLong = 0;
};
