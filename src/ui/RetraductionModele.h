#pragma once
// Models compute their titles and cells when a view asks; after a change of language they
// tell their views to ask again.
class QAbstractItemModel;

namespace ui
{

// For as long as aModele lives: after every change of language, its column titles and every
// cell are announced as changed.
void RetraduireAuChangementDeLangue(QAbstractItemModel *aModele);

} // namespace ui
