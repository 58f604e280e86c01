/*
 * Renders embedded SVG pictures into pixmaps, opening the resource anew on each call.
 */
#include "ui/skin/Images.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

namespace skin
{

namespace
{

QString Chemin(const QString &aNom)
{
    return QStringLiteral(":/skin/images/%1.svg").arg(aNom);
}

} // namespace

QPixmap Image(const QString &aNom, const QSize &aTaille)
{
    QSvgRenderer rendu(Chemin(aNom));
    if (!rendu.isValid() || aTaille.isEmpty())
        return QPixmap();
    // On a screen of ratio 2, a 100 x 50 picture is rendered on 200 x 100 pixels; tagging the
    // pixmap with the ratio afterwards makes it occupy 100 x 50 again.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap image(aTaille * ratio);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    rendu.render(&peintre);
    peintre.end();
    image.setDevicePixelRatio(ratio);
    return image;
}

QSize TailleNaturelle(const QString &aNom)
{
    QSvgRenderer rendu(Chemin(aNom));
    return rendu.isValid() ? rendu.defaultSize() : QSize();
}

} // namespace skin
