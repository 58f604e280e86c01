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

    QString GetPortServeur() const override { return PortServeur(); }

    std::vector<TypeEnvoiCapture> Envois;

    using TCommunicationIp::DefinirProtocole;
    using TCommunicationIp::EnregistrerOrdresReseauSerialises;

protected:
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

} // namespace trame
