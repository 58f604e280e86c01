/*
 * Expands a format in one left-to-right scan. At a percent sign a second cursor reads index,
 * justification, width and precision; the main cursor jumps past the placeholder only once it has
 * proved valid, and Convertir turns the argument into text.
 */
#include "journal/FormatTrace.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace journal
{

namespace
{

QString Convertir(QChar type, const QVariant &valeur, int precision)
{
    switch (type.toLower().unicode()) {
    case 'd':
        return QString::number(valeur.toLongLong());
    case 'u':
        return QString::number(valeur.toULongLong());
    case 'x':
        // Negative numbers show their two's complement, as a 32-bit value when they fit.
        if (valeur.toLongLong() < 0 && valeur.toLongLong() >= INT32_MIN)
            return QString::number(static_cast<quint32>(valeur.toLongLong()), 16).toUpper();
        return QString::number(valeur.toULongLong(), 16).toUpper();
    case 'f':
        return QString::number(valeur.toDouble(), 'f', precision < 0 ? 2 : precision);
    default: {
        const QString texte = valeur.toString();
        // For strings the precision is a maximum length: 3 turns "Journal" into "Jou".
        return precision >= 0 ? texte.left(precision) : texte;
    }
    }
}

} // namespace

QString FormaterTrace(const QString &aFormat, std::initializer_list<QVariant> aArguments)
{
    const std::vector<QVariant> arguments(aArguments);
    QString resultat;
    resultat.reserve(aFormat.size() + 16 * static_cast<qsizetype>(arguments.size()));
    std::size_t suivant = 0;
    const qsizetype n = aFormat.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = aFormat[i];
        if (c != QLatin1Char('%') || i + 1 >= n) {
            resultat += c;
            continue;
        }
        if (aFormat[i + 1] == QLatin1Char('%')) {
            resultat += QLatin1Char('%');
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        // Advances j over the digits and returns -1 when there are none, which keeps an absent
        // number apart from 0.
        auto lireNombre = [&]() {
            int v = -1;
            while (j < n && aFormat[j].isDigit()) {
                v = (v < 0 ? 0 : v * 10) + aFormat[j].digitValue();
                ++j;
            }
            return v;
        };
        std::size_t index = suivant;
        int nombre = lireNombre();
        // The first number is an index only if a colon follows: "%0:s" picks argument 0, while
        // "%5d" keeps 5 as its width.
        if (j < n && aFormat[j] == QLatin1Char(':') && nombre >= 0) {
            index = static_cast<std::size_t>(nombre);
            ++j;
            nombre = -1;
        }
        bool gauche = false;
        if (nombre < 0 && j < n && aFormat[j] == QLatin1Char('-')) {
            gauche = true;
            ++j;
        }
        const int largeur = nombre >= 0 ? nombre : lireNombre();
        int precision = -1;
        if (j < n && aFormat[j] == QLatin1Char('.')) {
            ++j;
            // A point without digits counts as precision 0.
            precision = std::max(0, lireNombre());
        }
        if (j >= n || !QStringLiteral("dDuUxXfFsS").contains(aFormat[j]) ||
            index >= arguments.size()) {
            // Only the percent sign is copied; the scan resumes just after it, so the rest comes
            // out as plain text and no argument is used up.
            resultat += c;
            continue;
        }
        QString texte = Convertir(aFormat[j], arguments[index], precision);
        if (largeur > texte.size())
            texte = gauche ? texte.leftJustified(largeur) : texte.rightJustified(largeur);
        resultat += texte;
        // Counting goes on from the index just used: after "%1:s", a plain "%s" takes argument 2.
        suivant = index + 1;
        i = j;
    }
    return resultat;
}

} // namespace journal
