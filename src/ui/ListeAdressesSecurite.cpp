/*
 * Lists the address ranges of one category and takes a new range in the last row, in two steps.
 * The model shows a copy of the ranges, so each change made to the shared settings is followed by
 * a rebuild. An edited cell goes from the model's setData to ValiderDebut or ValiderFin: the start
 * waits in FDebutEnAttente, and only a valid end sends the pair to the settings. SurChangement
 * runs after the rebuild, when the rows already match the settings.
 */
#include "ui/ListeAdressesSecurite.h"

#include "platform/I_BoiteMessage.h"
#include "ui/Const_FenetresSecurite.h"
#include "ui/DelegueLongueurMax.h"
#include "ui/RetraductionModele.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QTimer>

namespace
{
constexpr int LARGEUR_COLONNE = 100;
} // namespace

// Holds the copied ranges, but reads the pending start and the colour directly from the list, so
// those two need a redraw and not a rebuild. It is the list's child and is deleted with it.
class TModeleListeAdresses : public QAbstractTableModel
{
public:
    explicit TModeleListeAdresses(TListeAdressesSecurite &aListe)
        : QAbstractTableModel(&aListe), FListe(aListe)
    {
        ui::RetraduireAuChangementDeLangue(this);
    }

    void Reconstruire()
    {
        // A reset makes the view drop its editors and its selection, so this is kept for real
        // changes to the ranges.
        beginResetModel();
        FPlages = FListe.FSaisie.Plages(FListe.FCategorie);
        endResetModel();
    }
    int LigneNouvelle() const { return int(FPlages.size()); }
    // The new row shows the pending start: redrawn without closing an open editor.
    void RedessinerLigneNouvelle()
    {
        emit dataChanged(index(LigneNouvelle(), 0), index(LigneNouvelle(), 1));
    }

    // With three ranges there are four rows, and row 3 is the new one. A valid parent has no
    // children because the table is flat.
    int rowCount(const QModelIndex &aParent = {}) const override
    {
        return aParent.isValid() ? 0 : LigneNouvelle() + 1;
    }
    int columnCount(const QModelIndex &aParent = {}) const override
    {
        return aParent.isValid() ? 0 : 2;
    }
    QVariant data(const QModelIndex &aIndex, int aRole) const override
    {
        const bool nouvelle = aIndex.row() == LigneNouvelle();
        switch (aRole) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (!nouvelle) {
                const TPlageAdresses &p = FPlages.at(aIndex.row());
                return aIndex.column() == TListeAdressesSecurite::ColonneDe ? p.Debut : p.Fin;
            }
            // The pending start shows in the new row, and the end opens with it.
            return (aIndex.column() == TListeAdressesSecurite::ColonneDe) ==
                           (aRole == Qt::DisplayRole)
                       ? FListe.FDebutEnAttente
                       : QString();
        case Qt::ForegroundRole:
            return FListe.FCouleur.isValid() ? QVariant(FListe.FCouleur) : QVariant();
        default:
            return {};
        }
    }
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override
    {
        if (aOrientation != Qt::Horizontal || aRole != Qt::DisplayRole)
            return {};
        return platform::Texte(aSection == TListeAdressesSecurite::ColonneDe ? ressources::PS_De
                                                                             : ressources::PS_A);
    }
    Qt::ItemFlags flags(const QModelIndex &aIndex) const override
    {
        // Listed ranges stay read-only: changing one means removing it and typing it again.
        Qt::ItemFlags f = QAbstractTableModel::flags(aIndex);
        if (aIndex.row() == LigneNouvelle())
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex &aIndex, const QVariant &aValeur, int aRole) override
    {
        if (aRole != Qt::EditRole || aIndex.row() != LigneNouvelle())
            return false;
        return aIndex.column() == TListeAdressesSecurite::ColonneDe
                   ? FListe.ValiderDebut(aValeur.toString())
                   : FListe.ValiderFin(aValeur.toString());
    }

private:
    TListeAdressesSecurite &FListe;
    QList<TPlageAdresses> FPlages;
};

