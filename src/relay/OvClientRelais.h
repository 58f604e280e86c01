#pragma once
// The relay's client half: its one TCP connection to the main server carries, besides the
// relay's own traffic, one sub-connection per outside client of the partner server half.
// What the main server sends for a sub-connection goes on to the paired outside client with
// the ident rewritten; losing the main server closes the server half. Main thread only.
#include "session/OvClient.h"

class TOvServeurRelais;

// Kind of the two relay components: the removal of a connected client then tells the
// partner to drop the paired ident.
inline constexpr quint8 GENRE_COMPOSANT_RELAIS = 2;

class TOvClientRelais : public TOvClient
{
    Q_OBJECT

public:
    explicit TOvClientRelais(QObject *aOwner = nullptr);
    ~TOvClientRelais() override;

    // The partner as the relay's server half; nullptr when none is linked.
    TOvServeurRelais *ServeurRelais() const;

    // With aParam 0, ends the transport's pending synchronous wait with success.
    bool ReponseDemandeSynchroneA(qint32 aIdentConnexion, qint32 aParam) override;
    bool ReponseDemandeSynchroneB(qint32 aIdentConnexion, qint32 aParam) override;
    // The own TCP side went down, whatever the reason: the server half stops too.
    void TraiterDesactivationTcp(QObject *aSender) override;
    // The connection to the main server is lost: the server half stops, dropping every
    // outside client with MDA_ArretFonctionServeur.
    void DeconnexionServeur(QObject *aSender, qint32 aIdentConnexion,
                            qint32 aIdentConnexionServeur) override;
    // For the own connection (or 0) the relay stops; for a sub-connection only its outside
    // client is told, with the same cause and a zero date.
    void DeconnexionApplicative(QObject *aSender, qint32 aIdentConnexion,
                                TypeModeDeconnexionApplicatif aCause, double aParam) override;
    // The pairing answer {X, N}: the outside client X learns its own ident.
    void CommunicationPrete(QObject *aSender, qint32 aIdentDistant,
                            qint32 aIdentConnexion) override;
    // Runs an order from the main server here only when its interlocutor is known.
    bool DeserialiserEtGererOrdreReseauTcp(qint32 aIdentifiantInterlocuteur,
                                           const TypeSockAddrIn &aAdresse,
                                           bool aInterceptionPossible, const quint8 *aDonnees,
                                           quint32 aTaille, const TypeInfosEchange &aInfosEchange,
                                           const QString &aNomOrdre) override;
    // A reply for the own connection completes the relay's own pending order; any other goes
    // on unchanged to the paired outside client.
    void ReceptionReponseOrdreReseauTcp(const TypeInfosEchange &aInfosEchange,
                                        const QString &aNomOrdre, const quint8 *aDonnees,
                                        quint32 aTaille) override;
    // Version check of the main server, then the record goes on to the paired outside client
    // (or, for the own connection, gives the server half its profile).
    bool ReceptionHostServeur(QObject *aSender, qint32 aIdentConnexion,
                              const TypeEnvoiHostServeur &aHostServeur) override;
    void RemplirHostClient(QObject *aSender, qint32 aIdentConnexion,
                           TypeEnvoiHostClient &aHostClient) override;
    // Exclusive-mode answers and changes of the main server reach the outside clients.
    bool TraiterRepondreDemModeExclusif(const TypeSockAddrIn &aAdresse,
                                        const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                        const quint8 *aParametre, quint32 aTaille) override;
    bool TraiterRepondreLibModeExclusif(const TypeSockAddrIn &aAdresse,
                                        const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                        const quint8 *aParametre, quint32 aTaille) override;
    bool TraiterModeExclusifModifie(const TypeSockAddrIn &aAdresse,
                                    const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                    const quint8 *aParametre, quint32 aTaille) override;
    bool TraiterVerrouModeExclusifModifie(const TypeSockAddrIn &aAdresse,
                                          const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                          const quint8 *aParametre, quint32 aTaille) override;
    // The main server's request bracketing is repeated by the server half.
    void SignalerDebutRequeteServeur(QObject *aSender, qint32 aIdentConnexion) override;
    void SignalerFinRequeteServeur(QObject *aSender, qint32 aIdentConnexion) override;
    void DebutAttenteReponse() override;

private:
    // Stops the server half (forced): every outside client receives CM_DECONNEXION with
    // MDA_ArretFonctionServeur and is dropped.
    void ArreterServeurRelais();
    // The partner's TCP server transport when the partner is linked and its TCP side active.
    TCommunicationTcpServeur *TcpServeurActif() const;
};

// The main server's version as the host record carries it: four numbers and the name.
TypeVersion VersionDepuisNetVersion(const TypeNetVersion &aVersion);
