/*
 * Shows the stored servers in an editable list, ending with a row where a new one is created. The
 * model keeps only record numbers and reads the records from the shared store when a cell is
 * drawn. Each edited cell passes through ValiderCellule, then to ValiderNouvelle or
 * ValiderExistante. A new server is gathered in FEnAttente, address, port, then designation, and
 * is stored only at the last step, while an existing one is stored cell by cell. After each stored
 * change the list is rebuilt before SurChangement is told.
 */
#include "ui/ListeServeursIP.h"

#include "platform/I_BoiteMessage.h"
#include "settings/XiServeursIP.h"
#include "ui/Const_EcranClient.h"
#include "ui/DelegueLongueurMax.h"
#include "ui/RetraductionModele.h"
#include "ui/SaisiePort.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QTimer>

namespace
{

// Given to the delegate as the limit for each column's editor; columns other than address and port
// fall under the designation's limit.
int LongueurMax(int aColonne)
{
    switch (aColonne) {
    case TListeServeursIP::ColonneAdresse:
        return TListeServeursIP::LongueurMaxAdresse;
    case TListeServeursIP::ColonnePort:
        return LONGUEUR_MAX_SAISIE_PORT;
    default:
        return TListeServeursIP::LongueurMaxDesignation;
    }
}

// Covers the space and the control characters below it. Unlike QString::trimmed, it leaves a
// no-break space in place and removes controls such as U+0001.
bool EstBordIgnore(QChar aCaractere)
{
    return aCaractere.unicode() <= 0x20;
}

} // namespace

// Trims both ends first and cuts afterwards, so leading blanks do not use up the length. The cut
// can leave a blank at the end: "  ab c " limited to 3 gives "ab ". Text made only of blanks gives
// an empty string.
QString NettoyerSaisie(const QString &aTexte, int aLongueur)
{
    qsizetype debut = 0, fin = aTexte.size();
    while (debut < fin && EstBordIgnore(aTexte[debut]))
        ++debut;
    while (fin > debut && EstBordIgnore(aTexte[fin - 1]))
        --fin;
    return aTexte.mid(debut, fin - debut).left(aLongueur);
}

// Rows map to record numbers in key order, and the row after the last number is the creation row.
// Keeping numbers rather than records means a stored change is read at the next redraw, but a
// change of order or count needs Reconstruire.
class TModeleServeursIP : public QAbstractTableModel
{
public:
    explicit TModeleServeursIP(TListeServeursIP &aListe)
        : QAbstractTableModel(&aListe), FListe(aListe)
    {
        ui::RetraduireAuChangementDeLangue(this);
    }

    void Reconstruire()
    {
        beginResetModel();
        FNumeros.clear();
        // Walking the store by key sets the order of the rows. Records marked HorsEtablissement
        // are left out, so a row's rank is not its rank in the store and must be turned into a
        // number through Numero.
        for (const auto article : *ServeursIP().ParCle())
            if (!article.Enregistrement.HorsEtablissement)
                FNumeros.push_back(article.Numero);
        endResetModel();
    }
    // The pending record shows in the creation row: redrawn without closing an editor.
    void RedessinerLigneNouvelle()
    {
        emit dataChanged(index(LigneNouvelle(), 0), index(LigneNouvelle(), NombreColonnes() - 1));
    }
    int LigneNouvelle() const { return int(FNumeros.size()); }
    static int NombreColonnes() { return TListeServeursIP::NombreColonnes; }
    // Gives 0 for the creation row and for rows out of range. Callers treat 0 as "no record",
    // which keeps SupprimerLigne from acting on the creation row.
    quint32 Numero(int aLigne) const
    {
        return aLigne >= 0 && aLigne < int(FNumeros.size()) ? FNumeros[aLigne] : 0;
    }
    int Ligne(quint32 aNumero) const
    {
        for (std::size_t i = 0; i < FNumeros.size(); ++i)
            if (FNumeros[i] == aNumero)
                return int(i);
        return -1;
    }

