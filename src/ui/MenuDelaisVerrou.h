#pragma once
// The lock button's pop-up menu: the delays without activity after which the interface
// locks, the delay in use ticked green. Choosing another delay saves it and restarts the
// watching. While the interface is locked the delays cannot be changed.
#include <QMenu>
#include <memory>

class IVerrouillageAdministrationAuthentification;

class TMenuDelaisVerrou : public QMenu
{
    Q_OBJECT

public:
    TMenuDelaisVerrou(std::shared_ptr<IVerrouillageAdministrationAuthentification> aVerrou,
                      QWidget *aParent = nullptr);

    // Builds the entries again from the lock's state (also done each time it opens).
    void Remplir();

private:
    std::shared_ptr<IVerrouillageAdministrationAuthentification> FVerrou;
};
