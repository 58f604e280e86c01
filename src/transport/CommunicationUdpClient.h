#pragma once
// Client end of the UDP presence: broadcasts the presence request at activation and every
// 5 s, keeps the table of the servers that answered (with their host records), answers the
// servers' host requests.
#include "transport/CommunicationUdp.h"
#include "transport/XiServeurPresent.h"

class TCommunicationUdpClient : public TCommunicationUdp
{
    Q_OBJECT

public:
    static constexpr int DELAI_PRESENCE_MS = 5000;

    explicit TCommunicationUdpClient(QObject *aParent = nullptr);
    ~TCommunicationUdpClient() override;

    TXiServeurPresent &ServeursPresents() { return *FServeursPresents; }
    const TXiServeurPresent &ServeursPresents() const { return *FServeursPresents; }
    QTimer &TimerPresence() { return FTimerPresence; }

    // Removes the record of that number; aNotifier raises SurChangementServeursPresents.
    void SupprimerPair(quint32 aNumero, bool aNotifier);

    // The present-servers table changed.
    std::function<void(TCommunicationUdpClient *aSender)> SurChangementServeursPresents;

protected:
    bool AccepterDatagramme(const TypeSockAddrIn &) override { return true; }
    bool InfosPair(const TypeSockAddrIn &aAdresse, int aSens, TypeFormatFluxDonnees &aFormat,
                   std::shared_ptr<TBufferDynamique> &aBuffer) override;
    bool TraiterSignalerPresence(const TypeSockAddrIn &aAdresse,
                                 const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                 const quint8 *aParametre, quint32 aTaille) override;
    bool TraiterEnvoyerHost(const TypeSockAddrIn &aAdresse, const TypeInfosEchange &aInfosEchange,
                            quint32 aOrdreID, const quint8 *aParametre, quint32 aTaille) override;
    bool TraiterDemanderHost(const TypeSockAddrIn &aAdresse, const TypeInfosEchange &aInfosEchange,
                             quint32 aOrdreID, const quint8 *aParametre, quint32 aTaille) override;
    bool TraiterDeconnexion(const TypeSockAddrIn &aAdresse, const TypeInfosEchange &aInfosEchange,
                            quint32 aOrdreID, const quint8 *aParametre, quint32 aTaille) override;
    std::vector<TypeSockAddrIn> AdressesPairs() const override;
    bool AdressePair(qint32 aIdentConnexion, TypeSockAddrIn &aAdresse) const override;
    void SupprimerPairsExpires(double aLimite) override;
    bool ActiverCommunication() override;
    bool DesactiverCommunication(TypeModeDeconnexionApplicatif aCause) override;

private:
    // Creates the record of a new server (after AutoriserCreationInfosDistant); 0 when refused.
    quint32 CreerServeur(const TypeSockAddrIn &aAdresse);
    void SignalerChangement();

    std::unique_ptr<TXiServeurPresent> FServeursPresents;
    QTimer FTimerPresence;
};
