#pragma once
// The 16-byte IPv4 socket address of the wire records: family (little-endian), port in
// network order, the four address bytes first byte first, then 8 zero bytes.
#include "core/FluxOctets.h"

#include <QString>
#include <compare>

struct TypeSockAddrIn {
    static constexpr int TailleOctets = 16;
    static constexpr quint16 AF_INET_ = 2;

    quint16 sin_family = AF_INET_;
    quint16 Port = 0;    // host value (written in network order)
    quint32 Adresse = 0; // host value: 127.0.0.1 is 0x7F000001 (written first byte first)

    static TypeSockAddrIn Depuis(quint32 aAdresse, quint16 aPort)
    {
        TypeSockAddrIn a;
        a.Adresse = aAdresse;
        a.Port = aPort;
        return a;
    }

    // Dotted text of the address ("127.0.0.1").
    QString AdresseTexte() const;

    static TypeSockAddrIn Lire(TLecteurOctets &aLecteur);
    void Ecrire(TEcrivainOctets &aEcrivain) const;

    // Ordered as the 16 wire bytes compare.
    friend std::strong_ordering operator<=>(const TypeSockAddrIn &a, const TypeSockAddrIn &b)
    {
        // The family is little-endian on the wire: its low byte comes first.
        const auto famille = [](quint16 f) { return quint16((f << 8) | (f >> 8)); };
        if (auto c = famille(a.sin_family) <=> famille(b.sin_family); c != 0)
            return c;
        if (auto c = a.Port <=> b.Port; c != 0)
            return c;
        return a.Adresse <=> b.Adresse;
    }
    friend bool operator==(const TypeSockAddrIn &, const TypeSockAddrIn &) = default;
};
