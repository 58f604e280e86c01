/*
 * Sets a hand cursor and a minimum height; everything else is inherited from QPushButton.
 */
#include "ui/skin/BoutonSkin.h"

TBoutonSkin::TBoutonSkin(const QString &aTexte, QWidget *aParent) : QPushButton(aTexte, aParent)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(28);
}
