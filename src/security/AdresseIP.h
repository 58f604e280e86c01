#pragma once
// IPv4 addresses as the black-listing keeps them: four octets, first octet first.
#include <QString>
#include <QtGlobal>
#include <optional>

struct TypeAdresseIP {
    quint32 IP_1 = 0;
    quint32 IP_2 = 0;
    quint32 IP_3 = 0;
    quint32 IP_4 = 0;

    // The address as one number, so that numeric order is address order.
    quint32 Valeur() const { return (IP_1 << 24) | (IP_2 << 16) | (IP_3 << 8) | IP_4; }
    quint32 Octet(int aPosition) const; // position 1..4
    QString Texte() const;              // dotted decimal
    bool operator==(const TypeAdresseIP &) const = default;
};

// Reads a dotted IPv4 text after removing its spaces. The short forms of the system's
// conversion ("10.1", "10.0.1", hexadecimal and octal parts) are accepted; a text that does
// not convert gives 0.0.0.0.
TypeAdresseIP LireAdresseIP(const QString &aTexte);
// The same reading, with no address when the text does not convert.
std::optional<TypeAdresseIP> AnalyserAdresseIP(const QString &aTexte);

// The address held in the first four fields of a record.
template <class R> TypeAdresseIP AdresseDe(const R &aEnregistrement)
{
    return {aEnregistrement.IP_1, aEnregistrement.IP_2, aEnregistrement.IP_3, aEnregistrement.IP_4};
}
template <class R> void AffecterAdresse(R &aEnregistrement, const TypeAdresseIP &aAdresse)
{
    aEnregistrement.IP_1 = aAdresse.IP_1;
    aEnregistrement.IP_2 = aAdresse.IP_2;
    aEnregistrement.IP_3 = aAdresse.IP_3;
    aEnregistrement.IP_4 = aAdresse.IP_4;
}

// Octet-by-octet comparison, first octet first: -1, 0 or 1.
int ComparerAdresses(const TypeAdresseIP &aA, const TypeAdresseIP &aB);
