#pragma once
// Server end of the UDP presence: answers the presence requests that carry exactly its
// application name, keeps a record per present client (with its host record), asks the
// presence limiter before every datagram (with its source address), and can notice another
// server answering on its own port at activation.
#include "transport/CommunicationUdp.h"
#include "transport/I_LimitationDemandeDePresence.h"
#include "transport/XiClientPresent.h"

class TCommunicationUdpServeur : public TCommunicationUdp
{
    Q_OBJECT

public:
    explicit TCommunicationUdpServeur(QObject *aParent = nullptr);
    ~TCommunicationUdpServeur() override;

    TXiClientPresent &ClientsPresents() { return *FClientsPresents; }
    const TXiClientPresent &ClientsPresents() const { return *FClientsPresents; }
    // The presence-flood policy asked before every datagram; without one, all are handled.
    void
    DefinirLimitationDemandeDePresence(std::shared_ptr<ILimitationDemandeDePresence> aLimitation)
    {
        FLimitationDemandeDePresence = std::move(aLimitation);
    }

    // Removes the record of that number; aNotifier raises SurChangementClientsPresents.
    void SupprimerPair(quint32 aNumero, bool aNotifier);

    // The present-clients table changed.
    std::function<void(TCommunicationUdpServeur *aSender)> SurChangementClientsPresents;
    // Another server answered this server's own presence request. Assigned before activation,
    // it makes the activation broadcast that request to the server's own port.
    std::function<void(const TypeSockAddrIn &aAdresse, const TypeClientIP &aServeur)>
        SurDetectionServeurPresent;

protected:
    bool AccepterDatagramme(const TypeSockAddrIn &aSource) override;
    bool InfosPair(const TypeSockAddrIn &aAdresse, int aSens, TypeFormatFluxDonnees &aFormat,
                   std::shared_ptr<TBufferDynamique> &aBuffer) override;
    bool TraiterSignalerPresence(const TypeSockAddrIn &aAdresse,
                                 const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                 const quint8 *aParametre, quint32 aTaille) override;
    bool TraiterDemanderPresence(const TypeSockAddrIn &aAdresse,
                                 const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                 const quint8 *aParametre, quint32 aTaille);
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
    void SignalerChangement();

    std::unique_ptr<TXiClientPresent> FClientsPresents;
    std::shared_ptr<ILimitationDemandeDePresence> FLimitationDemandeDePresence;
};
