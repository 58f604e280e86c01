/*
 * Turns logins and passwords into scrambled fixed-size records and back. Text is normalised, then
 * BrouillerTexte writes the seed followed by each unit combined with a key from TFluxCle;
 * DebrouillerTexte rebuilds the same keys from the stored seed. Random seeds let the same text
 * have different bytes, so comparisons unscramble both sides when the bytes differ. The empty
 * password can be stored as a marker, which reading and checking treat as no text.
 */
#include "users/ChiffrementLogin.h"

#include "users/Const_BaseUtilisateurs.h"

#include <QLocale>
#include <QRandomGenerator>

namespace
{

// The keystream generator shared with every program that exchanges these records.
class TFluxCle
{
public:
    explicit TFluxCle(quint32 aGraine) : FEtat(aGraine) {}
    quint16 Suivant()
    {
        // Unsigned arithmetic gives the wrap to 32 bits that the formula needs. Seed 1 gives state
        // 0x08088406 and key 0x0808, so a first unit "A" (0x0041) is stored as 0x0849, bytes 49
        // 08.
        FEtat = FEtat * 0x08088405u + 1u;
        return static_cast<quint16>(FEtat >> 16);
    }

private:
    quint32 FEtat;
};

quint32 GraineAleatoire()
{
    return QRandomGenerator::global()->generate();
}

QString SansEspacesDeBord(const QString &aTexte)
{
    qsizetype debut = 0, fin = aTexte.size();
    // Control characters go too, while a no-break space (160) stays. The bounds cannot cross: a
    // text of blanks only gives the empty text.
    while (debut < fin && aTexte.at(debut).unicode() < 33)
        ++debut;
    while (fin > debut && aTexte.at(fin - 1).unicode() < 33)
        --fin;
    return aTexte.mid(debut, fin - debut);
}

int Signe(int aValeur)
{
    return aValeur < 0 ? -1 : (aValeur > 0 ? 1 : 0);
}

int ComparerTextes(const QString &aGauche, const QString &aDroite)
{
    const QLocale locale;
    return Signe(QString::localeAwareCompare(locale.toUpper(aGauche), locale.toUpper(aDroite)));
}

} // namespace

void BrouillerTexte(quint8 *aOctets, int aTaille, quint32 aGraine, const QString &aTexte)
{
    for (int i = 0; i < 4; ++i)
        aOctets[i] = static_cast<quint8>(aGraine >> (8 * i));
    TFluxCle flux(aGraine);
    const int unites = (aTaille - 4) / 2;
    for (int i = 0; i < unites; ++i) {
        // Padding zeros are scrambled too. A text that fills the room has no ending zero, and
        // reading then stops at the last unit.
        const quint16 unite = i < aTexte.size() ? aTexte.at(i).unicode() : 0;
        const quint16 brouillee = unite ^ flux.Suivant();
        aOctets[4 + 2 * i] = static_cast<quint8>(brouillee);
        aOctets[5 + 2 * i] = static_cast<quint8>(brouillee >> 8);
    }
}

QString DebrouillerTexte(const quint8 *aOctets, int aTaille)
{
    const quint32 graine = aOctets[0] | (quint32(aOctets[1]) << 8) | (quint32(aOctets[2]) << 16) |
                           (quint32(aOctets[3]) << 24);
    TFluxCle flux(graine);
    QString texte;
    const int unites = (aTaille - 4) / 2;
    for (int i = 0; i < unites; ++i) {
        const quint16 unite =
            static_cast<quint16>(aOctets[4 + 2 * i] | (aOctets[5 + 2 * i] << 8)) ^ flux.Suivant();
        if (unite == 0)
            break;
        texte.append(QChar(unite));
    }
    return texte;
}

TypeLoginCrypte LoginDepuisTexte(const QString &aTexte)
{
    return LoginDepuisTexte(aTexte, GraineAleatoire());
}

