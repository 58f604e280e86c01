/*
 * Fills the menu from the lock's own list of delays and sends a chosen delay back to it. The
 * entries are a snapshot, so they are built at construction, again at each opening and once more
 * after a choice.
 */
#include "ui/MenuDelaisVerrou.h"

#include "ui/skin/Images.h"
#include "users/I_AdministrationAuthentification.h"

namespace
{
constexpr int TAILLE_COCHE = 16;
} // namespace

TMenuDelaisVerrou::TMenuDelaisVerrou(
    std::shared_ptr<IVerrouillageAdministrationAuthentification> aVerrou, QWidget *aParent)
    : QMenu(aParent), FVerrou(std::move(aVerrou))
{
    setObjectName(QStringLiteral("MenuDelaisVerrou"));
    connect(this, &QMenu::aboutToShow, this, [this] { Remplir(); });
    Remplir();
}

void TMenuDelaisVerrou::Remplir()
{
    clear();
    // Without a lock the menu stays empty.
    if (!FVerrou)
        return;
    const QIcon coche(skin::Image(QStringLiteral("CocheVerte"), QSize(TAILLE_COCHE, TAILLE_COCHE)));
    const bool verrouille = FVerrou->Verrouille();
    for (const TypeEntreeMenuDelai &entree : FVerrou->EntreesMenuDelais()) {
        QAction *action = addAction(entree.Courant ? coche : QIcon(), entree.Texte);
        action->setData(entree.Secondes);
        action->setEnabled(!verrouille);
        const quint32 secondes = entree.Secondes;
        connect(action, &QAction::triggered, this, [this, secondes] {
            // Tested again at the click, because the lock's state may have changed since the
            // entries were built; choosing the delay in use does nothing.
            if (!FVerrou || FVerrou->Verrouille() || secondes == FVerrou->Delai())
                return;
            FVerrou->DefinirDelai(secondes);
            // Not now: the entry being triggered would be deleted under its own signal.
            QMetaObject::invokeMethod(this, &TMenuDelaisVerrou::Remplir, Qt::QueuedConnection);
        });
    }
}
