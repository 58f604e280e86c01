/*
 * Expands a format in one left-to-right pass: plain characters are copied, while each placeholder
 * is parsed, converted from its QVariant, padded to its width and appended. The implicit argument
 * index advances along the way, and an explicit index moves it too: after %1:s, a plain %s takes
 * argument 2. Malformed placeholders stay in the result as text and missing arguments count as
 * empty text, so neither raises an error.
 */
#include "core/FormatTexte.h"

#include <vector>

namespace
{

QString Convertir(const QVariant &aValeur, QChar aType, int aPrecision)
{
    switch (aType.toLower().unicode()) {
    case 'd': {
        QString texte = QString::number(aValeur.toLongLong());
        // The precision of %d is a minimum count of digits.
        const bool negatif = texte.startsWith(QLatin1Char('-'));
        // The sign is set aside so that the zeros go after it: -5 with precision 3 gives -005.
        if (negatif)
            texte.remove(0, 1);
        if (aPrecision > texte.size())
            texte = QString(aPrecision - texte.size(), QLatin1Char('0')) + texte;
        return negatif ? QLatin1Char('-') + texte : texte;
    }
    case 'u':
        return QString::number(aValeur.toULongLong());
    case 'x': {
        // Hexadecimal of the 32-bit value unless the argument is wider.
        const qulonglong valeur = aValeur.metaType().sizeOf() > 4
                                      ? aValeur.toULongLong()
                                      : static_cast<quint32>(aValeur.toLongLong());
        // An int holding -1 gives FFFFFFFF; the digits are uppercase even for a lowercase x.
        QString texte = QString::number(valeur, 16).toUpper();
        if (aPrecision > texte.size())
            texte = QString(aPrecision - texte.size(), QLatin1Char('0')) + texte;
        return texte;
    }
    default: { // 's'
        QString texte = aValeur.toString();
        // For text the precision is a maximum: abcdef with .3 gives abc. The value -1 means that
        // no precision was given.
        if (aPrecision >= 0 && aPrecision < texte.size())
            texte.truncate(aPrecision);
        return texte;
    }
    }
}

} // namespace

QString FormaterTexte(const QString &aFormat, std::initializer_list<QVariant> aArguments)
{
    const std::vector<QVariant> arguments(aArguments);
    QString resultat;
    resultat.reserve(aFormat.size() + 16);
    qsizetype suivant = 0; // next implicit argument
    const qsizetype n = aFormat.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = aFormat.at(i);
        // A percent sign that ends the text introduces nothing and is copied.
        if (c != QLatin1Char('%') || i + 1 >= n) {
            resultat += c;
            continue;
        }
        if (aFormat.at(i + 1) == QLatin1Char('%')) {
            resultat += QLatin1Char('%');
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        auto lireNombre = [&](int &aNombre) {
            bool lu = false;
            aNombre = 0;
            while (j < n && aFormat.at(j).isDigit()) {
                aNombre = aNombre * 10 + aFormat.at(j).digitValue();
                ++j;
                lu = true;
            }
            return lu;
        };
        int nombre = 0;
        qsizetype index = suivant;
        const qsizetype debutNombre = j;
        // Digits are an argument index only when a colon follows. Otherwise the scan returns to
        // their start and reads them again as the width, as in %8d.
        if (lireNombre(nombre) && j < n && aFormat.at(j) == QLatin1Char(':'))
            index = nombre, ++j;
        else
            j = debutNombre;
        const bool gauche = j < n && aFormat.at(j) == QLatin1Char('-');
        if (gauche)
            ++j;
        int largeur = 0;
        lireNombre(largeur);
        int precision = -1;
        if (j < n && aFormat.at(j) == QLatin1Char('.')) {
            ++j;
            // A dot without digits sets the precision to 0, which makes a %s empty.
            lireNombre(precision);
        }
        if (j >= n || QStringLiteral("dDuUxXsS").indexOf(aFormat.at(j)) < 0) {
            // Only the percent sign is copied; i has not moved past it, so the characters after it
            // go through the normal scan.
            resultat += c; // not a placeholder: keep the text as it stands
            continue;
        }
        QString valeur = index < static_cast<qsizetype>(arguments.size())
                             ? Convertir(arguments[index], aFormat.at(j), precision)
                             : QString();
        // The width only pads; a longer value is kept whole.
        if (valeur.size() < largeur)
            valeur = gauche ? valeur.leftJustified(largeur) : valeur.rightJustified(largeur);
        resultat += valeur;
        suivant = index + 1;
        i = j;
    }
    return resultat;
}
