/*
 * Builds and takes apart the text of the security parameters. Each writing function makes one
 * entry and closes it with the separator, so a full text is plain concatenation, version entry
 * first. Reading cuts the text at the entry separator, checks the version, then cuts each entry
 * into values, which the integer and name readers can turn into numbers and categories. Values are
 * not escaped, so they must not contain either separator.
 */
#include "security/TexteParametresSecurite.h"

#include "platform/Ressources.h"
#include "security/Const_Securite.h"

#include <array>
#include <limits>

namespace t = texte_parametres_securite;

namespace
{
// Indexed by the enumeration's value; the misspelling of the forbidden category is the name
// that stored texts and the peers' windows carry.
const std::array<const char *, NombreParametresSecuriteClientServeur> Noms = {
    "ParametreSecuriteClientServeur_Erreur",
    "ParametreSecuriteClientServeur_Aucune",
    "ParametreSecuriteClientServeur_AdresseControlee",
    "ParametreSecuriteClientServeur_AdressePrivilegiee",
    "ParametreSecuriteClientServeur_AdresseInderdite",
    "ParametreSecuriteClientServeur_AdresseServeur",
    "ParametreSecuriteClientServeur_AdresseServeurHttp",
    "ParametreSecuriteClientServeur_AdresseRelais",
    "ParametreSecuriteClientServeur_AdresseServiceWeb",
    "ParametreSecuriteClientServeur_AdresseClient",
};

QString Fermer(QString aEntree)
{
    aEntree += t::SeparateurEntrees;
    return aEntree;
}
} // namespace

EConversionEntier::EConversionEntier(const QString &ATexte)
    : Exception(platform::Texte(ressources::SEC_ValeurEntiereInvalide)
                    .replace(QLatin1String("%s"), ATexte))
{
}

qint32 LireEntierDecimal(const QString &ATexte)
{
    qsizetype i = 0;
    while (i < ATexte.size() && ATexte.at(i) == u' ')
        ++i;
    bool negatif = false;
    if (i < ATexte.size() && (ATexte.at(i) == u'-' || ATexte.at(i) == u'+')) {
        negatif = ATexte.at(i) == u'-';
        ++i;
    }
    // An empty text, spaces alone or a lone sign leave no digit to read and are refused; trailing
    // spaces fail in the digit loop.
    if (i >= ATexte.size())
        throw EConversionEntier(ATexte);
    // The 64-bit total is checked after each digit, so a long run of digits is refused before it
    // can overflow.
    qint64 valeur = 0;
    for (; i < ATexte.size(); ++i) {
        const QChar c = ATexte.at(i);
        if (c < u'0' || c > u'9')
            throw EConversionEntier(ATexte);
        valeur = valeur * 10 + (c.unicode() - u'0');
        // One more than the largest positive value passes here because the sign is applied later:
        // "-2147483648" reaches 2147483648 and is valid once negated, while "2147483648" is
        // refused by the last test.
        if (valeur > qint64(std::numeric_limits<qint32>::max()) + 1)
            throw EConversionEntier(ATexte);
    }
    if (negatif)
        valeur = -valeur;
    if (valeur > std::numeric_limits<qint32>::max())
        throw EConversionEntier(ATexte);
    return qint32(valeur);
}

QString NomParametreSecuriteClientServeur(TypeParametreSecuriteClientServeur AValeur)
{
    // A value outside the table, possible after a cast from a raw byte, takes the error name
    // instead of reading past the end.
    const std::size_t rang = AValeur;
    return QString::fromLatin1(rang < Noms.size() ? Noms[rang] : Noms[0]);
}

TypeParametreSecuriteClientServeur LireParametreSecuriteClientServeur(const QString &ANom)
{
    for (std::size_t rang = 0; rang < Noms.size(); ++rang)
        if (ANom == QLatin1String(Noms[rang]))
            return TypeParametreSecuriteClientServeur(rang);
    return ParametreSecuriteClientServeur_Erreur;
}

QList<QStringList> DecouperParametresSecurite(const QString &ATexte, bool *AVersionReconnue)
{
    const QStringList entrees = ATexte.split(t::SeparateurEntrees);
    const bool reconnue = entrees.value(0) == QLatin1String(t::Version);
    if (AVersionReconnue)
        *AVersionReconnue = reconnue;
    QList<QStringList> resultat;
    if (!reconnue)
        return resultat;
    // Starts at 1 to step over the version. The closing separator of the last entry yields a final
    // empty string, which ends the loop: "version 1.0;NiveauSecurite:3;" splits into three strings
    // and gives one entry.
    for (qsizetype i = 1; i < entrees.size() && !entrees.at(i).isEmpty(); ++i)
        resultat.append(entrees.at(i).split(t::SeparateurValeurs));
    return resultat;
}

QString EntreeVersion()
{
    return Fermer(QLatin1String(t::Version));
}

QString EntreeNiveauSecurite(qint32 ANiveau)
{
    return Fermer(QLatin1String(t::NiveauSecurite) + t::SeparateurValeurs +
                  QString::number(ANiveau));
}

QString EntreeBooleen(const QString &ANom, bool AValeur)
{
    return Fermer(QLatin1String(t::Booleen) + t::SeparateurValeurs + ANom + t::SeparateurValeurs +
                  QLatin1Char(AValeur ? '1' : '0'));
}

QString EntreeIP(const QString &ADebut, const QString &AFin,
                 TypeParametreSecuriteClientServeur ACategorie,
                 TypeParametreSecuriteClientServeur AInterdiction)
{
    return Fermer(QStringList({QLatin1String(t::IP), ADebut, AFin,
                               NomParametreSecuriteClientServeur(ACategorie),
                               NomParametreSecuriteClientServeur(AInterdiction)})
                      .join(t::SeparateurValeurs));
}

QString TexteParametresSecuriteParDefaut()
{
    return EntreeVersion() + EntreeNiveauSecurite(3) +
           EntreeBooleen(QLatin1String(t::GererParInterdiction), true) +
           EntreeBooleen(QLatin1String(t::FiltrageDesApplications), false);
}
