#pragma once
// The formatter of the wire: little-endian simple types with no tag and no alignment,
// strings as a 4-byte byte count then the encoded bytes, GUIDs as their 16 bytes in memory
// order (32-bit, 16-bit and 16-bit fields little-endian, then 8 bytes).
#include "serialization/CustomFormatter.h"

#include <QVector>

class TBinaryFormatter : public TCustomFormatter, public virtual IBinaryFormatter
{
public:
    using TCustomFormatter::TCustomFormatter;

    QString NomClasse() const override { return QStringLiteral("TBinaryFormatter"); }
    QByteArray Octets() const override;

    qint64 EcrireBoolean(bool aValeur) override;
    qint64 LireBoolean(bool &aValeur) override;
    qint64 EcrireChar(char16_t aValeur) override;
    qint64 LireChar(char16_t &aValeur) override;
    qint64 EcrireShortInt(qint8 aValeur) override;
    qint64 LireShortInt(qint8 &aValeur) override;
    qint64 EcrireSmallInt(qint16 aValeur) override;
    qint64 LireSmallInt(qint16 &aValeur) override;
    qint64 EcrireLongInt(qint32 aValeur) override;
    qint64 LireLongInt(qint32 &aValeur) override;
    qint64 EcrireInt64(qint64 aValeur) override;
    qint64 LireInt64(qint64 &aValeur) override;
    qint64 EcrireInteger(qint32 aValeur) override;
    qint64 LireInteger(qint32 &aValeur) override;
    qint64 EcrireByte(quint8 aValeur) override;
    qint64 LireByte(quint8 &aValeur) override;
    qint64 EcrireWord(quint16 aValeur) override;
    qint64 LireWord(quint16 &aValeur) override;
    qint64 EcrireLongWord(quint32 aValeur) override;
    qint64 LireLongWord(quint32 &aValeur) override;
    qint64 EcrireCardinal(quint32 aValeur) override;
    qint64 LireCardinal(quint32 &aValeur) override;
    qint64 EcrireSingle(float aValeur) override;
    qint64 LireSingle(float &aValeur) override;
    qint64 EcrireDouble(double aValeur) override;
    qint64 LireDouble(double &aValeur) override;
    qint64 EcrireExtended(long double aValeur) override;
    qint64 LireExtended(long double &aValeur) override;
    qint64 EcrireReal(double aValeur) override;
    qint64 LireReal(double &aValeur) override;
    qint64 EcrireDateTime(double aValeur) override;
    qint64 LireDateTime(double &aValeur) override;
    qint64 EcrireString(const QString &aValeur) override;
    qint64 LireString(QString &aValeur) override;
    qint64 EcrireGUID(const QUuid &aValeur) override;
    qint64 LireGUID(QUuid &aValeur) override;

    qint64 Ecrire(const void *aDonnees, qint64 aTaille) override;
    qint64 Lire(void *aDonnees, qint64 aTaille) override;

protected:
    // Unframed bytes, whatever the subclass does with raw blocks.
    qint64 EcrireBrut(const void *aDonnees, qint64 aTaille);
    qint64 LireBrut(void *aDonnees, qint64 aTaille);

private:
    template <class T> qint64 EcrireEntier(T aValeur);
    template <class T> qint64 LireEntier(T &aValeur);
};

// Prefixes every raw block with its 32-bit length and can open nested size-prefixed
// sections (the network database files).
class TBinaryFormatterWithSize : public TBinaryFormatter
{
public:
    using TBinaryFormatter::TBinaryFormatter;

    QString NomClasse() const override { return QStringLiteral("TBinaryFormatterWithSize"); }

    // A raw block: its length (32-bit), then its bytes. Reading wants the same length.
    qint64 Ecrire(const void *aDonnees, qint64 aTaille) override;
    qint64 Lire(void *aDonnees, qint64 aTaille) override;
    // A raw block whose length the reader learns from the stream.
    qint64 EcrireBloc(const QByteArray &aBloc);
    qint64 LireBloc(QByteArray &aBloc);

    // Writing a section: a 32-bit length placeholder, filled in when the section ends.
    // Needs a stream that can seek.
    qint64 DebuterSection();
    qint64 TerminerSection();
    // Reading a section: its length; ending it skips what was left unread, and fails when
    // more than the section was read.
    qint64 LireDebutSection();
    qint64 LireFinSection();

private:
    QVector<qint64> FSections;
};
