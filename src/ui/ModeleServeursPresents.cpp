/*
 * Lists the visible servers of a table it does not own. Remplir copies their record numbers in
 * display order, and everything else goes through Serveur, which turns a row into a number and the
 * number into the current record. A record that disappears between two calls of Remplir thus
 * leaves an empty row, not a dangling pointer. The table itself must stay alive until Remplir is
 * given another one or nullptr.
 */
#include "ui/ModeleServeursPresents.h"

#include "core/FormatTexte.h"
#include "relay/OvClientRelais.h"
#include "transport/XiServeurPresent.h"
#include "ui/Const_EcranClient.h"
#include "ui/RetraductionModele.h"

#include <QFont>

namespace
{

TypeVersion QuatreNombres(TypeVersion aVersion)
{
    if (aVersion.Nombres.size() > 4)
        aVersion.Nombres.resize(4);
    return aVersion;
}

} // namespace

TModeleServeursPresents::TModeleServeursPresents(QObject *aParent) : QAbstractTableModel(aParent)
{
    ui::RetraduireAuChangementDeLangue(this);
}

void TModeleServeursPresents::Remplir(const TXiServeurPresent *aTable)
{
    beginResetModel();
    FTable = aTable;
    FNumeros.clear();
    // Without a table the list is simply emptied.
    if (FTable)
        for (const auto article : *FTable->IndexAffichage) {
            // Visible ones come first in this index.
            if (!article.Enregistrement.Visible)
                break;
            FNumeros.push_back(article.Numero);
        }
    endResetModel();
}

quint32 TModeleServeursPresents::Numero(int aLigne) const
{
    // The 0 returned for a bad row means "no record" to Serveur, which then skips the lookup.
    return aLigne >= 0 && aLigne < int(FNumeros.size()) ? FNumeros[aLigne] : 0;
}

int TModeleServeursPresents::Ligne(quint32 aNumero) const
{
    for (std::size_t i = 0; i < FNumeros.size(); ++i)
        if (FNumeros[i] == aNumero)
            return int(i);
    return -1;
}

const TypeServeurIP *TModeleServeursPresents::Serveur(int aLigne) const
{
    const quint32 numero = Numero(aLigne);
    return FTable && numero ? FTable->Article(numero) : nullptr;
}

bool TModeleServeursPresents::Indetermine(int aLigne) const
{
    const TypeServeurIP *serveur = Serveur(aLigne);
    return serveur && serveur->Fichier.Texte().isEmpty();
}

QColor TModeleServeursPresents::CouleurVersion(const TypeVersion &aServeur,
                                               const TypeVersion &aProgramme)
{
    const auto ordre = QuatreNombres(aServeur) <=> QuatreNombres(aProgramme);
    if (ordre > 0)
        return QColor(255, 128, 0);
    if (ordre < 0)
        return QColor(Qt::red);
    return {};
}

int TModeleServeursPresents::rowCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : int(FNumeros.size());
}

int TModeleServeursPresents::columnCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : NombreColonnes;
}

QVariant TModeleServeursPresents::data(const QModelIndex &aIndex, int aRole) const
{
    const TypeServeurIP *serveur = Serveur(aIndex.row());
    if (!serveur)
        return {};
    const bool indetermine = serveur->Fichier.Texte().isEmpty();
    const TypeVersion version = VersionDepuisNetVersion(serveur->VersionBase);
    switch (aRole) {
    case Qt::DisplayRole:
        if (indetermine) {
            // A server without a base name is identified by its address, and the notice goes in
            // the base name column alone; the version column stays empty because the two cells are
            // drawn as one.
            if (aIndex.column() == ColonnePoste)
                return serveur->Adresse.AdresseTexte();
            return aIndex.column() == ColonneNomBase
                       ? platform::Texte(ressources::EC_ServeurIndetermine)
                       : QVariant();
        }
        switch (aIndex.column()) {
        case ColonnePoste:
            return FormaterTexte(platform::Texte(ressources::EC_PosteEtPort),
                                 {serveur->Host.Texte(), serveur->PortTCPEcoute});
        case ColonneNomBase:
            return serveur->Fichier.Texte();
        default:
            // FormaterVersion is optional: when it is not set, the version's own text is used.
            return FormaterVersion ? FormaterVersion(QuatreNombres(version))
                                   : QuatreNombres(version).Texte();
        }
    case Qt::FontRole:
        if (indetermine) {
            QFont police;
            police.setItalic(true);
            return police;
        }
        return {};
    case Qt::ForegroundRole:
        // No colour is given to a server without a base name, as its version is not shown.
        if (!indetermine && aIndex.column() == ColonneVersion) {
            const QColor couleur = CouleurVersion(version, VersionProgramme);
            // An invalid colour means equal versions; returning nothing then leaves the view's
            // normal text colour.
            if (couleur.isValid())
                return couleur;
        }
        return {};
    default:
        return {};
    }
}

QVariant TModeleServeursPresents::headerData(int aSection, Qt::Orientation aOrientation,
                                             int aRole) const
{
    if (aOrientation != Qt::Horizontal || aRole != Qt::DisplayRole)
        return {};
    static const TRessourceTexte *const titres[] = {&ressources::EC_Poste, &ressources::EC_NomBase,
                                                    &ressources::EC_Version};
    // A section outside the columns gets an empty title, which also keeps the array access in
    // range.
    return aSection >= 0 && aSection < NombreColonnes ? platform::Texte(*titres[aSection])
                                                      : QString();
}
