/*
 * Builds the request document as a DOM tree and reads the answer back into an offer. Missing
 * elements of an answer are tolerated and become empty texts or zeros; only malformed XML raises
 * an exception. The request is stricter and refuses an incomplete version before building
 * anything.
 */
#include "update/DocumentsMiseAJour.h"

#include "platform/Ressources.h"
#include "update/Const_MiseAJour.h"
#include "update/ExceptionsMiseAJour.h"

#include <QDomDocument>
#include <iterator>

namespace majauto
{

namespace
{
const QString SautDouble = QStringLiteral("\r\n\r\n");

// A version number of the answer: 0 when missing, not decimal or beyond a version's range.
quint8 Nombre(const QDomElement &aRacine, const char *aNom)
{
    // A missing element yields an empty text, which toUInt rejects. The range is checked before
    // narrowing, since a bare cast would turn 260 into 4.
    bool ok = false;
    const uint valeur = aRacine.firstChildElement(QString::fromLatin1(aNom)).text().toUInt(&ok);
    return ok && valeur <= 255 ? quint8(valeur) : quint8(0);
}

QString Texte(const QDomElement &aRacine, const char *aNom)
{
    return aRacine.firstChildElement(QString::fromLatin1(aNom)).text();
}
} // namespace

QString CodeLangue(int aNumeroPays)
{
    static const char *const Codes[] = {"fr", "it", "be", "ch", "ne", "al", "an", "ar"};
    // The bound follows the table's length, and a code's position is its country number, so new
    // codes go at the end.
    if (aNumeroPays < 0 || aNumeroPays >= int(std::size(Codes)))
        return QString();
    return QString::fromLatin1(Codes[aNumeroPays]);
}

QString DocumentDemande(const QString &aProduit, int aNumeroPays, const TypeVersion &aVersion,
                        const QString &aCodeAcces)
{
    // Guards the loop below, which reads Nombres[0] to Nombres[3] without checking.
    if (aVersion.Nombres.size() < 4)
        throw EExceptionCreationXmlDemande(
            platform::Texte(ressources::MA_ErreurMiseAJour) + SautDouble +
            platform::Texte(ressources::MA_DemandeNonCreee) + QStringLiteral("\r\n") +
            platform::Texte(ressources::MA_VersionIncomplete).arg(aVersion.Texte()));

    QDomDocument document;
    QDomElement racine = document.createElement(QStringLiteral("DemandeUrlMaj"));
    document.appendChild(racine);
    const auto ajouter = [&](const char *aNom, const QString &aTexte) {
        QDomElement element = document.createElement(QString::fromLatin1(aNom));
        // A text node lets the DOM escape characters such as "<" and "&" in the values.
        element.appendChild(document.createTextNode(aTexte));
        racine.appendChild(element);
    };
    ajouter("Produit", aProduit);
    ajouter("Composant", QString::fromLatin1(CODE_COMPOSANT));
    ajouter("Langue", CodeLangue(aNumeroPays));
    const char *const nombres[] = {"Version", "SousVersion", "Release", "SousRelease"};
    for (int i = 0; i < 4; ++i)
        ajouter(nombres[i], QString::number(aVersion.Nombres[i]));
    ajouter("MagicKey", aCodeAcces);
    // An indent of -1 adds no whitespace or line breaks between the elements.
    return document.toString(-1);
}

TypeOffreMiseAJour LireDocumentReponse(const QString &aReponse)
{
    TypeOffreMiseAJour offre;
    // Must come before parsing: an empty text is not well-formed and would raise the exception
    // instead of giving an empty offer.
    if (aReponse.isEmpty())
        return offre;
    QDomDocument document;
    if (!document.setContent(aReponse))
        throw EExceptionReceptionXml(platform::Texte(ressources::MA_ErreurMiseAJour) +
                                     QStringLiteral("\r\n") +
                                     platform::Texte(ressources::MA_ReponseInvalide));
    const QDomElement racine = document.documentElement();
    // The comparison includes any prefix, so a root written "x:MiseAJour" also gives an empty
    // offer.
    if (racine.tagName() != QLatin1String("MiseAJour"))
        return offre;
    // Trimming matters for the link: LienOuvrable would reject an address preceded by a line
    // break.
    offre.UrlDetailMAJ = Texte(racine, "URLDetailMAJ").trimmed();
    offre.UrlMAJ = Texte(racine, "URL").trimmed();
    offre.VersionCommerciale = Texte(racine, "VersionCommerciale");
    offre.DateMAJ = Texte(racine, "DateMAJ");
    // Nombres gets four entries even when elements are missing, most significant first.
    offre.Version.Nombres = {Nombre(racine, "Version"), Nombre(racine, "SousVersion"),
                             Nombre(racine, "Release"), Nombre(racine, "SousRelease")};
    return offre;
}

} // namespace majauto
