// The reception buffer: chunks, cursor, save point, commit, socket reads and writes.
#include "../common/TestHelpers.h"
#include "transport/BufferDynamique.h"

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Turns a refused Get into the text "<refus>", so a refusal shows in EXPECT_EQ as a readable
// mismatch instead of zero bytes that look like data.
QByteArray Lire(TBufferDynamique &b, qint64 n)
{
    QByteArray o(n, '\0');
    return b.Get(o.data(), n) ? o : QByteArray("<refus>");
}

// Four insertions of 3, 0, 4 and 1 bytes make 8. After "ab", the read of 5 takes "c" from the
// first chunk and "defg" from the second, so the cursor must cross a chunk boundary inside one
// Get. The empty Put must not disturb that.
TEST(BufferDynamique, ReadsAcrossChunks)
{
    TBufferDynamique b(512);
    EXPECT_TRUE(b.EstVide());
    b.Put("abc", 3);
    b.Put("", 0);
    b.PutChunk("defg");
    b.Put("h", 1);
    EXPECT_EQ(b.Size(), 8);
    EXPECT_EQ(Lire(b, 2), "ab");
    EXPECT_EQ(Lire(b, 5), "cdefg");
    EXPECT_EQ(Lire(b, 2), "<refus>"); // only one byte left: nothing consumed
    EXPECT_EQ(b.Size(), 1);
    EXPECT_EQ(Lire(b, 1), "h");
    EXPECT_TRUE(b.EstVide());
    EXPECT_TRUE(b.Check());
    EXPECT_EQ(b.FreeSize(), 0x7FFFFFE);
}

// Reading 6 of the 8 bytes passes the whole first chunk and enters the second. Restoring therefore
// works only if a fully read chunk is kept while a save point exists.
TEST(BufferDynamique, RestoreGoesBackToTheSavePoint)
{
    TBufferDynamique b;
    b.Put("0123", 4);
    b.Put("4567", 4);
    b.Sauver();
    EXPECT_EQ(Lire(b, 6), "012345");
    b.Restaurer();
    EXPECT_EQ(b.Size(), 8);
    EXPECT_TRUE(b.Check());
    EXPECT_EQ(Lire(b, 8), "01234567");
}

// The commit falls inside a chunk: 5 bytes read means the first chunk plus one byte of the second.
// The 3 bytes left must start at "5", even after the Restaurer that follows.
TEST(BufferDynamique, ReInitSaveCommitsWhatWasRead)
{
    TBufferDynamique b;
    b.Put("0123", 4);
    b.Put("4567", 4);
    b.Sauver();
    EXPECT_EQ(Lire(b, 5), "01234");
    b.ReInitSauvegarde();
    EXPECT_FALSE(b.ASauvegarde());
    b.Restaurer(); // no save point any more: nothing moves
    EXPECT_EQ(b.Size(), 3);
    EXPECT_TRUE(b.Check());
    EXPECT_EQ(Lire(b, 3), "567");
}

TEST(BufferDynamique, WalkGivesTheChunksInPlace)
{
    TBufferDynamique b;
    QByteArray chunk("xyz");
    // Taken through constData, which does not detach; the non-const data() could give the array a
    // new block once it is shared, and the address comparison below would then mean nothing.
    const char *adresse = chunk.constData();
    b.PutChunk(chunk); // shared, not copied
    b.Put("uv", 2);
    std::vector<std::pair<const quint8 *, qint64>> morceaux;
    // A walk consumes like a read: 4 bytes out of "xyz" and "uv" arrive as pieces of 3 and 1,
    // leaving "v". The pointers are kept for an address comparison and are not dereferenced after
    // the walk, since a consumed chunk may be gone by then.
    ASSERT_TRUE(b.Parcourir(4, [&](const quint8 *p, qint64 n) { morceaux.push_back({p, n}); }));
    ASSERT_EQ(morceaux.size(), 2u);
    EXPECT_EQ(reinterpret_cast<const char *>(morceaux[0].first), adresse);
    EXPECT_EQ(morceaux[0].second, 3);
    EXPECT_EQ(morceaux[1].second, 1);
    // Two bytes asked with one left: the walk is refused as a whole, and the size stays at 1.
    EXPECT_FALSE(b.Parcourir(2, [](const quint8 *, qint64) {}));
    EXPECT_EQ(b.Size(), 1);
}

TEST(BufferDynamique, ClearEmptiesEverything)
{
    TBufferDynamique b;
    b.Put("abc", 3);
    b.Sauver();
    Lire(b, 1);
    b.Clear();
    EXPECT_TRUE(b.EstVide());
    EXPECT_FALSE(b.ASauvegarde());
    EXPECT_TRUE(b.Check());
    // A cursor left at 1 by the earlier read would skip this byte, so reading it back shows that
    // Clear also resets the position.
    b.Put("z", 1);
    EXPECT_EQ(Lire(b, 1), "z");
}

