/*
 * Writes the SOAP call that carries a request document as plain text, and extracts the result text
 * or the fault from an answer. Writing fixes the prefixes itself; reading ignores them and
 * searches by local name.
 */
#include "update/EnveloppeSoap.h"

#include "update/Const_MiseAJour.h"

#include <QDomDocument>
#include <QXmlStreamWriter>

namespace majauto
{

namespace
{
const QString EspaceEnveloppe = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString EspaceSchema = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString EspaceInstance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// The first descendant of aParent whose local name is aNom, whatever its namespace (the
// services answer with and without prefixes).
QDomElement Descendant(const QDomElement &aParent, const QString &aNom)
{
    // Searches depth first: a child is tested, then its whole subtree, then its next sibling. A
    // deeper match in an earlier branch therefore wins over a shallower one further on.
    for (QDomElement enfant = aParent.firstChildElement(); !enfant.isNull();
         enfant = enfant.nextSiblingElement()) {
        if (enfant.localName() == aNom)
            return enfant;
        const QDomElement trouve = Descendant(enfant, aNom);
        if (!trouve.isNull())
            return trouve;
    }
    return {};
}
} // namespace

QString ActionSoap(const QString &aOperation)
{
    return QString::fromLatin1(ACTION_SOAP).replace(QStringLiteral("%operationName%"), aOperation);
}

QByteArray EnveloppeDemande(const QString &aEspaceNoms, const QString &aOperation,
                            const QString &aDemande)
{
    QByteArray corps;
    QXmlStreamWriter xml(&corps);
    xml.writeStartDocument();
    // Declared before the first element, these three prefixes land on Envelope. They must be bound
    // before use, or the writer would invent its own, and the type attributes name "xsd" and "NS1"
    // inside plain text that it does not adjust.
    xml.writeNamespace(EspaceEnveloppe, QStringLiteral("SOAP-ENV"));
    xml.writeNamespace(EspaceSchema, QStringLiteral("xsd"));
    xml.writeNamespace(EspaceInstance, QStringLiteral("xsi"));
    xml.writeStartElement(EspaceEnveloppe, QStringLiteral("Envelope"));
    xml.writeStartElement(EspaceEnveloppe, QStringLiteral("Body"));
    xml.writeNamespace(aEspaceNoms, QStringLiteral("NS1"));
    xml.writeStartElement(aEspaceNoms, aOperation);
    xml.writeStartElement(QStringLiteral("Demande"));
    xml.writeAttribute(EspaceInstance, QStringLiteral("type"), QStringLiteral("NS1:TDemandeInfos"));
    xml.writeStartElement(QStringLiteral("Demande"));
    xml.writeAttribute(EspaceInstance, QStringLiteral("type"), QStringLiteral("xsd:string"));
    // Escapes the markup, so the request travels as a string ("&lt;DemandeUrlMaj&gt;") and not as
    // child elements.
    xml.writeCharacters(aDemande);
    // Also closes the five elements still open.
    xml.writeEndDocument();
    return corps;
}

TypeReponseSoap LireEnveloppeReponse(const QByteArray &aCorps)
{
    TypeReponseSoap reponse;
    QDomDocument document;
    // The true turns on namespace processing, without which localName() would be empty and no
    // search would match.
    if (!document.setContent(aCorps, true))
        return reponse;
    const QDomElement enveloppe = document.documentElement();
    if (enveloppe.localName() != QLatin1String("Envelope"))
        return reponse;
    const QDomElement corps = Descendant(enveloppe, QStringLiteral("Body"));
    if (corps.isNull())
        return reponse;
    reponse.Lisible = true;
    // Looked for before "Reponse", so a fault takes precedence. Without a "faultstring" the text
    // is empty but Faute is still set.
    const QDomElement faute = Descendant(corps, QStringLiteral("Fault"));
    if (!faute.isNull()) {
        reponse.Faute = true;
        reponse.Texte = Descendant(faute, QStringLiteral("faultstring")).text();
        return reponse;
    }
    // text() undoes the escaping and returns the inner document as XML text.
    reponse.Texte = Descendant(corps, QStringLiteral("Reponse")).text();
    return reponse;
}

} // namespace majauto
