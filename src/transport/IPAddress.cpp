/*
 * Converts IPv4 addresses between text, host values and the stored form, which is in network byte
 * order. Parsing goes through the one-argument Parse, which the other two forms wrap, and text
 * output goes through GetAddressBytes. Arithmetic and shifts use ValeurHote, never the stored
 * field, so results don't depend on the machine's endianness.
 */
#include "transport/IPAddress.h"

#include "core/FormatTexte.h"
#include "transport/Const_Transport.h"

#include <QtEndian>
#include <arpa/inet.h>

TIPAddress TIPAddress::DepuisValeurHote(quint32 aValeur)
{
    TIPAddress a;
    a.FAddress = qint32(qToBigEndian(aValeur));
    return a;
}

quint32 TIPAddress::ValeurHote() const
{
    return qFromBigEndian(quint32(FAddress));
}

std::optional<TIPAddress> TIPAddress::Parse(const QString &aChaine)
{
    QString chaine = aChaine;
    chaine.remove(QLatin1Char(' '));
    // Must come before the system parser, since an all-ones result is refused further down.
    if (chaine == QLatin1String("255.255.255.255"))
        return Broadcast();
    const QByteArray latin = chaine.toLatin1();
    // An embedded null would end the C string early and let the text before it pass as the whole
    // address.
    if (chaine.isEmpty() || latin.size() != chaine.size() || latin.contains('\0'))
        return std::nullopt;
    in_addr adresse{};
    if (inet_aton(latin.constData(), &adresse) == 0)
        return std::nullopt;
    TIPAddress a;
    a.FAddress = qint32(adresse.s_addr); // already in network byte order
    // The broadcast value written any other way is what the system parser returns for an
    // error: it is not an address here.
    if (a.ValeurHote() == 0xFFFFFFFFu)
        return std::nullopt;
    return a;
}

bool TIPAddress::Parse(const QString &aChaine, quint8 &a1, quint8 &a2, quint8 &a3, quint8 &a4)
{
    const auto a = Parse(aChaine);
    if (!a)
        return false;
    const auto octets = a->GetAddressBytes();
    a1 = octets[0];
    a2 = octets[1];
    a3 = octets[2];
    a4 = octets[3];
    return true;
}

// On failure aIPFormattee is left untouched, and the error quotes the text as given, spaces
// included.
QString TIPAddress::TryParse(const QString &aChaine, QString *aIPFormattee)
{
    const auto a = Parse(aChaine);
    if (!a)
        return FormaterTexte(platform::Texte(ressources::TR_AdresseIPInvalide), {aChaine});
    if (aIPFormattee)
        *aIPFormattee = a->ToString();
    return QString();
}

QString TIPAddress::EnChaine(qint32 aAdresse)
{
    TIPAddress a;
    a.FAddress = aAdresse;
    const auto o = a.GetAddressBytes();
    return QStringLiteral("%1.%2.%3.%4").arg(o[0]).arg(o[1]).arg(o[2]).arg(o[3]);
}

std::array<quint8, 4> TIPAddress::GetAddressBytes() const
{
    // 0x7F000001 gives 127, 0, 0, 1.
    const quint32 v = ValeurHote();
    return {quint8(v >> 24), quint8(v >> 16), quint8(v >> 8), quint8(v)};
}

// Swapping bytes is its own inverse, so the NetworkToHostOrder overloads reuse these.
quint16 TIPAddress::HostToNetworkOrder(quint16 aValeur)
{
    return qToBigEndian(aValeur);
}

quint32 TIPAddress::HostToNetworkOrder(quint32 aValeur)
{
    return qToBigEndian(aValeur);
}

quint64 TIPAddress::HostToNetworkOrder(quint64 aValeur)
{
    return qToBigEndian(aValeur);
}

QString TIPEndPoint::ToString() const
{
    return FAdresse.ToString() + QLatin1Char(':') + QString::number(FPort);
}

TypeSockAddrIn TIPEndPoint::SockAddr() const
{
    return TypeSockAddrIn::Depuis(FAdresse.ValeurHote(), FPort);
}
