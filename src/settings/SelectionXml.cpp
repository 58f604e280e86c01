/*
 * Selects direct children of a DOM element by name, reads their text, and appends new text leaves.
 * Deeper descendants are not searched.
 */
#include "settings/SelectionXml.h"

#include <QDomDocument>
#include <QDomText>

namespace parametres
{

std::optional<QString> TexteEnfant(const QDomElement &aElement, const QString &aNom)
{
    // A child without text is passed over and its next namesake tried: <a/><a>x</a> gives "x".
    for (const QDomElement &enfant : ElementsEnfants(aElement, aNom))
        for (QDomNode noeud = enfant.firstChild(); !noeud.isNull(); noeud = noeud.nextSibling())
            if (noeud.isText()) // CDATA sections are text nodes too
                return noeud.toText().data();
    return std::nullopt;
}

QList<QDomElement> ElementsEnfants(const QDomElement &aElement, const QString &aNom)
{
    QList<QDomElement> elements;
    for (QDomElement enfant = aElement.firstChildElement(aNom); !enfant.isNull();
         enfant = enfant.nextSiblingElement(aNom))
        elements.append(enfant);
    return elements;
}

QDomElement AjouterFeuille(QDomElement &aParent, const QString &aNom, const QString &aTexte)
{
    // New nodes must come from the parent's own document. QDom objects are shared handles, so the
    // returned element is the one in the tree.
    QDomDocument document = aParent.ownerDocument();
    QDomElement feuille = document.createElement(aNom);
    feuille.appendChild(document.createTextNode(aTexte));
    aParent.appendChild(feuille);
    return feuille;
}

} // namespace parametres
