#include "security/AdresseIP.h"

#include <arpa/inet.h>

quint32 TypeAdresseIP::Octet(int aPosition) const
{
    // Any position other than 1 to 3 gives the last octet.
    switch (aPosition) {
    case 1:
        return IP_1;
    case 2:
        return IP_2;
    case 3:
        return IP_3;
    default:
        return IP_4;
    }
}

QString TypeAdresseIP::Texte() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(IP_1).arg(IP_2).arg(IP_3).arg(IP_4);
}

std::optional<TypeAdresseIP> AnalyserAdresseIP(const QString &aTexte)
{
    QString texte = aTexte;
    texte.remove(QLatin1Char(' '));
    const QByteArray octets = texte.toLatin1();
    in_addr adresse{};
    // Only plain ASCII texts can be addresses; toLatin1 turns anything else into '?'.
    if (octets.isEmpty() || texte.size() != octets.size() || octets.contains('?') ||
        inet_aton(octets.constData(), &adresse) == 0)
        return std::nullopt;
    // inet_aton fills the address in network order; in host order the first octet is the highest
    // byte. "10.1" becomes 0x0A000001, hence 10, 0, 0, 1.
    const quint32 valeur = ntohl(adresse.s_addr);
    return TypeAdresseIP{valeur >> 24, (valeur >> 16) & 0xFF, (valeur >> 8) & 0xFF, valeur & 0xFF};
}

TypeAdresseIP LireAdresseIP(const QString &aTexte)
{
    return AnalyserAdresseIP(aTexte).value_or(TypeAdresseIP{});
}

int ComparerAdresses(const TypeAdresseIP &aA, const TypeAdresseIP &aB)
{
    for (int position = 1; position <= 4; ++position) {
        const quint32 a = aA.Octet(position), b = aB.Octet(position);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}
