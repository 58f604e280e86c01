#include "transport/BufferDynamique.h"

#include <QIODevice>
#include <cstring>

namespace
{
constexpr qsizetype kMargeChunk = 1024;
}

TBufferDynamique::TBufferDynamique(qint32 /*aTailleBuffer*/) {}

bool TBufferDynamique::Put(const void *aBuf, qint64 aCount)
{
    if (aCount > 0)
        PutChunk(QByteArray(static_cast<const char *>(aBuf), aCount));
    return true;
}

void TBufferDynamique::PutChunk(QByteArray aChunk)
{
    if (aChunk.isEmpty())
        return;
    // A chunk taken over from a socket may be a large block holding a few bytes. One still
    // waiting when more come is trimmed to its bytes: a frame trickling in costs what it
    // holds, not one block per arrival.
    if (!FChunks.empty() && FChunks.back().capacity() - FChunks.back().size() > kMargeChunk)
        FChunks.back().squeeze();
    FTaille += aChunk.size();
    FChunks.push_back(std::move(aChunk));
}

void TBufferDynamique::Avancer(qint64 aCount)
{
    FTaille -= aCount;
    if (FSauveSrc >= 0)
        FLuDepuisSauve += aCount;
    while (aCount > 0) {
        const qint64 dispo = FChunks[FPremier].size() - FSrc;
        if (aCount < dispo) {
            FSrc += aCount;
            break;
        }
        aCount -= dispo;
        ++FPremier;
        FSrc = 0;
    }
    if (FSauveSrc < 0)
        LibererConsommes();
}

void TBufferDynamique::LibererConsommes()
{
    // Without a save point nothing before the cursor can be needed again.
    std::size_t consommes = FPremier;
    if (consommes < FChunks.size() && FSrc == FChunks[consommes].size()) {
        ++consommes;
        FSrc = 0;
    }
    if (consommes == FChunks.size()) {
        // Drained: the list gives its own allocation back too.
        std::vector<QByteArray>().swap(FChunks);
        FSrc = 0;
    } else if (consommes > 0) {
        FChunks.erase(FChunks.begin(), FChunks.begin() + std::ptrdiff_t(consommes));
    }
    FPremier = 0;
}

qint64 TBufferDynamique::OctetsReserves() const
{
    qint64 total = qint64(FChunks.capacity() * sizeof(QByteArray));
    for (const QByteArray &c : FChunks)
        total += c.capacity();
    return total;
}

bool TBufferDynamique::Get(void *aBuf, qint64 aCount)
{
    auto *dst = static_cast<char *>(aBuf);
    return Parcourir(aCount, [&dst](const quint8 *p, qint64 n) {
        std::memcpy(dst, p, size_t(n));
        dst += n;
    });
}

bool TBufferDynamique::Peek(void *aBuf, qint64 aCount) const
{
    if (aCount < 0 || aCount > FTaille)
        return false;
    auto *dst = static_cast<char *>(aBuf);
    std::size_t chunk = FPremier;
    qint64 src = FSrc;
    while (aCount > 0) {
        const QByteArray &c = FChunks[chunk];
        const qint64 n = qMin<qint64>(aCount, c.size() - src);
        std::memcpy(dst, c.constData() + src, size_t(n));
        dst += n;
        aCount -= n;
        ++chunk;
        src = 0;
    }
    return true;
}

void TBufferDynamique::Sauver()
{
    // A new save point replaces the old one: what lies before the cursor is no longer needed.
    if (FSauveSrc >= 0)
        ReInitSauvegarde();
    FSauvePremier = FPremier;
    FSauveSrc = FSrc;
    FLuDepuisSauve = 0;
}

void TBufferDynamique::Restaurer()
{
    if (FSauveSrc < 0)
        return;
    FPremier = FSauvePremier;
    FSrc = FSauveSrc;
    FTaille += FLuDepuisSauve;
    FLuDepuisSauve = 0;
    FSauveSrc = -1;
    LibererConsommes();
}

void TBufferDynamique::ReInitSauvegarde()
{
    FSauveSrc = -1;
    FLuDepuisSauve = 0;
    LibererConsommes();
}

void TBufferDynamique::Clear()
{
    std::vector<QByteArray>().swap(FChunks);
    FPremier = 0;
    FSrc = 0;
    FSauvePremier = 0;
    FSauveSrc = -1;
    FTaille = 0;
    FLuDepuisSauve = 0;
}

qint64 TBufferDynamique::LireSocket(QIODevice &aSocket)
{
    const qint64 disponible = aSocket.bytesAvailable();
    if (disponible <= 0)
        return 0;
    // read(qint64) hands over the device's own buffer block, without a copy, when it holds
    // exactly what is readable; the copy into our own chunk would leave that block (16 KiB for
    // a socket) with the device for as long as the connection lives.
    QByteArray chunk = aSocket.read(disponible);
    const qint64 lus = chunk.size();
    PutChunk(std::move(chunk));
    return lus;
}

qint64 TBufferDynamique::EcrireSocket(QIODevice &aSocket)
{
    qint64 total = 0;
    char piece[1024];
    while (FTaille > 0) {
        const qint64 n = qMin<qint64>(FTaille, sizeof piece);
        Peek(piece, n);
        const qint64 ecrits = aSocket.write(piece, n);
        if (ecrits <= 0)
            break;
        Avancer(ecrits);
        total += ecrits;
        if (ecrits < n)
            break;
    }
    if (FSauveSrc < 0)
        LibererConsommes();
    return total;
}

bool TBufferDynamique::Check() const
{
    qint64 total = 0;
    for (std::size_t i = 0; i < FChunks.size(); ++i) {
        if (FChunks[i].isEmpty())
            return false;
        if (i >= FPremier)
            total += FChunks[i].size();
    }
    if (FChunks.empty())
        return FTaille == 0 && FPremier == 0 && FSrc == 0;
    if (FPremier > FChunks.size() || (FPremier == FChunks.size() && FSrc != 0))
        return false;
    if (FPremier < FChunks.size() && FSrc > FChunks[FPremier].size())
        return false;
    if (FSauveSrc >= 0 && (FSauvePremier > FPremier ||
                           (FSauvePremier == FPremier && FSauveSrc > FSrc) || FSauvePremier != 0))
        return false;
    return total - FSrc == FTaille;
}
