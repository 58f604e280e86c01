#pragma once
// Little-endian readers and writers of wire records. Records are always read and written
// field by field with these, never by copying a C++ structure.
#include <QByteArray>
#include <QtEndian>
#include <QtGlobal>
#include <cstring>

// Reads from a byte range; reading past its end raises Exception("Taille erronée !").
class TLecteurOctets
{
public:
    TLecteurOctets(const void *aDonnees, qsizetype aTaille)
        : FDonnees(static_cast<const quint8 *>(aDonnees)), FTaille(aTaille)
    {
    }
    explicit TLecteurOctets(const QByteArray &aDonnees)
        : TLecteurOctets(aDonnees.constData(), aDonnees.size())
    {
    }
    // The reader does not keep the bytes alive.
    explicit TLecteurOctets(QByteArray &&) = delete;

    quint8 Lire8() { return *Avancer(1); }
    quint16 Lire16() { return qFromLittleEndian<quint16>(Avancer(2)); }
    quint32 Lire32() { return qFromLittleEndian<quint32>(Avancer(4)); }
    qint32 LireI32() { return qFromLittleEndian<qint32>(Avancer(4)); }
    quint64 Lire64() { return qFromLittleEndian<quint64>(Avancer(8)); }
    double LireDouble()
    {
        const quint64 bits = Lire64();
        double valeur;
        std::memcpy(&valeur, &bits, 8);
        return valeur;
    }
    void LireOctets(void *aDestination, qsizetype aTaille)
    {
        if (aTaille > 0)
            std::memcpy(aDestination, Avancer(aTaille), aTaille);
    }
    // The next aTaille bytes in place, then skips them.
    const quint8 *Prendre(qsizetype aTaille) { return Avancer(aTaille); }
    void Sauter(qsizetype aTaille) { Avancer(aTaille); }

    qsizetype Position() const { return FPosition; }
    void Positionner(qsizetype aPosition);
    qsizetype Restant() const { return FTaille - FPosition; }

private:
    const quint8 *Avancer(qsizetype aTaille);

    const quint8 *FDonnees;
    qsizetype FTaille;
    qsizetype FPosition = 0;
};

// Appends to a byte array.
class TEcrivainOctets
{
public:
    explicit TEcrivainOctets(QByteArray &aDestination) : FDestination(aDestination) {}

    void Ecrire8(quint8 aValeur) { FDestination.append(static_cast<char>(aValeur)); }
    void Ecrire16(quint16 aValeur) { EcrireLE(aValeur); }
    void Ecrire32(quint32 aValeur) { EcrireLE(aValeur); }
    void EcrireI32(qint32 aValeur) { EcrireLE(aValeur); }
    void Ecrire64(quint64 aValeur) { EcrireLE(aValeur); }
    void EcrireDouble(double aValeur)
    {
        quint64 bits;
        std::memcpy(&bits, &aValeur, 8);
        Ecrire64(bits);
    }
    void EcrireOctets(const void *aDonnees, qsizetype aTaille)
    {
        if (aTaille > 0)
            FDestination.append(static_cast<const char *>(aDonnees), aTaille);
    }
    void EcrireZeros(qsizetype aTaille)
    {
        if (aTaille > 0)
            FDestination.append(aTaille, '\0');
    }

private:
    template <class T> void EcrireLE(T aValeur)
    {
        char octets[sizeof(T)];
        qToLittleEndian(aValeur, octets);
        FDestination.append(octets, sizeof(T));
    }

    QByteArray &FDestination;
};
