#pragma once
// The rows of the present-servers list of the client window: the servers of the UDP
// transport's table whose host record has arrived, in the table's display order (by base
// name). A server without a base name shows its address in italics and "Serveur indéterminé
// ..." across the two other columns; a version higher than the program's is orange, a lower
// one red.
#include "shell/Type_Version.h"

#include <QAbstractTableModel>
#include <QColor>
#include <functional>
#include <vector>

class TXiServeurPresent;
struct TypeServeurIP;

class TModeleServeursPresents : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Colonne { ColonnePoste, ColonneNomBase, ColonneVersion, NombreColonnes };

    explicit TModeleServeursPresents(QObject *aParent = nullptr);

    // Reads the visible servers of aTable (nullptr: none) again.
    void Remplir(const TXiServeurPresent *aTable);
    // The record number of a row (0 when out of range), and the row of a record (-1).
    quint32 Numero(int aLigne) const;
    int Ligne(quint32 aNumero) const;
    // The record of a row while it is still in the table (nullptr once gone).
    const TypeServeurIP *Serveur(int aLigne) const;
    // Whether the row's server has no base name (its two last cells are drawn as one).
    bool Indetermine(int aLigne) const;

    // The program's own version, and how a version is written (four numbers).
    TypeVersion VersionProgramme;
    std::function<QString(const TypeVersion &)> FormaterVersion;

    // The colour of a server's version: orange when higher than the program's, red when
    // lower (both cut to four numbers), invalid (the normal colour) when equal.
    static QColor CouleurVersion(const TypeVersion &aServeur, const TypeVersion &aProgramme);

    int rowCount(const QModelIndex &aParent = {}) const override;
    int columnCount(const QModelIndex &aParent = {}) const override;
    QVariant data(const QModelIndex &aIndex, int aRole) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override;

private:
    const TXiServeurPresent *FTable = nullptr;
    std::vector<quint32> FNumeros;
};
