/*
 * Limits how many characters can be typed in a list cell, by asking the function received at
 * construction for the column's maximum each time an editor is created.
 */
#include "ui/DelegueLongueurMax.h"

#include <QLineEdit>
#include <utility>

TDelegueLongueurMax::TDelegueLongueurMax(std::function<int(int)> aLongueurMax, QObject *aParent)
    : QStyledItemDelegate(aParent), FLongueurMax(std::move(aLongueurMax))
{
}

QWidget *TDelegueLongueurMax::createEditor(QWidget *aParent, const QStyleOptionViewItem &aOption,
                                           const QModelIndex &aIndex) const
{
    QWidget *editeur = QStyledItemDelegate::createEditor(aParent, aOption, aIndex);
    // The cast gives null for an editor that is not a line edit, such as a spin box, and that
    // editor is returned without a limit.
    if (auto *ligne = qobject_cast<QLineEdit *>(editeur))
        ligne->setMaxLength(FLongueurMax(aIndex.column()));
    return editeur;
}