    int rowCount(const QModelIndex &aParent = {}) const override
    {
        return aParent.isValid() ? 0 : LigneNouvelle() + 1;
    }
    int columnCount(const QModelIndex &aParent = {}) const override
    {
        return aParent.isValid() ? 0 : NombreColonnes();
    }
    QVariant data(const QModelIndex &aIndex, int aRole) const override
    {
        const bool nouvelle = aIndex.row() == LigneNouvelle();
        // The creation row reads the pending record. For the others the lookup can give null when
        // the record has left the store since the last rebuild, and the cell is then blank.
        const TypeServeursIP *serveur =
            nouvelle ? &FListe.FEnAttente : ServeursIP().Article(Numero(aIndex.row()));
        if (!serveur)
            return {};
        switch (aRole) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            switch (aIndex.column()) {
            case TListeServeursIP::ColonneAdresse:
                // Until an address is accepted, the placeholder is only displayed: the editor
                // opens empty, so the placeholder cannot be taken for an address.
                if (nouvelle && !FListe.FAdresseEnAttente)
                    return aRole == Qt::DisplayRole ? platform::Texte(ressources::EC_Nouveau)
                                                    : QString();
                return serveur->NomMachine.Texte();
            case TListeServeursIP::ColonnePort:
                // The port is hidden until the address is accepted, yet an editor opened on the
                // cell still receives the pending record's port.
                if (nouvelle && !FListe.FAdresseEnAttente && aRole == Qt::DisplayRole)
                    return QString();
                return serveur->NomPort.Texte();
            default:
                return serveur->Designation.Texte();
            }
        case Qt::ToolTipRole:
            return nouvelle ? platform::Texte(ressources::EC_NouveauLong)
                            : serveur->Designation.Texte();
        case Qt::FontRole:
            if (nouvelle) {
                QFont police;
                police.setItalic(true);
                return police;
            }
            return {};
        default:
            return {};
        }
    }
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override
    {
        if (aOrientation != Qt::Horizontal || aRole != Qt::DisplayRole)
            return {};
        // The titles are indexed by column, so their order must follow the column constants.
        // Pointers to the resources are kept rather than texts, so each call reads the current
        // language.
        static const TRessourceTexte *const titres[] = {&ressources::EC_AdresseIpOuDomaine,
                                                        &ressources::EC_PortTcp,
                                                        &ressources::EC_DesignationServeur};
        return aSection >= 0 && aSection < NombreColonnes() ? platform::Texte(*titres[aSection])
                                                            : QString();
    }
    Qt::ItemFlags flags(const QModelIndex &aIndex) const override
    {
        return QAbstractTableModel::flags(aIndex) | Qt::ItemIsEditable;
    }
    bool setData(const QModelIndex &aIndex, const QVariant &aValeur, int aRole) override
    {
        if (aRole != Qt::EditRole)
            return false;
        return FListe.ValiderCellule(aIndex.row(), aIndex.column(), aValeur.toString());
    }

private:
    TListeServeursIP &FListe;
    std::vector<quint32> FNumeros;
};

