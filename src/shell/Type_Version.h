#pragma once
// A version: a short sequence of numbers (0 to 255) with an application name. Compared
// number by number from the left; a sequence that is a prefix of the other is the smaller.
#include <QList>
#include <QString>
#include <QStringList>
#include <compare>

struct TypeVersion {
    QList<quint8> Nombres;
    QString NomApplication;

    friend std::strong_ordering operator<=>(const TypeVersion &a, const TypeVersion &b)
    {
        const qsizetype commun = qMin(a.Nombres.size(), b.Nombres.size());
        for (qsizetype i = 0; i < commun; ++i)
            if (a.Nombres[i] != b.Nombres[i])
                return a.Nombres[i] <=> b.Nombres[i];
        return a.Nombres.size() <=> b.Nombres.size();
    }
    friend bool operator==(const TypeVersion &a, const TypeVersion &b)
    {
        return (a <=> b) == std::strong_ordering::equal;
    }

    // "20.0.1.11"
    QString Texte() const
    {
        QStringList parties;
        for (quint8 n : Nombres)
            parties << QString::number(n);
        return parties.join(QLatin1Char('.'));
    }
};
