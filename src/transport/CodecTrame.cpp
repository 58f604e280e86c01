#include "transport/CodecTrame.h"

#include "core/FormatTexte.h"
#include "platform/Exception.h"
#include "transport/BudgetReception.h"
#include "transport/ChiffrementTrame.h"
#include "transport/Const_Transport.h"
#include "transport/DeflateRapide.h"
#include "transport/RecodeurFlux.h"

#include <QtEndian>
#include <cstring>
#include <libdeflate.h>
#include <new>
#include <vector>
#include <zlib.h>

namespace
{

[[noreturn]] void TailleErronee()
{
    throw Exception(platform::Texte(ressources::TR_TailleOrdreErronee));
}

// Where an inflation stands: first the 15 header bytes, then the parameter, then whatever
// the sender added after it (read and ignored). Each of the last two is bounded by TailleMax,
// checked as the bytes come: a bomb costs no more than the bound.
struct EtatInflation {
    quint32 TailleMax = TAILLE_MAX_ORDRE;
    quint8 Entete[TAILLE_ENTETE_MESSAGE];
    qint64 EnteteLu = 0;
    quint32 Taille = 0;
    QByteArray Parametre;
    qint64 ParametreLu = 0;
    qint64 Surplus = 0;
    bool Fini = false;
};

constexpr qint64 kAllocationInitiale = 64 * 1024;

// Messages up to this size are compressed whole (gathered into one block first); larger ones
// stream through zlib, so that a users base is never held twice.
constexpr qint64 kAssemblageMax = 1 << 20;
// Up to this size the small compressor, which has no fixed cost per message, does it; above,
// libdeflate's fixed cost is paid off and its output a few percent smaller (measured with
// bench_transport_compression: on 8 KiB of French text, libdeflate's is 4 % smaller for the
// same time).
constexpr qint64 kCompressionRapideMax = 4096;
static_assert(kCompressionRapideMax <= qint64(TDeflateRapide::TAILLE_MAX));
// Inflated messages up to this size are tried whole by libdeflate first; a larger one, or any
// input it refuses, goes through the zlib stream, which keeps the checks and error texts.
constexpr qint64 kInflationRapideMax = 64 * 1024;

} // namespace

struct TCodecTrame::Flux {
    z_stream Deflate{};
    z_stream Inflate{};
    bool DeflatePret = false;
    bool InflatePret = false;
    TDeflateRapide CompresseurRapide;
    // The last small stream received, kept to forward its message from the sender's own
    // stream when only the header changes.
    TRecodeurFlux Recodeur;
    libdeflate_compressor *Compresseur = nullptr;
    libdeflate_decompressor *Decompresseur = nullptr;
    // The message gathered for libdeflate, and its inflated form: kept between frames.
    std::vector<quint8> Assemblage;
    std::vector<quint8> Inflation;
    quint8 Rebut[16384];
    // The largest block the current decoding held.
    qint64 Volume = 0;

    void Noter(qint64 aTaille) { Volume = qMax(Volume, aTaille); }
    bool CompresserEntier(const quint8 *aEntete, std::initializer_list<TypeMorceau> aParametre,
                          qint64 aTaille, QByteArray &aTrame);
    bool CompresserFlux(const quint8 *aEntete, std::initializer_list<TypeMorceau> aParametre,
                        qint64 aTaille, QByteArray &aTrame);
    bool InflaterEntier(const quint8 *aCorps, qint64 aTaille, quint32 aTailleMax,
                        TypeMessageRecu &aMessage);
    void PreparerInflate();
    void Alimenter(EtatInflation &aEtat, const quint8 *aDonnees, qint64 aTaille);
    static void Terminer(EtatInflation &aEtat, TypeMessageRecu &aMessage);
};

TCodecTrame &TCodecTrame::Instance()
{
    thread_local TCodecTrame codec;
    return codec;
}

TCodecTrame::TCodecTrame() : FFlux(new Flux)
{
    FFlux->Compresseur = libdeflate_alloc_compressor(NIVEAU_COMPRESSION_TRAME);
    FFlux->Decompresseur = libdeflate_alloc_decompressor();
    FFlux->InflatePret = inflateInit(&FFlux->Inflate) == Z_OK;
}

qint64 TCodecTrame::VolumeDernierDecodage() const
{
    return FFlux->Volume;
}

