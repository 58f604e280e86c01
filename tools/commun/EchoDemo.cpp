/*
 * Carries the echo's bytes as a count followed by the data, and builds both the default payload
 * and the service order that transports it. Writing and reading must keep the same order and the
 * same count type.
 */
#include "EchoDemo.h"

#include "serialization/ExceptionsSerialisation.h"
#include "serialization/I_Formatter.h"

ZEB_DEFINIR_CLASSE(TChargeEchoDemo, TObjetSerialisable, nullptr)

void TChargeEchoDemo::EcrireContenu(IFormatter &aFormatter, const TFormeSerialisation &) const
{
    aFormatter.EcrireCardinal(static_cast<quint32>(FOctets.size()));
    aFormatter.Ecrire(FOctets.constData(), FOctets.size());
}

void TChargeEchoDemo::LireContenu(IFormatter &aFormatter, const TFormeSerialisation &)
{
    quint32 taille = 0;
    aFormatter.LireCardinal(taille);
    // A count beyond what the frame holds is a damaged frame, not an allocation request.
    if (taille > static_cast<quint64>(aFormatter.OctetsRestants()))
        throw EReadError();
    QByteArray octets(static_cast<qsizetype>(taille), Qt::Uninitialized);
    // Fills the whole uninitialised buffer; FOctets is replaced only afterwards, so an exception
    // here leaves its old content.
    aFormatter.Lire(octets.data(), taille);
    FOctets = std::move(octets);
}

QByteArray ChargeEchoParDefaut(qint32 aTaille)
{
    // A negative size gives an empty payload; 28 gives "a" to "z", then "ab".
    QByteArray charge(qMax(0, aTaille), Qt::Uninitialized);
    for (qsizetype i = 0; i < charge.size(); ++i)
        charge[i] = static_cast<char>('a' + i % 26);
    return charge;
}

std::shared_ptr<TOrdreInvocationService> CreerRequeteEcho(const QByteArray &aCharge,
                                                          const IInterlocuteurPtr &aInterlocuteur)
{
    auto requete = std::make_shared<TOrdreInvocationService>(
        echodemo::GuidService, echodemo::Operation, std::make_shared<TChargeEchoDemo>(aCharge));
    requete->SetInterlocuteur(aInterlocuteur);
    return requete;
}
