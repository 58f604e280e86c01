/*
 * Turns a clear frame into what the emission half of a channel sends, and a received encrypted
 * body back into clear bytes. Both directions borrow one cipher per thread, given the key of the
 * channel half just before use.
 */
#include "transport/ChiffrementTrame.h"

#include "transport/ChiffreurClientServeur.h"
#include "transport/ExceptionChiffrement.h"
#include "transport/Type_Trame.h"

#include <QtEndian>

namespace
{

// One cipher for every frame of the thread; its key is set from the channel half each time
// (the half keeps the derived key, so no digest is computed per frame).
TChiffreurClientServeur &ChiffreurTrames(const TypeFormatFluxDonnees &aFormat)
{
    thread_local TChiffreurClientServeur chiffreur(aFormat.CleAES());
    // The cipher may still hold another channel's key from the previous call, so the returned
    // reference is good only until the next call on this thread.
    chiffreur.DefinirCle(aFormat.CleAES());
    return chiffreur;
}

} // namespace

QByteArray ChiffrerTrame(const QByteArray &aTrame, const TypeFormatFluxDonnees &aFormatEmission)
{
    if (aFormatEmission.Mode != MODE_FLUX_CHIFFRE) {
        if (aTrame.size() > 1 && quint8(aTrame.at(1)) != FORMAT_TRAME_CLAIR) {
            QByteArray sortie = aTrame;
            // Writing through the copy detaches it, so the caller's frame keeps its own format
            // byte.
            sortie[1] = char(FORMAT_TRAME_CLAIR);
            return sortie;
        }
        return aTrame;
    }
    const quint64 taille = TChiffreurClientServeur::TailleApresChiffrement(quint64(aTrame.size()));
    // The length field is a signed 32-bit integer, and a larger value would not fit it.
    if (taille > 0x7FFFFFFF)
        throw EExceptionChiffrement();
    QByteArray sortie(qsizetype(TAILLE_ENTETE_TRAME + taille), Qt::Uninitialized);
    auto *octets = reinterpret_cast<quint8 *>(sortie.data());
    octets[0] = VERSION_TRAME;
    octets[1] = FORMAT_TRAME_CHIFFRE;
    // The length counts the envelope alone, without the header.
    qToLittleEndian(qint32(taille), octets + 2);
    ChiffreurTrames(aFormatEmission)
        .Chiffrer(aTrame.constData(), quint64(aTrame.size()), octets + TAILLE_ENTETE_TRAME, taille);
    return sortie;
}

void LibererTrameChiffree(QByteArray &aSortie, const TypeFormatFluxDonnees &aFormatEmission)
{
    if (aFormatEmission.Mode == MODE_FLUX_CHIFFRE)
        aSortie = QByteArray();
}

bool DechiffrerCorpsTrame(quint8 aFormat, const quint8 *aCorps, quint64 aLongueur,
                          const TypeFormatFluxDonnees &aFormatReception, QByteArray &aClair)
{
    aClair.clear();
    // Both tests must pass: a clear frame on an encrypted channel is refused, and so is any body
    // on a clear channel.
    if (aFormat != aFormatReception.Mode || aFormatReception.Mode != MODE_FLUX_CHIFFRE)
        return false;
    TChiffreurClientServeur::TailleApresDechiffrement(aCorps, aLongueur); // raises
    return ChiffreurTrames(aFormatReception).TryDechiffrer(aCorps, aLongueur, aClair);
}