TCodecTrame::~TCodecTrame()
{
    if (FFlux->DeflatePret)
        deflateEnd(&FFlux->Deflate);
    if (FFlux->InflatePret)
        inflateEnd(&FFlux->Inflate);
    libdeflate_free_compressor(FFlux->Compresseur);
    libdeflate_free_decompressor(FFlux->Decompresseur);
    delete FFlux;
}

QByteArray TCodecTrame::EncoderTrame(quint32 aOrdreID, const TypeInfosEchange &aInfosEchange,
                                     std::initializer_list<TypeMorceau> aParametre)
{
    qint64 taille = 0;
    for (const TypeMorceau &m : aParametre)
        taille += m.Taille;
    if (taille < 0 || taille > qint64(TAILLE_MAX_ORDRE))
        return {};
    quint8 entete[TAILLE_ENTETE_MESSAGE];
    entete[0] = VERSION_MESSAGE;
    entete[1] = 0;
    qToLittleEndian(aOrdreID, entete + 2);
    qToLittleEndian(aInfosEchange.IdentConnexion, entete + 6);
    entete[10] = aInfosEchange.Genre;
    qToLittleEndian(quint32(taille), entete + 11);

    QByteArray trame;
    const qint64 total = TAILLE_ENTETE_MESSAGE + taille;
    const bool ok =
        total <= kCompressionRapideMax || (total <= kAssemblageMax && FFlux->Compresseur)
            ? FFlux->CompresserEntier(entete, aParametre, taille, trame)
            : FFlux->CompresserFlux(entete, aParametre, taille, trame);
    if (!ok)
        return {};
    auto *sortie = reinterpret_cast<quint8 *>(trame.data());
    sortie[0] = VERSION_TRAME;
    sortie[1] = FORMAT_TRAME_CLAIR;
    qToLittleEndian(qint32(trame.size() - TAILLE_ENTETE_TRAME), sortie + 2);
    return trame;
}

// The whole message in one block, compressed in one call: the small compressor for usual
// sizes, libdeflate above (a zlib stream would clear its 64 KiB hash table on every reset).
bool TCodecTrame::Flux::CompresserEntier(const quint8 *aEntete,
                                         std::initializer_list<TypeMorceau> aParametre,
                                         qint64 aTaille, QByteArray &aTrame)
{
    const qint64 total = TAILLE_ENTETE_MESSAGE + aTaille;
    Assemblage.resize(std::size_t(total));
    std::memcpy(Assemblage.data(), aEntete, TAILLE_ENTETE_MESSAGE);
    qint64 position = TAILLE_ENTETE_MESSAGE;
    for (const TypeMorceau &m : aParametre)
        if (m.Taille > 0) {
            std::memcpy(Assemblage.data() + position, m.Donnees, std::size_t(m.Taille));
            position += m.Taille;
        }
    const bool rapide = total <= kCompressionRapideMax;
    const std::size_t borne = rapide
                                  ? TDeflateRapide::BorneSortie(std::size_t(total))
                                  : libdeflate_zlib_compress_bound(Compresseur, std::size_t(total));
    aTrame = QByteArray(qsizetype(TAILLE_ENTETE_TRAME + borne), Qt::Uninitialized);
    auto *sortie = reinterpret_cast<quint8 *>(aTrame.data()) + TAILLE_ENTETE_TRAME;
    std::size_t longueur = 0;
    if (rapide) {
        longueur = Recodeur.Recoder(Assemblage.data(), std::size_t(total), sortie, borne,
                                    CompresseurRapide);
        if (longueur == 0)
            longueur =
                CompresseurRapide.Compresser(Assemblage.data(), std::size_t(total), sortie, borne);
    } else {
        longueur = libdeflate_zlib_compress(Compresseur, Assemblage.data(), std::size_t(total),
                                            sortie, borne);
    }
    if (Assemblage.capacity() > std::size_t(kAllocationInitiale))
        std::vector<quint8>().swap(Assemblage);
    if (longueur == 0)
        return false;
    aTrame.truncate(qsizetype(TAILLE_ENTETE_TRAME + longueur));
    return true;
}