TListeAdressesSecurite::TListeAdressesSecurite(TSaisieParametresSecurite &aSaisie,
                                               TypeParametreSecuriteClientServeur aCategorie,
                                               QWidget *aParent)
    : TListeSkin(aParent), FSaisie(aSaisie), FCategorie(aCategorie),
      FModele(new TModeleListeAdresses(*this))
{
    setModel(FModele);
    setItemDelegate(new TDelegueLongueurMax(
        [](int) { return TListeAdressesSecurite::LongueurMaxAdresse; }, this));
    DefinirLargeurs({LARGEUR_COLONNE, LARGEUR_COLONNE});
    setAlternatingRowColors(false);
    SurModification = [this](int aLigne) { Editer(aLigne); };
    SurSuppression = [this] { SupprimerSelection(); };
    Reconstruire();
}

void TListeAdressesSecurite::DefinirCategorie(TypeParametreSecuriteClientServeur aCategorie)
{
    FCategorie = aCategorie;
    Reconstruire();
}

void TListeAdressesSecurite::DefinirCouleur(const QColor &aCouleur)
{
    FCouleur = aCouleur;
    // A repaint is enough, since the model reads the colour again for each cell it draws.
    viewport()->update();
}

void TListeAdressesSecurite::Reconstruire()
{
    FModele->Reconstruire();
}

void TListeAdressesSecurite::Editer(int aLigne)
{
    // An editor hands its text in more than once (validation, then losing the focus): the
    // end cell opens once.
    if (aLigne != FModele->LigneNouvelle() || state() == QAbstractItemView::EditingState)
        return;
    // The pending start alone decides the step: none opens the start cell, otherwise the end cell
    // opens.
    edit(FModele->index(aLigne, FDebutEnAttente.isEmpty() ? ColonneDe : ColonneA));
}

bool TListeAdressesSecurite::Refuser()
{
    // Cleared before the message is shown: if the end's editor hands its text in again, ValiderFin
    // finds no start and returns without a second message. Typing then begins again at the start
    // cell.
    FDebutEnAttente.clear();
    FModele->RedessinerLigneNouvelle();
    platform::AfficherErreur(QString(), platform::Texte(ressources::PS_AdresseInvalide));
    return false;
}

bool TListeAdressesSecurite::ValiderDebut(const QString &aTexte)
{
    const auto adresse = NormaliserAdresseIP(aTexte);
    if (!adresse)
        return Refuser();
    // The normalised form is what is kept, shown and later offered as the end. Nothing reaches the
    // settings yet.
    FDebutEnAttente = *adresse;
    FModele->RedessinerLigneNouvelle();
    // The end is typed next: its editor opens once the start's editor has closed.
    QTimer::singleShot(0, this, [this] {
        if (!FDebutEnAttente.isEmpty() && isVisible())
            Editer(FModele->LigneNouvelle());
    });
    return true;
}

bool TListeAdressesSecurite::ValiderFin(const QString &aTexte)
{
    if (FDebutEnAttente.isEmpty())
        return false;
    const auto adresse = NormaliserAdresseIP(aTexte);
    if (!adresse)
        return Refuser();
    // The start is copied and cleared before the range is added, so the same end handed in twice
    // cannot add two ranges. It is spent even when the settings refuse the range: the rebuild then
    // shows an empty new row and SurChangement is not called.
    const QString debut = FDebutEnAttente;
    FDebutEnAttente.clear();
    const bool ajoutee = FSaisie.AjouterPlage(FCategorie, debut, *adresse);
    FModele->Reconstruire();
    if (ajoutee && SurChangement)
        SurChangement();
    return ajoutee;
}

void TListeAdressesSecurite::SupprimerLigne(int aLigne)
{
    if (!FSaisie.SupprimerPlage(FCategorie, aLigne))
        return;
    FModele->Reconstruire();
    if (SurChangement)
        SurChangement();
}

void TListeAdressesSecurite::SupprimerSelection()
{
    QList<int> lignes = LignesSelectionnees();
    // From the last, so that the rows still to remove keep their rank.
    std::sort(lignes.rbegin(), lignes.rend());
    // SurChangement runs once for each range removed, not once for the whole selection.
    for (const int ligne : std::as_const(lignes))
        SupprimerLigne(ligne);
}
