#pragma once
// Common base of the IP transports (TCP server and client, UDP server and client): the order
// table, the send path down to the concrete transport's EnvoyerDonnees, the receive loop that
// cuts frames out of a peer's reception buffer and dispatches them, the host records, the
// application-level disconnection and the serialised-order envelopes. Main thread only.
#include "core/Type_SockAddrIn.h"
#include "transport/BudgetReception.h"
#include "transport/BufferDynamique.h"
#include "transport/CodecTrame.h"
#include "transport/I_SignalementAnomalie.h"
#include "transport/Type_EnveloppeOrdreReseau.h"
#include "transport/Type_Host.h"
#include "transport/Type_InfosFluxDonnees.h"
#include "transport/Type_Transport.h"
#include "transport/XiOrdreReseau.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TCommunicationIp : public QObject
{
    Q_OBJECT

public:
    explicit TCommunicationIp(QObject *aParent = nullptr);
    // A concrete transport that is still active calls its own DesactiverCommunication(MDA_Aucun)
    // in its destructor (the base can no longer reach the override here).
    ~TCommunicationIp() override;

    // ---- State ----
    bool Actif() const { return FActif; }
    const QString &AdresseLocale() const { return FAdresseLocale; }
    void DefinirAdresseLocale(const QString &aAdresse) { FAdresseLocale = aAdresse; }
    const QString &AdresseServeur() const { return FAdresseServeur; }
    void DefinirAdresseServeur(const QString &aAdresse) { FAdresseServeur = aAdresse; }
    const QString &PortLocal() const { return FPortLocal; }
    void DefinirPortLocal(const QString &aPort) { FPortLocal = aPort; }
    const QString &PortServeur() const { return FPortServeur; }
    void DefinirPortServeur(const QString &aPort) { FPortServeur = aPort; }
    TypeDefinitionProtocole Protocole() const { return FProtocole; }
    TypeGenreProcess GenreApplication() const { return FGenreApplication; }
    void DefinirGenreApplication(TypeGenreProcess aGenre) { FGenreApplication = aGenre; }
    const QString &NomApplication() const { return FNomApplication; }
    void DefinirNomApplication(const QString &aNom) { FNomApplication = aNom.left(10); }
    TXiOrdreReseau &OrdresReseau() { return *FOrdresReseau; }
    const std::shared_ptr<ISignalementAnomalie> &BlackListage() const { return FBlackListage; }
    void DefinirBlackListage(std::shared_ptr<ISignalementAnomalie> aBlackListage)
    {
        FBlackListage = std::move(aBlackListage);
    }

    // ---- Events (called only when assigned) ----
    std::function<bool(TCommunicationIp *aSender)> SurRequeteActivation;
    std::function<bool(TCommunicationIp *aSender)> SurRequeteDesactivation;
    std::function<void(TCommunicationIp *aSender)> SurActivation;
    std::function<void(TCommunicationIp *aSender)> SurDesactivation;
    std::function<bool(const TypeSockAddrIn &aAdresse)> SurDemandeCreationInfosDistant;
    std::function<void(qint32 aIdentConnexion, qint32 aIdentConnexionServeur)>
        SurSuppressionInfosDistant;
    std::function<void(TCommunicationIp *aSender, qint32 aIdentConnexion,
                       TypeEnvoiHostClient &aHostClient)>
        RemplirHostClient;
    std::function<void(TCommunicationIp *aSender, qint32 aIdentConnexion,
                       TypeEnvoiHostServeur &aHostServeur)>
        RemplirHostServeur;
    std::function<void(TCommunicationIp *aSender, qint32 aIdentConnexion,
                       const TypeEnvoiHostClient &aHostClient)>
        SurReceptionHostClient;
    std::function<bool(TCommunicationIp *aSender, qint32 aIdentConnexion,
                       const TypeEnvoiHostServeur &aHostServeur)>
        SurReceptionHostServeur;
    std::function<void(TCommunicationIp *aSender, const TypeSockAddrIn &aAdresse,
                       const TypeInfosEchange &aInfosEchange, const QString &aNomOrdre,
                       qint32 aAutorisationsSpeciales, qint32 aIdentifiantInterlocuteur,
                       const quint8 *aDonnees, quint32 aTaille)>
        SurReceptionOrdreReseau;
    std::function<void(const TypeInfosEchange &aInfosEchange, const QString &aNomOrdre,
                       const quint8 *aDonnees, quint32 aTaille)>
        SurReceptionReponseOrdreReseau;

    // ---- Order table ----
    // Each bound above 0x0C800000 is lowered to it (pass 0xFFFFFFFF for "no limit").
    void EnregistrerOrdre(quint32 aOrdreID, const QString &aNom, quint32 aTailleMin,
                          quint32 aTailleMax, TypeTraitementOrdre aTraitement);
    // Same, with the name and bounds of the known order of that number.
    void EnregistrerOrdre(quint32 aOrdreID, TypeTraitementOrdre aTraitement);
    bool ChercherOrdre(quint32 aOrdreID, TypeOrdreReseau &aOrdre) const;
    // The registered name, or the number in hexadecimal.
    QString NomOrdre(quint32 aOrdreID) const;
    QString NomProtocole() const;

    // ---- Life cycle ----
    bool Activer(bool aForcer = false);
    bool Desactiver(TypeModeDeconnexionApplicatif aCause = MDA_Aucun, bool aForcer = false);

    // ---- Sending ----
    void EnvoyerOrdre(const TypeInfosEchange &aInfosEchange, quint32 aOrdreID);
    void EnvoyerOrdre(const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                      const void *aParametre, quint32 aTaille);
    void EnvoyerOrdreReseau(const TypeInfosEchange &aInfosEchange, const QString &aNomOrdre,
                            qint32 aAutorisationsSpeciales, qint32 aIdentifiantInterlocuteur,
                            const void *aDonnees, quint32 aTaille);
    void RepondreOrdreReseau(const TypeInfosEchange &aInfosEchange, const QString &aNomOrdre,
                             const void *aDonnees, quint32 aTaille);
    // Sends CM_DECONNEXION. No pause follows: the frame is in the socket's hands once
    // EnvoyerDonnees returns, and a transport closes its sockets gracefully (pending bytes
    // are written before the close).
    void EnvoyerDeconnexion(const TypeInfosEchange &aInfosEchange,
                            TypeModeDeconnexionApplicatif aCause, double aParam = 0);
    void DemanderHost(const TypeInfosEchange &aInfosEchange);
    void EnvoyerHostClient(const TypeInfosEchange &aInfosEchange);
    void EnvoyerHostServeur(const TypeInfosEchange &aInfosEchange);
    static bool ConvertirHostServeur(const quint8 *aParametre, quint32 aTaille,
                                     TypeEnvoiHostServeur &aHost)
    {
        return ::ConvertirHostServeur(aParametre, aTaille, aHost);
    }

    // ---- Receiving ----
    // Decodes and dispatches the frames of a peer's reception buffer while the transport is
    // active and the handlers answer true; a handler answers false only when the connection
    // the frames came on is gone. The buffer reference is held for the whole loop;
    // the reception state is the one the peer had when the loop started.
    // aIdentSource is the connection the bytes came from (0 when the transport has none).
    // Each frame is held to that connection's budget (BudgetReception): an order outside it
    // is an anomaly that drops the buffer. Memory freed after a large frame goes back to the
    // system.
    void TraiterDonneesRecues(std::shared_ptr<TBufferDynamique> aBuffer,
                              const TypeSockAddrIn &aAdresse,
                              const TypeFormatFluxDonnees &aFormatReception,
                              const QString &aIdentifiantMachine, qint32 aIdentSource = 0);
    // One frame of the buffer; anomalies are reported and clear the buffer.
    TypeResultatDecodage DecoderTrame(TBufferDynamique &aBuffer, const TypeSockAddrIn &aAdresse,
                                      const TypeFormatFluxDonnees &aFormatReception,
                                      const QString &aIdentifiantMachine, TypeMessageRecu &aMessage,
                                      quint32 aTailleMessageMax = TAILLE_MAX_ORDRE);
    // Checks one decoded message against the order table and hands it to its handler; the
    // result tells whether to go on with the buffered frames (false: the connection is gone).
    bool TraiterOrdreReseau(const TypeSockAddrIn &aAdresse, const TypeInfosEchange &aInfosEchange,
                            quint32 aOrdreID, const quint8 *aParametre, quint32 aTaille,
                            const QString &aIdentifiantMachine = QString());
    void SignalerAnomalieEchange(const TypeSockAddrIn &aAdresse, const QString &aRaison,
                                 const QString &aIdentifiantMachine);
    bool AutoriserCreationInfosDistant(const TypeSockAddrIn &aAdresse);

protected:
    // Called for every decoded message before the table lookup.
    virtual void AvantTraiterOrdreReseau(const TypeSockAddrIn &aAdresse,
                                         const TypeInfosEchange &aInfosEchange, quint32 aOrdreID);
    // Writes one format-1 frame to the recipients that aInfosEchange designates, each in its
    // own emission format (ChiffrerTrame).
    virtual void EnvoyerDonnees(const TypeInfosEchange &aInfosEchange,
                                const QByteArray &aTrame) = 0;
    virtual bool TraiterEnvoyerHost(const TypeSockAddrIn &aAdresse,
                                    const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                    const quint8 *aParametre, quint32 aTaille);
    virtual bool TraiterDeconnexion(const TypeSockAddrIn &aAdresse,
                                    const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                    const quint8 *aParametre, quint32 aTaille);
    virtual bool TraiterDemanderHost(const TypeSockAddrIn &aAdresse,
                                     const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                     const quint8 *aParametre, quint32 aTaille);
    // What connection aIdentSource may send now; without an override, every order up to the
    // ceiling.
    virtual TypeBudgetReception BudgetReception(qint32 aIdentSource) const;
    // Called after a read whose frames brought anomalies, once its loop is over: the
    // black-listing may have just suspended the sender.
    virtual void ApresAnomaliesEchange(qint32 aIdentSource, const TypeSockAddrIn &aAdresse,
                                       const QString &aIdentifiantMachine);
    // Whether a frame read from connection aIdentSource may speak as connection
    // aIdentTrame; a frame that may not is dropped.
    virtual bool IdentEmetteurAdmis(qint32 aIdentSource, qint32 aIdentTrame) const;
    virtual bool ActiverCommunication();
    virtual bool DesactiverCommunication(TypeModeDeconnexionApplicatif aCause);
    virtual void DestinationParDefaut(TypeInfosEchange &aInfosEchange) const;

    // The TCP and UDP base classes register the serialised-order envelopes with these.
    void EnregistrerOrdresReseauSerialises();
    virtual bool TraiterEnvoyerOrdreReseau(const TypeSockAddrIn &aAdresse,
                                           const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                           const quint8 *aParametre, quint32 aTaille);
    // Hands a received order, its envelope read and its name converted, to
    // SurReceptionOrdreReseau.
    void RecevoirOrdreReseau(const TypeSockAddrIn &aAdresse, const TypeInfosEchange &aInfosEchange,
                             const TypeEnteteEnvoyerOrdreReseau &aEntete, const QString &aNomOrdre,
                             const quint8 *aParametre);
    virtual bool TraiterRepondreOrdreReseau(const TypeSockAddrIn &aAdresse,
                                            const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                            const quint8 *aParametre, quint32 aTaille);

    void DefinirActif(bool aActif) { FActif = aActif; }
    void DefinirProtocole(TypeDefinitionProtocole aProtocole) { FProtocole = aProtocole; }

    // Binds a handler of this object to the table's handler type. The method is a template
    // argument, so that the bound handler holds the object alone: small enough for
    // std::function to keep in place, it is copied for every order without an allocation.
    template <auto aMethode> TypeTraitementOrdre Traitement()
    {
        using C = typename ClasseDeMethode<decltype(aMethode)>::Type;
        C *objet = static_cast<C *>(this);
        return [objet](const TypeSockAddrIn &a, const TypeInfosEchange &i, quint32 o,
                       const quint8 *p, quint32 t) { return (objet->*aMethode)(a, i, o, p, t); };
    }

private:
    template <class M> struct ClasseDeMethode;
    template <class C, class R, class... A> struct ClasseDeMethode<R (C::*)(A...)> {
        using Type = C;
    };

    void TraceEnvoiOrdre(const TypeInfosEchange &aInfosEchange, quint32 aOrdreID) const;

    bool FActif = false;
    QString FAdresseLocale;
    QString FAdresseServeur;
    QString FPortLocal = QStringLiteral("0");
    QString FPortServeur = QStringLiteral("0");
    TypeDefinitionProtocole FProtocole = UDP;
    TypeGenreProcess FGenreApplication = GP_Client;
    QString FNomApplication;
    std::unique_ptr<TXiOrdreReseau> FOrdresReseau;
    std::shared_ptr<ISignalementAnomalie> FBlackListage;
    quint64 FNombreAnomalies = 0;
};
