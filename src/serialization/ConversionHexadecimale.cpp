/*
 * Converts raw bytes to hexadecimal text and back, with the caller giving the byte count in both
 * directions and Quartet decoding one character at a time.
 */
#include "serialization/ConversionHexadecimale.h"

#include "serialization/ExceptionsSerialisation.h"

namespace
{
int Quartet(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    // Lower-case letters end up here too, so "af" is refused where "AF" is read.
    return -1;
}
} // namespace

QString OctetsVersHexadecimal(const quint8 *aOctets, std::size_t aTaille)
{
    static const char chiffres[] = "0123456789ABCDEF";
    QString texte(static_cast<qsizetype>(2 * aTaille), Qt::Uninitialized);
    for (std::size_t i = 0; i < aTaille; ++i) {
        // The high nibble goes first: 0xA7 gives 'A' at 2 * i and '7' at 2 * i + 1.
        texte[static_cast<qsizetype>(2 * i)] = QLatin1Char(chiffres[aOctets[i] >> 4]);
        texte[static_cast<qsizetype>(2 * i + 1)] = QLatin1Char(chiffres[aOctets[i] & 0x0F]);
    }
    return texte;
}

void HexadecimalVersOctets(const QString &aTexte, quint8 *aOctets, std::size_t aTaille)
{
    if (static_cast<std::size_t>(aTexte.size()) != 2 * aTaille)
        throw EConvertError(platform::Texte(ressources::ValeurHexadecimaleIncorrecte));
    for (std::size_t i = 0; i < aTaille; ++i) {
        const int haut = Quartet(aTexte.at(static_cast<qsizetype>(2 * i)));
        const int bas = Quartet(aTexte.at(static_cast<qsizetype>(2 * i + 1)));
        if (haut < 0 || bas < 0)
            throw EConvertError(platform::Texte(ressources::ValeurHexadecimaleIncorrecte));
        // Bytes are stored as they are decoded, so a bad digit further on leaves the earlier ones
        // already overwritten.
        aOctets[i] = static_cast<quint8>((haut << 4) | bas);
    }
}