// A QBuffer stands in for the socket because LireSocket accepts a QIODevice. The second call must
// return 0 at the end of the data, not an error value.
TEST(BufferDynamique, ReadSocketAppendsEverythingReadable)
{
    QByteArray source("donnees recues");
    QBuffer socket(&source);
    ASSERT_TRUE(socket.open(QIODevice::ReadOnly));
    TBufferDynamique b;
    EXPECT_EQ(b.LireSocket(socket), source.size());
    EXPECT_EQ(b.LireSocket(socket), 0); // nothing more readable
    EXPECT_EQ(Lire(b, source.size()), source);
}

// A device that accepts a fixed number of bytes in all.
class SocketLimitee : public QIODevice
{
public:
    // The device opens itself here because QIODevice::write refuses a device that is not open for
    // writing.
    explicit SocketLimitee(qint64 aCapacite) : FCapacite(aCapacite) { open(WriteOnly); }
    QByteArray Ecrits;
    int Appels = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Accepts what still fits and reports that count. With a capacity of 1500, a first block of
    // 1024 passes whole and a second one of 1024 is cut to 476; once full, it returns 0.
    qint64 writeData(const char *aDonnees, qint64 aTaille) override
    {
        ++Appels;
        const qint64 n = qMin(aTaille, FCapacite - Ecrits.size());
        Ecrits.append(aDonnees, n);
        return n;
    }

private:
    qint64 FCapacite;
};

TEST(BufferDynamique, WriteSocketIn1024ChunksStopsAtTheFirstShortWrite)
{
    // The values repeat every 256 bytes, and 1500 is 5 x 256 + 220, so the second half starts
    // inside a cycle. Resending from the beginning instead of from the cursor would not match.
    QByteArray donnees(3000, Qt::Uninitialized);
    for (int i = 0; i < donnees.size(); ++i)
        donnees[i] = char(i);
    TBufferDynamique b;
    b.Put(donnees.constData(), donnees.size());

    SocketLimitee socket(1500);
    EXPECT_EQ(b.EcrireSocket(socket), 1500);
    EXPECT_EQ(socket.Appels, 2); // 1024, then a short write of 476
    EXPECT_EQ(socket.Ecrits, donnees.left(1500));
    // Bytes the device did not accept must stay queued: 3000 - 1500 remain, and the next device
    // receives them from exactly that point.
    EXPECT_EQ(b.Size(), 1500);
    EXPECT_TRUE(b.Check());

    SocketLimitee suite(10000);
    EXPECT_EQ(b.EcrireSocket(suite), 1500);
    EXPECT_EQ(suite.Ecrits, donnees.mid(1500));
    EXPECT_TRUE(b.EstVide());
}

// Every way a queue drains (reading, committing a save point, going back to it and reading on,
// clearing) leaves it holding no memory; while bytes wait, it holds them.
struct CasVidage {
    // Given to SCOPED_TRACE, so a failed check names the case it belongs to.
    const char *Nom;
    // Must leave the queue empty by its own route; the checks shared by the cases run after it.
    std::function<void(TBufferDynamique &)> Vider;
};

TEST(BufferDynamique, DrainedQueueHoldsNoMemory)
{
    const CasVidage cas[] = {
        {"read", [](TBufferDynamique &b) { Lire(b, b.Size()); }},
        {"read in pieces",
         [](TBufferDynamique &b) {
             // 700 does not divide the 40005 queued bytes: 57 full reads are followed by one of
             // 105, and several reads stop in the middle of the large chunk.
             while (!b.EstVide())
                 Lire(b, qMin<qint64>(b.Size(), 700));
         }},
        {"save, read, commit",
         [](TBufferDynamique &b) {
             b.Sauver();
             Lire(b, b.Size());
             EXPECT_GT(b.OctetsReserves(), 0); // the save point still needs them
             b.ReInitSauvegarde();
         }},
        {"save, read, restore, read",
         [](TBufferDynamique &b) {
             b.Sauver();
             // Stopping one byte before the end passes the large chunk while the save point still
             // needs it, so the restore has to bring it back.
             Lire(b, b.Size() - 1);
             b.Restaurer();
             // No commit follows this read, yet zero reserved bytes are expected afterwards: going
             // back to the save point must also end it.
             Lire(b, b.Size());
         }},
        {"new save point after reading",
         [](TBufferDynamique &b) {
             b.Sauver();
             Lire(b, b.Size());
             b.Sauver(); // commits the first one
             EXPECT_EQ(b.OctetsReserves(), 0);
             b.ReInitSauvegarde();
         }},
        {"walk", [](TBufferDynamique &b) { b.Parcourir(b.Size(), [](const quint8 *, qint64) {}); }},
        {"clear", [](TBufferDynamique &b) { b.Clear(); }},
    };
    // This array keeps its own reference during the whole loop, so a figure of zero below
    // describes what the queue holds, not what the allocator got back.
    const QByteArray gros(40000, 'x');
    for (const CasVidage &c : cas) {
        SCOPED_TRACE(c.Nom);
        TBufferDynamique b;
        EXPECT_EQ(b.OctetsReserves(), 0);
        b.Put("abc", 3);
        b.PutChunk(gros);
        b.Put("de", 2);
        EXPECT_GE(b.OctetsReserves(), gros.size());
        c.Vider(b);
        EXPECT_TRUE(b.EstVide());
        EXPECT_TRUE(b.Check());
        EXPECT_EQ(b.OctetsReserves(), 0);
        // Used again after drained, it works as new.
        b.Put("fg", 2);
        EXPECT_EQ(Lire(b, 2), "fg");
        EXPECT_EQ(b.OctetsReserves(), 0);
    }
}