TypeLoginCrypte LoginDepuisTexte(const QString &aTexte, quint32 aGraine)
{
    TypeLoginCrypte login;
    // Trimming comes before the cut to 32 units, so leading blanks take no room.
    BrouillerTexte(login.FValeurCryptee.data(), TypeLoginCrypte::Taille, aGraine,
                   QLocale().toUpper(SansEspacesDeBord(aTexte)));
    return login;
}

QString TexteLogin(const TypeLoginCrypte &aLogin)
{
    return DebrouillerTexte(aLogin.FValeurCryptee.data(), TypeLoginCrypte::Taille);
}

TypeMotDePasseCrypte MotDePasseDepuisTexte(const QString &aTexte)
{
    return MotDePasseDepuisTexte(aTexte, GraineAleatoire());
}

TypeMotDePasseCrypte MotDePasseDepuisTexte(const QString &aTexte, quint32 aGraine)
{
    TypeMotDePasseCrypte motDePasse;
    BrouillerTexte(motDePasse.FValeurCryptee.data(), TypeMotDePasseCrypte::Taille, aGraine,
                   QLocale().toUpper(aTexte));
    return motDePasse;
}

TypeMotDePasseCrypte MotDePasseVide(quint32 aGraine)
{
    TypeMotDePasseCrypte motDePasse;
    // Does not go through MotDePasseDepuisTexte, whose upper-casing would destroy the marker.
    BrouillerTexte(motDePasse.FValeurCryptee.data(), TypeMotDePasseCrypte::Taille, aGraine,
                   QString::fromUtf16(MarqueurMotDePasseVide));
    return motDePasse;
}

QString TexteMotDePasse(const TypeMotDePasseCrypte &aMotDePasse)
{
    const QString texte =
        DebrouillerTexte(aMotDePasse.FValeurCryptee.data(), TypeMotDePasseCrypte::Taille);
    return texte == QString::fromUtf16(MarqueurMotDePasseVide) ? QString() : texte;
}

int ComparerLogins(const TypeLoginCrypte &aGauche, const TypeLoginCrypte &aDroite)
{
    if (aGauche == aDroite)
        return 0;
    return ComparerTextes(TexteLogin(aGauche), TexteLogin(aDroite));
}

int ComparerMotsDePasse(const TypeMotDePasseCrypte &aGauche, const TypeMotDePasseCrypte &aDroite)
{
    if (aGauche == aDroite)
        return 0;
    return ComparerTextes(TexteMotDePasse(aGauche), TexteMotDePasse(aDroite));
}

bool MotDePasseCorrespond(const TypeMotDePasseCrypte &aMotDePasse, const QString &aSaisi)
{
    const quint8 *octets = aMotDePasse.FValeurCryptee.data();
    TFluxCle flux(octets[0] | (quint32(octets[1]) << 8) | (quint32(octets[2]) << 16) |
                  (quint32(octets[3]) << 24));
    bool egal = true;
    bool marqueur = true;
    bool fin = false;
    // Runs over all 12 units: the marker is confirmed only at the last one, and the keystream must
    // advance with each unit.
    for (int i = 0; i < NombreCaracteresMotDePasse; ++i) {
        quint16 unite =
            static_cast<quint16>(octets[4 + 2 * i] | (octets[5 + 2 * i] << 8)) ^ flux.Suivant();
        // Reading stops at the first zero unit.
        if (fin)
            unite = 0;
        fin = fin || unite == 0;
        marqueur = marqueur && unite == MarqueurMotDePasseVide[i];
        // Past the end of the typed text 0 is expected: "abc" against a stored "AB" fails at the
        // third unit, "C" against 0.
        const quint16 saisie = i < aSaisi.size() ? aSaisi.at(i).toUpper().unicode() : 0;
        egal = egal && QChar(unite).toUpper().unicode() == saisie;
    }
    // For the marker only an empty entry matches; typing the marker's own text does not.
    return marqueur ? aSaisi.isEmpty() : egal;
}
