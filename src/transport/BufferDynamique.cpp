#include "transport/BufferDynamique.h"

#include <QIODevice>
#include <cstring>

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
    while (FPremier > 0) {
        FChunks.pop_front();
        --FPremier;
    }
    if (!FChunks.empty() && FSrc == FChunks.front().size()) {
        FChunks.pop_front();
        FSrc = 0;
    }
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
    FChunks.clear();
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
    QByteArray chunk(disponible, Qt::Uninitialized);
    const qint64 lus = aSocket.read(chunk.data(), disponible);
    if (lus <= 0)
        return 0;
    chunk.truncate(lus);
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
