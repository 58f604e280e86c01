#include "core/Ansi1252.h"

namespace
{

// Characters of 0x80..0x9F; 0 where the code page leaves the byte undefined (those bytes
// decode to the C1 control of the same value, as Windows does).
constexpr char16_t kPlage80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char EnAnsi(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kPlage80[i] == c || (kPlage80[i] == 0 && c == 0x80 + i))
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QByteArray VersAnsi(const QString &aTexte)
{
    QByteArray resultat(aTexte.size(), Qt::Uninitialized);
    qsizetype n = 0;
    for (qsizetype i = 0; i < aTexte.size(); ++i) {
        const QChar c = aTexte.at(i);
        // A surrogate pair is one character: one '?'.
        if (c.isHighSurrogate() && i + 1 < aTexte.size() && aTexte.at(i + 1).isLowSurrogate())
            ++i;
        resultat[n++] = EnAnsi(c.unicode());
    }
    resultat.truncate(n);
    return resultat;
}

QString DepuisAnsi(const char *aOctets, qsizetype aTaille)
{
    QString resultat(aTaille, Qt::Uninitialized);
    QChar *dst = resultat.data();
    for (qsizetype i = 0; i < aTaille; ++i) {
        const auto b = static_cast<quint8>(aOctets[i]);
        char16_t c = b;
        if (b >= 0x80 && b < 0xA0 && kPlage80[b - 0x80] != 0)
            c = kPlage80[b - 0x80];
        dst[i] = QChar(c);
    }
    return resultat;
}