TEST(BufferDynamique, PartlyReadQueueKeepsOnlyWhatIsStillNeeded)
{
    TBufferDynamique b;
    const QByteArray gros(40000, 'x');
    b.PutChunk(gros);
    b.Put("tail", 4);
    // Reads 40001 bytes: the whole large chunk and one byte of "tail", leaving "ail" in a chunk
    // that is partly read.
    EXPECT_EQ(Lire(b, gros.size() + 1), gros + "t");
    // The large chunk is consumed and gone; the one still being read stays.
    EXPECT_LT(b.OctetsReserves(), 1024);
    EXPECT_EQ(Lire(b, 3), "ail");
    EXPECT_EQ(b.OctetsReserves(), 0);
}

TEST(BufferDynamique, ReadSocketTakesEveryByteOfALoopbackSocketInOrder)
{
    QTcpServer serveur;
    // Port 0 lets the system choose a free port, so parallel runs do not collide.
    ASSERT_TRUE(serveur.listen(QHostAddress::LocalHost, 0));
    QTcpSocket emetteur;
    emetteur.connectToHost(QHostAddress::LocalHost, serveur.serverPort());
    ASSERT_TRUE(zebtest::AttendreQue([&] { return serveur.hasPendingConnections(); }));
    // The accepted socket is a child of the server. It is declared after the server and so
    // destroyed first, which removes it from its parent and avoids a second delete.
    std::unique_ptr<QTcpSocket> recepteur(serveur.nextPendingConnection());
    ASSERT_TRUE(
        zebtest::AttendreQue([&] { return emetteur.state() == QAbstractSocket::ConnectedState; }));

    QByteArray attendu;
    TBufferDynamique b;
    QByteArray recu;
    for (int envoi = 0; envoi < 5; ++envoi) {
        // Sizes on both sides of the socket's own block.
        const QByteArray bloc(envoi % 2 ? 50000 : 300, char('a' + envoi));
        attendu += bloc;
        emetteur.write(bloc);
        // The condition does the reading itself, because a block of 50000 bytes may arrive in
        // several pieces and each evaluation appends what is there. The queue was emptied in the
        // previous round, so its size can be compared with this block alone.
        ASSERT_TRUE(zebtest::AttendreQue([&] {
            b.LireSocket(*recepteur);
            return b.Size() == bloc.size();
        }));
        recu += Lire(b, b.Size());
        EXPECT_EQ(b.OctetsReserves(), 0);
        EXPECT_EQ(recepteur->bytesAvailable(), 0);
    }
    EXPECT_EQ(recu, attendu);
}

TEST(BufferDynamique, FrameTricklingInBlockSizedArrivalsCostsWhatItHolds)
{
    // Each arrival a large block holding one byte, as a socket's own block can be.
    TBufferDynamique b;
    for (int i = 0; i < 200; ++i) {
        QByteArray arrivee;
        // The reserved capacity belongs to the block and follows it when it is shared. Kept as
        // they come, 200 arrivals would hold 200 x 16384 = 3276800 bytes for 200 useful ones.
        arrivee.reserve(16384);
        arrivee.append(char('a' + i % 26));
        b.PutChunk(arrivee);
    }
    EXPECT_EQ(b.Size(), 200);
    // Only the last arrival may still be a whole block.
    EXPECT_LT(b.OctetsReserves(), 16384 + 200 * 64 + 200 * qint64(sizeof(QByteArray)));
    const QByteArray lu = Lire(b, 200);
    // The letters restart after 26 arrivals, so the 27th byte is "a" again; the order across 27
    // separate arrivals is checked here.
    EXPECT_EQ(lu.left(27), "abcdefghijklmnopqrstuvwxyza");
    EXPECT_EQ(b.OctetsReserves(), 0);
}

} // namespace
