/*
 * Paints a rounded frame and background itself, falling back on the current skin's colours at
 * paint time wherever no valid colour was set.
 */
#include "ui/skin/PanelArrondi.h"

#include "ui/skin/Skin.h"

#include <QPainter>

TPanelArrondi::TPanelArrondi(QWidget *aParent) : QWidget(aParent)
{
    // The inset follows the radius to keep children clear of the curve: 8 / 2 + 1 gives 5 pixels.
    setContentsMargins(FRayon / 2 + 1, FRayon / 2 + 1, FRayon / 2 + 1, FRayon / 2 + 1);
}

void TPanelArrondi::DefinirRayon(int aRayon)
{
    FRayon = aRayon;
    setContentsMargins(FRayon / 2 + 1, FRayon / 2 + 1, FRayon / 2 + 1, FRayon / 2 + 1);
    update();
}

void TPanelArrondi::DefinirCouleurBordure(const QColor &aCouleur)
{
    FBordure = aCouleur;
    update();
}

void TPanelArrondi::DefinirCouleurFond(const QColor &aCouleur)
{
    FFond = aCouleur;
    update();
}

QColor TPanelArrondi::CouleurBordure() const
{
    return FBordure.isValid() ? FBordure : skin::Couleurs().Bordure;
}

void TPanelArrondi::paintEvent(QPaintEvent *)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QPen(CouleurBordure(), 1));
    peintre.setBrush(FFond.isValid() ? FFond : skin::Couleurs().Fond);
    // The half-pixel inset centres the 1-pixel pen on whole pixels, which keeps the straight edges
    // sharp under antialiasing.
    peintre.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), FRayon, FRayon);
}
