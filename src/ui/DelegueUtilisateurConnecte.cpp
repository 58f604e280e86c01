/*
 * Paints the cells of the connected-users list from two extra roles of the model. A valid progress
 * value replaces the ordinary content with a bar; otherwise the standard painting applies. The
 * padlock comes last, over either result.
 */
#include "ui/DelegueUtilisateurConnecte.h"

#include "ui/ModeleUtilisateursConnectes.h"
#include "ui/skin/Images.h"
#include "ui/skin/Skin.h"

#include <QPainter>

namespace
{
constexpr int TAILLE_VERROU = 12;
constexpr int VERROU_DEPUIS_DROITE = 15;
constexpr int VERROU_DEPUIS_HAUT = 2;
} // namespace

TDelegueUtilisateurConnecte::TDelegueUtilisateurConnecte(QObject *aParent)
    : QStyledItemDelegate(aParent),
      FVerrou(skin::Image(QStringLiteral("VerrouRouge"), QSize(TAILLE_VERROU, TAILLE_VERROU)))
{
}

void TDelegueUtilisateurConnecte::paint(QPainter *aPeintre, const QStyleOptionViewItem &aOption,
                                        const QModelIndex &aIndex) const
{
    const QVariant progression = aIndex.data(TModeleUtilisateursConnectes::RoleProgression);
    if (progression.isValid()) {
        // The background and selection first, then the bar over the whole cell.
        QStyleOptionViewItem fond = aOption;
        initStyleOption(&fond, aIndex);
        fond.text.clear();
        QStyledItemDelegate::paint(aPeintre, fond, aIndex);
        // A cell 100 by 20 leaves a frame 95 by 14. drawRect outlines one pixel beyond the right
        // and bottom edges, so the visible side margins are both two pixels.
        const QRect cadre = aOption.rect.adjusted(2, 3, -3, -3);
        // Out-of-range values are clamped, so 1.2 fills the bar and -1 leaves it empty. At 0.5 a
        // frame 95 wide is filled over 47 pixels, the fraction being dropped.
        const double part = qBound(0.0, progression.toDouble(), 1.0);
        aPeintre->save();
        aPeintre->fillRect(cadre, Qt::white);
        if (part > 0)
            aPeintre->fillRect(
                QRect(cadre.left(), cadre.top(), int(cadre.width() * part), cadre.height()),
                skin::Couleurs().MoyenneListe);
        aPeintre->setPen(skin::Couleurs().Bordure);
        aPeintre->drawRect(cadre);
        aPeintre->restore();
    } else {
        QStyledItemDelegate::paint(aPeintre, aOption, aIndex);
    }
    // In a cell spanning x 0 to 99, right() is 99 and the padlock starts at 84. A missing image
    // simply draws nothing.
    if (aIndex.data(TModeleUtilisateursConnectes::RoleVerrou).toBool() && !FVerrou.isNull())
        aPeintre->drawPixmap(aOption.rect.right() - VERROU_DEPUIS_DROITE,
                             aOption.rect.top() + VERROU_DEPUIS_HAUT, FVerrou);
}
