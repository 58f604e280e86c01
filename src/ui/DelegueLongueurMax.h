#pragma once

#include <QStyledItemDelegate>
#include <functional>

// A list's in-place editors take at most the length its column allows.
class TDelegueLongueurMax : public QStyledItemDelegate
{
public:
    TDelegueLongueurMax(std::function<int(int aColonne)> aLongueurMax, QObject *aParent);

    QWidget *createEditor(QWidget *aParent, const QStyleOptionViewItem &aOption,
                          const QModelIndex &aIndex) const override;

private:
    std::function<int(int)> FLongueurMax;
};
