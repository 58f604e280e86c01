/*
 * Turns left-button mouse events on a label into two signals, then hands each event on to QLabel.
 */
#include "ui/skin/PanelValeur.h"

#include <QMouseEvent>

TPanelValeur::TPanelValeur(QWidget *aParent) : QLabel(aParent)
{
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_StyledBackground);
}

void TPanelValeur::mousePressEvent(QMouseEvent *aEvenement)
{
    if (aEvenement->button() == Qt::LeftButton)
        emit Presse();
    QLabel::mousePressEvent(aEvenement);
}

void TPanelValeur::mouseReleaseEvent(QMouseEvent *aEvenement)
{
    // Releasing the button away from the panel gives a Presse with no Clique.
    if (aEvenement->button() == Qt::LeftButton && rect().contains(aEvenement->position().toPoint()))
        emit Clique();
    QLabel::mouseReleaseEvent(aEvenement);
}
