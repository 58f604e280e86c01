#pragma once
// The demonstration echo, as a real client asks a main server for a service: a
// TOrdreInvocationService sent through the main server's interlocutor 2, naming the echo
// service by its GUID and the operation "Echo", its argument a TChargeEchoDemo. The service
// returns a TChargeEchoDemo with the same bytes. A relay knows the order class and forwards
// it to the main server; it does not need to know TChargeEchoDemo.
#include "orders/OrdreInvocationService.h"
#include "serialization/ObjetSerialisable.h"

#include <QByteArray>
#include <QUuid>

namespace echodemo
{
// Published by the demonstration server in its extension dictionary.
inline const QUuid GuidService{"{78609F91-8408-47C1-BB26-9E29A0119E17}"};
inline const QString Operation = QStringLiteral("Echo");
// The main server's interlocutor the echo is addressed to.
inline constexpr qint32 IdentInterlocuteur = 2;
} // namespace echodemo

// The echo's argument and return: a byte count (Cardinal), then the bytes.
class TChargeEchoDemo : public TObjetSerialisable
{
    ZEB_CLASSE_SERIALISABLE()

public:
    TChargeEchoDemo() = default;
    explicit TChargeEchoDemo(const QByteArray &aOctets) : FOctets(aOctets) {}
    const QByteArray &Octets() const { return FOctets; }

protected:
    void EcrireContenu(IFormatter &aFormatter, const TFormeSerialisation &aMode) const override;
    void LireContenu(IFormatter &aFormatter, const TFormeSerialisation &aMode) override;

private:
    QByteArray FOctets;
};

// aTaille bytes of a recognisable pattern (the alphabet, over and over).
QByteArray ChargeEchoParDefaut(qint32 aTaille);
// The invocation of the echo service with aCharge, for aInterlocuteur (whose ident goes on
// the wire).
std::shared_ptr<TOrdreInvocationService> CreerRequeteEcho(const QByteArray &aCharge,
                                                          const IInterlocuteurPtr &aInterlocuteur);
