#pragma once
// The server session component as other parts drive it (published in the extension
// dictionary under guids::IServeur). Operations in this order. Every operation but the last
// has a neutral default, so that a stand-in serves only what its user needs; the server
// session implements them all.
#include "orders/Type_GenreBaseDemandee.h"
#include "platform/Interface.h"
#include "transport/Type_ClientIP.h"
#include "transport/Type_Transport.h"

#include <QString>

class TPublisherServeur;
class TXiClientConnecte;
class TXiClientPresent;
class TXiClientAContacter;

class IServeur : public virtual IInterface
{
public:
    // Either transport active.
    virtual bool Actif() const { return false; }
    virtual void DefinirNomApplication(const QString &) {}
    // nullptr for a stand-in without events.
    virtual TPublisherServeur *PublisherServeur() { return nullptr; }
    virtual quint32 LireIdentProfilServeur() const { return 0; }
    virtual void DefinirIdentProfilServeur(quint32) {}
    // Exclusive mode and its lock on the TCP side.
    virtual bool ModeExclusif() const { return false; }
    virtual bool ModeExclusifVerrouille() const { return false; }
    // Releases the exclusive-mode lock of one connection.
    virtual void LibererVerrouModeExclusif(qint32) {}
    // An option byte kept for the TCP side (no meaning inside the session layer).
    virtual quint8 OptionTcp() const { return 0; }
    virtual void DefinirOptionTcp(quint8) {}
    virtual bool ActiverUdp() const { return false; }
    virtual void DefinirActiverUdp(bool) {}
    virtual bool ActiverTcp() const { return false; }
    virtual void DefinirActiverTcp(bool) {}
    // Local ports of the transports.
    virtual QString PortLocalUdp() const { return QString(); }
    virtual void DefinirPortLocalUdp(const QString &) {}
    virtual QString PortLocalTcp() const { return QString(); }
    virtual void DefinirPortLocalTcp(const QString &) {}
    // PortUdpServeur and PortTcpServeur.
    virtual QString GetPortUdpServeur() const { return QString(); }
    virtual void SetPortUdpServeur(const QString &) {}
    virtual QString GetPortTcpServeur() const { return QString(); }
    virtual void SetPortTcpServeur(const QString &) {}
    // Tables (nullptr while the transport has none).
    virtual const TXiClientConnecte *ClientsConnectes() const { return nullptr; }
    virtual const TXiClientPresent *ClientsPresents() const { return nullptr; }
    virtual const TXiClientAContacter *ClientsAContacter() const { return nullptr; }
    virtual void AjouterClientAContacter(const TypeClientAContacter &) {}
    virtual void EffacerBlackListe() {}
    // Opens the transports that the activer flags ask for, without the request events.
    virtual void Demarrer() {}
    virtual void Arreter(TypeModeDeconnexionApplicatif) {}
    virtual void InitialiserPorts() {}
    virtual void SupprimerClientConnecte(qint32, TypeModeDeconnexionApplicatif, double) {}
    virtual void DefinirIdentProfilServeurClient(qint32, quint32) {}
    virtual bool LireClientConnecte(qint32, TypeClientIP &) const { return false; }
    // Whether some connected client of that profile is in a granted state.
    virtual bool ClientAccordePourProfil(quint32) const { return false; }
    virtual void ChangerBaseDemandee(qint32 aIdentConnexion, TypeGenreBaseDemandee aGenre,
                                     const QString &aStrBase) = 0;
};
