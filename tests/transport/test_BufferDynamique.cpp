// The reception buffer: chunks, cursor, save point, commit, socket reads and writes.
#include "transport/BufferDynamique.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace
{

QByteArray Lire(TBufferDynamique &b, qint64 n)
{
    QByteArray o(n, '\0');
    return b.Get(o.data(), n) ? o : QByteArray("<refus>");
}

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
    const char *adresse = chunk.constData();
    b.PutChunk(chunk); // shared, not copied
    b.Put("uv", 2);
    std::vector<std::pair<const quint8 *, qint64>> morceaux;
    ASSERT_TRUE(b.Parcourir(4, [&](const quint8 *p, qint64 n) { morceaux.push_back({p, n}); }));
    ASSERT_EQ(morceaux.size(), 2u);
    EXPECT_EQ(reinterpret_cast<const char *>(morceaux[0].first), adresse);
    EXPECT_EQ(morceaux[0].second, 3);
    EXPECT_EQ(morceaux[1].second, 1);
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
    b.Put("z", 1);
    EXPECT_EQ(Lire(b, 1), "z");
}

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
    explicit SocketLimitee(qint64 aCapacite) : FCapacite(aCapacite) { open(WriteOnly); }
    QByteArray Ecrits;
    int Appels = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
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
    QByteArray donnees(3000, Qt::Uninitialized);
    for (int i = 0; i < donnees.size(); ++i)
        donnees[i] = char(i);
    TBufferDynamique b;
    b.Put(donnees.constData(), donnees.size());

    SocketLimitee socket(1500);
    EXPECT_EQ(b.EcrireSocket(socket), 1500);
    EXPECT_EQ(socket.Appels, 2); // 1024, then a short write of 476
    EXPECT_EQ(socket.Ecrits, donnees.left(1500));
    EXPECT_EQ(b.Size(), 1500);
    EXPECT_TRUE(b.Check());

    SocketLimitee suite(10000);
    EXPECT_EQ(b.EcrireSocket(suite), 1500);
    EXPECT_EQ(suite.Ecrits, donnees.mid(1500));
    EXPECT_TRUE(b.EstVide());
}

} // namespace
