#pragma once
// Skinned list: a table of rows with a one- or two-row header (TEnTeteDouble), bold
// titles, a fixed row height, several rows selectable, per-cell hints (the model's tool
// tips), italic rows (the model's font) and a context menu built afresh each time it opens.
// The edit gesture (double click, Enter or F2 on a row) and the delete gesture (the Delete
// key) are handed to the owner.
#include <QTableView>
#include <functional>
#include <memory>

class QMenu;
class TEnTeteDouble;

class TListeSkin : public QTableView
{
    Q_OBJECT

public:
    explicit TListeSkin(QWidget *aParent = nullptr);

    void setModel(QAbstractItemModel *aModele) override;

    TEnTeteDouble *EnTete() const { return FEnTete; }
    void DefinirHauteurLigne(int aHauteur);
    int HauteurLigne() const;
    // Widths in pixels, by column.
    void DefinirLargeurs(const QList<int> &aLargeurs);
    // The column that takes the width the others leave, never narrower than aLargeurMin
    // (-1: none).
    void DefinirColonneExtensible(int aColonne, int aLargeurMin);

    // Selected rows, in the order they were selected.
    QList<int> LignesSelectionnees() const;

    // The context menu as it would open now (nullptr when it would have no item).
    std::unique_ptr<QMenu> ConstruireMenuContextuel();

    // Fills the context menu; the menu does not open when left empty.
    std::function<void(QMenu &aMenu)> RemplirMenuContextuel;
    // The edit gesture on a row.
    std::function<void(int aLigne)> SurModification;
    // The delete gesture.
    std::function<void()> SurSuppression;

protected:
    void selectionChanged(const QItemSelection &aAjoutees,
                          const QItemSelection &aRetirees) override;
    void contextMenuEvent(QContextMenuEvent *aEvenement) override;
    void keyPressEvent(QKeyEvent *aEvenement) override;
    void mouseDoubleClickEvent(QMouseEvent *aEvenement) override;
    void resizeEvent(QResizeEvent *aEvenement) override;

private:
    void Modifier(int aLigne);
    void AjusterColonneExtensible();

    TEnTeteDouble *FEnTete;
    QList<int> FOrdreSelection;
    int FColonneExtensible = -1;
    int FLargeurMinExtensible = 0;
};
