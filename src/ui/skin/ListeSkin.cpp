/*
 * Turns table gestures into calls to the owner's callbacks and remembers the order in which rows
 * were selected. Keys and double clicks that mean an edit pass through Modifier, while a right
 * click builds a menu, lets the owner fill it and shows it. FOrdreSelection is rebuilt in
 * selectionChanged and emptied when the model is replaced or reset. One column may be stretched
 * over the spare width, which is worked out again on each resize.
 */
#include "ui/skin/ListeSkin.h"

#include "ui/skin/EnTeteDouble.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

TListeSkin::TListeSkin(QWidget *aParent) : QTableView(aParent), FEnTete(new TEnTeteDouble(this))
{
    setHorizontalHeader(FEnTete);
    FEnTete->setStretchLastSection(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    DefinirHauteurLigne(18);
}

void TListeSkin::DefinirHauteurLigne(int aHauteur)
{
    verticalHeader()->setMinimumSectionSize(aHauteur);
    verticalHeader()->setDefaultSectionSize(aHauteur);
}

int TListeSkin::HauteurLigne() const
{
    return verticalHeader()->defaultSectionSize();
}

void TListeSkin::DefinirLargeurs(const QList<int> &aLargeurs)
{
    // The header ignores widths for columns it does not have, so the model must be set first.
    for (int colonne = 0; colonne < aLargeurs.size(); ++colonne)
        setColumnWidth(colonne, aLargeurs[colonne]);
}

void TListeSkin::DefinirColonneExtensible(int aColonne, int aLargeurMin)
{
    FColonneExtensible = aColonne;
    FLargeurMinExtensible = aLargeurMin;
    AjusterColonneExtensible();
}

void TListeSkin::AjusterColonneExtensible()
{
    if (FColonneExtensible < 0 || !model() || FColonneExtensible >= model()->columnCount())
        return;
    int autres = 0;
    for (int colonne = 0; colonne < model()->columnCount(); ++colonne)
        if (colonne != FColonneExtensible)
            autres += columnWidth(colonne);
    // With 500 pixels visible and 320 taken by the others, the column gets 180; with 380 visible
    // it would get 60, so a minimum of 100 wins and the list scrolls sideways. DefinirLargeurs
    // does not come here, so call it before DefinirColonneExtensible.
    setColumnWidth(FColonneExtensible, qMax(FLargeurMinExtensible, viewport()->width() - autres));
}

void TListeSkin::resizeEvent(QResizeEvent *aEvenement)
{
    QTableView::resizeEvent(aEvenement);
    AjusterColonneExtensible();
}

QList<int> TListeSkin::LignesSelectionnees() const
{
    return FOrdreSelection;
}

std::unique_ptr<QMenu> TListeSkin::ConstruireMenuContextuel()
{
    auto menu = std::make_unique<QMenu>(this);
    if (RemplirMenuContextuel)
        RemplirMenuContextuel(*menu);
    if (menu->actions().isEmpty())
        return nullptr;
    return menu;
}

void TListeSkin::contextMenuEvent(QContextMenuEvent *aEvenement)
{
    if (const auto menu = ConstruireMenuContextuel())
        menu->exec(aEvenement->globalPos());
}

void TListeSkin::keyPressEvent(QKeyEvent *aEvenement)
{
    // These keys stop here even when no callback is set or no row is current. An edit goes to the
    // current row, whatever the number of rows selected.
    switch (aEvenement->key()) {
    case Qt::Key_Delete:
        if (SurSuppression)
            SurSuppression();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (currentIndex().isValid())
            Modifier(currentIndex().row());
        return;
    default:
        QTableView::keyPressEvent(aEvenement);
    }
}

void TListeSkin::mouseDoubleClickEvent(QMouseEvent *aEvenement)
{
    const QModelIndex index = indexAt(aEvenement->position().toPoint());
    if (index.isValid())
        Modifier(index.row());
    else
        QTableView::mouseDoubleClickEvent(aEvenement);
}

void TListeSkin::Modifier(int aLigne)
{
    if (SurModification)
        SurModification(aLigne);
}

void TListeSkin::setModel(QAbstractItemModel *aModele)
{
    // Otherwise a reset of the replaced model would still empty the order kept for the new one.
    if (model())
        disconnect(model(), nullptr, this, nullptr);
    QTableView::setModel(aModele);
    FOrdreSelection.clear();
    // A reset clears the selection without a selectionChanged, so the order has to be emptied
    // here.
    if (aModele)
        connect(aModele, &QAbstractItemModel::modelReset, this,
                [this] { FOrdreSelection.clear(); });
}

void TListeSkin::selectionChanged(const QItemSelection &aAjoutees, const QItemSelection &aRetirees)
{
    QTableView::selectionChanged(aAjoutees, aRetirees);
    // Rows keep the place they were selected at; newly selected ones go last.
    QList<int> selection;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        selection << index.row();
    // From 5, 2 with row 5 deselected and row 8 added, the order becomes 2, 8.
    QList<int> ordre;
    for (int ligne : std::as_const(FOrdreSelection))
        if (selection.contains(ligne))
            ordre << ligne;
    for (int ligne : std::as_const(selection))
        if (!ordre.contains(ligne))
            ordre << ligne;
    FOrdreSelection = ordre;
}
