#pragma once
// The connected-users display model as the list widget reads it: one line per shown row,
// six columns, italics for carried connections, hints, and the state cell's progress and
// padlock for the delegate that draws them.
#include "platform/Horloge.h"
#include "ui/AffichageListeUtilisateurConnecte.h"

#include <QAbstractTableModel>
#include <functional>

class IActionAffichageUtilisateurConnecte;

class TModeleUtilisateursConnectes : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TypeRole {
        // Part of the base already sent (0 to 1) when the state cell shows a progress bar,
        // else nothing.
        RoleProgression = Qt::UserRole + 1,
        // The row's state prevents the exclusive mode (a red padlock in the state cell).
        RoleVerrou,
    };

    explicit TModeleUtilisateursConnectes(QObject *aParent = nullptr);

    int rowCount(const QModelIndex &aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &aIndex, int aRole) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override;

    // Refills from the action.
    void Recharger(IActionAffichageUtilisateurConnecte &aAction);
    // The row shown at a line (nullptr when it cannot be read).
    const TypeAffUtilisateurConnecte *Ligne(int aLigne) const;
    int LigneDeConnexion(quint32 aIdentConnexion) const;
    // The expand/collapse request on a line: only a relay line with a protocol toggles.
    bool BasculerDeploiement(int aLigne);
    // The durations move on with the clock.
    void RafraichirDurees();

    QString NomAffiche(const TypeAffUtilisateurConnecte &aLigne) const;
    const TAffichageListeUtilisateurConnecte &Lignes() const { return FLignes; }

    // The application's product name (for QUARIMO.net servers) and the clock.
    std::function<QString()> NomProduit;
    std::function<TDateTime()> Maintenant = &platform::Maintenant;

private:
    QString TexteCellule(const TypeAffUtilisateurConnecte &aLigne, int aColonne) const;

    TAffichageListeUtilisateurConnecte FLignes;
};