// A large message streams through zlib piece by piece, at zlib's default level: set-up costs
// nothing next to its size, and its bytes are worth the better ratio.
bool TCodecTrame::Flux::CompresserFlux(const quint8 *aEntete,
                                       std::initializer_list<TypeMorceau> aParametre,
                                       qint64 aTaille, QByteArray &aTrame)
{
    z_stream &z = Deflate;
    if (!DeflatePret) {
        DeflatePret = deflateInit(&z, Z_DEFAULT_COMPRESSION) == Z_OK;
        if (!DeflatePret)
            return false;
    } else if (deflateReset(&z) != Z_OK) {
        return false;
    }
    const uLong borne = deflateBound(&z, uLong(TAILLE_ENTETE_MESSAGE + aTaille));
    aTrame = QByteArray(qsizetype(TAILLE_ENTETE_TRAME + borne), Qt::Uninitialized);
    z.next_out = reinterpret_cast<Bytef *>(aTrame.data()) + TAILLE_ENTETE_TRAME;
    z.avail_out = uInt(borne);

    auto compresser = [&z](const void *aDonnees, qint64 aLongueur, int aVidage) {
        z.next_in = static_cast<Bytef *>(const_cast<void *>(aDonnees));
        z.avail_in = uInt(aLongueur);
        const int r = deflate(&z, aVidage);
        return aVidage == Z_FINISH ? r == Z_STREAM_END : (r == Z_OK || r == Z_BUF_ERROR);
    };
    bool ok = compresser(aEntete, TAILLE_ENTETE_MESSAGE, Z_NO_FLUSH);
    for (const TypeMorceau &m : aParametre)
        if (ok && m.Taille > 0)
            ok = compresser(m.Donnees, m.Taille, Z_NO_FLUSH) && z.avail_in == 0;
    ok = ok && compresser(nullptr, 0, Z_FINISH);
    if (!ok)
        return false;
    aTrame.truncate(qsizetype(TAILLE_ENTETE_TRAME + z.total_out));
    return true;
}

// A body that arrived in one piece, whose message is small: inflated whole, by the re-coder
// when the message is at most 4 KiB (it remembers a stream of one block, so that the message
// can be forwarded from it), else by libdeflate. Only a well-formed message within the bounds is
// taken here; anything else (bad data, a message too large for the buffer, sizes out of bounds)
// returns false and the zlib path decides, with its own checks and texts.
bool TCodecTrame::Flux::InflaterEntier(const quint8 *aCorps, qint64 aTaille, quint32 aTailleMax,
                                       TypeMessageRecu &aMessage)
{
    const quint8 *message = nullptr;
    std::size_t produit = 0;
    if (const std::ptrdiff_t recode = Recodeur.Inflater(aCorps, std::size_t(aTaille));
        recode >= 0) {
        message = Recodeur.Message();
        produit = std::size_t(recode);
    } else {
        if (!Decompresseur)
            return false;
        if (Inflation.size() < std::size_t(kInflationRapideMax))
            Inflation.resize(std::size_t(kInflationRapideMax));
        std::size_t lu = 0;
        if (libdeflate_zlib_decompress_ex(Decompresseur, aCorps, std::size_t(aTaille),
                                          Inflation.data(), Inflation.size(), &lu,
                                          &produit) != LIBDEFLATE_SUCCESS)
            return false;
        message = Inflation.data();
    }
    if (produit < std::size_t(TAILLE_ENTETE_MESSAGE))
        return false;
    const quint32 taille = qFromLittleEndian<quint32>(message + 11);
    const std::size_t surplus = produit - TAILLE_ENTETE_MESSAGE;
    if (taille > aTailleMax || surplus < taille || surplus - taille > aTailleMax)
        return false;
    Noter(qint64(taille));
    aMessage.OrdreID = qFromLittleEndian<quint32>(message + 2);
    aMessage.InfosEchange.IdentConnexion = qFromLittleEndian<qint32>(message + 6);
    aMessage.InfosEchange.Genre = message[10];
    aMessage.Parametre = QByteArray(reinterpret_cast<const char *>(message) + TAILLE_ENTETE_MESSAGE,
                                    qsizetype(taille));
    return true;
}

