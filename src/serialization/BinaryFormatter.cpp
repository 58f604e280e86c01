/*
 * Writes and reads values as untagged bytes on the stream of the base class. Typed methods turn a
 * value into a little-endian integer or a byte array and pass it to EcrireBrut or LireBrut, which
 * reach the stream and count the bytes. The size-prefixing subclass overrides the raw block
 * transfers and adds sections, whose positions it keeps on a stack shared by writing and reading.
 * Results are byte counts, a negative one being treated as failure. Since the stream names no
 * types, reads must follow the order of the writes.
 */
#include "serialization/BinaryFormatter.h"

#include "serialization/Extended80.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>
#include <cstring>
#include <limits>

QByteArray TBinaryFormatter::Octets() const
{
    return FluxPropre() ? FluxPropre()->data() : QByteArray();
}

qint64 TBinaryFormatter::EcrireBrut(const void *aDonnees, qint64 aTaille)
{
    // A zero size succeeds before the stream is looked at, so an empty string or block needs
    // neither a data pointer nor a stream.
    if (aTaille == 0)
        return 0;
    // A short write counts as a failure and leaves the counter alone, though part of the bytes may
    // already be on the stream.
    if (!Flux() || aTaille < 0 ||
        Flux()->write(static_cast<const char *>(aDonnees), aTaille) != aTaille)
        return EchecEcriture();
    FOctetsTransferes += aTaille;
    return aTaille;
}

qint64 TBinaryFormatter::LireBrut(void *aDonnees, qint64 aTaille)
{
    if (aTaille == 0)
        return 0;
    if (!Flux() || aTaille < 0 || Flux()->read(static_cast<char *>(aDonnees), aTaille) != aTaille)
        return EchecLecture();
    FOctetsTransferes += aTaille;
    return aTaille;
}

qint64 TBinaryFormatter::Ecrire(const void *aDonnees, qint64 aTaille)
{
    return EcrireBrut(aDonnees, aTaille);
}

qint64 TBinaryFormatter::Lire(void *aDonnees, qint64 aTaille)
{
    return LireBrut(aDonnees, aTaille);
}

// Goes through the unframed EcrireBrut, not the virtual Ecrire. The size-prefixing subclass writes
// its length with EcrireCardinal, which ends up here, so calling Ecrire would recurse without end.
template <class T> qint64 TBinaryFormatter::EcrireEntier(T aValeur)
{
    const T petitBoutiste = qToLittleEndian(aValeur);
    return EcrireBrut(&petitBoutiste, sizeof(T));
}

template <class T> qint64 TBinaryFormatter::LireEntier(T &aValeur)
{
    T brut;
    const qint64 lus = LireBrut(&brut, sizeof(T));
    // The caller's variable is assigned only after a complete read, so a failed read leaves it as
    // it was.
    if (lus >= 0)
        aValeur = qFromLittleEndian(brut);
    return lus;
}

