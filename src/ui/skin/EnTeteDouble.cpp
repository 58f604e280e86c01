/*
 * Paints a horizontal table header that grows from one row to two once bands are declared. Qt
 * calls paintSection for the column titles, then paintEvent lays the band cells over the top row.
 * Both passes draw through DessinerCase and take their row height from HauteurRangee, so titles
 * and bands meet without a gap.
 */
#include "ui/skin/EnTeteDouble.h"

#include "ui/skin/Skin.h"

#include <QPainter>

TEnTeteDouble::TEnTeteDouble(QWidget *aParent) : QHeaderView(Qt::Horizontal, aParent)
{
    QFont police = font();
    police.setBold(true);
    setFont(police);
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TEnTeteDouble::DefinirBandeaux(const QList<TBandeau> &aBandeaux)
{
    FBandeaux = aBandeaux;
    updateGeometry();
    // The header is a scroll area: its cells are painted on the viewport, so that is the widget to
    // repaint.
    viewport()->update();
}

int TEnTeteDouble::HauteurRangee() const
{
    return fontMetrics().height() + 6;
}

QSize TEnTeteDouble::sizeHint() const
{
    QSize taille = QHeaderView::sizeHint();
    taille.setHeight(HauteurRangee() * NombreRangees());
    return taille;
}

bool TEnTeteDouble::SousBandeau(int aColonne) const
{
    for (const TBandeau &b : FBandeaux)
        if (aColonne >= b.PremiereColonne && aColonne <= b.DerniereColonne)
            return true;
    return false;
}

void TEnTeteDouble::DessinerCase(QPainter &aPeintre, const QRect &aRect, const QString &aTexte,
                                 Qt::Alignment aAlignement) const
{
    const TJeuCouleurs &c = skin::Couleurs();
    aPeintre.fillRect(aRect, c.EnTeteListe);
    aPeintre.setPen(c.Bordure);
    aPeintre.drawLine(aRect.topRight(), aRect.bottomRight());
    aPeintre.drawLine(aRect.bottomLeft(), aRect.bottomRight());
    aPeintre.setPen(c.Texte);
    aPeintre.setFont(font());
    // The 9 pixels removed from the elision width are the 5 and 4 of side padding; change them
    // together, or a long title may be clipped without its ellipsis.
    aPeintre.drawText(aRect.adjusted(5, 0, -4, 0), int(aAlignement),
                      fontMetrics().elidedText(aTexte, Qt::ElideRight, aRect.width() - 9));
}

void TEnTeteDouble::paintSection(QPainter *aPeintre, const QRect &aRect, int aColonne) const
{
    const QString titre =
        model() ? model()->headerData(aColonne, orientation()).toString() : QString();
    QRect zone = aRect;
    if (SousBandeau(aColonne))
        zone.setTop(aRect.top() + HauteurRangee());
    DessinerCase(*aPeintre, zone, titre, Qt::AlignLeft | Qt::AlignVCenter);
}

void TEnTeteDouble::paintEvent(QPaintEvent *aEvenement)
{
    QHeaderView::paintEvent(aEvenement);
    if (FBandeaux.isEmpty() || count() == 0)
        return;
    QPainter peintre(viewport());
    for (const TBandeau &b : FBandeaux) {
        // With 5 columns, a band declared over 2 to 9 is drawn over 2 to 4. The upper bound needs
        // at least one column, hence the early return on a zero count.
        const int premiere = qBound(0, b.PremiereColonne, count() - 1);
        const int derniere = qBound(premiere, b.DerniereColonne, count() - 1);
        const int gauche = sectionViewportPosition(premiere);
        const int droite = sectionViewportPosition(derniere) + sectionSize(derniere);
        DessinerCase(peintre, QRect(gauche, 0, droite - gauche, HauteurRangee()), b.Texte,
                     Qt::AlignHCenter | Qt::AlignVCenter);
    }
}