TListeServeursIP::TListeServeursIP(QWidget *aParent)
    : TListeSkin(aParent), FModele(new TModeleServeursIP(*this))
{
    setModel(FModele);
    setItemDelegate(new TDelegueLongueurMax(LongueurMax, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    SurModification = [this](int aLigne) { Editer(aLigne); };
    SurSuppression = [this] { SupprimerSelection(); };
    Reconstruire();
}

void TListeServeursIP::Reconstruire()
{
    FModele->Reconstruire();
}

int TListeServeursIP::NombreServeurs() const
{
    return FModele->LigneNouvelle();
}

quint32 TListeServeursIP::Numero(int aLigne) const
{
    return FModele->Numero(aLigne);
}

int TListeServeursIP::Ligne(quint32 aNumero) const
{
    return FModele->Ligne(aNumero);
}

void TListeServeursIP::SelectionnerLigne(int aLigne)
{
    // A row not found arrives here as -1 and clears the selection. The creation row is within the
    // limit and can be selected.
    if (aLigne < 0 || aLigne >= FModele->rowCount()) {
        clearSelection();
        return;
    }
    selectRow(aLigne);
}

void TListeServeursIP::Editer(int aLigne)
{
    if (state() == QAbstractItemView::EditingState)
        return;
    // Any record still pending is dropped here, so the creation gesture starts again from the
    // address.
    if (aLigne == LigneNouvelle()) {
        // Entering the creation row starts a new record with the client's TCP port.
        FEnAttente = TypeServeursIP::Creer(false, 0, QString(),
                                           PortTcpParDefaut ? PortTcpParDefaut() : QString(), {});
        FAdresseEnAttente = false;
        FModele->RedessinerLigneNouvelle();
        edit(FModele->index(aLigne, ColonneAdresse));
        return;
    }
    // An existing row opens at the current column, or at the address when there is no current
    // cell.
    const int colonne = currentIndex().isValid() ? currentIndex().column() : ColonneAdresse;
    edit(FModele->index(aLigne, colonne));
}

void TListeServeursIP::EditerPlusTard(int aColonne)
{
    // The next cell opens once the current editor has closed.
    QTimer::singleShot(0, this, [this, aColonne] {
        // Checked when the timer fires and not when it is set: by then the record may have been
        // stored or dropped, the list hidden or another editor opened.
        if (FAdresseEnAttente && isVisible() && state() != QAbstractItemView::EditingState)
            edit(FModele->index(LigneNouvelle(), aColonne));
    });
}

// The pending record is left as it was, so a refused port does not lose the address already
// accepted.
bool TListeServeursIP::Refuser()
{
    QApplication::beep();
    platform::AfficherErreur(QString(), platform::Texte(ressources::EC_AdresseInvalideOuPresente));
    return false;
}

// Looks up a probe record holding just the address and port. The same address with another port is
// therefore no duplicate. A match whose number is aSauf is ignored, and 0 ignores none.
bool TListeServeursIP::ExisteDeja(const QString &aAdresse, const QString &aPort,
                                  quint32 aSauf) const
{
    const quint32 numero =
        ServeursIP().ParCle()->Chercher(TypeServeursIP::Creer(false, 0, aAdresse, aPort, {}));
    return numero != 0 && numero != aSauf;
}

bool TListeServeursIP::ValiderCellule(int aLigne, int aColonne, const QString &aTexte)
{
    // The error message can take the focus from the editor, which then hands its text in again
    // while the first call is still running. The nested call is refused here, so one mistake gives
    // one message.
    if (FValidationEnCours)
        return false;
    FValidationEnCours = true;
    const bool acceptee = ValiderLigne(aLigne, aColonne, aTexte);
    FValidationEnCours = false;
    return acceptee;
}

bool TListeServeursIP::ValiderLigne(int aLigne, int aColonne, const QString &aTexte)
{
    if (aLigne == LigneNouvelle())
        return ValiderNouvelle(aColonne, aTexte);
    if (aLigne < 0 || aLigne > LigneNouvelle())
        return false;
    return ValiderExistante(aLigne, aColonne, aTexte);
}

bool TListeServeursIP::ValiderNouvelle(int aColonne, const QString &aTexte)
{
    switch (aColonne) {
    case ColonneAdresse: {
        // The address is what opens a new record (an editor hands its text in once more when
        // it loses the focus: the same address again changes nothing).
        const QString adresse = NettoyerSaisie(aTexte, LongueurMaxAdresse);
        if (FAdresseEnAttente && adresse == FEnAttente.NomMachine.Texte())
            return true;
        if (adresse.isEmpty())
            return false;
        // The first address starts from a new record holding the default port, because the
        // duplicate test below needs a port. With a default of 5000, typing "srv" is refused when
        // "srv" on 5000 is already listed, even if another port was going to be typed next.
        if (!FAdresseEnAttente)
            FEnAttente = TypeServeursIP::Creer(
                false, 0, QString(), PortTcpParDefaut ? PortTcpParDefaut() : QString(), {});
        if (ExisteDeja(adresse, FEnAttente.NomPort.Texte(), 0))
            return Refuser();
        FEnAttente.NomMachine.DefinirTexte(adresse);
        FAdresseEnAttente = true;
        FModele->RedessinerLigneNouvelle();
        EditerPlusTard(ColonnePort);
        return true;
    }
    case ColonnePort: {
        if (!FAdresseEnAttente)
            return false;
        // A port that is not accepted leaves the pending record unchanged and opens no further
        // cell.
        const TResultatSaisiePort port = SaisirPort(aTexte, TypeProtocolePort::Tcp);
        if (!port.Accepte)
            return false;
        if (ExisteDeja(FEnAttente.NomMachine.Texte(), port.Texte, 0))
            return Refuser();
        FEnAttente.NomPort.DefinirTexte(port.Texte);
        FModele->RedessinerLigneNouvelle();
        EditerPlusTard(ColonneDesignation);
        return true;
    }
    default: {
        if (!FAdresseEnAttente)
            return false;
        // The designation closes the entry and may be empty. Only now does the record reach the
        // store; if the store gives back 0, the record stays pending.
        FEnAttente.Designation.DefinirTexte(NettoyerSaisie(aTexte, LongueurMaxDesignation));
        FEnAttente.HorsEtablissement = false;
        FEnAttente.NumeroEtablissement = 0;
        const quint32 numero = ServeursIP().Ajouter(FEnAttente);
        if (numero == 0)
            return Refuser();
        // Ends the pending state before the rebuild and the callback. If the editor hands the
        // designation in again, the test at the top of this case stops it and no second record is
        // added.
        FAdresseEnAttente = false;
        FEnAttente = TypeServeursIP();
        FModele->Reconstruire();
        // Key order decides where the new record lands, so its row is found by number after the
        // rebuild.
        SelectionnerLigne(Ligne(numero));
        if (SurChangement)
            SurChangement(numero);
        return true;
    }
    }
}

// Works on a copy of the stored record, so a refused cell leaves the store untouched. The number
// is taken before anything changes, since the row may be different afterwards.
bool TListeServeursIP::ValiderExistante(int aLigne, int aColonne, const QString &aTexte)
{
    const quint32 numero = Numero(aLigne);
    TypeServeursIP serveur;
    if (!ServeursIP().Lire(numero, serveur))
        return false;
    switch (aColonne) {
    case ColonneAdresse: {
        const QString adresse = NettoyerSaisie(aTexte, LongueurMaxAdresse);
        if (adresse.isEmpty())
            return false;
        serveur.NomMachine.DefinirTexte(adresse);
        break;
    }
    case ColonnePort: {
        // An unchanged port is accepted without going through SaisirPort again.
        if (aTexte.trimmed() == serveur.NomPort.Texte())
            return true;
        const TResultatSaisiePort port = SaisirPort(aTexte, TypeProtocolePort::Tcp);
        if (!port.Accepte)
            return false;
        serveur.NomPort.DefinirTexte(port.Texte);
        break;
    }
    default:
        serveur.Designation.DefinirTexte(NettoyerSaisie(aTexte, LongueurMaxDesignation));
        break;
    }
    const TypeServeursIP *ancien = ServeursIP().Article(numero);
    // Text handed in twice, or left as it was, ends here: no write, no rebuild and no call to
    // SurChangement.
    if (ancien && *ancien == serveur)
        return true;
    // The unique key refuses two entries with the same address and port.
    if (!ServeursIP().Modifier(numero, serveur))
        return Refuser();
    FModele->Reconstruire();
    // A new address or port can move the record in key order, so the selection follows its number
    // and not the old row.
    SelectionnerLigne(Ligne(numero));
    if (SurChangement)
        SurChangement(numero);
    return true;
}

bool TListeServeursIP::TerminerEdition()
{
    if (state() != QAbstractItemView::EditingState)
        return false;
    // The delegate's editors are line edits on the viewport.
    for (QLineEdit *editeur : viewport()->findChildren<QLineEdit *>()) {
        // Committing comes before closing, because closing alone would drop the text. The text
        // goes through the usual validation, and the editor closes even when it is refused; the
        // result only says that an edit was open.
        commitData(editeur);
        closeEditor(editeur, QAbstractItemDelegate::NoHint);
    }
    return true;
}

void TListeServeursIP::SupprimerLigne(int aLigne)
{
    const quint32 numero = Numero(aLigne);
    if (numero == 0 || !ServeursIP().Supprimer(numero))
        return;
    FModele->Reconstruire();
    // The callback receives 0 after a removal, as there is no longer a record to name, whereas
    // adding or changing one passes its number.
    if (SurChangement)
        SurChangement(0);
}

void TListeServeursIP::SupprimerSelection()
{
    QList<int> lignes = LignesSelectionnees();
    // Rows go from last to first: with 1 and 3 to remove, taking 1 first would turn row 3 into row
    // 2. Single selection leaves at most one row here, but the loop does not depend on it.
    std::sort(lignes.rbegin(), lignes.rend());
    for (const int ligne : std::as_const(lignes))
        SupprimerLigne(ligne);
}
