/*
 * Feeds two table views from one TAffichageConnexions, which both models hold by reference and
 * which must therefore outlive them. Each model keeps just a list of article numbers, taken from
 * an index of the table, and looks the article up again whenever a cell is asked for. The rows are
 * therefore as of the last Reconstruire, while the cell contents are read live. A model starts
 * without rows until Reconstruire, or DefinirTri for the connections, is called.
 */
#include "ui/ModeleConnexionsSecurite.h"

#include "platform/Ressources.h"
#include "ui/Const_FenetresSecurite.h"
#include "ui/RetraductionModele.h"

#include <QColor>
#include <QFont>

namespace
{
const QColor Rouge(Qt::red);
} // namespace

TModeleConnexionsSecurite::TModeleConnexionsSecurite(const TAffichageConnexions &aAffichage,
                                                     QObject *aParent)
    : QAbstractTableModel(aParent), FAffichage(aAffichage)
{
    ui::RetraduireAuChangementDeLangue(this);
}

// The order is stored before the rows are read, since Reconstruire picks its index by FTri. The
// rows are read again even when the order is unchanged.
void TModeleConnexionsSecurite::DefinirTri(TypeTriConnexions aTri)
{
    FTri = aTri;
    Reconstruire();
}

void TModeleConnexionsSecurite::Reconstruire()
{
    beginResetModel();
    // The numbers change between the begin and end of a reset because their count and order may
    // both differ; views then drop the indexes they held.
    FNumeros = FAffichage.Connexions().IndexTri(FTri)->Numeros();
    endResetModel();
}

int TModeleConnexionsSecurite::rowCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : int(FNumeros.size());
}

int TModeleConnexionsSecurite::columnCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : NombreColonnes;
}

QVariant TModeleConnexionsSecurite::data(const QModelIndex &aIndex, int aRole) const
{
    // The index must belong to a current row: at() throws for any other, including the row -1 of
    // an invalid index.
    const auto *ligne = FAffichage.Connexions().Article(FNumeros.at(aIndex.row()));
    // An article that has left the table since the last Reconstruire shows as an empty row.
    if (!ligne)
        return {};
    switch (aIndex.column()) {
    case ColHeure:
        return aRole == Qt::DisplayRole ? QVariant(platform::FormatHeure(ligne->Heure))
                                        : QVariant();
    case ColIP: {
        // The cell depends on the sort order as well as on the article, so text and font are both
        // taken from the same call.
        const TCelluleIPConnexion cellule = FAffichage.CelluleIP(*ligne, FTri);
        if (aRole == Qt::DisplayRole)
            return cellule.Texte;
        // A plain cell returns no font, which leaves the view its own.
        if (aRole == Qt::FontRole && (cellule.Gras || cellule.Italique)) {
            QFont police;
            police.setBold(cellule.Gras);
            police.setItalic(cellule.Italique);
            return police;
        }
        return {};
    }
    case ColEtat:
        // Leaving before the roles are examined keeps the red background off connections that are
        // not blacklisted.
        if (!ligne->EnBlackListe)
            return {};
        if (aRole == Qt::DisplayRole)
            return platform::Texte(ressources::PC_Suspendu);
        if (aRole == Qt::BackgroundRole)
            return Rouge;
        if (aRole == Qt::ForegroundRole)
            return QColor(Qt::white);
        if (aRole == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    case ColNbSuspensions:
        // Zero is shown as a blank cell, not as "0".
        if (ligne->NombreSuspension == 0)
            return {};
        if (aRole == Qt::DisplayRole)
            return QString::number(ligne->NombreSuspension);
        if (aRole == Qt::ForegroundRole)
            return Rouge;
        if (aRole == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant TModeleConnexionsSecurite::headerData(int aSection, Qt::Orientation aOrientation,
                                               int aRole) const
{
    if (aOrientation != Qt::Horizontal)
        return {};
    if (aRole == Qt::DisplayRole) {
        // Both arrays follow the order of the Colonne enum and are read without a range check, so
        // a new column needs an entry in each.
        static const TRessourceTexte *const titres[] = {&ressources::PC_Heure, &ressources::PC_IP,
                                                        &ressources::PC_Etat,
                                                        &ressources::PC_NbSuspensions};
        return platform::Texte(*titres[aSection]);
    }
    if (aRole == Qt::ToolTipRole) {
        // The null entry means that the time column has no hint.
        static const TRessourceTexte *const aides[] = {nullptr, &ressources::PC_AideIP,
                                                       &ressources::PC_AideEtat,
                                                       &ressources::PC_AideNbSuspensions};
        return aides[aSection] ? QVariant(platform::Texte(*aides[aSection])) : QVariant();
    }
    return {};
}

TModeleSaturationsSecurite::TModeleSaturationsSecurite(const TAffichageConnexions &aAffichage,
                                                       QObject *aParent)
    : QAbstractTableModel(aParent), FAffichage(aAffichage)
{
    ui::RetraduireAuChangementDeLangue(this);
}

void TModeleSaturationsSecurite::Reconstruire()
{
    beginResetModel();
    // Unlike the connections, the saturations have a single order, that of their date and time
    // index.
    FNumeros = FAffichage.Saturations().IndexDateHeure->Numeros();
    endResetModel();
}

int TModeleSaturationsSecurite::rowCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : int(FNumeros.size());
}

int TModeleSaturationsSecurite::columnCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : NombreColonnes;
}

QVariant TModeleSaturationsSecurite::data(const QModelIndex &aIndex, int aRole) const
{
    const auto *ligne = FAffichage.Saturations().Article(FNumeros.at(aIndex.row()));
    if (!ligne || aRole != Qt::DisplayRole)
        return {};
    // One stored moment fills both columns: its date in the first, its time in the second.
    return aIndex.column() == ColDate ? platform::FormatDate(ligne->DateHeureSaturation)
                                      : platform::FormatHeure(ligne->DateHeureSaturation);
}

QVariant TModeleSaturationsSecurite::headerData(int aSection, Qt::Orientation aOrientation,
                                                int aRole) const
{
    if (aOrientation != Qt::Horizontal || aRole != Qt::DisplayRole)
        return {};
    return platform::Texte(aSection == ColDate ? ressources::PC_Date : ressources::PC_Heure);
}