void TCodecTrame::Flux::Alimenter(EtatInflation &aEtat, const quint8 *aDonnees, qint64 aTaille)
{
    z_stream &z = Inflate;
    z.next_in = const_cast<Bytef *>(aDonnees);
    z.avail_in = uInt(aTaille);
    while (!aEtat.Fini && z.avail_in > 0) {
        quint8 *sortie;
        qint64 place;
        int zone; // 0 header, 1 parameter, 2 surplus
        if (aEtat.EnteteLu < TAILLE_ENTETE_MESSAGE) {
            zone = 0;
            sortie = aEtat.Entete + aEtat.EnteteLu;
            place = TAILLE_ENTETE_MESSAGE - aEtat.EnteteLu;
        } else if (aEtat.ParametreLu < aEtat.Taille) {
            zone = 1;
            // The parameter grows with what really arrives: a header claiming a large size
            // does not get its memory up front.
            if (aEtat.ParametreLu == aEtat.Parametre.size()) {
                const qint64 taille = qMin<qint64>(
                    aEtat.Taille, qMax<qint64>(kAllocationInitiale, 2 * aEtat.Parametre.size()));
                aEtat.Parametre.resize(qsizetype(taille));
                Noter(taille);
            }
            sortie = reinterpret_cast<quint8 *>(aEtat.Parametre.data()) + aEtat.ParametreLu;
            place = aEtat.Parametre.size() - aEtat.ParametreLu;
        } else {
            zone = 2;
            sortie = Rebut;
            place = sizeof Rebut;
        }
        z.next_out = sortie;
        z.avail_out = uInt(place);
        const int r = inflate(&z, Z_NO_FLUSH);
        const qint64 produit = place - qint64(z.avail_out);
        if (zone == 0) {
            aEtat.EnteteLu += produit;
            if (aEtat.EnteteLu == TAILLE_ENTETE_MESSAGE) {
                aEtat.Taille = qFromLittleEndian<quint32>(aEtat.Entete + 11);
                if (aEtat.Taille > aEtat.TailleMax)
                    TailleErronee();
            }
        } else if (zone == 1) {
            aEtat.ParametreLu += produit;
        } else {
            aEtat.Surplus += produit;
            if (aEtat.Surplus > qint64(aEtat.TailleMax))
                TailleErronee();
        }
        if (r == Z_STREAM_END) {
            aEtat.Fini = true;
        } else if (r == Z_MEM_ERROR) {
            throw std::bad_alloc();
        } else if (r != Z_OK && !(r == Z_BUF_ERROR && z.avail_out == 0)) {
            throw Exception(QString::fromLatin1(z.msg ? z.msg : zError(r)));
        }
    }
}

void TCodecTrame::Flux::PreparerInflate()
{
    if (!InflatePret) {
        InflatePret = inflateInit(&Inflate) == Z_OK;
        if (!InflatePret)
            throw std::bad_alloc();
    } else if (inflateReset(&Inflate) != Z_OK) {
        throw Exception(QString::fromLatin1(zError(Z_STREAM_ERROR)));
    }
}

void TCodecTrame::Flux::Terminer(EtatInflation &aEtat, TypeMessageRecu &aMessage)
{
    if (!aEtat.Fini)
        throw Exception(QString::fromLatin1(zError(Z_DATA_ERROR)));
    // A message shorter than its own header says is malformed.
    if (aEtat.EnteteLu < TAILLE_ENTETE_MESSAGE || aEtat.ParametreLu < aEtat.Taille)
        TailleErronee();
    aEtat.Parametre.truncate(qsizetype(aEtat.Taille));
    aMessage.OrdreID = qFromLittleEndian<quint32>(aEtat.Entete + 2);
    aMessage.InfosEchange.IdentConnexion = qFromLittleEndian<qint32>(aEtat.Entete + 6);
    aMessage.InfosEchange.Genre = aEtat.Entete[10];
    aMessage.Parametre = std::move(aEtat.Parametre);
}

void TCodecTrame::InflaterMessage(std::initializer_list<TypeMorceau> aCorps,
                                  TypeMessageRecu &aMessage, quint32 aTailleMessageMax)
{
    if (aCorps.size() == 1 &&
        FFlux->InflaterEntier(static_cast<const quint8 *>(aCorps.begin()->Donnees),
                              aCorps.begin()->Taille, qMin(aTailleMessageMax, TAILLE_MAX_ORDRE),
                              aMessage))
        return;
    FFlux->PreparerInflate();
    EtatInflation etat;
    etat.TailleMax = qMin(aTailleMessageMax, TAILLE_MAX_ORDRE);
    for (const TypeMorceau &m : aCorps)
        FFlux->Alimenter(etat, static_cast<const quint8 *>(m.Donnees), m.Taille);
    Flux::Terminer(etat, aMessage);
}

