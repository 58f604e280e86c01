#pragma once
// The two lists of the connections panel over what it read: the connections in the chosen
// order ("Heure", "IP", "État", "Nb. sus.") and the saturations ("Date", "Heure").
#include "security/AffichageConnexions.h"

#include <QAbstractTableModel>

class TModeleConnexionsSecurite : public QAbstractTableModel
{
public:
    enum Colonne { ColHeure, ColIP, ColEtat, ColNbSuspensions, NombreColonnes };

    TModeleConnexionsSecurite(const TAffichageConnexions &aAffichage, QObject *aParent = nullptr);

    TypeTriConnexions Tri() const { return FTri; }
    void DefinirTri(TypeTriConnexions aTri);
    // Reads the rows again.
    void Reconstruire();

    int rowCount(const QModelIndex &aParent = {}) const override;
    int columnCount(const QModelIndex &aParent = {}) const override;
    QVariant data(const QModelIndex &aIndex, int aRole) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override;

private:
    const TAffichageConnexions &FAffichage;
    TypeTriConnexions FTri = TriHeure;
    std::vector<quint32> FNumeros;
};

class TModeleSaturationsSecurite : public QAbstractTableModel
{
public:
    enum Colonne { ColDate, ColHeure, NombreColonnes };

    TModeleSaturationsSecurite(const TAffichageConnexions &aAffichage, QObject *aParent = nullptr);
    void Reconstruire();

    int rowCount(const QModelIndex &aParent = {}) const override;
    int columnCount(const QModelIndex &aParent = {}) const override;
    QVariant data(const QModelIndex &aIndex, int aRole) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override;

private:
    const TAffichageConnexions &FAffichage;
    std::vector<quint32> FNumeros;
};
