/*
 * Registers a callback, with the model as its context, that announces the horizontal titles and
 * then the top-level cells as changed.
 */
#include "ui/RetraductionModele.h"

#include "platform/Retraduction.h"

#include <QAbstractItemModel>

namespace ui
{

void RetraduireAuChangementDeLangue(QAbstractItemModel *aModele)
{
    platform::SurChangementDeLangue(aModele, [aModele] {
        const int colonnes = aModele->columnCount();
        if (colonnes <= 0)
            return;
        emit aModele->headerDataChanged(Qt::Horizontal, 0, colonnes - 1);
        // With no rows there is no valid last index, so the titles alone are announced.
        if (const int lignes = aModele->rowCount(); lignes > 0)
            emit aModele->dataChanged(aModele->index(0, 0),
                                      aModele->index(lignes - 1, colonnes - 1));
    });
}

} // namespace ui
