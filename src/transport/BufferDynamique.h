#pragma once
// Reception (or emission) byte queue of one peer: a list of chunks, a read cursor and one save
// point. Each arrival becomes one chunk as it is (no copy into a contiguous buffer); a frame
// split across arrivals is read across chunks; what was read is freed on commit. An empty
// queue holds no memory at all: an idle connection costs only the object. Owners share
// it through std::shared_ptr: a reader holds its own reference while it decodes, so that a
// handler removing the peer does not free the buffer under it.
#include <QByteArray>
#include <QtGlobal>
#include <vector>

class QIODevice;

class TBufferDynamique
{
public:
    // The size argument is kept for callers; chunks take the size of each arrival.
    explicit TBufferDynamique(qint32 aTailleBuffer = 512);

    // Appends a copy of aCount bytes as a new chunk (nothing for 0). Always true.
    bool Put(const void *aBuf, qint64 aCount);
    // Appends the bytes as a new chunk without copying them.
    void PutChunk(QByteArray aChunk);
    // Copies aCount bytes out and advances; false (nothing consumed) when fewer are readable.
    bool Get(void *aBuf, qint64 aCount);
    // Advances over aCount bytes, handing each piece to aVisiteur(const quint8 *, qint64) in
    // place; false (nothing consumed) when fewer are readable.
    template <class F> bool Parcourir(qint64 aCount, F &&aVisiteur);
    // Copies aCount bytes out without moving the cursor; false when fewer are readable.
    bool Peek(void *aBuf, qint64 aCount) const;

    qint64 Size() const { return FTaille; }
    // Heap bytes the queue holds (chunk capacities and the chunk list): 0 once it is empty.
    qint64 OctetsReserves() const;
    qint64 FreeSize() const { return 0x7FFFFFE; }
    bool EstVide() const { return FTaille == 0; }

    // Save point: Sauver records the cursor, Restaurer moves back to it, ReInitSauvegarde
    // commits (frees every chunk before the cursor's chunk and forgets the save point).
    void Sauver();
    void Restaurer();
    void ReInitSauvegarde();
    bool ASauvegarde() const { return FSauveSrc >= 0; }
    void Clear();

    // Appends one chunk with every byte the device has readable; returns the count. The device's
    // own block is taken over when it holds exactly those bytes, so the device keeps no block.
    qint64 LireSocket(QIODevice &aSocket);
    // Writes the readable bytes in pieces of at most 1024, consuming what the device accepted;
    // stops at the first short write. Returns the count written.
    qint64 EcrireSocket(QIODevice &aSocket);

    // Consistency of the chunk list and counters.
    bool Check() const;

private:
    void Avancer(qint64 aCount);
    void LibererConsommes();

    std::vector<QByteArray> FChunks; // front: save point's chunk (or the cursor's, without one)
    std::size_t FPremier = 0;        // index of the chunk holding the cursor
    qint64 FSrc = 0;                 // cursor offset in that chunk
    std::size_t FSauvePremier = 0;   // chunk of the save point
    qint64 FSauveSrc = -1;           // offset of the save point; -1 = none
    qint64 FTaille = 0;              // readable bytes
    qint64 FLuDepuisSauve = 0;       // bytes read since the save point
};

template <class F> bool TBufferDynamique::Parcourir(qint64 aCount, F &&aVisiteur)
{
    if (aCount < 0 || aCount > FTaille)
        return false;
    qint64 reste = aCount;
    std::size_t chunk = FPremier;
    qint64 src = FSrc;
    while (reste > 0) {
        const QByteArray &c = FChunks[chunk];
        const qint64 n = qMin<qint64>(reste, c.size() - src);
        if (n > 0)
            aVisiteur(reinterpret_cast<const quint8 *>(c.constData()) + src, n);
        reste -= n;
        ++chunk;
        src = 0;
    }
    Avancer(aCount);
    return true;
}
