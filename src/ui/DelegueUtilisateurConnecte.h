#pragma once
// Draws the connected-users list's cells; the state cell of a client still receiving its
// base is a progress bar, and a red padlock marks a client whose state prevents the
// exclusive mode.
#include <QPixmap>
#include <QStyledItemDelegate>

class TDelegueUtilisateurConnecte : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TDelegueUtilisateurConnecte(QObject *aParent = nullptr);

    void paint(QPainter *aPeintre, const QStyleOptionViewItem &aOption,
               const QModelIndex &aIndex) const override;

private:
    QPixmap FVerrou;
};
