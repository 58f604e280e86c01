#pragma once
// Builds a trace line from a format with the placeholders the program's texts use:
// %s, %d, %u, %x (hexadecimal, upper case), %f, with an optional argument index ("%0:s"),
// left justification ("-"), width and precision ("%5d", "%.2f"); "%%" is a percent sign.
// A placeholder without a matching argument is left as it stands.
#include <QString>
#include <QVariant>
#include <initializer_list>

namespace journal
{

QString FormaterTrace(const QString &aFormat, std::initializer_list<QVariant> aArguments);

} // namespace journal
