/*
 * Draws the button entirely by hand from three inputs: the picture and its size, the caption, and
 * the hover, pressed and current states. The setters and the mouse events store a state and then
 * request a repaint; paintEvent and sizeHint must agree on the same margins.
 */
#include "ui/skin/BoutonImage.h"

#include "ui/skin/Images.h"
#include "ui/skin/Skin.h"

#include <QPainter>

namespace
{
constexpr int MARGE = 4;
constexpr int ECART_LEGENDE = 3;
} // namespace

TBoutonImage::TBoutonImage(QWidget *aParent) : QAbstractButton(aParent)
{
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void TBoutonImage::DefinirImage(const QString &aNomImage, int aTaille)
{
    FNomImage = aNomImage;
    FTailleImage = aTaille;
    FImage = skin::Image(aNomImage, QSize(aTaille, aTaille));
    // sizeHint depends on the picture size, so the layout must be told as well as the painting.
    updateGeometry();
    update();
}

void TBoutonImage::DefinirCourant(bool aCourant)
{
    FCourant = aCourant;
    update();
}

QColor TBoutonImage::CouleurLegende() const
{
    return FCourant ? skin::Couleurs().TexteCourant : skin::Couleurs().TexteBandeau;
}

QSize TBoutonImage::sizeHint() const
{
    const QFontMetrics mesures(font());
    const int largeurTexte = text().isEmpty() ? 0 : mesures.horizontalAdvance(text());
    const int hauteurTexte = text().isEmpty() ? 0 : mesures.height() + ECART_LEGENDE;
    // A 32-pixel picture without a caption gives 32 + 8 + 8 = 48 wide and 32 + 8 = 40 high.
    return {qMax(FTailleImage, largeurTexte) + 2 * MARGE + 8,
            FTailleImage + hauteurTexte + 2 * MARGE};
}

void TBoutonImage::paintEvent(QPaintEvent *)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    if (FSurvol || isDown() || FCourant) {
        // The veil is white with an opacity set by the strongest state: 70 pressed, 45 hovered, 25
        // merely current.
        QColor voile(255, 255, 255, isDown() ? 70 : (FSurvol ? 45 : 25));
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(voile);
        peintre.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    }
    const QRect cadre = rect().adjusted(MARGE, MARGE, -MARGE, -MARGE);
    // Centred from the requested size, not from the pixmap's own width.
    if (!FImage.isNull())
        peintre.drawPixmap(cadre.left() + (cadre.width() - FTailleImage) / 2, cadre.top(), FImage);
    if (text().isEmpty())
        return;
    peintre.setPen(CouleurLegende());
    peintre.setFont(font());
    const QRect zoneTexte(cadre.left(), cadre.top() + FTailleImage + ECART_LEGENDE, cadre.width(),
                          cadre.height() - FTailleImage - ECART_LEGENDE);
    peintre.drawText(zoneTexte, Qt::AlignHCenter | Qt::AlignTop, text());
}

void TBoutonImage::enterEvent(QEnterEvent *aEvenement)
{
    FSurvol = true;
    update();
    QAbstractButton::enterEvent(aEvenement);
}

void TBoutonImage::leaveEvent(QEvent *aEvenement)
{
    FSurvol = false;
    update();
    QAbstractButton::leaveEvent(aEvenement);
}
