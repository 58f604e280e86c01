#pragma once
// Fixtures shared by the transport tests: a transport that keeps what it sends, a mock of the
// black-listing's recording operation, and frames built by hand with zlib.
#include "transport/CommunicationIp.h"
#include "transport/I_SignalementAnomalie.h"

#include <QByteArray>
#include <QtEndian>
#include <gmock/gmock.h>
#include <ostream>
#include <vector>
#include <zlib.h>

// Readable QString values in failure messages.
inline void PrintTo(const QString &aTexte, std::ostream *aFlux)
{
    *aFlux << '"' << aTexte.toStdString() << '"';
}

MATCHER_P(Contient, aTexte, "")
{
    return arg.contains(aTexte);
}

class MockSignalementAnomalie : public ISignalementAnomalie
{
public:
    MOCK_METHOD(void, EnregistrerResultatEvenement,
                (const QString &aNomEvenement, const QString &aIp,
                 const QString &aIdentifiantMachine, bool aEchec, const QString &aRaison),
                (override));
};

struct TypeEnvoiCapture {
    TypeInfosEchange InfosEchange;
    QByteArray Trame;
};

class TCommunicationTest : public TCommunicationIp
{
public:
    TCommunicationTest() { DefinirProtocole(TCP); }

    std::vector<TypeEnvoiCapture> Envois;
    // Every decoded message that reached the dispatch, by order number.
    std::vector<quint32> Dispatches;
    // What the peer may send, asked before each frame (by default everything up to the
    // ceiling).
    TypeBudgetReception Budget;

    using TCommunicationIp::DefinirProtocole;
    using TCommunicationIp::EnregistrerOrdresReseauSerialises;

protected:
    TypeBudgetReception BudgetReception(qint32) const override { return Budget; }
    void AvantTraiterOrdreReseau(const TypeSockAddrIn &, const TypeInfosEchange &,
                                 quint32 aOrdreID) override
    {
        Dispatches.push_back(aOrdreID);
    }
    void EnvoyerDonnees(const TypeInfosEchange &aInfosEchange, const QByteArray &aTrame) override
    {
        Envois.push_back({aInfosEchange, aTrame});
    }
};

namespace trame
{

inline void Ajouter32(QByteArray &a, quint32 v)
{
    char o[4];
    qToLittleEndian(v, o);
    a.append(o, 4);
}

// Inner message bytes, written field by field from the frame tables.
inline QByteArray Message(quint32 aOrdreID, qint32 aIdent, quint8 aGenre, const QByteArray &aParam,
                          qint64 aTailleDeclaree = -1)
{
    QByteArray m;
    m.append(char(1)); // Version
    m.append(char(0)); // reserved
    Ajouter32(m, aOrdreID);
    Ajouter32(m, quint32(aIdent));
    m.append(char(aGenre));
    Ajouter32(m, quint32(aTailleDeclaree < 0 ? aParam.size() : aTailleDeclaree));
    m.append(aParam);
    return m;
}

// zlib stream (RFC 1950) of the bytes, default level, made by zlib directly.
inline QByteArray Compresser(const QByteArray &aOctets)
{
    uLongf taille = compressBound(uLong(aOctets.size()));
    QByteArray sortie(qsizetype(taille), '\0');
    compress2(reinterpret_cast<Bytef *>(sortie.data()), &taille,
              reinterpret_cast<const Bytef *>(aOctets.constData()), uLong(aOctets.size()),
              Z_DEFAULT_COMPRESSION);
    sortie.truncate(qsizetype(taille));
    return sortie;
}

inline QByteArray Decompresser(const QByteArray &aOctets)
{
    QByteArray sortie(1 << 20, '\0');
    uLongf taille = uLongf(sortie.size());
    if (uncompress(reinterpret_cast<Bytef *>(sortie.data()), &taille,
                   reinterpret_cast<const Bytef *>(aOctets.constData()),
                   uLong(aOctets.size())) != Z_OK)
        return QByteArray();
    sortie.truncate(qsizetype(taille));
    return sortie;
}

// Outer frame {Version, Format, Longueur, body}.
inline QByteArray Trame(const QByteArray &aCorps, quint8 aFormat = 1, quint8 aVersion = 1,
                        qint64 aLongueur = -1)
{
    QByteArray t;
    t.append(char(aVersion));
    t.append(char(aFormat));
    Ajouter32(t, quint32(aLongueur < 0 ? aCorps.size() : aLongueur));
    t.append(aCorps);
    return t;
}

inline QByteArray TrameClaire(quint32 aOrdreID, const QByteArray &aParam = QByteArray(),
                              qint32 aIdent = 0, quint8 aGenre = 2)
{
    return Trame(Compresser(Message(aOrdreID, aIdent, aGenre, aParam)));
}

// A compression bomb: the message header declaring aTailleDeclaree, aDebut, then aZeros zero
// bytes (parameter and beyond), deflated in pieces so that the zeros never sit in memory.
// 200 MB make about 200 KB.
inline QByteArray TrameBombe(quint32 aOrdreID, quint32 aTailleDeclaree, qint64 aZeros,
                             const QByteArray &aDebut = QByteArray(), qint32 aIdent = 0)
{
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    QByteArray corps;
    char sortie[65536];
    auto compresser = [&](const QByteArray &aEntree, int aVidage) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(aEntree.constData()));
        z.avail_in = uInt(aEntree.size());
        do {
            z.next_out = reinterpret_cast<Bytef *>(sortie);
            z.avail_out = sizeof sortie;
            deflate(&z, aVidage);
            corps.append(sortie, qsizetype(sizeof sortie - z.avail_out));
        } while (z.avail_out == 0);
    };
    compresser(Message(aOrdreID, aIdent, 2, aDebut, aTailleDeclaree), Z_NO_FLUSH);
    const QByteArray zeros(1 << 20, '\0');
    for (qint64 reste = aZeros; reste > 0; reste -= zeros.size())
        compresser(reste >= zeros.size() ? zeros : zeros.left(qsizetype(reste)), Z_NO_FLUSH);
    compresser(QByteArray(), Z_FINISH);
    deflateEnd(&z);
    return Trame(corps);
}

} // namespace trame