TypeResultatDecodage TCodecTrame::DecoderTrame(TBufferDynamique &aBuffer,
                                               const TypeFormatFluxDonnees &aFormatReception,
                                               TypeMessageRecu &aMessage, QString &aAnomalie,
                                               quint32 aTailleMessageMax)
{
    aMessage = TypeMessageRecu();
    aAnomalie.clear();
    FFlux->Volume = 0;
    const quint32 longueurMax = LongueurCorpsMax(aTailleMessageMax);
    auto anomalie = [&](const QString &aTexte) {
        aBuffer.Clear();
        aAnomalie = aTexte;
        return TypeResultatDecodage::Anomalie;
    };
    try {
        quint8 entete[TAILLE_ENTETE_TRAME];
        if (!aBuffer.Peek(entete, 1))
            return TypeResultatDecodage::AucuneTrame;
        if (entete[0] != VERSION_TRAME)
            return anomalie(FormaterTexte(platform::Texte(ressources::TR_VersionTrameNonSupportee),
                                          {int(entete[0])}));
        if (!aBuffer.Peek(entete, 2))
            return TypeResultatDecodage::AucuneTrame;
        const quint8 format = entete[1];
        if (format != FORMAT_TRAME_CLAIR_ANCIEN && format != FORMAT_TRAME_CLAIR &&
            format != FORMAT_TRAME_CHIFFRE)
            return anomalie(
                FormaterTexte(platform::Texte(ressources::TR_FormatTrameInconnu), {int(format)}));
        if (!aBuffer.Peek(entete, TAILLE_ENTETE_TRAME))
            return TypeResultatDecodage::AucuneTrame;
        const qint32 longueur = qFromLittleEndian<qint32>(entete + 2);
        if (longueur < 0 || quint32(longueur) > longueurMax)
            TailleErronee();
        if (aBuffer.Size() < TAILLE_ENTETE_TRAME + qint64(longueur))
            return TypeResultatDecodage::AucuneTrame; // wait for the rest

        // The frame is complete: from here on it is consumed whatever happens.
        aBuffer.Sauver();
        aBuffer.Get(entete, TAILLE_ENTETE_TRAME);
        FFlux->Noter(longueur);
        if (format != FORMAT_TRAME_CHIFFRE) {
            // A body that arrived in one piece is inflated whole; otherwise straight from the
            // buffer's chunks.
            const quint32 tailleMax = qMin(aTailleMessageMax, TAILLE_MAX_ORDRE);
            EtatInflation etat;
            etat.TailleMax = tailleMax;
            bool entier = false;
            bool pret = false;
            aBuffer.Parcourir(longueur, [&](const quint8 *p, qint64 n) {
                if (n == longueur && FFlux->InflaterEntier(p, n, tailleMax, aMessage)) {
                    entier = true;
                    return;
                }
                if (!pret) {
                    FFlux->PreparerInflate();
                    pret = true;
                }
                FFlux->Alimenter(etat, p, n);
            });
            aBuffer.ReInitSauvegarde();
            if (!entier)
                Flux::Terminer(etat, aMessage);
            return TypeResultatDecodage::Message;
        }

        // Format 2: the envelope must be whole to be checked; it is read in place when one
        // arrival holds it, joined otherwise.
        const quint8 *corps = nullptr;
        QByteArray joint;
        aBuffer.Parcourir(longueur, [&](const quint8 *p, qint64 n) {
            if (n == longueur) {
                corps = p;
                return;
            }
            if (joint.isEmpty())
                joint.reserve(longueur);
            joint.append(reinterpret_cast<const char *>(p), n);
        });
        if (!corps)
            corps = reinterpret_cast<const quint8 *>(joint.constData());
        QByteArray clair;
        const bool dechiffre =
            DechiffrerCorpsTrame(format, corps, quint64(longueur), aFormatReception, clair);
        aBuffer.ReInitSauvegarde();
        if (!dechiffre)
            return TypeResultatDecodage::Message; // dropped: an empty message, decoding goes on
        if (clair.size() < TAILLE_ENTETE_TRAME)
            TailleErronee();
        const qint32 longueurClaire =
            qFromLittleEndian<qint32>(reinterpret_cast<const quint8 *>(clair.constData()) + 2);
        if (longueurClaire < 0 || quint32(longueurClaire) > longueurMax ||
            longueurClaire > clair.size() - TAILLE_ENTETE_TRAME)
            TailleErronee();
        FFlux->Noter(clair.size());
        InflaterMessage({TypeMorceau{clair.constData() + TAILLE_ENTETE_TRAME, longueurClaire}},
                        aMessage, aTailleMessageMax);
        return TypeResultatDecodage::Message;
    } catch (const std::bad_alloc &) {
        aBuffer.Clear();
        throw;
    } catch (const Exception &e) {
        aMessage = TypeMessageRecu();
        return anomalie(
            FormaterTexte(platform::Texte(ressources::TR_ExceptionPendantDecodage), {e.Message()}));
    }
}
