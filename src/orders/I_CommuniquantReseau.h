#pragma once
// A session component as the order layer sees it: it sends order objects to the other side
// and tells the state of its transports. Operations in this order: synchronous send,
// asynchronous send, UDP active, TCP active, TCP side in exclusive mode.
#include "platform/Interface.h"
#include "serialization/I_Resultat.h"
#include "transport/Type_Transport.h"

#include <memory>

class TOrdreReseau;

class ICommuniquantReseau : public virtual IInterface
{
public:
    // aProto: 0 UDP, 1 TCP. aOption goes into the serialised-order frame.
    virtual void EnvoyerOrdreReseauSynchrone(qint32 aProto, const TypeInfosEchange &aDestination,
                                             IResultatPtr &aResultat, qint32 aOption,
                                             const std::shared_ptr<TOrdreReseau> &aOrdre) = 0;
    virtual void EnvoyerOrdreReseauAsynchrone(qint32 aProto, const TypeInfosEchange &aDestination,
                                              IResultatPtr &aResultat, qint32 aOption,
                                              const std::shared_ptr<TOrdreReseau> &aOrdre) = 0;
    virtual bool UdpActif() const = 0;
    virtual bool TcpActif() const = 0;
    virtual bool TcpEnModeExclusif() const = 0;
};
