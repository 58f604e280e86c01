#pragma once
// IPv4 address and end point values.
#include "core/Type_SockAddrIn.h"

#include <QString>
#include <array>
#include <optional>

class TIPAddress
{
public:
    static constexpr quint16 AF_INET_ = 2;

    TIPAddress() = default;
    // From the address as a host value (127.0.0.1 is 0x7F000001).
    static TIPAddress DepuisValeurHote(quint32 aValeur);

    static TIPAddress Any() { return DepuisValeurHote(0); }
    static TIPAddress Broadcast() { return DepuisValeurHote(0xFFFFFFFFu); }
    static TIPAddress Loopback() { return DepuisValeurHote(0x7F000001u); }

    // Spaces removed; "255.255.255.255" is the broadcast address; otherwise any form the
    // system's address parser accepts ("a.b.c.d", "a.b.c", "a.b", "a", hexadecimal or octal
    // parts). Nothing when invalid.
    static std::optional<TIPAddress> Parse(const QString &aChaine);
    // The four bytes, first byte first; false when invalid.
    static bool Parse(const QString &aChaine, quint8 &a1, quint8 &a2, quint8 &a3, quint8 &a4);
    // Empty when valid (aIPFormattee receives the dotted text), else the error text.
    static QString TryParse(const QString &aChaine, QString *aIPFormattee = nullptr);

    // Dotted text of an address given in network byte order.
    static QString EnChaine(qint32 aAdresse);
    QString ToString() const { return EnChaine(FAddress); }

    qint32 Address() const { return FAddress; } // network byte order
    quint32 ValeurHote() const;
    bool IsLoopback() const { return (ValeurHote() >> 24) == 127; }
    bool Equal(const TIPAddress &aAutre) const { return FAddress == aAutre.FAddress; }
    std::array<quint8, 4> GetAddressBytes() const;

    static quint16 HostToNetworkOrder(quint16 aValeur);
    static quint32 HostToNetworkOrder(quint32 aValeur);
    static quint64 HostToNetworkOrder(quint64 aValeur);
    static quint16 NetworkToHostOrder(quint16 aValeur) { return HostToNetworkOrder(aValeur); }
    static quint32 NetworkToHostOrder(quint32 aValeur) { return HostToNetworkOrder(aValeur); }
    static quint64 NetworkToHostOrder(quint64 aValeur) { return HostToNetworkOrder(aValeur); }

    friend bool operator==(const TIPAddress &, const TIPAddress &) = default;

private:
    qint32 FAddress = 0;
    quint16 FAddressFamily = AF_INET_;
};

class TIPEndPoint
{
public:
    TIPEndPoint() = default;
    TIPEndPoint(const TIPAddress &aAdresse, quint16 aPort) : FAdresse(aAdresse), FPort(aPort) {}

    const TIPAddress &Adresse() const { return FAdresse; }
    quint16 Port() const { return FPort; }
    QString ToString() const;
    TypeSockAddrIn SockAddr() const;

private:
    TIPAddress FAdresse;
    quint16 FPort = 0;
};
