#pragma once
// Formatter interfaces. Every operation returns the number of bytes it wrote or read, or
// -1 on failure when raise-on-error is off (the caller then stops); with raise-on-error on,
// a failure raises EReadError / EWriteError instead. Inside the writing or reading of an
// object a failure always raises, and the outermost object operation turns it into -1
// when raise-on-error is off.
#include "platform/Interface.h"
#include "serialization/FormesSerialisation.h"
#include "serialization/InfoClasse.h"
#include "serialization/InfoType.h"

#include <QString>
#include <QStringConverter>
#include <QUuid>
#include <memory>

class QIODevice;

// The simple types, in slot order.
class IFormatterTypesSimples : public virtual IInterface
{
public:
    virtual qint64 EcrireBoolean(bool aValeur) = 0;
    virtual qint64 LireBoolean(bool &aValeur) = 0;
    virtual qint64 EcrireChar(char16_t aValeur) = 0;
    virtual qint64 LireChar(char16_t &aValeur) = 0;
    virtual qint64 EcrireShortInt(qint8 aValeur) = 0;
    virtual qint64 LireShortInt(qint8 &aValeur) = 0;
    virtual qint64 EcrireSmallInt(qint16 aValeur) = 0;
    virtual qint64 LireSmallInt(qint16 &aValeur) = 0;
    virtual qint64 EcrireLongInt(qint32 aValeur) = 0;
    virtual qint64 LireLongInt(qint32 &aValeur) = 0;
    virtual qint64 EcrireInt64(qint64 aValeur) = 0;
    virtual qint64 LireInt64(qint64 &aValeur) = 0;
    virtual qint64 EcrireInteger(qint32 aValeur) = 0;
    virtual qint64 LireInteger(qint32 &aValeur) = 0;
    virtual qint64 EcrireByte(quint8 aValeur) = 0;
    virtual qint64 LireByte(quint8 &aValeur) = 0;
    virtual qint64 EcrireWord(quint16 aValeur) = 0;
    virtual qint64 LireWord(quint16 &aValeur) = 0;
    virtual qint64 EcrireLongWord(quint32 aValeur) = 0;
    virtual qint64 LireLongWord(quint32 &aValeur) = 0;
    virtual qint64 EcrireCardinal(quint32 aValeur) = 0;
    virtual qint64 LireCardinal(quint32 &aValeur) = 0;
    virtual qint64 EcrireSingle(float aValeur) = 0;
    virtual qint64 LireSingle(float &aValeur) = 0;
    virtual qint64 EcrireDouble(double aValeur) = 0;
    virtual qint64 LireDouble(double &aValeur) = 0;
    virtual qint64 EcrireExtended(long double aValeur) = 0;
    virtual qint64 LireExtended(long double &aValeur) = 0;
    virtual qint64 EcrireReal(double aValeur) = 0;
    virtual qint64 LireReal(double &aValeur) = 0;
    virtual qint64 EcrireDateTime(double aValeur) = 0;
    virtual qint64 LireDateTime(double &aValeur) = 0;
    virtual qint64 EcrireString(const QString &aValeur) = 0;
    virtual qint64 LireString(QString &aValeur) = 0;
    // A class reference: its registered name, or "NIL" for nullptr.
    virtual qint64 EcrireClasse(const TInfoClasse *aClasse) = 0;
    virtual qint64 LireClasse(const TInfoClasse *&aClasse) = 0;
    virtual qint64 EcrireGUID(const QUuid &aValeur) = 0;
    virtual qint64 LireGUID(QUuid &aValeur) = 0;
};

class IFormatter : public virtual IFormatterTypesSimples
{
public:
    // Raw bytes.
    virtual qint64 Ecrire(const void *aDonnees, qint64 aTaille) = 0;
    virtual qint64 Lire(void *aDonnees, qint64 aTaille) = 0;
    // A value described by run-time type information (see InfoType.h for the storage).
    virtual qint64 EcrireValeur(const TInfoType &aType, const void *aValeur) = 0;
    virtual qint64 LireValeur(const TInfoType &aType, void *aValeur) = 0;
    // Objects: "NIL", or the registered name of the class then the content in the mode.
    virtual qint64 EcrireObjet(const TObjetSerialisable *aObjet,
                               const TFormeSerialisation &aMode) = 0;
    virtual qint64 LireObjet(std::shared_ptr<TObjetSerialisable> &aObjet,
                             const TFormeSerialisation &aMode) = 0;
    virtual qint64 EcrireInterface(const IInterfacePtr &aInterface,
                                   const TFormeSerialisation &aMode) = 0;
    virtual qint64 LireInterface(IInterfacePtr &aInterface, const TFormeSerialisation &aMode) = 0;
    // Reads an object's name, which must be the object's own, then its content into it.
    virtual qint64 LireObjetDans(TObjetSerialisable &aObjet, const TFormeSerialisation &aMode) = 0;

    virtual QIODevice *Flux() const = 0;
    // Bytes that can still be read (guards counts read from the stream before allocating).
    virtual qint64 OctetsRestants() const = 0;
    virtual QStringConverter::Encoding Encodage() const = 0;
    virtual void SetEncodage(QStringConverter::Encoding aEncodage) = 0;
    virtual bool LeverExceptions() const = 0;
    virtual void SetLeverExceptions(bool aLever) = 0;
    virtual IInterfacePtr Contexte() const = 0;
    virtual void SetContexte(const IInterfacePtr &aContexte) = 0;

    // The object read, raising on failure whatever the flag.
    std::shared_ptr<TObjetSerialisable> LireObjet(const TFormeSerialisation &aMode);
};

class IBinaryFormatter : public virtual IFormatter
{
public:
    // The bytes of the formatter's own memory stream (empty for a stream it was given).
    virtual QByteArray Octets() const = 0;
};