qint64 TBinaryFormatter::EcrireBoolean(bool aValeur)
{
    return EcrireEntier<quint8>(aValeur ? 1 : 0);
}
qint64 TBinaryFormatter::LireBoolean(bool &aValeur)
{
    quint8 octet = 0;
    const qint64 lus = LireEntier(octet);
    // Any nonzero byte reads as true, while writing produces only 0 or 1.
    if (lus >= 0)
        aValeur = octet != 0;
    return lus;
}
qint64 TBinaryFormatter::EcrireChar(char16_t aValeur)
{
    return EcrireEntier<quint16>(aValeur);
}
qint64 TBinaryFormatter::LireChar(char16_t &aValeur)
{
    quint16 unite = 0;
    const qint64 lus = LireEntier(unite);
    if (lus >= 0)
        aValeur = unite;
    return lus;
}
qint64 TBinaryFormatter::EcrireShortInt(qint8 aValeur)
{
    return EcrireEntier(aValeur);
}
qint64 TBinaryFormatter::LireShortInt(qint8 &aValeur)
{
    return LireEntier(aValeur);
}
qint64 TBinaryFormatter::EcrireSmallInt(qint16 aValeur)
{
    return EcrireEntier(aValeur);
}
qint64 TBinaryFormatter::LireSmallInt(qint16 &aValeur)
{
    return LireEntier(aValeur);
}
qint64 TBinaryFormatter::EcrireLongInt(qint32 aValeur)
{
    return EcrireEntier(aValeur);
}
qint64 TBinaryFormatter::LireLongInt(qint32 &aValeur)
{
    return LireEntier(aValeur);
}
qint64 TBinaryFormatter::EcrireInt64(qint64 aValeur)
{
    return EcrireEntier(aValeur);
}
qint64 TBinaryFormatter::LireInt64(qint64 &aValeur)
{
    return LireEntier(aValeur);
}
qint64 TBinaryFormatter::EcrireInteger(qint32 aValeur)
{
    return EcrireEntier(aValeur);
}
qint64 TBinaryFormatter::LireInteger(qint32 &aValeur)
{
    return LireEntier(aValeur);
}
qint64 TBinaryFormatter::EcrireByte(quint8 aValeur)
{
    return EcrireEntier(aValeur);
}
qint64 TBinaryFormatter::LireByte(quint8 &aValeur)
{
    return LireEntier(aValeur);
}
qint64 TBinaryFormatter::EcrireWord(quint16 aValeur)
{
    return EcrireEntier(aValeur);
}
qint64 TBinaryFormatter::LireWord(quint16 &aValeur)
{
    return LireEntier(aValeur);
}
qint64 TBinaryFormatter::EcrireLongWord(quint32 aValeur)
{
    return EcrireEntier(aValeur);
}
qint64 TBinaryFormatter::LireLongWord(quint32 &aValeur)
{
    return LireEntier(aValeur);
}
qint64 TBinaryFormatter::EcrireCardinal(quint32 aValeur)
{
    return EcrireEntier(aValeur);
}
qint64 TBinaryFormatter::LireCardinal(quint32 &aValeur)
{
    return LireEntier(aValeur);
}

qint64 TBinaryFormatter::EcrireSingle(float aValeur)
{
    quint32 bits;
    // Copying the bits into an integer lets the byte order be fixed without converting the value:
    // 1.0f has the bits 3F800000 and is written as 00 00 80 3F.
    std::memcpy(&bits, &aValeur, sizeof bits);
    return EcrireEntier(bits);
}
qint64 TBinaryFormatter::LireSingle(float &aValeur)
{
    quint32 bits = 0;
    const qint64 lus = LireEntier(bits);
    if (lus >= 0)
        std::memcpy(&aValeur, &bits, sizeof bits);
    return lus;
}
qint64 TBinaryFormatter::EcrireDouble(double aValeur)
{
    quint64 bits;
    std::memcpy(&bits, &aValeur, sizeof bits);
    return EcrireEntier(bits);
}
qint64 TBinaryFormatter::LireDouble(double &aValeur)
{
    quint64 bits = 0;
    const qint64 lus = LireEntier(bits);
    if (lus >= 0)
        std::memcpy(&aValeur, &bits, sizeof bits);
    return lus;
}
qint64 TBinaryFormatter::EcrireExtended(long double aValeur)
{
    const TypeOctetsExtended octets = VersExtended80(aValeur);
    // The converted array is written as it stands, with no byte swap here, so its order is the one
    // VersExtended80 gives.
    return EcrireBrut(octets.data(), static_cast<qint64>(octets.size()));
}
qint64 TBinaryFormatter::LireExtended(long double &aValeur)
{
    TypeOctetsExtended octets{};
    const qint64 lus = LireBrut(octets.data(), static_cast<qint64>(octets.size()));
    if (lus >= 0)
        aValeur = DepuisExtended80(octets);
    return lus;
}
qint64 TBinaryFormatter::EcrireReal(double aValeur)
{
    return EcrireDouble(aValeur);
}
qint64 TBinaryFormatter::LireReal(double &aValeur)
{
    return LireDouble(aValeur);
}
qint64 TBinaryFormatter::EcrireDateTime(double aValeur)
{
    return EcrireDouble(aValeur);
}
qint64 TBinaryFormatter::LireDateTime(double &aValeur)
{
    return LireDouble(aValeur);
}

