#pragma once
// Builds a message from a resource text that carries format placeholders in the style of the
// resource texts: %d, %u, %x, %s, with an optional argument index ("%1:s"), left alignment,
// width and precision ("%0:.8x"), and "%%" for a percent sign.
#include <QString>
#include <QVariant>
#include <initializer_list>

QString FormaterTexte(const QString &aFormat, std::initializer_list<QVariant> aArguments);
