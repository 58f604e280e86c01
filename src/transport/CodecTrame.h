#pragma once
// Encoding of one order into a format-1 frame and decoding of the next frame of a reception
// buffer. One codec serves every frame of the thread: its compressors hold hundreds of KiB,
// too much to keep per connection. Messages of usual size are compressed by a small
// compressor of our own (TDeflateRapide: no fixed cost per message), larger ones by libdeflate
// up to 1 MiB; bodies are inflated whole by libdeflate up to 64 KiB. Beyond, and any body
// libdeflate refuses, zlib streams reset per frame. A small message is inflated by TRecodeurFlux
// instead, and when it came in one block and the same message goes out again with only its
// header changed (a forwarded order), its stream is re-coded rather than compressed anew.
#include "transport/BufferDynamique.h"
#include "transport/Const_Transport.h"
#include "transport/Type_InfosFluxDonnees.h"
#include "transport/Type_Trame.h"
#include "transport/Type_Transport.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>

// A piece of a parameter given in several parts (sent without first joining them).
struct TypeMorceau {
    const void *Donnees = nullptr;
    qint64 Taille = 0;
};

// One decoded message. The parameter is its own byte array: handlers may keep it, and a
// nested event loop inside a handler may decode other frames meanwhile.
struct TypeMessageRecu {
    quint32 OrdreID = 0;
    TypeInfosEchange InfosEchange;
    QByteArray Parametre;
};

enum class TypeResultatDecodage {
    AucuneTrame, // no complete frame buffered (the buffer is as it was)
    Message,     // one message decoded (number 0 with no parameter for a dropped frame)
    Anomalie,    // malformed input: the buffer was cleared, aAnomalie tells why
};

class TCodecTrame
{
public:
    // The codec of the calling thread.
    static TCodecTrame &Instance();

    // The format-1 frame of one order; an empty array when the compression fails.
    QByteArray EncoderTrame(quint32 aOrdreID, const TypeInfosEchange &aInfosEchange,
                            std::initializer_list<TypeMorceau> aParametre);
    QByteArray EncoderTrame(quint32 aOrdreID, const TypeInfosEchange &aInfosEchange,
                            const void *aParametre = nullptr, qint64 aTaille = 0)
    {
        return EncoderTrame(aOrdreID, aInfosEchange, {TypeMorceau{aParametre, aTaille}});
    }

    // Decodes the next frame of the buffer (all or nothing). Out of memory clears the buffer
    // and propagates; every other failure is an anomaly. The parameter, and separately what
    // follows it, may inflate to aTailleMessageMax bytes at most; the frame body is bounded
    // accordingly (LongueurCorpsMax).
    TypeResultatDecodage DecoderTrame(TBufferDynamique &aBuffer,
                                      const TypeFormatFluxDonnees &aFormatReception,
                                      TypeMessageRecu &aMessage, QString &aAnomalie,
                                      quint32 aTailleMessageMax = TAILLE_MAX_ORDRE);

    // Inflates a zlib body into a message; raises on a malformed body, a message shorter
    // than its header says, or one beyond aTailleMessageMax.
    void InflaterMessage(std::initializer_list<TypeMorceau> aCorps, TypeMessageRecu &aMessage,
                         quint32 aTailleMessageMax = TAILLE_MAX_ORDRE);

    // The largest block the last DecoderTrame held (frame body, decrypted frame or inflated
    // parameter), whatever its outcome: the caller gives memory back after large ones.
    qint64 VolumeDernierDecodage() const;

    ~TCodecTrame();
    TCodecTrame(const TCodecTrame &) = delete;
    TCodecTrame &operator=(const TCodecTrame &) = delete;

private:
    TCodecTrame();
    struct Flux;
    Flux *FFlux;
};
