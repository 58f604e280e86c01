#include "transport/CodecTrame.h"

#include "core/FormatTexte.h"
#include "platform/Exception.h"
#include "transport/BudgetReception.h"
#include "transport/ChiffrementTrame.h"
#include "transport/Const_Transport.h"

#include <QtEndian>
#include <cstring>
#include <new>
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

} // namespace

struct TCodecTrame::Flux {
    z_stream Deflate{};
    z_stream Inflate{};
    bool DeflatePret = false;
    bool InflatePret = false;
    quint8 Rebut[16384];
    // The largest block the current decoding held.
    qint64 Volume = 0;

    void Noter(qint64 aTaille) { Volume = qMax(Volume, aTaille); }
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
    FFlux->DeflatePret = deflateInit(&FFlux->Deflate, Z_DEFAULT_COMPRESSION) == Z_OK;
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
    z_stream &z = FFlux->Deflate;
    if (!FFlux->DeflatePret) {
        FFlux->DeflatePret = deflateInit(&z, Z_DEFAULT_COMPRESSION) == Z_OK;
        if (!FFlux->DeflatePret)
            return {};
    } else if (deflateReset(&z) != Z_OK) {
        return {};
    }

    quint8 entete[TAILLE_ENTETE_MESSAGE];
    entete[0] = VERSION_MESSAGE;
    entete[1] = 0;
    qToLittleEndian(aOrdreID, entete + 2);
    qToLittleEndian(aInfosEchange.IdentConnexion, entete + 6);
    entete[10] = aInfosEchange.Genre;
    qToLittleEndian(quint32(taille), entete + 11);

    const uLong borne = deflateBound(&z, uLong(TAILLE_ENTETE_MESSAGE + taille));
    QByteArray trame(qsizetype(TAILLE_ENTETE_TRAME + borne), Qt::Uninitialized);
    auto *sortie = reinterpret_cast<quint8 *>(trame.data());
    z.next_out = sortie + TAILLE_ENTETE_TRAME;
    z.avail_out = uInt(borne);

    auto compresser = [&z](const void *aDonnees, qint64 aTaille, int aVidage) {
        z.next_in = static_cast<Bytef *>(const_cast<void *>(aDonnees));
        z.avail_in = uInt(aTaille);
        const int r = deflate(&z, aVidage);
        return aVidage == Z_FINISH ? r == Z_STREAM_END : (r == Z_OK || r == Z_BUF_ERROR);
    };
    bool ok = compresser(entete, TAILLE_ENTETE_MESSAGE, Z_NO_FLUSH);
    for (const TypeMorceau &m : aParametre)
        if (ok && m.Taille > 0)
            ok = compresser(m.Donnees, m.Taille, Z_NO_FLUSH) && z.avail_in == 0;
    ok = ok && compresser(nullptr, 0, Z_FINISH);
    if (!ok)
        return {};
    const qint64 longueur = qint64(z.total_out);
    sortie[0] = VERSION_TRAME;
    sortie[1] = FORMAT_TRAME_CLAIR;
    qToLittleEndian(qint32(longueur), sortie + 2);
    trame.truncate(qsizetype(TAILLE_ENTETE_TRAME + longueur));
    return trame;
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
            // Inflated straight from the buffer's chunks.
            FFlux->PreparerInflate();
            EtatInflation etat;
            etat.TailleMax = qMin(aTailleMessageMax, TAILLE_MAX_ORDRE);
            aBuffer.Parcourir(longueur,
                              [&](const quint8 *p, qint64 n) { FFlux->Alimenter(etat, p, n); });
            aBuffer.ReInitSauvegarde();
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
