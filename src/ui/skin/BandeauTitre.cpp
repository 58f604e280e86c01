/*
 * Lays out a title followed by a stretch, and paints a vertical gradient behind them. The gradient
 * reads the skin colours at each paint, whereas the title takes its colour when
 * DefinirTaillePolice runs.
 */
#include "ui/skin/BandeauTitre.h"

#include "ui/skin/Skin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

TBandeauTitre::TBandeauTitre(QWidget *aParent)
    : QWidget(aParent), FTitre(new QLabel(this)), FDisposition(new QHBoxLayout(this))
{
    FDisposition->setContentsMargins(12, 0, 12, 0);
    FDisposition->setSpacing(0);
    // The stretch comes after the title, so widgets the owner appends to the row are pushed to the
    // right.
    FDisposition->addWidget(FTitre);
    FDisposition->addStretch();
    FTitre->setObjectName(QStringLiteral("TitreBandeau"));
    // Needed for more than the size: this call also makes the title bold and gives it its colour.
    DefinirTaillePolice(11);
}

void TBandeauTitre::DefinirTitre(const QString &aTitre)
{
    FTitre->setText(aTitre);
}

void TBandeauTitre::DefinirTaillePolice(int aPoints)
{
    QFont police = FTitre->font();
    police.setBold(true);
    police.setPointSize(aPoints);
    FTitre->setFont(police);
    // Set here rather than in the style sheet: the band's text colour follows the skin
    // even where a style sheet sets a general text colour.
    QPalette palette = FTitre->palette();
    palette.setColor(QPalette::WindowText, skin::Couleurs().TexteBandeau);
    FTitre->setPalette(palette);
    FTitre->setStyleSheet(QStringLiteral("color: %1;").arg(skin::Couleurs().TexteBandeau.name()));
}

void TBandeauTitre::paintEvent(QPaintEvent *)
{
    QPainter peintre(this);
    // The gradient runs over the current height, so it spans the whole band after a resize.
    QLinearGradient degrade(0, 0, 0, height());
    degrade.setColorAt(0, skin::Couleurs().Bandeau);
    degrade.setColorAt(1, skin::Couleurs().BandeauBas);
    peintre.fillRect(rect(), degrade);
}
