// The non-blocking write: bytes go to the system at once while nothing is pending, to the
// socket's buffer behind what is pending otherwise; whatever the system takes only in part
// still reaches the peer whole and in order.
#include "platform/SocketTcp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>

namespace
{

struct Paire {
    QTcpServer Serveur;
    QTcpSocket Emetteur;
    std::unique_ptr<QTcpSocket> Recepteur;

    bool Connecter()
    {
        if (!Serveur.listen(QHostAddress::LocalHost, 0))
            return false;
        Emetteur.connectToHost(QHostAddress::LocalHost, Serveur.serverPort());
        if (!Emetteur.waitForConnected(10000) || !Serveur.waitForNewConnection(10000))
            return false;
        Recepteur.reset(Serveur.nextPendingConnection());
        return Recepteur != nullptr;
    }
};

// Numbered bytes, so that a lost, doubled or swapped piece shows.
QByteArray Numerotes(qint64 aTaille)
{
    QByteArray o(qsizetype(aTaille), Qt::Uninitialized);
    for (qsizetype i = 0; i < o.size(); ++i)
        o[i] = char((i * 7 + i / 251) & 0xFF);
    return o;
}

TEST(NonBlockingWrite, WithNothingPendingTheBytesLeaveWithoutALoopPass)
{
    Paire p;
    ASSERT_TRUE(p.Connecter());
    EXPECT_EQ(platform::EcrireSansBloquer(p.Emetteur, "abcdef", 6), 6);
    EXPECT_EQ(p.Emetteur.bytesToWrite(), 0);
    ASSERT_TRUE(p.Recepteur->waitForReadyRead(10000));
    EXPECT_EQ(p.Recepteur->readAll(), QByteArray("abcdef"));
}

TEST(NonBlockingWrite, WhatTheSystemTakesOnlyInPartArrivesWholeAndInOrder)
{
    Paire p;
    ASSERT_TRUE(p.Connecter());
    const QByteArray attendu = Numerotes(16 * 1024 * 1024);
    auto ecrire = [&](qint64 &aDonne, qint64 aMorceau) {
        const qint64 n = platform::EcrireSansBloquer(p.Emetteur, attendu.constData() + aDonne,
                                                     qMin(aMorceau, attendu.size() - aDonne));
        ASSERT_GE(n, 0);
        aDonne += n;
    };
    // The peer reads nothing until the system's buffers are full and a write is cut: the
    // rest of it waits in the socket's buffer, and the next write queues behind it.
    qint64 donne = 0;
    while (donne < attendu.size() && p.Emetteur.bytesToWrite() == 0)
        ecrire(donne, 1000);
    ASSERT_GT(p.Emetteur.bytesToWrite(), 0) << "the system took all " << donne << " bytes";
    ecrire(donne, 1000);

    QByteArray recu;
    QDeadlineTimer limite(120000);
    while (recu.size() < attendu.size() && !limite.hasExpired()) {
        if (donne < attendu.size())
            ecrire(donne, 64 * 1024);
        QCoreApplication::processEvents();
        if (p.Recepteur->bytesAvailable() == 0)
            p.Recepteur->waitForReadyRead(10);
        recu += p.Recepteur->readAll();
    }
    ASSERT_EQ(recu.size(), attendu.size());
    EXPECT_TRUE(recu == attendu);
}

} // namespace
