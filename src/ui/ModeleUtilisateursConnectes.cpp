/*
 * Presents the shown rows of FLignes to a view, leaving the wording of cells, hints and titles to
 * the cellules functions. A view line is first turned into an article number and then into the
 * article, so expanding or collapsing a row shifts the lines but not the numbers. Changes to the
 * set of rows are made inside a model reset, whereas the passing of time just signals the duration
 * column.
 */
#include "ui/ModeleUtilisateursConnectes.h"

#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/I_InformationApplication.h"
#include "ui/CellulesUtilisateurConnecte.h"
#include "ui/Const_Fenetres.h"
#include "ui/I_ActionAffichageUtilisateurConnecte.h"
#include "ui/RetraductionModele.h"

#include <QFont>

TModeleUtilisateursConnectes::TModeleUtilisateursConnectes(QObject *aParent)
    : QAbstractTableModel(aParent)
{
    // The default asks the extension dictionary at each call, so an information object registered
    // later is still found; without one the name is empty.
    NomProduit = [] {
        const auto information = TSingletonDictionnaireExtensions::Obtenir<IInformationApplication>(
            guids::IInformationApplication);
        return information ? information->CodeProduit() : QString();
    };
    ui::RetraduireAuChangementDeLangue(this);
}

int TModeleUtilisateursConnectes::rowCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : FLignes.NombreAffiches();
}

int TModeleUtilisateursConnectes::columnCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : CUC_NombreColonnes;
}

const TypeAffUtilisateurConnecte *TModeleUtilisateursConnectes::Ligne(int aLigne) const
{
    return FLignes.Article(FLignes.NumeroAffiche(aLigne));
}

// Searches the shown lines alone and returns the first match, so a connection that is not
// currently displayed gives -1.
int TModeleUtilisateursConnectes::LigneDeConnexion(quint32 aIdentConnexion) const
{
    for (int ligne = 0; ligne < rowCount(); ++ligne)
        if (const TypeAffUtilisateurConnecte *l = Ligne(ligne);
            l && l->IdentConnexion == aIdentConnexion)
            return ligne;
    return -1;
}

QString TModeleUtilisateursConnectes::NomAffiche(const TypeAffUtilisateurConnecte &aLigne) const
{
    // An emptied NomProduit is accepted and counts as an empty name.
    return cellules::NomAffiche(aLigne, NomProduit ? NomProduit() : QString());
}

QString TModeleUtilisateursConnectes::TexteCellule(const TypeAffUtilisateurConnecte &aLigne,
                                                   int aColonne) const
{
    switch (aColonne) {
    case CUC_Poste:
        return cellules::TextePoste(aLigne);
    case CUC_Etat:
        return cellules::TexteEtat(aLigne, FLignes.Consultation());
    case CUC_Base:
        return cellules::TexteBase(aLigne);
    case CUC_Mode:
        return cellules::TexteMode(aLigne);
    case CUC_Utilisateur:
        return cellules::TexteUtilisateur(aLigne, FLignes.NombrePortees(aLigne.IdentConnexion),
                                          NomProduit ? NomProduit() : QString());
    case CUC_Duree:
        // Maintenant is called without a test, unlike NomProduit, so it must always hold a
        // function.
        return cellules::TexteDuree(aLigne, Maintenant());
    default:
        return QString();
    }
}

QVariant TModeleUtilisateursConnectes::data(const QModelIndex &aIndex, int aRole) const
{
    if (!aIndex.isValid())
        return {};
    const TypeAffUtilisateurConnecte *ligne = Ligne(aIndex.row());
    // An unreadable row still says so in its first cell; its other cells and roles stay empty.
    if (!ligne)
        return aRole == Qt::DisplayRole && aIndex.column() == CUC_Poste
                   ? QVariant(platform::Texte(ressources::UC_LigneIllisible))
                   : QVariant();
    switch (aRole) {
    case Qt::DisplayRole:
        return TexteCellule(*ligne, aIndex.column());
    case Qt::ToolTipRole: {
        const QString aide = cellules::Aide(*ligne, aIndex.column());
        return aide.isEmpty() ? QVariant() : QVariant(aide);
    }
    case Qt::FontRole:
        if (ligne->EstPortee()) {
            QFont police;
            police.setItalic(true);
            return police;
        }
        return {};
    case RoleProgression:
        // Both sizes are converted before the division so that the fraction is kept: 30 received
        // of 120 gives 0.25.
        if (aIndex.column() == CUC_Etat && cellules::AfficheProgression(*ligne))
            return double(ligne->TailleRecu) / double(ligne->TailleTotale);
        return {};
    case RoleVerrou:
        // Answers false, not an empty value, for the other columns.
        return aIndex.column() == CUC_Etat && ligne->ModeExclusifVerrouille;
    default:
        return {};
    }
}

QVariant TModeleUtilisateursConnectes::headerData(int aSection, Qt::Orientation aOrientation,
                                                  int aRole) const
{
    if (aOrientation != Qt::Horizontal || aRole != Qt::DisplayRole)
        return {};
    return cellules::TitreColonne(aSection);
}

void TModeleUtilisateursConnectes::Recharger(IActionAffichageUtilisateurConnecte &aAction)
{
    beginResetModel();
    // The action writes straight into the rows the views read, hence the reset around it.
    aAction.Remplir(FLignes);
    endResetModel();
}

bool TModeleUtilisateursConnectes::BasculerDeploiement(int aLigne)
{
    const quint32 numero = FLignes.NumeroAffiche(aLigne);
    // Number 0 stands for no article; leaving before the reset spares the views a needless
    // rebuild.
    if (numero == 0)
        return false;
    beginResetModel();
    // Whether the row toggles is known only from this call, so the reset takes place even when the
    // request is refused.
    const bool bascule = FLignes.BasculerDeploiement(numero);
    endResetModel();
    return bascule;
}

void TModeleUtilisateursConnectes::RafraichirDurees()
{
    // Redrawing makes TexteCellule read the clock again. No reset is needed, so the selection
    // survives; an empty list is skipped because it has no first or last index to signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, CUC_Duree), index(rowCount() - 1, CUC_Duree), {Qt::DisplayRole});
}
