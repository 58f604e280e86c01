#include "ui/skin/PanelSkin.h"

#include <QStyle>

TPanelSkin::TPanelSkin(QWidget *aParent) : QFrame(aParent)
{
    setAttribute(Qt::WA_StyledBackground);
}

void TPanelSkin::DefinirSansBordure(bool aSansBordure)
{
    FSansBordure = aSansBordure;
    // A property selector is only read again when the style is re-applied.
    style()->unpolish(this);
    style()->polish(this);
}
