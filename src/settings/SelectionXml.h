#pragma once
// The few relative selections the settings owners make in the parameters document.
#include <QDomElement>
#include <QList>
#include <QString>
#include <optional>

namespace parametres
{

// "<aNom>/text ()" relative to aElement: the first text node of the children named aNom, in
// document order; nothing when no such child holds text.
std::optional<QString> TexteEnfant(const QDomElement &aElement, const QString &aNom);

// "<aNom>" relative to aElement: its children named aNom, in document order.
QList<QDomElement> ElementsEnfants(const QDomElement &aElement, const QString &aNom);

// Appends to aParent a child aNom holding one text node.
QDomElement AjouterFeuille(QDomElement &aParent, const QString &aNom, const QString &aTexte);

} // namespace parametres
