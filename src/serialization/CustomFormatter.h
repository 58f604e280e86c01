#pragma once
// Base of the formatters: the stream (its own memory stream unless one is given, freed
// with the formatter only when it is its own), the text encoding, the raise-on-error flag
// and the serialisation context; the operations that only build on the simple types
// (class references, typed values, objects) live here.
#include "serialization/I_Formatter.h"

#include <QBuffer>
#include <memory>

class TCustomFormatter : public virtual IFormatter
{
public:
    // Nesting of objects and typed values beyond this depth is refused as malformed.
    static constexpr int ProfondeurMaximale = 64;

    // Writes to and reads from a memory stream of its own.
    TCustomFormatter();
    // Reads (and may write over) a copy of these bytes, from the start.
    explicit TCustomFormatter(const QByteArray &aOctets);
    // Works on a stream it is given and does not own.
    explicit TCustomFormatter(QIODevice *aFlux);
    ~TCustomFormatter() override;

    TCustomFormatter(const TCustomFormatter &) = delete;
    TCustomFormatter &operator=(const TCustomFormatter &) = delete;

    // The class name used in error texts.
    virtual QString NomClasse() const { return QStringLiteral("TCustomFormatter"); }

    qint64 EcrireClasse(const TInfoClasse *aClasse) override;
    qint64 LireClasse(const TInfoClasse *&aClasse) override;

    qint64 EcrireValeur(const TInfoType &aType, const void *aValeur) override;
    qint64 LireValeur(const TInfoType &aType, void *aValeur) override;

    using IFormatter::LireObjet;
    qint64 EcrireObjet(const TObjetSerialisable *aObjet, const TFormeSerialisation &aMode) override;
    qint64 LireObjet(std::shared_ptr<TObjetSerialisable> &aObjet,
                     const TFormeSerialisation &aMode) override;
    qint64 EcrireInterface(const IInterfacePtr &aInterface,
                           const TFormeSerialisation &aMode) override;
    qint64 LireInterface(IInterfacePtr &aInterface, const TFormeSerialisation &aMode) override;
    qint64 LireObjetDans(TObjetSerialisable &aObjet, const TFormeSerialisation &aMode) override;

    QIODevice *Flux() const override { return FFlux; }
    QStringConverter::Encoding Encodage() const override { return FEncodage; }
    void SetEncodage(QStringConverter::Encoding aEncodage) override { FEncodage = aEncodage; }
    bool LeverExceptions() const override { return FLeverExceptions; }
    void SetLeverExceptions(bool aLever) override { FLeverExceptions = aLever; }
    IInterfacePtr Contexte() const override { return FContexte; }
    void SetContexte(const IInterfacePtr &aContexte) override { FContexte = aContexte; }

    // Bytes that can still be read (guards counts read from the stream before allocating).
    qint64 OctetsRestants() const override;

protected:
    // A failed read or write: raises when the flag is set or inside an object, else -1.
    qint64 EchecLecture();
    qint64 EchecEcriture();
    // Counter of the bytes moved, from which the object operations report their size.
    qint64 FOctetsTransferes = 0;
    QBuffer *FluxPropre() const { return FFluxPropre.get(); }

private:
    template <class F> qint64 Proteger(bool aEcriture, F &&aTravail);
    void EcrireValeurProtegee(const TInfoType &aType, const void *aValeur);
    void LireValeurProtegee(const TInfoType &aType, void *aValeur);

    std::unique_ptr<QBuffer> FFluxPropre;
    QIODevice *FFlux = nullptr;
    QStringConverter::Encoding FEncodage = QStringConverter::Utf8;
    bool FLeverExceptions = true;
    IInterfacePtr FContexte;
    int FProfondeur = 0;
};