qint64 TBinaryFormatter::EcrireString(const QString &aValeur)
{
    QByteArray octets;
    if (Encodage() == QStringConverter::Utf8) {
        octets = aValeur.toUtf8();
    } else {
        QStringEncoder encodeur(Encodage());
        octets = encodeur.encode(aValeur);
    }
    // The count field is a signed 32-bit integer, so a longer text is refused before anything is
    // written.
    if (octets.size() > std::numeric_limits<qint32>::max())
        return EchecEcriture();
    // The count is in encoded bytes, not characters: "é" in UTF-8 gives 2, and the method returns
    // 6 with the 4-byte header.
    const qint64 entete = EcrireEntier(static_cast<qint32>(octets.size()));
    if (entete < 0)
        return entete;
    const qint64 corps = EcrireBrut(octets.constData(), octets.size());
    return corps < 0 ? corps : entete + corps;
}

qint64 TBinaryFormatter::LireString(QString &aValeur)
{
    qint32 taille = 0;
    const qint64 entete = LireEntier(taille);
    if (entete < 0)
        return entete;
    // A count beyond what the stream still holds is malformed: refuse it before allocating.
    if (taille < 0 || taille > OctetsRestants())
        return EchecLecture();
    QByteArray octets(taille, Qt::Uninitialized);
    const qint64 corps = LireBrut(octets.data(), taille);
    if (corps < 0)
        return corps;
    if (Encodage() == QStringConverter::Utf8) {
        aValeur = QString::fromUtf8(octets);
    } else {
        QStringDecoder decodeur(Encodage());
        aValeur = decodeur.decode(octets);
    }
    return entete + corps;
}

qint64 TBinaryFormatter::EcrireGUID(const QUuid &aValeur)
{
    quint8 octets[16];
    // The first three fields are put in little-endian order and the last eight bytes copied as
    // they are: 00112233-4455-6677-8899-AABBCCDDEEFF becomes 33 22 11 00 55 44 77 66 88 99 AA BB
    // CC DD EE FF.
    qToLittleEndian<quint32>(aValeur.data1, octets);
    qToLittleEndian<quint16>(aValeur.data2, octets + 4);
    qToLittleEndian<quint16>(aValeur.data3, octets + 6);
    std::memcpy(octets + 8, aValeur.data4, 8);
    return EcrireBrut(octets, 16);
}

qint64 TBinaryFormatter::LireGUID(QUuid &aValeur)
{
    quint8 octets[16];
    const qint64 lus = LireBrut(octets, 16);
    if (lus < 0)
        return lus;
    aValeur.data1 = qFromLittleEndian<quint32>(octets);
    aValeur.data2 = qFromLittleEndian<quint16>(octets + 4);
    aValeur.data3 = qFromLittleEndian<quint16>(octets + 6);
    std::memcpy(aValeur.data4, octets + 8, 8);
    return lus;
}

qint64 TBinaryFormatterWithSize::Ecrire(const void *aDonnees, qint64 aTaille)
{
    // Checked before the cast to 32 bits, which would turn a negative size into a large length.
    if (aTaille < 0 || aTaille > std::numeric_limits<qint32>::max())
        return EchecEcriture();
    const qint64 entete = EcrireCardinal(static_cast<quint32>(aTaille));
    if (entete < 0)
        return entete;
    const qint64 corps = EcrireBrut(aDonnees, aTaille);
    return corps < 0 ? corps : entete + corps;
}

