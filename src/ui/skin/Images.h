#pragma once
// The program's pictures, drawn from the SVG resources embedded in the skin
// (":/skin/images/<name>.svg"), at any size.
#include <QPixmap>
#include <QSize>
#include <QString>

namespace skin
{

// The picture named aNom (e.g. "AccueilZEBRelais") drawn at aTaille device-independent
// pixels for the screen's pixel ratio; a null pixmap when no such picture exists.
QPixmap Image(const QString &aNom, const QSize &aTaille);
// The picture's own size as drawn by its author (an empty size when it does not exist).
QSize TailleNaturelle(const QString &aNom);

} // namespace skin
