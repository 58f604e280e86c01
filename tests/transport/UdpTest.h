#pragma once
// Fixtures of the UDP transport tests: a bare datagram socket standing for a peer, frames
// read back field by field, and waiting on the event loop.
#include "../common/TestHelpers.h"
#include "TransportTest.h"
#include "platform/SocketUdp.h"
#include "transport/Const_Transport.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>

namespace udptest
{

inline constexpr quint32 LOOPBACK = 0x7F000001u;

// One message read back from a clear datagram holding one frame.
struct TypeMessageLu {
    quint32 OrdreID = 0;
    qint32 Ident = 0;
    quint8 Genre = 0;
    QByteArray Parametre;
};

// Reads the outer frame {Version 1, Format 1, Longueur} and its zlib body field by field.
inline bool LireMessage(const QByteArray &aDatagramme, TypeMessageLu &aMessage)
{
    if (aDatagramme.size() < 6 || aDatagramme[0] != 1 || aDatagramme[1] != 1)
        return false;
    const quint32 longueur = qFromLittleEndian<quint32>(aDatagramme.constData() + 2);
    if (longueur != quint32(aDatagramme.size() - 6))
        return false;
    const QByteArray m = trame::Decompresser(aDatagramme.mid(6));
    if (m.size() < 15)
        return false;
    aMessage.OrdreID = qFromLittleEndian<quint32>(m.constData() + 2);
    aMessage.Ident = qFromLittleEndian<qint32>(m.constData() + 6);
    aMessage.Genre = quint8(m[10]);
    const quint32 taille = qFromLittleEndian<quint32>(m.constData() + 11);
    aMessage.Parametre = m.mid(15);
    return quint32(aMessage.Parametre.size()) == taille;
}

// A peer made of a bare socket on 127.0.0.1: keeps every datagram it receives.
class TPairUdp
{
public:
    explicit TPairUdp(const QString &aAdresse = QStringLiteral("127.0.0.1"))
    {
        EXPECT_TRUE(FSocket.Ouvrir(aAdresse, QStringLiteral("0")));
        FSocket.SurDonneesRecues = [this] {
            platform::TypeDatagramme d;
            while (FSocket.Recevoir(d, 65536))
                Recus.push_back(d);
        };
    }
    quint16 Port() const { return FSocket.PortLocal(); }
    void Envoyer(const QByteArray &aDatagramme, quint16 aPort)
    {
        ASSERT_TRUE(FSocket.Envoyer(aDatagramme, LOOPBACK, aPort));
    }
    // Waits for a message of that order; false when none came.
    bool Attendre(quint32 aOrdreID, TypeMessageLu *aMessage = nullptr)
    {
        std::size_t vus = 0;
        return zebtest::AttendreQue([&] {
            for (; vus < Recus.size(); ++vus) {
                TypeMessageLu m;
                if (LireMessage(Recus[vus].Donnees, m) && m.OrdreID == aOrdreID) {
                    if (aMessage)
                        *aMessage = m;
                    ++vus;
                    return true;
                }
            }
            return false;
        });
    }
    std::size_t Compter(quint32 aOrdreID) const
    {
        std::size_t n = 0;
        for (const auto &d : Recus) {
            TypeMessageLu m;
            n += LireMessage(d.Donnees, m) && m.OrdreID == aOrdreID;
        }
        return n;
    }

    std::vector<platform::TypeDatagramme> Recus;

private:
    platform::TSocketUdp FSocket;
};

} // namespace udptest