qint64 TBinaryFormatterWithSize::Lire(void *aDonnees, qint64 aTaille)
{
    quint32 taille = 0;
    const qint64 entete = LireCardinal(taille);
    if (entete < 0)
        return entete;
    // On a mismatch the four length bytes are already consumed and the caller's buffer is
    // untouched.
    if (taille != aTaille)
        return EchecLecture();
    const qint64 corps = LireBrut(aDonnees, aTaille);
    return corps < 0 ? corps : entete + corps;
}

qint64 TBinaryFormatterWithSize::EcrireBloc(const QByteArray &aBloc)
{
    return Ecrire(aBloc.constData(), aBloc.size());
}

qint64 TBinaryFormatterWithSize::LireBloc(QByteArray &aBloc)
{
    quint32 taille = 0;
    const qint64 entete = LireCardinal(taille);
    if (entete < 0)
        return entete;
    // The length comes from the stream, so it is compared with the bytes left before that much
    // memory is reserved.
    if (taille > static_cast<quint64>(OctetsRestants()))
        return EchecLecture();
    QByteArray octets(static_cast<qsizetype>(taille), Qt::Uninitialized);
    const qint64 corps = LireBrut(octets.data(), taille);
    if (corps < 0)
        return corps;
    aBloc = std::move(octets);
    return entete + corps;
}

qint64 TBinaryFormatterWithSize::DebuterSection()
{
    const qint64 entete = EcrireCardinal(0);
    if (entete < 0)
        return entete;
    // Keeps the position just after the placeholder, where the content starts. Nested sections
    // stack up and must be ended innermost first.
    FSections.append(Flux()->pos());
    return entete;
}

qint64 TBinaryFormatterWithSize::TerminerSection()
{
    if (FSections.isEmpty() || Flux()->isSequential())
        return EchecEcriture();
    const qint64 debut = FSections.takeLast();
    const qint64 fin = Flux()->pos();
    // With the placeholder at 0 and ten bytes of content, debut is 4 and fin is 14: the value 10
    // is written at position 0, then the stream returns to 14 so that writing goes on after the
    // section.
    const qint64 taille = fin - debut;
    if (taille > std::numeric_limits<qint32>::max())
        return EchecEcriture();
    const quint32 petitBoutiste = qToLittleEndian(static_cast<quint32>(taille));
    // Written straight to the stream, because these four bytes were already counted with the
    // placeholder.
    if (!Flux()->seek(debut - 4) ||
        Flux()->write(reinterpret_cast<const char *>(&petitBoutiste), 4) != 4 || !Flux()->seek(fin))
        return EchecEcriture();
    return 0;
}

qint64 TBinaryFormatterWithSize::LireDebutSection()
{
    quint32 taille = 0;
    const qint64 entete = LireCardinal(taille);
    if (entete < 0)
        return entete;
    if (taille > static_cast<quint64>(OctetsRestants()))
        return EchecLecture();
    // The stack holds the end of the section here, whereas writing stores its start, so a section
    // must be closed by the method of the same direction.
    FSections.append(Flux()->pos() + taille);
    return entete;
}

qint64 TBinaryFormatterWithSize::LireFinSection()
{
    if (FSections.isEmpty())
        return EchecLecture();
    const qint64 fin = FSections.takeLast();
    const qint64 position = Flux()->pos();
    if (position > fin)
        return EchecLecture();
    if (position < fin) {
        if (Flux()->isSequential()) {
            const qint64 reste = fin - position;
            if (Flux()->skip(reste) != reste)
                return EchecLecture();
        } else if (!Flux()->seek(fin)) {
            return EchecLecture();
        }
        // The bytes stepped over count as transferred, so the counter covers the full section: if
        // 6 of 10 bytes were read, 4 are added.
        FOctetsTransferes += fin - position;
    }
    return 0;
}
