#pragma once
// UDP layer common to the presence client and server: one datagram socket bound to
// AdresseLocale/PortLocal, every datagram holding clear frames. Receiving drops oversized
// datagrams and the program's own broadcasts, asks the end whether to take the datagram and
// which peer record it belongs to, then decodes its frames. Sending picks the recipients from
// the destination kind; GE_Diffusion goes to the broadcast address at PortServeur.
// Peer records expire 20 s after their last datagram, checked by one periodic sweep that reads
// the program's clock. Main thread only.
#include "platform/Exception.h"
#include "platform/SocketUdp.h"
#include "transport/CommunicationIp.h"
#include "transport/ExceptionsReseau.h"

#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class TCommunicationUdp : public TCommunicationIp
{
    Q_OBJECT

public:
    static constexpr qint64 TAILLE_MAX_DATAGRAMME = 20482;
    static constexpr qint64 DELAI_INACTIVITE_MS = 20000;

    explicit TCommunicationUdp(QObject *aParent = nullptr);
    ~TCommunicationUdp() override;

    platform::TSocketUdp &Socket() { return *FSocket; }
    qint32 ProchainIdentConnexion() const { return FProchainIdentConnexion; }
    const TypeInfosFluxDonnees &InfosFluxDonnees() const { return FInfosFluxDonnees; }
    qint32 DerniereErreur() const { return FDerniereErreur; }

    // Where GE_Diffusion datagrams go; 255.255.255.255 unless set (tests use loopback).
    void DefinirAdresseDiffusion(const QString &aAdresse) { FAdresseDiffusion = aAdresse; }

    // Sends the presence request {GenreApplication, NomApplication} to {0, GE_Diffusion}.
    void EnvoyerDemandePresence();
    // Removes, with notification, the peer records silent for 20 s or more by the program's
    // clock. Run by the sweep timer while active.
    void BalayerPairsInactifs();
    // One received datagram from aSource, after the size check.
    void TraiterDatagramme(const QByteArray &aDatagramme, const TypeSockAddrIn &aSource);

    // Socket errors that no caller can catch (socket notification, timers, activation's
    // first request): unassigned, they are only traced.
    std::function<void(TCommunicationUdp *aSender, const EExceptionReseau &aErreur)>
        SurErreurReseau;

protected:
    // Whether to take a datagram received from aSource at all.
    virtual bool AccepterDatagramme(const TypeSockAddrIn &aSource) = 0;
    TypeInfosEchange DestinationUnique(qint32 aIdent) const { return {aIdent, GE_Unique}; }
    // Finds (and restarts the expiry of) or creates the record of the peer at aAdresse; gives
    // its reception buffer and the reception channel half. False: drop the datagram.
    virtual bool InfosPair(const TypeSockAddrIn &aAdresse, int aSens,
                           TypeFormatFluxDonnees &aFormat,
                           std::shared_ptr<TBufferDynamique> &aBuffer) = 0;
    // Handler of CM_SIGNALER_PRESENCE.
    virtual bool TraiterSignalerPresence(const TypeSockAddrIn &aAdresse,
                                         const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                         const quint8 *aParametre, quint32 aTaille) = 0;
    // Addresses of every peer record / of the record of that ident.
    virtual std::vector<TypeSockAddrIn> AdressesPairs() const = 0;
    virtual bool AdressePair(qint32 aIdentConnexion, TypeSockAddrIn &aAdresse) const = 0;
    // Removes, with notification, the records whose last datagram is at or before aLimite.
    virtual void SupprimerPairsExpires(double aLimite) = 0;

    void EnvoyerDonnees(const TypeInfosEchange &aInfosEchange, const QByteArray &aTrame) override;
    bool ActiverCommunication() override;
    bool DesactiverCommunication(TypeModeDeconnexionApplicatif aCause) override;

    // The next peer ident (then incremented).
    qint32 PrendreIdentConnexion() { return FProchainIdentConnexion++; }
    // Raises the exception of a socket error number (nothing for "would block").
    void TraiterErreurSocket(qint32 aCode);
    // Runs a send whose socket errors go to SurErreurReseau instead of the caller.
    void EnvoyerEnSignalant(const std::function<void()> &aEnvoi);

private:
    void RecevoirDonnees();
    bool EstPropreDatagramme(const TypeSockAddrIn &aSource) const;
    void EnvoyerDatagramme(const QByteArray &aDatagramme, quint32 aAdresse, quint16 aPort);

    std::unique_ptr<platform::TSocketUdp> FSocket;
    qint32 FProchainIdentConnexion = 1;
    TypeInfosFluxDonnees FInfosFluxDonnees;
    qint32 FDerniereErreur = 0;
    QString FAdresseDiffusion = QStringLiteral("255.255.255.255");
    std::vector<quint32> FAdressesLocales;
    QTimer FTimerBalayage;
};
